#include "forms/input.h"

namespace forms {

Request clipboardKey(Key k, Modifiers m, char32_t letter)
{
    if (m.alt || m.altGr)
        return Request::None;
    switch (k) {
    case Key::Delete: return !m.ctrl && m.shift ? Request::Cut : Request::None;
    case Key::Insert:
        if (m.ctrl && !m.shift)
            return Request::Copy;
        return !m.ctrl && m.shift ? Request::Paste : Request::None;
    case Key::Letter:
        if (!m.ctrl)
            return Request::None;
        switch (letter) {
        case U'c': case U'C': return Request::Copy;
        case U'x': case U'X': return Request::Cut;
        case U'v': case U'V': return Request::Paste;
        default: return Request::None;
        }
    default: return Request::None;
    }
}

const char* keyName(Key k)
{
    switch (k) {
    case Key::Tab: return "Tab";
    case Key::Left: return "Left";
    case Key::Right: return "Right";
    case Key::Home: return "Home";
    case Key::End: return "End";
    case Key::Backspace: return "Backspace";
    case Key::Delete: return "Delete";
    case Key::Insert: return "Insert";
    case Key::Enter: return "Enter";
    case Key::Escape: return "Escape";
    case Key::Menu: return "Menu";
    case Key::F10: return "F10";
    case Key::Letter: return "Letter";
    case Key::F2: return "F2";
    case Key::Alt: return "Alt";
    }
    return nullptr;
}

const char* buttonName(MouseButton b)
{
    switch (b) {
    case MouseButton::Left: return "Left";
    case MouseButton::Middle: return "Middle";
    case MouseButton::Right: return "Right";
    }
    return nullptr;
}

const char* requestName(Request r)
{
    switch (r) {
    case Request::None: return "None";
    case Request::Copy: return "Copy";
    case Request::Cut: return "Cut";
    case Request::Paste: return "Paste";
    case Request::EditMenu: return "EditMenu";
    case Request::Clock: return "Clock";
    }
    return nullptr;
}

} // namespace forms
