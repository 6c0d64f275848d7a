#pragma once
// What the session expects, worked out here on its own and never by calling
// the code it judges: how a text decodes, where the caret and the selection
// go, what an edit leaves in a box, how a number is written, what the screen
// reader is told. Each piece is short enough to be checked by reading it.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace model {

constexpr char32_t replacement = 0xFFFD;

inline bool isCharacter(char32_t cp) { return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF); }

// ---- Text ------------------------------------------------------------------

// One character of a UTF-8 text and the byte where its sequence starts.
struct Char {
    char32_t cp;
    std::size_t at;
};

// UTF-8 read one sequence at a time. A lead byte (C0..F7) with all the
// continuation bytes its kind takes, making a character in its shortest
// form, is that character. A lead byte whose sequence is cut short, longer
// than its value needs, a surrogate or past U+10FFFF is one U+FFFD together
// with every continuation byte right after it. Any other byte (a stray
// continuation byte, F8..FF) is one U+FFFD of its own.
inline std::vector<Char> utf8(const std::string& s)
{
    std::vector<Char> out;
    auto byte = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    auto continues = [&](std::size_t i) { return i < s.size() && (byte(i) & 0xC0) == 0x80; };
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned lead = byte(i);
        const std::size_t at = i;
        const int n = lead < 0x80 ? 1 : lead < 0xC0 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 0;
        if (n <= 1) {
            out.push_back({n == 1 ? lead : replacement, at});
            ++i;
            continue;
        }
        char32_t cp = lead & (0x7F >> n); // the value bits of the lead byte
        int got = 1;
        while (got < n && continues(i + got)) {
            cp = cp << 6 | (byte(i + got) & 0x3F);
            ++got;
        }
        const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000}; // least value of each length
        if (got == n && cp >= shortest[n] && isCharacter(cp)) {
            out.push_back({cp, at});
            i += n;
            continue;
        }
        out.push_back({replacement, at});
        for (++i; continues(i); ++i) {
        }
    }
    return out;
}

inline std::u32string points(const std::vector<Char>& chars)
{
    std::u32string s;
    for (const Char& c : chars)
        s += c.cp;
    return s;
}

inline std::u32string utf8Points(const std::string& s) { return points(utf8(s)); }

// UTF-16: a high surrogate followed by a low one is one character; any other
// surrogate is U+FFFD.
inline std::u32string utf16Points(const std::u16string& s)
{
    std::u32string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char32_t u = s[i];
        const bool high = u >= 0xD800 && u <= 0xDBFF;
        if (high && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            out += 0x10000 + (u - 0xD800) * 0x400 + (s[i + 1] - 0xDC00);
            ++i;
        } else {
            out += isCharacter(u) ? u : replacement;
        }
    }
    return out;
}

// UTF-16 units a text takes: two for a character past U+FFFF.
inline int utf16Units(const std::vector<Char>& chars)
{
    int n = 0;
    for (const Char& c : chars)
        n += c.cp > 0xFFFF ? 2 : 1;
    return n;
}

inline std::string encode(char32_t cp)
{
    auto b = [](char32_t v) { return static_cast<char>(v); };
    if (cp < 0x80)
        return {b(cp)};
    if (cp < 0x800)
        return {b(0xC0 | cp >> 6), b(0x80 | (cp & 0x3F))};
    if (cp < 0x10000)
        return {b(0xE0 | cp >> 12), b(0x80 | (cp >> 6 & 0x3F)), b(0x80 | (cp & 0x3F))};
    return {b(0xF0 | cp >> 18), b(0x80 | (cp >> 12 & 0x3F)), b(0x80 | (cp >> 6 & 0x3F)), b(0x80 | (cp & 0x3F))};
}

// A text as a box keeps it: each malformed sequence mended to U+FFFD.
inline std::string mended(const std::string& s)
{
    std::string out;
    for (const Char& c : utf8(s))
        out += encode(c.cp);
    return out;
}

// What a box inserts for a code: 32..126, 160 and up, characters only.
// What a paste leaves to put into a box: no CR, no LF, no byte-order mark first.
inline std::string pasted(const std::string& bytes)
{
    std::string out;
    const std::size_t from = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    for (std::size_t i = from; i < bytes.size(); ++i)
        if (bytes[i] != '\r' && bytes[i] != '\n')
            out += bytes[i];
    return out;
}

