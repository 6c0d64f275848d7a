/*
 * Converts numbers to and from text with to_chars and from_chars, so the locale never enters, and
 * formats times and dates as two-digit fields. numberText picks all whole digits or fifteen
 * significant digits by whether the magnitude is whole. textValue parses only the prefix its own
 * scan accepts.
 */
#include "window/helpers.h"

#include <cfloat>
#include <cmath>
#include <charconv>
#include <system_error>

namespace {

// Whole values: every decimal digit, exactly, at any magnitude.
std::string wholeDigits(double a)
{
    char buf[400]; // DBL_MAX has 309 digits
    const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

// Other values: fifteen significant digits in positional notation, trailing
// zeros and a lone full stop trimmed ("0.5", "12.25", "0.333333333333333").
std::string fractionDigits(double a)
{
    char buf[64];
    // Precision 14 after the point gives fifteen significant digits. One third becomes
    // "3.33333333333333e-01": exponent -1, point 0, so out is "0.333333333333333".
    const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14);
    const std::string s(buf, r.ptr); // "d.dddddddddddddde+XX"
    const std::size_t e = s.find('e');
    int exponent = 0;
    // The plus sign is skipped because from_chars does not accept one.
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
    const std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
    const int point = exponent + 1; // digits before the full stop
    std::string out;
    if (point <= 0)
        out = "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    else if (point >= static_cast<int>(digits.size()))
        return digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
    else
        out = digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
    while (out.back() == '0')
        out.pop_back();
    if (out.back() == '.')
        out.pop_back();
    return out;
}

} // namespace

std::string numberText(double n)
{
    if (std::isnan(n))
        return " 0";
    if (n == 0)
        n = 0; // no "-0"
    const char* sign = n < 0 ? "-" : " ";
    const double a = std::isinf(n) ? DBL_MAX : std::fabs(n);
    return sign + (a == std::floor(a) ? wholeDigits(a) : fractionDigits(a));
}

double textValue(const std::string& s)
{
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    const std::size_t start = i;
    bool point = false, nonZeroWhole = false, digit = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            digit = true;
            // nonZeroWhole records a non-zero digit before the point. This tells an overflow from
            // an underflow when from_chars reports out of range.
            nonZeroWhole = nonZeroWhole || (!point && c != '0');
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digit)
        return 0;
    double v = 0;
    // Only the scanned prefix is parsed: "12.5abc" gives 12.5, while a lone "." already returned 0
    // above.
    const auto r = std::from_chars(s.data() + start, s.data() + i, v, std::chars_format::fixed);
    if (r.ec == std::errc::result_out_of_range)
        return nonZeroWhole ? DBL_MAX : 0; // too large saturates, too small is 0
    return std::isinf(v) ? DBL_MAX : v;
}

double wholePart(double x) { return std::floor(x); }

namespace {

// A field of two digits, 0 to 99: "05".
std::string twoDigits(int v)
{
    // Wraps any value into 0..99, negatives included: 103 gives "03" and -1 gives "99".
    v = ((v % 100) + 100) % 100;
    return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

} // namespace

std::string formatTime(const std::tm& t)
{
    return twoDigits(t.tm_hour) + ":" + twoDigits(t.tm_min) + ":" + twoDigits(t.tm_sec);
}

std::string formatDate(const std::tm& t)
{
    // tm_mon counts from 0 and tm_year from 1900.
    return twoDigits(t.tm_mday) + "/" + twoDigits(t.tm_mon + 1) + "/" + twoDigits(t.tm_year + 1900);
}

void addOne(std::int16_t& counter)
{
    if (counter < INT16_MAX)
        ++counter;
}

std::string digitsText(double whole)
{
    std::string s = numberText(whole);
    if (!s.empty() && s.front() == ' ')
        s.erase(0, 1);
    return s;
}
