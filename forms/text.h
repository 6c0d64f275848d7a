#pragma once
// Helpers on text (utfcpp underneath). Malformed UTF-8 (a stray or missing
// byte, an overlong form, an encoded surrogate, a value past U+10FFFF) reads
// as one U+FFFD for each malformed sequence; in UTF-16 a lone surrogate reads
// as U+FFFD. Lengths and positions count code points.
#include <cstddef>
#include <string>

namespace forms {

constexpr char32_t replacementCharacter = 0xFFFD;
// A Unicode scalar value: at most U+10FFFF, and no surrogate.
bool isCharacter(char32_t codePoint);

std::string utf8Valid(const std::string& s);            // s, each malformed sequence mended to U+FFFD
int utf8Length(const std::string& s);                   // code points of utf8Valid(s)
std::size_t utf8Offset(const std::string& s, int index); // byte offset of code point index (well-formed s)
std::string utf8Encode(char32_t codePoint);
std::u32string utf8Decode(const std::string& s);
std::string utf16ToUtf8(const std::u16string& s);
std::u32string utf16Decode(const std::u16string& s);
// What a paste puts into a box, which holds one line: the text without its
// line breaks (CR, LF), as a browser's text field takes it, and without a
// byte-order mark that opens it, as a desktop's clipboard gives it. Nothing
// left: the paste changes nothing.
std::string pastedText(const std::string& utf8);
// A caption as drawn: each carriage return (CR, or CR LF) starts a new line,
// written as LF.
std::string captionLines(const std::string& caption);
// What a box inserts when typed: 32..126, 160 and up but the surrogates.
// The text without the blanks (spaces, tabs, line breaks) around it;
// blank(): nothing but blanks, or empty.
std::string trimBlanks(const std::string& s);
bool blank(const std::string& s);
bool printableCode(char32_t code);

} // namespace forms
