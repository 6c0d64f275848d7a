/*
 * Maps a key, its modifiers and its letter to the clipboard request that key combination asks for,
 * or None.
 */
#include "forms/input.h"

namespace forms {

Request clipboardKey(Key k, Modifiers m, char32_t letter)
{
    // Alt or AltGr held rules out every clipboard key, even Control+C.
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
        // Either case of each letter counts, and Shift is not checked, so Control+Shift+V still
        // pastes.
        switch (letter) {
        case U'c': case U'C': return Request::Copy;
        case U'x': case U'X': return Request::Cut;
        case U'v': case U'V': return Request::Paste;
        default: return Request::None;
        }
    default: return Request::None;
    }
}

} // namespace forms
