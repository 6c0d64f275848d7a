#pragma once
// What a user can do to the drill window, as data, and a generator of such
// actions from a stream of bytes. The random-session checks
// (tests/robustness/session.h) play them on the window and judge it after
// each; the comparison of the views (tests/views/) plays the same actions
// on the window, the Qt program and the web page and compares what each shows.
//
// Each action is drawn from the stream: a click on any control (visible or
// not, enabled or not, menu entries included), a typed character (any code
// point, or none: surrogates and values past U+10FFFF too), a text committed
// by an input method (any bytes), Tab or Shift+Tab, a paste of any text, the
// Delete key, a cut, caret keys with and without Shift, select-all, the
// pointer placing the caret, focus given from outside, timer ticks, closing
// the window, the menu bar's keys (F10, Alt alone, Alt with a digit, the
// arrows, Home, End, Enter, Space, Escape). A stream read once always gives the same actions on the same
// window: the fuzz corpus (fuzz/corpus) depends on it.
#include "forms/controls.h"
#include "window/helpers.h"
#include "window/sottrazione.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <string>
#include <vector>

namespace robustness {

// The stream of choices. Past its end every byte reads as 0.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return pos_ >= size_; }
    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // A value in 0..n-1 (n >= 1).
    unsigned below(unsigned n)
    {
        unsigned v = byte();
        if (n > 256)
            v = v << 8 | byte();
        return v % n;
    }
    std::string take(std::size_t n)
    {
        n = std::min(n, size_ - std::min(pos_, size_));
        std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return s;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Texts that a hostile clipboard may hold: other scripts, emoji, marks that
// turn the writing direction, control characters, malformed UTF-8.
inline const std::vector<std::string>& hostilePieces()
{
    static const std::vector<std::string> pieces = {
        std::string("\0", 1), "\x01\x02\x1b", "\r\n", "\t", "\x7f",
        "\xe2\x80\x8f",          // right-to-left mark
        "\xe2\x80\xae",          // right-to-left override
        "\xd8\xa3\xd9\xa3\xd9\xa4", // Arabic letter and Arabic-Indic digits
        "\xd0\xb6\xd0\xb4",      // Cyrillic
        "\xe4\xb8\x89\xe5\x8d\x81", // CJK numerals
        "\xef\xbc\x91\xef\xbc\x92", // fullwidth digits
        "\xf0\x9f\x98\x80",      // emoji
        "\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb", // emoji with a joiner
        "1\xcc\x81",             // digit with a combining accent
        "\xef\xbb\xbf",          // byte-order mark
        "\xff", "\x80\x80", "\xc3", "\xe2\x82", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80",
        "-5", " 12", "1e5", "+3", "0x1F", "1,5", "1.5", "..", "1.", ".5", "9999999999999999999999",
    };
    return pieces;
}

// One to three UTF-8 sequences at the edges: the first and last of each
// length, overlong forms, surrogates, past U+10FFFF, lead bytes F5..FF.
inline std::string edgeBytes(Bytes& in)
{
    static const char* const pieces[] = {
        "1", "\x7F", "\xC2\x80", "\xDF\xBF", "\xE0\xA0\x80", "\xEF\xBF\xBF", "\xF0\x90\x80\x80",
        "\xF4\x8F\xBF\xBF", "\xED\x9F\xBF", "\xEE\x80\x80", "\xC0\xB1", "\xC1\xBF", "\xE0\x80\xB1",
        "\xE0\x9F\xBF", "\xF0\x80\x80\xB1", "\xF0\x8F\xBF\xBF", "\xED\xA0\x80", "\xED\xBF\xBF",
        "\xF4\x90\x80\x80", "\xF5\x80\x80\xB1", "\xF7\xBF\xBF\xBF", "\xF8\x88\x80\x80\x80", "\xFF",
        "\x80", "\xE2\x82",
    };
    std::string s;
    for (unsigned n = 1 + in.below(3); n > 0; --n)
        s += pieces[in.below(sizeof pieces / sizeof pieces[0])];
    return s;
}

inline std::string pasteText(Bytes& in)
{
    const unsigned kind = in.below(10);
    std::string s;
    switch (kind) {
    case 0: // a few digits
        for (unsigned n = 1 + in.below(8); n > 0; --n)
            s += static_cast<char>('0' + in.below(10));
        break;
    case 1: // full stops only
        s.assign(1 + in.below(8), '.');
        break;
    case 2: { // a number with a decimal point
        s = std::to_string(in.below(100));
        s += '.';
        s += std::to_string(in.below(100));
        break;
    }
    case 3: // raw bytes: any UTF-8 or none, or sequences at the edges of UTF-8
        s = in.byte() & 1 ? edgeBytes(in) : in.take(1 + in.below(16));
        break;
    case 4:
    case 5: { // hostile pieces, one to three
        const auto& p = hostilePieces();
        for (unsigned n = 1 + in.below(3); n > 0; --n)
            s += p[in.below(static_cast<unsigned>(p.size()))];
        break;
    }
    case 6: // a long run of digits
        s.assign(6 + in.below(4000), static_cast<char>('0' + in.below(10)));
        break;
    case 7: // a long run of full stops after a digit
        s = "1" + std::string(in.below(4000), '.');
        break;
    case 8: // leading zeros
        s = std::string(1 + in.below(8), '0') + std::to_string(in.below(1000));
        break;
    default: // nothing at all
        break;
    }
    return s;
}

// Code points as "U+0031 U+FFFD".
inline std::string codes(const std::u32string& points)
{
    std::string out;
    for (const char32_t cp : points) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%sU+%04X", out.empty() ? "" : " ", static_cast<unsigned>(cp));
        out += buf;
    }
    return out.empty() ? "nothing" : out;
}


// The keys that reach the menu bar or act in it: Alt is its press and
// release with nothing between, AltDigit Alt held while a digit is pressed.
enum class MenuKey { F10, Alt, AltDigit, Left, Right, Home, End, Enter, Space, Escape };
inline const char* menuKeyName(MenuKey k)
{
    static const char* const names[] = {"F10", "Alt", "Alt+4", "Left", "Right", "Home", "End", "Enter", "Space", "Escape"};
    return names[static_cast<int>(k)];
}

struct Action {
    enum class Kind {
        Click,            // control: a click, or a menu entry chosen
        Type,             // keys: typed one by one, each judged alone
        Commit,           // text (UTF-8), or text16 when not empty (UTF-16 units): an input method's commit
        Tab,              // back: Shift+Tab
        Paste,            // text: the clipboard's, pasted at the caret
        Delete,           // the Delete key
        Cut,              // the focused box's selection cut
        MoveCaret,        // position, extend: the pointer placing the caret (-1: before the start)
        CaretKeys,        // caretKeys: Left, Right, Home, End, each with Shift or not, one after another
        SelectAll,        // the focused box's whole text
        FocusFromOutside, // control: focused by an assistive tool or a press the window did not see
        Tick,             // ticks: intervals of the timer
        Close,            // the title bar's close box
        MenuKeys,         // menuKeys: one after another
    };
    Kind kind = Kind::Tick;
    forms::Control* control = nullptr;
    std::vector<char32_t> keys;
    std::string text;
    std::u16string text16;
    bool back = false, extend = false;
    int position = 0;
    std::vector<std::pair<forms::CaretKey, bool>> caretKeys; // each key, and whether with Shift
    std::vector<MenuKey> menuKeys;
    unsigned ticks = 1;
};

// The action in a few words, as a failing session's steps are written out;
// of typed keys or caret keys, the one at index `key`.
std::string described(const Action& a, std::size_t key = 0);

// A text with everything but printable ASCII written as \xNN, cut at 40 bytes.
std::string shown(const std::string& s);

// The answer to the exercise on the board, units digit first, as a child
// who knows it types it; nothing when the board holds no whole difference.
inline std::vector<char32_t> answerKeys(const sottrazione& w)
{
    const double d = textValue(w.Text1.Text()) - textValue(w.Text2.Text());
    if (!(d >= 0 && d < 1e6) || d != wholePart(d))
        return {};
    std::vector<char32_t> keys;
    for (const char c : digitsText(d))
        keys.insert(keys.begin(), static_cast<char32_t>(c));
    return keys;
}

// The next action from the stream, on the window as it is now.
inline Action nextAction(Bytes& in, sottrazione& w)
{
    Action a;
    // The first byte picks the kind of action, with weights that let a
    // session get deep into an exercise before a language or a reset
    // starts it over.
    const unsigned op = in.byte();
    auto rare = [&w](const forms::Control* c) {
        return c->kind() == forms::Kind::MenuEntry || c->container() == &w.Frame3 || c == &w.esci || c == &w.Azzera;
    };
    auto pick = [&](auto&& wanted) {
        std::vector<forms::Control*> pool;
        for (forms::Control* c : w.controls())
            if (wanted(c))
                pool.push_back(c);
        return pool.empty() ? nullptr : pool[in.below(static_cast<unsigned>(pool.size()))];
    };
    using K = Action::Kind;
    if (op < 72) {
        // A click on a control that takes input, leaving out the ones that
        // start everything over or end the program.
        a.control = pick([&](forms::Control* c) { return c->takesInput() && !rare(c); });
        a.kind = K::Click;
    } else if (op < 82) {
        // The check button, or the one that shows the result, whatever their state.
        a.control = op < 80 ? static_cast<forms::Control*>(&w.controlla) : &w.esegui;
        a.kind = K::Click;
    } else if (op < 85) {
        // A language (a panel button or a menu entry), Azzera, or the exit button.
        a.control = pick([&](forms::Control* c) { return rare(c) && (c != &w.esci || in.byte() < 8); });
        a.kind = K::Click;
    } else if (op < 92) {
        // A click on any control at all.
        a.control = w.controls()[in.below(static_cast<unsigned>(w.controls().size()))];
        a.kind = K::Click;
    } else if (op < 140) {
        a.keys.push_back(static_cast<char32_t>('0' + in.below(10)));
        a.kind = K::Type;
    } else if (op < 150) {
        a.keys = answerKeys(w);
        a.kind = K::Type;
    } else if (op < 162) {
        static const char32_t special[] = {8, 44, 46, 13, 32, 9, 0, 27, 127, 'a', '-', '+', 0xA0, 0xFF, 0x7F};
        a.keys.push_back(special[in.below(sizeof special / sizeof special[0])]);
        a.kind = K::Type;
    } else if (op < 165) {
        // Any 16-bit code, or one at an edge of UTF-8 or UTF-16.
        static const char32_t edges[] = {0x7F,   0x80,   0x7FF,  0x800,  0xD7FF, 0xD800,  0xDBFF,  0xDC00,
                                         0xDFFF, 0xE000, 0xFFFD, 0xFFFF, 0x10000, 0x10FFFF, 0x110000};
        const unsigned high = in.byte();
        a.keys.push_back(high < 30 ? edges[high % 15] : static_cast<char32_t>(high << 8 | in.byte()));
        a.kind = K::Type;
    } else if (op < 167) {
        // Any code point, beyond 16 bits and past U+10FFFF too.
        const unsigned top = in.byte() & 0x1F, high = in.byte();
        a.keys.push_back(static_cast<char32_t>(top << 16 | high << 8 | in.byte()));
        a.kind = K::Type;
    } else if (op < 168) {
        // An input method's commit: any bytes, UTF-16 units about the
        // surrogates, often a digit and an emoji.
        static const char16_t units[] = {u'7', 0xD7FF, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xE000, 0xFFFF};
        const unsigned how = in.byte();
        if (how & 1)
            a.text = how & 4 ? edgeBytes(in) : in.take(1 + in.below(8));
        else if (how & 2)
            for (unsigned n = 1 + in.below(4); n > 0; --n)
                a.text16 += units[in.below(8)];
        else
            a.text = std::string(1, static_cast<char>('0' + in.below(10))) + "\xF0\x9F\x98\x80";
        a.kind = K::Commit;
    } else if (op < 178) {
        a.kind = K::Tab;
        a.back = in.byte() & 1;
    } else if (op < 188) {
        a.kind = K::Paste;
        a.text = pasteText(in);
    } else if (op < 210) {
        if (op >= 200 && op < 206) {
            // Caret keys, one to three in a row, each with Shift or without.
            a.kind = K::CaretKeys;
            for (unsigned n = 1 + in.below(3); n > 0; --n) {
                const auto key = static_cast<forms::CaretKey>(in.below(4));
                a.caretKeys.emplace_back(key, in.byte() & 1);
            }
            return a;
        }
        a.position = static_cast<int>(in.below(9)) - 1;
        a.extend = in.byte() & 1;
        forms::Control* outside = w.controls()[in.below(static_cast<unsigned>(w.controls().size()))];
        if (op < 193) {
            a.kind = K::Delete;
        } else if (op < 196) {
            a.kind = K::Cut;
        } else if (op < 200) {
            a.kind = K::MoveCaret;
        } else if (op < 208) {
            a.kind = K::SelectAll;
        } else {
            a.kind = K::FocusFromOutside;
            a.control = outside;
        }
    } else if (op < 216) {
        // The menu bar reached (F10 or Alt alone), then up to three keys of any of them.
        a.kind = K::MenuKeys;
        a.menuKeys.push_back(in.byte() & 1 ? MenuKey::Alt : MenuKey::F10);
        for (unsigned n = in.below(4); n > 0; --n)
            a.menuKeys.push_back(static_cast<MenuKey>(in.below(10)));
    } else if (op < 254) {
        a.kind = K::Tick;
    } else if (op == 254) {
        a.kind = K::Tick; // a run of ticks, past a minute now and then
        a.ticks = 1 + in.below(90);
    } else {
        // Closing from the title bar, now and then.
        a.kind = in.byte() == 0 ? K::Close : K::Tick;
    }
    return a;
}

inline std::string shown(const std::string& s)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size() && i < 40; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            static const char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    if (s.size() > 40)
        out += "...(" + std::to_string(s.size()) + " bytes)";
    return out + "\"";
}