inline bool printable(char32_t code) { return code >= 32 && code != 127 && !(code >= 0x80 && code < 0xA0) && isCharacter(code); }

// ---- A box: its text, caret and selection -----------------------------------

struct Box {
    std::string text;
    int anchor = 0, caret = 0;

    int length() const { return static_cast<int>(utf8(text).size()); }
    int start() const { return anchor < caret ? anchor : caret; }
    int end() const { return anchor < caret ? caret : anchor; }

    // Byte where character `index` starts (the text's size past the last).
    std::size_t offset(int index) const
    {
        const auto chars = utf8(text);
        return index < static_cast<int>(chars.size()) ? chars[static_cast<std::size_t>(index)].at : text.size();
    }
    void collapse(int to) { anchor = caret = to; }

    // The pointer: the caret to `pos` within the text; Shift keeps the anchor.
    void moveTo(int pos, bool extend)
    {
        caret = pos < 0 ? 0 : pos > length() ? length() : pos;
        if (!extend)
            anchor = caret;
    }
    // Left, Right, Home, End (0..3). Without Shift, Left and Right on a
    // selection land on its start and its end.
    void key(int which, bool extend)
    {
        const bool selection = anchor != caret;
        int to = caret;
        if (which == 0)
            to = selection && !extend ? start() : caret - 1;
        else if (which == 1)
            to = selection && !extend ? end() : caret + 1;
        else
            to = which == 2 ? 0 : length();
        moveTo(to, extend);
    }
    void selectAll() { anchor = 0, caret = length(); }

    // Characters [from, to) replaced by `bytes`, mended; the caret after them.
    void replace(int from, int to, const std::string& bytes)
    {
        const std::string piece = mended(bytes);
        text = text.substr(0, offset(from)) + piece + text.substr(offset(to));
        collapse(from + static_cast<int>(utf8(piece).size()));
    }
    void insert(const std::string& bytes) { replace(start(), end(), bytes); }
    // Backspace (-1), Delete (+1) or a cut (0): the selection, else the
    // character before or after the caret; nothing at all when there is none.
    void erase(int direction)
    {
        if (anchor != caret)
            replace(start(), end(), "");
        else if (direction < 0 && caret > 0)
            replace(caret - 1, caret, "");
        else if (direction > 0 && caret < length())
            replace(caret, caret + 1, "");
    }
};

// ---- Numbers -----------------------------------------------------------------

// numberText by printf: whole values in all their digits ("%.0f" is exact),
// others rounded to 15 significant digits ("%.14e") and written out in full,
// trailing zeros and a lone full stop dropped.
inline std::string numberText(double n)
{
    if (std::isnan(n))
        return " 0";
    const std::string sign = n < 0 ? "-" : " ";
    const double a = std::isinf(n) ? DBL_MAX : std::fabs(n);
    char buf[400];
    if (a == std::trunc(a)) {
        std::snprintf(buf, sizeof buf, "%.0f", a);
        return sign + buf;
    }
    std::snprintf(buf, sizeof buf, "%.14e", a); // d.dddddddddddddde±XX, whatever the locale's point
    const char* e = std::strchr(buf, 'e');
    std::string digits;
    for (const char* p = buf; p < e; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    const int exponent = std::atoi(e + 1);
    std::string whole, fraction;
    if (exponent < 0) {
        whole = "0";
        fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (exponent >= 14) {
        whole = digits + std::string(static_cast<std::size_t>(exponent - 14), '0');
    } else {
        whole = digits.substr(0, static_cast<std::size_t>(exponent) + 1);
        fraction = digits.substr(static_cast<std::size_t>(exponent) + 1);
    }
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    return sign + whole + (fraction.empty() ? "" : "." + fraction);
}

// ---- Narration -----------------------------------------------------------------

const std::string minus = "\xE2\x88\x92"; // spoken as "minus"

// A caption of one line as read aloud: runs of blanks as one, none at the ends.
inline std::string squeezed(const std::string& s)
{
    std::string out;
    for (const char c : s)
        if (c != ' ' || (!out.empty() && out.back() != ' '))
            out += c;
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

} // namespace model
