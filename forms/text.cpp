#include "forms/text.h"

#include <utf8.h>

#include <algorithm>
#include <iterator>

namespace forms {

// UTF-8 and UTF-16 are read and written by utfcpp. A box's text is always
// well-formed UTF-8: whatever comes in is mended first, each malformed
// sequence becoming one U+FFFD, so one length and one decoding hold for it.

namespace {

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

} // namespace

bool isCharacter(char32_t cp) { return cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF); }

std::string utf8Valid(const std::string& s)
{
    if (utf8::is_valid(s.begin(), s.end()))
        return s;
    std::string out;
    utf8::replace_invalid(s.begin(), s.end(), std::back_inserter(out), replacementCharacter);
    return out;
}

int utf8Length(const std::string& s)
{
    const std::string valid = utf8Valid(s);
    return static_cast<int>(utf8::distance(valid.begin(), valid.end()));
}

std::size_t utf8Offset(const std::string& s, int index)
{
    // Only well-formed text has positions (a box's always is): past the first
    // malformed byte every position is the end.
    const auto end = utf8::find_invalid(s.begin(), s.end());
    auto it = s.begin();
    for (int n = 0; n < index && it != end; ++n)
        utf8::next(it, end);
    return it == end ? s.size() : static_cast<std::size_t>(it - s.begin());
}

std::string utf8Encode(char32_t cp)
{
    std::string out;
    utf8::append(isCharacter(cp) ? cp : replacementCharacter, std::back_inserter(out));
    return out;
}

std::u32string utf8Decode(const std::string& s)
{
    const std::string valid = utf8Valid(s);
    std::u32string out;
    utf8::utf8to32(valid.begin(), valid.end(), std::back_inserter(out));
    return out;
}

std::string utf16ToUtf8(const std::u16string& s)
{
    // utfcpp converts paired surrogates only: a lone one becomes U+FFFD first.
    std::u16string paired = s;
    for (std::size_t i = 0; i < paired.size(); ++i) {
        if (isHighSurrogate(paired[i]) && i + 1 < paired.size() && isLowSurrogate(paired[i + 1]))
            ++i;
        else if (isHighSurrogate(paired[i]) || isLowSurrogate(paired[i]))
            paired[i] = static_cast<char16_t>(replacementCharacter);
    }
    std::string out;
    utf8::utf16to8(paired.begin(), paired.end(), std::back_inserter(out));
    return out;
}

std::u32string utf16Decode(const std::u16string& s) { return utf8Decode(utf16ToUtf8(s)); }

bool printableCode(char32_t code)
{
    if (code < 32 || code == 127)
        return false;
    if (code >= 0x80 && code < 0xA0)
        return false;
    return isCharacter(code);
}

std::string pastedText(const std::string& utf8)
{
    std::string text = utf8.rfind("\xEF\xBB\xBF", 0) == 0 ? utf8.substr(3) : utf8;
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }), text.end());
    return text;
}

std::string captionLines(const std::string& caption)
{
    std::string lines;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '\r')
            lines += caption[i];
        else if (i + 1 == caption.size() || caption[i + 1] != '\n')
            lines += '\n';
    }
    return lines;
}

std::string trimBlanks(const std::string& s)
{
    const char* blanks = " \t\r\n";
    const std::size_t first = s.find_first_not_of(blanks);
    return first == std::string::npos ? std::string() : s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

bool blank(const std::string& s) { return trimBlanks(s).empty(); }

} // namespace forms
