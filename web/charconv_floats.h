#pragma once
// Floating-point std::to_chars and std::from_chars for the web build: the
// libc++ of Debian's emscripten (3.1.6) has only the integer ones. Included
// ahead of every core source by web/CMakeLists.txt; nothing is declared where
// the library has its own. The C library under WebAssembly has no locale but
// "C", so printf and strtod write and read a full stop, and they are exact:
// "%.0f" writes every digit of a whole value.
#include <charconv>

#if defined(__EMSCRIPTEN__) && !defined(__cpp_lib_to_chars)
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace std {

inline to_chars_result sottrazioneWrite(char* first, char* last, const char* format, int precision, double value)
{
    const int n = std::snprintf(first, static_cast<std::size_t>(last - first), format, precision, value);
    if (n < 0 || n >= last - first)
        return {last, errc::value_too_large};
    return {first + n, errc{}};
}

// Whole values in fixed notation (the only fixed use without a precision).
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format)
{
    return sottrazioneWrite(first, last, format == chars_format::scientific ? "%.*e" : "%.*f", 0, value);
}

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision)
{
    return sottrazioneWrite(first, last, format == chars_format::scientific ? "%.*e" : "%.*f", precision, value);
}

// Digits with at most one full stop, as the caller has checked; out of range
// leaves the value alone, as from_chars does.
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general)
{
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    const char* stop = first + (end - text.c_str());
    if (end == text.c_str())
        return {first, errc::invalid_argument};
    if (errno == ERANGE)
        return {stop, errc::result_out_of_range};
    value = v;
    return {stop, errc{}};
}

} // namespace std
#endif