inline std::string described(const Action& a, std::size_t key)
{
    static const char* const caretNames[] = {"Left", "Right", "Home", "End"};
    using K = Action::Kind;
    const std::string on = a.control ? " " + a.control->name() : "";
    switch (a.kind) {
    case K::Click: return "click" + on;
    case K::Type: return "type " + std::to_string(key < a.keys.size() ? static_cast<long>(a.keys[key]) : 0L);
    case K::Commit:
        return a.text16.empty() ? "commit " + shown(a.text)
                                : "commit in UTF-16 " + shown(codes(std::u32string(a.text16.begin(), a.text16.end())));
    case K::Tab: return a.back ? "Shift+Tab" : "Tab";
    case K::Paste: return "paste " + shown(a.text);
    case K::Delete: return "Delete";
    case K::Cut: return "cut";
    case K::MoveCaret: return std::string(a.extend ? "select to " : "caret to ") + std::to_string(a.position);
    case K::CaretKeys: {
        if (key >= a.caretKeys.size())
            return "caret keys";
        const auto& [k, extend] = a.caretKeys[key];
        return std::string(extend ? "Shift+caret key " : "caret key ") + shown(caretNames[static_cast<int>(k)]);
    }
    case K::SelectAll: return "select all";
    case K::FocusFromOutside: return "focus from outside" + on;
    case K::Tick: return "ticks " + std::to_string(a.ticks);
    case K::Close: return "close";
    case K::MenuKeys:
        return key < a.menuKeys.size() ? std::string("menu bar key ") + menuKeyName(a.menuKeys[key]) : "menu bar keys";
    }
    return {};
}


} // namespace robustness
