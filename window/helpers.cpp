#include "window/helpers.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string numberText(double n)
{
    if (std::isnan(n))
        return " 0";
    if (n == 0)
        n = 0; // no "-0"
    const char* sign = n < 0 ? "-" : " ";
    const double a = std::fabs(n);
    char buf[64];
    if (a == std::floor(a) && a < 1e15) {
        std::snprintf(buf, sizeof buf, "%s%.0f", sign, a);
        return buf;
    }
    if (std::isinf(a))
        return std::string(sign) + "1.79769313486232E+308";
    std::snprintf(buf, sizeof buf, "%.15G", a);
    std::string digits = buf;
    // Trim trailing zeros of the mantissa, and a point left alone.
    const auto e = digits.find('E');
    std::string mantissa = digits.substr(0, e);
    std::string exponent = e == std::string::npos ? "" : digits.substr(e);
    if (mantissa.find('.') != std::string::npos) {
        while (!mantissa.empty() && mantissa.back() == '0')
            mantissa.pop_back();
        if (!mantissa.empty() && mantissa.back() == '.')
            mantissa.pop_back();
    }
    if (!exponent.empty()) {
        // "E+020" -> "E+20"
        std::string sgn = exponent.substr(1, 1);
        std::string num = exponent.substr(2);
        while (num.size() > 1 && num.front() == '0')
            num.erase(0, 1);
        exponent = "E" + sgn + num;
    }
    return sign + mantissa + exponent;
}

double textValue(const std::string& s)
{
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    std::string number;
    bool point = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            number += c;
        } else if (c == '.' && !point) {
            point = true;
            number += c;
        } else {
            break;
        }
    }
    if (number.empty() || number == ".")
        return 0;
    if (number.front() == '.')
        number.insert(number.begin(), '0');
    const double v = std::strtod(number.c_str(), nullptr);
    return std::isinf(v) ? DBL_MAX : v;
}

double wholePart(double x) { return std::floor(x); }

std::string formatTime(const std::tm& t)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.tm_hour % 100, t.tm_min % 100, t.tm_sec % 100);
    return buf;
}

std::string formatDate(const std::tm& t)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", (t.tm_year + 1900) % 10000, (t.tm_mon + 1) % 100, t.tm_mday % 100);
    return buf;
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
