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
//                                               BackSpace Return Escape space Menu, a letter)
//   type C          one printable ASCII character from the keyboard
//   commit TEXT     paste TEXT                 (\ \t \r \n escaped)
//   focus NAME      tick N
#include "tests/robustness/actions.h"
#include "window/state_text.h"

#include <functional>
#include <string>
#include <vector>

namespace surfaces {

enum class Button { Left, Middle, Right };

struct RealAction {
    enum class Kind { Press, Key, Type, Commit, Paste, Focus, Tick };
    Kind kind = Kind::Tick;
    forms::Control* control = nullptr;
    int dx = 0, dy = 0, clickCount = 1;
    Button button = Button::Left;
    bool ctrl = false, alt = false, shift = false;
    std::string key;  // Key: its name; Type: the character
    std::string text; // Commit, Paste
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

} // namespace surfaces
