#include "tests/views/real_actions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <iterator>
#include <utility>

namespace views {

namespace {

bool inside(const Place& p, int x, int y) { return x >= p.x && y >= p.y && x < p.x + p.width && y < p.y + p.height; }

forms::Control* topWithin(const sottrazione& w, const forms::Control* container, int x, int y)
{
    for (const bool windowed : {true, false})
        for (forms::Control* c : w.controls()) {
            if (c->container() != container || c->kind() == forms::Kind::Timer
                || c->kind() == forms::Kind::MenuEntry || forms::isWindowed(c->kind()) != windowed
                || !c->Visible() || !inside(placeOf(*c), x, y))
                continue;
            if (c->kind() == forms::Kind::Frame)
                if (forms::Control* inner = topWithin(w, c, x, y))
                    return inner;
            return c;
        }
    return nullptr;
}

// Text as a clipboard or an input method can hold it: well-formed, no NUL.
std::string realText(const std::string& s)
{
    std::string out = forms::utf8Valid(s);
    out.erase(std::remove(out.begin(), out.end(), '\0'), out.end());
    return out;
}

RealAction key(const char* name, bool shift = false, bool ctrl = false, bool alt = false)
{
    RealAction a;
    a.kind = RealAction::Kind::Key;
    a.key = name;
    a.shift = shift;
    a.ctrl = ctrl;
    a.alt = alt;
    return a;
}

RealAction typed(char c)
{
    RealAction a;
    a.kind = RealAction::Kind::Type;
    a.key = std::string(1, c);
    return a;
}

// Keys held with Ctrl or Alt, and keys no character comes from: the editing
// keys, the clipboard's, letters that browsers and desktops take for their own,
// the numeric keypad's with Num Lock off.
RealAction modifiedKey(robustness::Bytes& in)
{
    static const char* const names[] = {"a", "c", "x", "v", "z", "y", "h", "b", "u", "k", "d", "e", "i", "m",
                                        "Left", "Right", "Home", "End", "Delete", "BackSpace", "Return", "Tab",
                                        "space", "Menu", "KP_Home", "KP_End", "KP_Left", "KP_Right", "KP_Up",
                                        "KP_Begin", "KP_Insert", "KP_Delete", "KP_Enter"};
    const char* name = names[in.below(sizeof names / sizeof names[0])];
    const unsigned mods = std::strncmp(name, "KP_", 3) == 0 ? 5 : in.below(6);
    // ctrl, alt, ctrl+shift, alt+shift, shift (the editing keys), none (Menu, the keypad)
    return key(name, mods == 2 || mods == 3 || mods == 4, mods == 0 || mods == 2, mods == 1 || mods == 3);
}

// A character typed, now and then by the numeric keypad's key (Num Lock on),
// or held down until the keyboard repeats it.
RealAction typedKey(robustness::Bytes& in, char c)
{
    const unsigned how = in.below(16);
    if (how == 0) {
        RealAction a = typed(c);
        a.kind = RealAction::Kind::Hold;
        a.key = c == ' ' ? "space" : a.key;
        a.repeats = 2 + in.below(6);
        return a;
    }
    if (how == 1 && ((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-'))
        return key(c == '.' ? "KP_Decimal" : c == '+' ? "KP_Add" : c == '-' ? "KP_Subtract"
                                                                    : (std::string("KP_") + c).c_str());
    return typed(c);
}

// A press of the left button dragged over to the middle of another control,
// or false. From a box, the pointer goes beside it, never over its text: where
// a point within a text falls is the view's drawing.
bool dragFrom(const sottrazione& w, const RealAction& press, robustness::Bytes& in, RealAction& drag)
{
    std::vector<forms::Control*> ends;
    for (forms::Control* c : w.controls())
        if (c != press.control && c->Visible() && forms::isWindowed(c->kind()) && c->kind() != forms::Kind::Timer
            && c->kind() != forms::Kind::MenuEntry)
            ends.push_back(c);
    if (ends.empty())
        return false;
    const Place end = placeOf(*ends[in.below(static_cast<unsigned>(ends.size()))]);
    const int x = end.x + end.width / 2, y = end.y + end.height / 2;
    forms::Control* to = topAt(w, x, y);
    if (!to || to == press.control)
        return false;
    const Place from = placeOf(*press.control);
    if (press.control->kind() == forms::Kind::TextBox && x >= from.x && x < from.x + from.width)
        return false;
    drag = press;
    drag.kind = RealAction::Kind::Drag;
    drag.to = to;
    drag.dx2 = x - placeOf(*to).x;
    drag.dy2 = y - placeOf(*to).y;
    return true;
}

} // namespace

Place placeOf(const forms::Control& c)
{
    const forms::LayoutRow& r = c.row();
    Place p{r.left / forms::twipsPerPixel, r.top / forms::twipsPerPixel, r.width / forms::twipsPerPixel,
            r.height / forms::twipsPerPixel};
    if (c.container()) {
        const Place outer = placeOf(*c.container());
        p.x += outer.x;
        p.y += outer.y;
    }
    return p;
}

forms::Control* topAt(const sottrazione& w, int x, int y) { return topWithin(w, nullptr, x, y); }

std::vector<RealAction> nextRealActions(robustness::Bytes& in, sottrazione& w)
{
    using K = robustness::Action::Kind;
    const robustness::Action a = robustness::nextAction(in, w);
    std::vector<RealAction> out;
    switch (a.kind) {
    case K::Click: {
        if (!a.control || a.control->kind() == forms::Kind::Timer)
            break;
        RealAction p;
        p.kind = RealAction::Kind::Press;
        const unsigned how = in.byte();
        p.clickCount = how < 200 ? 1 : how < 230 ? 2 : 3;
        // A box is pressed with the right button more often: its edit menu.
        const unsigned which = in.byte();
        const bool box = a.control->kind() == forms::Kind::TextBox;
        p.button = which < (box ? 200u : 236u) ? Button::Left : which < (box ? 215u : 246u) ? Button::Middle : Button::Right;
        if (a.control->kind() == forms::Kind::MenuEntry) {
            p.control = a.control; // the menu bar's entries are always there
            out.push_back(p);
            break;
        }
        // Where the pointer goes: a box at its right end, where its text ends;
        // anything else at its middle. Whatever lies on top there is pressed.
        const Place target = placeOf(*a.control);
        const int x = target.x + (box ? std::max(target.width - 5, 0) : target.width / 2);
        const int y = target.y + target.height / 2;
        p.control = topAt(w, x, y);
        if (!p.control || p.control->kind() == forms::Kind::Label)
            break; // a label's size on the screen is its font's: no press is sure to land on it
        const Place hit = placeOf(*p.control);
        p.dx = x - hit.x;
        p.dy = y - hit.y;
        // What else a hand does: drags the pointer away with the button held;
        // chooses an entry of a box's edit menu.
        if (RealAction d; p.button == Button::Left && p.clickCount == 1 && in.below(8) == 0 && dragFrom(w, p, in, d)) {
            out.push_back(d);
            break;
        }
        if (p.button == Button::Right && p.clickCount == 1 && forms::as<forms::TextBox>(p.control)) {
            static const char* const entries[] = {"Cut", "Copy", "Paste"};
            p.kind = RealAction::Kind::Choose;
            p.text = entries[in.below(3)];
        }
        out.push_back(p);
        break;
    }
    case K::Type:
        for (const char32_t k : a.keys) {
            // The keys whose characters the window takes as typed.
            static const std::pair<char32_t, const char*> keyed[] = {
                {8, "BackSpace"}, {13, "Return"}, {32, "space"}, {9, "Tab"}, {27, "Escape"}, {127, "Delete"}};
            const auto named = std::find_if(std::begin(keyed), std::end(keyed), [k](const auto& n) { return n.first == k; });
            if ((k >= '0' && k <= '9') || k == ',' || k == '.' || k == '-' || k == '+')
                out.push_back(typedKey(in, static_cast<char>(k)));
            else if (named != std::end(keyed))
                out.push_back(key(named->second));
            else if ((k == 0xA0 || k == 0xFF) && forms::as<forms::TextBox>(w.focus())) {
                RealAction c;
                c.kind = RealAction::Kind::Commit;
                c.text = forms::utf8Encode(k);
                out.push_back(c);
            } else if (k > 0xFF || k == 'a' || k == 0xA0 || k == 0xFF) // a key with modifiers instead
                out.push_back(modifiedKey(in));
        }
        break;
    case K::Commit:
    case K::Paste: {
        RealAction c;
        c.kind = a.kind == K::Commit ? RealAction::Kind::Commit : RealAction::Kind::Paste;
        c.text = realText(a.text16.empty() ? a.text : forms::utf16ToUtf8(a.text16));
        // An input method commits only into a box that has the focus: on
        // a button the platforms have none (the keys are the button's).
        if (c.kind == RealAction::Kind::Commit && (c.text.empty() || !forms::as<forms::TextBox>(w.focus())))
            break;
        // Now and then the text is dragged from elsewhere onto a box instead.
        if (c.kind == RealAction::Kind::Paste && !c.text.empty() && in.below(8) == 0) {
            std::vector<forms::Control*> boxes;
            for (forms::Control* b : w.controls())
                if (b->kind() == forms::Kind::TextBox && b->Visible())
                    boxes.push_back(b);
            if (!boxes.empty()) {
                c.kind = RealAction::Kind::Drop;
                c.control = boxes[in.below(static_cast<unsigned>(boxes.size()))];
                const Place b = placeOf(*c.control);
                c.dx = b.width / 2;
                c.dy = b.height / 2;
            }
        }
        out.push_back(c);
        break;
    }
    case K::Tab: out.push_back(key("Tab", a.back)); break;
    case K::Delete: out.push_back(key("Delete")); break;
    case K::Cut: out.push_back(key("x", false, true)); break;
    case K::MoveCaret: out.push_back(key(a.position <= 0 ? "Home" : "End", a.extend)); break;
    case K::CaretKeys:
        for (const auto& [k, extend] : a.caretKeys) {
            static const char* const names[] = {"Left", "Right", "Home", "End"};
            out.push_back(key(names[static_cast<int>(k)], extend));
        }
        break;
    case K::SelectAll: out.push_back(key("a", false, true)); break;
    case K::FocusFromOutside:
        if (a.control->kind() != forms::Kind::Timer && a.control->kind() != forms::Kind::MenuEntry) {
            RealAction f;
            f.kind = RealAction::Kind::Focus;
            f.control = a.control;
            out.push_back(f);
        }
        break;
    case K::Tick: {
        RealAction t;
        t.ticks = a.ticks;
        out.push_back(t);
        break;
    }
    case K::Close: break; // a page has no title bar to close
    case K::MenuKeys:
        for (const robustness::MenuKey k : a.menuKeys) {
            static const char* const names[] = {"F10", "Alt", "4", "Left", "Right", "Home", "End", "Return", "space", "Escape"};
            out.push_back(key(names[static_cast<int>(k)], false, false, k == robustness::MenuKey::AltDigit));
        }
        break;
    }
    return out;
}

std::string line(const RealAction& a)
{
    using K = RealAction::Kind;
    switch (a.kind) {
    case K::Press:
        return "press " + a.control->name() + ' ' + std::to_string(a.dx) + ' ' + std::to_string(a.dy) + ' '
               + std::to_string(a.clickCount) + ' '
               + (a.button == Button::Left ? "left" : a.button == Button::Middle ? "middle" : "right");
    case K::Key:
    case K::Hold: {
        const std::string spec = std::string(a.ctrl ? "ctrl+" : "") + (a.alt ? "alt+" : "") + (a.shift ? "shift+" : "") + a.key;
        return a.kind == K::Key ? "key " + spec : "hold " + spec + ' ' + std::to_string(a.repeats);
    }
    case K::Choose:
        return "choose " + a.control->name() + ' ' + std::to_string(a.dx) + ' ' + std::to_string(a.dy) + ' ' + a.text;
    case K::Drag:
        return "drag " + a.control->name() + ' ' + std::to_string(a.dx) + ' ' + std::to_string(a.dy) + ' '
               + a.to->name() + ' ' + std::to_string(a.dx2) + ' ' + std::to_string(a.dy2);
    case K::Drop:
        return "drop " + a.control->name() + ' ' + std::to_string(a.dx) + ' ' + std::to_string(a.dy) + ' '
               + escapedText(a.text);
    case K::AltGr: return "altgr " + a.layout + ' ' + a.key + ' ' + escapedText(a.text);
    case K::Type: return "type " + a.key;
    case K::Commit: return "commit " + escapedText(a.text);
    case K::Paste: return "paste " + escapedText(a.text);
    case K::Focus: return "focus " + a.control->name();
    case K::Tick: return "tick " + std::to_string(a.ticks);
    }
    return {};
}

namespace {

template <typename Serve>
void playKey(sottrazione& w, const RealAction& a, Serve&& serve)
{
    static const std::pair<const char*, forms::Key> named[] = {
        {"Tab", forms::Key::Tab},       {"Left", forms::Key::Left},     {"Right", forms::Key::Right},
        {"Home", forms::Key::Home},     {"End", forms::Key::End},       {"BackSpace", forms::Key::Backspace},
        {"Delete", forms::Key::Delete}, {"Return", forms::Key::Enter}, {"Escape", forms::Key::Escape},
        {"Menu", forms::Key::Menu},         {"Insert", forms::Key::Insert}, {"F10", forms::Key::F10}};
    // The numeric keypad's keys are the keys they stand for: with Num Lock
    // on, characters; with it off, the editing keys (and nothing where the
    // window has no such key: Up, Begin).
    static const std::pair<const char*, const char*> keypad[] = {
        {"KP_Decimal", "."}, {"KP_Add", "+"},         {"KP_Subtract", "-"}, {"KP_Enter", "Return"},
        {"KP_Home", "Home"}, {"KP_End", "End"},       {"KP_Left", "Left"},  {"KP_Right", "Right"},
        {"KP_Up", ""},       {"KP_Begin", ""},        {"KP_Insert", "Insert"}, {"KP_Delete", "Delete"}};
    std::string name = a.key;
    if (name.size() == 4 && name.rfind("KP_", 0) == 0 && std::isdigit(static_cast<unsigned char>(name[3])))
        name = name.substr(3);
    for (const auto& [pad, plain] : keypad)
        if (name == pad)
            name = plain;
    if (name.empty())
        return;
    forms::Modifiers m;
    m.shift = a.shift;
    m.ctrl = a.ctrl;
    m.alt = a.alt || name == "Alt";
    // Alt goes down before the key it is held with (after Control and
    // Shift), and comes up after it: alone, it reaches the menu bar.
    if (m.alt) {
        serve(w.key(forms::Key::Alt, m));
        if (name == "Alt") {
            w.keyUp(forms::Key::Alt);
            return;
        }
    }
    struct AltUp {
        sottrazione& w;
        bool held;
        ~AltUp()
        {
            if (held)
                w.keyUp(forms::Key::Alt);
        }
    } altUp{w, m.alt};
    for (const auto& [keyName, key] : named)
        if (name == keyName) {
            serve(w.key(key, m));
            return;
        }
    const char letter = name == "space" ? ' ' : name[0];
    if (a.ctrl || a.alt)
        serve(w.key(forms::Key::Letter, m, static_cast<char32_t>(letter)));
    else
        w.typeText(std::string(1, a.shift ? static_cast<char>(std::toupper(static_cast<unsigned char>(letter))) : letter));
}

} // namespace

bool parse(const sottrazione& w, const std::string& text, RealAction& a)
{
    using K = RealAction::Kind;
    const auto space = text.find(' ');
    const std::string verb = text.substr(0, space), arg = space == std::string::npos ? "" : text.substr(space + 1);
    a = RealAction{};
    auto unescaped = [](const std::string& t) {
        std::string out;
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (t[i] != '\\' || i + 1 == t.size()) {
                out += t[i];
                continue;
            }
            const char c = t[++i];
            out += c == 't' ? '\t' : c == 'r' ? '\r' : c == 'n' ? '\n' : c;
        }
        return out;
    };
    if (verb == "press") {
        char name[64] = {}, button[16] = {};
        if (std::sscanf(arg.c_str(), "%63s %d %d %d %15s", name, &a.dx, &a.dy, &a.clickCount, button) != 5)
            return false;
        a.kind = K::Press;
        a.control = w.find(name);
        a.button = std::string(button) == "middle" ? Button::Middle
                   : std::string(button) == "right" ? Button::Right
                                                    : Button::Left;
        return a.control != nullptr;
    }
    if (verb == "key" || verb == "hold") {
        a.kind = verb == "key" ? K::Key : K::Hold;
        std::string rest = arg;
        if (a.kind == K::Hold) {
            const auto last = rest.rfind(' ');
            if (last == std::string::npos || last == 0)
                return false;
            a.repeats = static_cast<unsigned>(std::strtoul(rest.c_str() + last + 1, nullptr, 10));
            rest = rest.substr(0, last);
        }
        for (const auto& [prefix, flag] : {std::pair<const char*, bool*>{"ctrl+", &a.ctrl}, {"alt+", &a.alt}, {"shift+", &a.shift}})
            if (rest.rfind(prefix, 0) == 0 && rest.size() > std::strlen(prefix)) {
                *flag = true;
                rest = rest.substr(std::strlen(prefix));
            }
        a.key = rest;
        return !rest.empty();
    }
    if (verb == "type" || verb == "commit" || verb == "paste") {
        a.kind = verb == "type" ? K::Type : verb == "commit" ? K::Commit : K::Paste;
        (verb == "type" ? a.key : a.text) = unescaped(arg);
        return true;
    }
    if (verb == "choose" || verb == "drop") {
        char name[64] = {};
        int used = 0;
        if (std::sscanf(arg.c_str(), "%63s %d %d %n", name, &a.dx, &a.dy, &used) != 3 || used == 0)
            return false;
        a.kind = verb == "choose" ? K::Choose : K::Drop;
        a.control = w.find(name);
        a.text = unescaped(arg.substr(static_cast<std::size_t>(used)));
        return a.control != nullptr && (a.kind == K::Drop || a.text == "Cut" || a.text == "Copy" || a.text == "Paste");
    }
    if (verb == "drag") {
        char name[64] = {}, to[64] = {};
        if (std::sscanf(arg.c_str(), "%63s %d %d %63s %d %d", name, &a.dx, &a.dy, to, &a.dx2, &a.dy2) != 6)
            return false;
        a.kind = K::Drag;
        a.control = w.find(name);
        a.to = w.find(to);
        return a.control != nullptr && a.to != nullptr;
    }
    if (verb == "altgr") {
        char layout[16] = {}, keysym[64] = {};
        int used = 0;
        if (std::sscanf(arg.c_str(), "%15s %63s %n", layout, keysym, &used) != 2 || used == 0)
            return false;
        a.kind = K::AltGr;
        a.layout = layout;
        a.key = keysym;
        a.text = unescaped(arg.substr(static_cast<std::size_t>(used)));
        return forms::utf8Length(a.text) == 1;
    }
    if (verb == "focus") {
        a.kind = K::Focus;
        a.control = w.find(arg);
        return a.control != nullptr;
    }
    if (verb == "tick") {
        a.kind = K::Tick;
        a.ticks = static_cast<unsigned>(std::strtoul(arg.c_str(), nullptr, 10));
        return true;
    }
    return false;
}

void playOnWindow(sottrazione& w, const RealAction& a, std::string& clipboard, const std::function<void()>& input)
{
    using K = RealAction::Kind;
    // What the window asks of the platform: the clipboard; an edit menu is
    // left without a choice.
    auto serve = [&](forms::Request r) {
        if (r == forms::Request::Copy || r == forms::Request::Cut) {
            if (std::string text = r == forms::Request::Copy ? w.copy() : w.cut(); !text.empty())
                clipboard = std::move(text);
        } else if (r == forms::Request::Paste) {
            w.paste(clipboard);
        }
    };
    switch (a.kind) {
    case K::Press: {
        // Each press of a double or triple click, as a browser counts them.
        const auto button = a.button == Button::Left     ? forms::MouseButton::Left
                            : a.button == Button::Middle ? forms::MouseButton::Middle
                                                         : forms::MouseButton::Right;
        for (int count = 1; count <= a.clickCount; ++count) {
            const auto* box = forms::as<forms::TextBox>(a.control);
            // pressed at its right end, where its text ends
            serve(w.press(*a.control, count, button, box ? box->toUtf16(box->length()) : -1));
            input();
        }
        return;
    }
    case K::Type: w.typeText(a.key); break;
    case K::Commit: w.typeText(a.text); break;
    case K::Paste:
        clipboard = a.text;
        w.paste(clipboard);
        break;
    case K::Focus: w.focusFromOutside(*a.control); break;
    case K::Tick:
        for (unsigned i = 0; i < a.ticks; ++i) {
            w.tick();
            input();
        }
        return;
    case K::Key: playKey(w, a, serve); break;
    case K::Hold:
        for (unsigned i = 0; i < a.repeats; ++i) {
            playKey(w, a, serve);
            input();
        }
        return;
    case K::Choose: {
        auto* box = forms::as<forms::TextBox>(a.control);
        if (!box || w.press(*box, 1, forms::MouseButton::Right, -1) != forms::Request::EditMenu)
            break;
        input();
        const forms::EditMenu offers = w.editMenu(*box, clipboard.empty() ? forms::Clipboard::Empty : forms::Clipboard::Text);
        if (a.text == "Cut" && offers.cut)
            serve(forms::Request::Cut);
        else if (a.text == "Copy" && offers.copy)
            clipboard = w.copy(*box);
        else if (a.text == "Paste" && offers.paste)
            serve(forms::Request::Paste);
        break;
    }
    case K::Drag:
        // A press is a click only where it is let go; from a box, the
        // pointer beside it stands at the end of the text it goes past.
        if (auto* box = forms::as<forms::TextBox>(a.control)) {
            serve(w.press(*box, 1, forms::MouseButton::Left, box->toUtf16(box->length())));
            w.drag(placeOf(*a.to).x + a.dx2 < placeOf(*box).x ? 0 : box->toUtf16(box->length()));
            w.release();
        }
        break;
    case K::Drop: w.drop(*a.control, a.text); break;
    case K::AltGr: {
        // The key's character, with AltGr held, as each platform reports it.
        forms::Modifiers m;
        m.altGr = true;
        const char32_t c = forms::utf8Decode(a.text).at(0);
        serve(w.key(forms::Key::Letter, m, c, c));
        break;
    }
    }
    if (a.kind != K::Press && a.kind != K::Tick)
        input();
}

} // namespace views
