#pragma once
// The random sessions' actions (tests/robustness/actions.h) as a person makes
// them with a mouse and a keyboard, so that every view can be given the same
// ones: a press where the pointer lands (on whatever lies on top there), with a
// click count and a button; a key with its modifiers; a typed character; an
// input method's commit; a paste from the clipboard; the focus given by an
// assistive tool; timer ticks. What no person can do (a click on a hidden
// control, a code point no keyboard types, malformed UTF-8 on a clipboard,
// the window closed by its title bar) becomes what one can, or nothing.
//
// Each action is also a line of text that the drivers of the views read:
//   press NAME DX DY COUNT left|middle|right   (DX, DY: pixels from NAME's top left)
//   key [ctrl+][alt+][shift+]KEY               (KEY: Tab Left Right Home End Delete
//                                               BackSpace Return Escape space Menu F10, Alt
//                                               (pressed and let go alone), a letter,
//                                               a key of the numeric keypad: KP_0..KP_9,
//                                               KP_Decimal, KP_Add, KP_Subtract, KP_Enter with
//                                               Num Lock on; KP_Home, KP_End, KP_Left, KP_Right,
//                                               KP_Up, KP_Begin, KP_Insert, KP_Delete with it off)
//   hold KEY N      a key held down until it has come N times (the first, then
//                   the keyboard's repeats); KEY as above, or a character typed
//   type C          one printable ASCII character from the keyboard
//   commit TEXT     paste TEXT                 (\ \t \r \n escaped)
//   choose NAME DX DY Cut|Copy|Paste           a right press on box NAME, then that
//                                               entry of its edit menu, if it is offered
//   drag NAME DX DY TO DX2 DY2                 the left button pressed on NAME, held
//                                               while the pointer goes over to control TO
//   drop NAME DX DY TEXT                       a text dragged from elsewhere, let go on NAME
//   altgr LAYOUT KEYSYM C                      with the keyboard layout LAYOUT (it, fr, es...), the
//                                               key whose keysym is KEYSYM pressed with AltGr held,
//                                               which types C on that layout (no random session
//                                               makes it: the pinned sessions do)
//   focus NAME      tick N
#include "tests/robustness/actions.h"
#include "window/state_text.h"

#include <functional>
#include <string>
#include <vector>

namespace views {

enum class Button { Left, Middle, Right };

struct RealAction {
    enum class Kind { Press, Key, Hold, Type, Commit, Paste, Choose, Drag, Drop, AltGr, Focus, Tick };
    Kind kind = Kind::Tick;
    forms::Control* control = nullptr;
    int dx = 0, dy = 0, clickCount = 1;
    forms::Control* to = nullptr; // Drag: where the pointer is let go
    int dx2 = 0, dy2 = 0;
    unsigned repeats = 1;         // Hold
    Button button = Button::Left;
    bool ctrl = false, alt = false, shift = false;
    std::string key;  // Key, Hold: its name; Type: the character; AltGr: the keysym
    std::string layout; // AltGr: the keyboard layout
    std::string text; // Commit, Paste, Drop; Choose: the menu's entry; AltGr: the character typed
    unsigned ticks = 1;
};

std::string line(const RealAction& a);
// The action a line says (as line() writes it), or false.
bool parse(const sottrazione& w, const std::string& text, RealAction& a);

// A control's place on the screen, in pixels from the window's client area.
struct Place {
    int x, y, width, height;
};
Place placeOf(const forms::Control& c);

// The control on top at a point of the client area, among those shown (the
// first of a container's windowed controls, then its labels; within a frame,
// its own controls over it), or nullptr.
forms::Control* topAt(const sottrazione& w, int x, int y);

// The next actions from the stream: none, one, or several (an answer typed).
std::vector<RealAction> nextRealActions(robustness::Bytes& in, sottrazione& w);

// The action on the window itself, as the window's rules say each view must
// take it; `clipboard` is the session's clipboard (copy, cut, paste). After
// each input a view would take on its own (each press of a double click,
// each tick), `input` is called, as a view speaks after each.
void playOnWindow(sottrazione& w, const RealAction& a, std::string& clipboard, const std::function<void()>& input);

} // namespace views
