/*
 * Bridges UTF-16 positions and code-point input onto forms::TextBox and sottrazione. Offsets
 * convert between UTF-16 units and the box's code-point indices, UTF-8 text is decoded and typed
 * one code point at a time, and caret keys become moveCaret calls on the focused box.
 */
#pragma once
// TEMPORARY: adapters from the calls the bindings use to the core as it is
// before the editing rules move into it. Removed when they land.
#include "window/controls.h"
#include "window/layout.h"
#include "window/sottrazione.h"

#include <string>

namespace web {

inline const forms::PixelArt* pictureNamed(const std::string& name)
{
    if (name == "arrow")
        return &forms::arrow32();
    if (name == "icon")
        return &forms::icon32();
    return nullptr;
}

inline int toUtf16(const forms::TextBox& box, int chars)
{
    const std::string& t = box.Text();
    const std::size_t end = forms::utf8Offset(t, chars);
    int units = 0;
    // Counts lead bytes only. A four-byte lead (0xF0 and up) is a surrogate pair in UTF-16, so it
    // adds 2. For "a", one four-byte character, then "b", chars 2 puts end at byte 5 and gives 3
    // units.
    for (std::size_t i = 0; i < end; ++i) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        if ((c & 0xC0) != 0x80)
            units += (c >= 0xF0) ? 2 : 1;
    }
    return units;
}

inline int fromUtf16(const forms::TextBox& box, int units)
{
    int chars = 0;
    // Advances only while the next character still fits, so a unit count that falls inside a
    // surrogate pair rounds down to the character before it.
    for (int n = 0; chars < box.length() && n + toUtf16(box, chars + 1) - toUtf16(box, chars) <= units;) {
        n += toUtf16(box, chars + 1) - toUtf16(box, chars);
        ++chars;
    }
    return chars;
}

inline std::string selectedText(const forms::TextBox& box)
{
    const std::string& t = box.Text();
    const auto a = forms::utf8Offset(t, box.selStart());
    const auto z = forms::utf8Offset(t, box.selStart() + box.selLength());
    return t.substr(a, z - a);
}

inline void type(sottrazione& w, char32_t cp)
{
    // Code points below 0x10000 fit one 16-bit code. Larger ones do not, so they go in through
    // paste instead.
    if (cp < 0x10000)
        w.type(static_cast<std::uint16_t>(cp));
    else
        w.paste(forms::utf8Encode(cp));
}

inline void typeText(sottrazione& w, const std::string& utf8)
{
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the sequence length and its payload bits, and each following byte
        // adds six. For "é" (C3 A9), n is 2 and cp is 0xE9. A sequence cut short at the end uses
        // the bytes there are, and i then passes the end.
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < n && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        type(w, cp);
        i += n;
    }
}

inline forms::TextBox* focusedBox(sottrazione& w)
{
    forms::Control* f = w.focus();
    return f && f->kind() == forms::Kind::TextBox ? static_cast<forms::TextBox*>(f) : nullptr;
}

inline void caretKey(sottrazione& w, int key, bool extend)
{
    forms::TextBox* box = focusedBox(w);
    if (!box)
        return;
    int to = box->caret();
    // Without Shift, a selection collapses to its left or right end instead of stepping: caret 5,
    // anchor 2 and key 0 go to 2.
    const bool sel = box->selLength() > 0 && !extend;
    if (key == 0)
        to = sel ? box->selStart() : to - 1;
    else if (key == 1)
        to = sel ? box->selStart() + box->selLength() : to + 1;
    else if (key == 2)
        to = 0;
    else
        to = box->length();
    w.moveCaret(to, extend);
}

inline void selectAll(sottrazione& w)
{
    if (forms::TextBox* box = focusedBox(w)) {
        w.moveCaret(0, false);
        w.moveCaret(box->length(), true);
    }
}

inline void focusFromOutside(sottrazione& w, forms::Control& c) { w.giveFocus(c); }

} // namespace web
