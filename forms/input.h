#pragma once
// The user's vocabulary beyond typed text, and what the window asks back of
// the platform. A view maps its platform's events onto it; what each means is
// decided by the window (forms/controls.h).
namespace forms {

enum class CaretKey { Left, Right, Home, End };
enum class MouseButton { Left, Middle, Right };
// Alt is Alt itself going down (its release: Window::keyUp); AltGr is no Alt.
enum class Key { Tab, Left, Right, Home, End, Backspace, Delete, Insert, Enter, Escape, Menu, F10, Letter, F2, Alt };
struct Modifiers {
    bool shift = false;
    bool ctrl = false; // Control, or Command
    bool alt = false;  // Alt or Meta
    // AltGr, the key that types a keyboard's third character of a key. A
    // browser on Windows reports it with Control and Alt held as well.
    bool altGr = false;
};
// What the window asks of the view's platform after a press or a key.
enum class Request {
    None,
    Copy,     // put copy() on the clipboard
    Cut,      // put cut()'s text on the clipboard
    Paste,    // give the clipboard's text to paste()
    EditMenu, // offer editMenu() for the focused box, or the box pressed
    Clock,    // speak the clock (the narration's clock line)
};
// What the edit menu of a box offers.
struct EditMenu {
    bool cut, copy, paste;
};
// What the platform knows of its clipboard as an edit menu opens: empty,
// holding text, or nothing at all until it is read (a browser reads it only
// on the user's word, and may ask the user first).
enum class Clipboard { Empty, Text, Unknown };
// The keys that ask for the clipboard, whatever has the focus (the window
// asks only while a box has it): Control+C copies, Control+X cuts,
// Control+V pastes (with Shift too), Control+Insert copies, Shift+Insert
// pastes, Shift+Delete cuts; with Alt or AltGr, none. A platform that
// delivers its copy, cut and paste events only after the key's own goes by
// this to let these keys through.
Request clipboardKey(Key k, Modifiers m, char32_t letter = 0);

} // namespace forms
