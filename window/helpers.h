#pragma once
// Number and time helpers shared by every part of the window.
#include <cstdint>
#include <ctime>
#include <string>

// Numbers are read and written the same whatever the desktop's locale: a full
// stop is the only decimal point, and nothing here looks at LC_NUMERIC.
//
// Decimal text of a number: a blank before zero and positive values, a minus
// sign before negative ones, no separators. Whole values are written in all
// their digits at every magnitude, with no exponent (12 -> " 12", -3 -> "-3",
// 0 -> " 0", 1e20 -> " 100000000000000000000"). Other values, which only
// pasted text produces, take at most 15 significant digits, trailing zeros
// trimmed, a full stop as decimal point and a leading zero (" 0.5",
// " 12.25"). An infinity is written as the largest double, no number as " 0".
std::string numberText(double n);

// Value of a text: leading blanks skipped, then digits with at most one full
// stop as decimal point; reading stops at the first other character. A text
// with no digits at its start gives 0 ("" -> 0, "abc" -> 0, "018" -> 18).
// A value too large for a double saturates at the largest double.
double textValue(const std::string& s);

// The largest whole number not greater than x.
double wholePart(double x);

// The time of day, 24-hour, with seconds: "14:05:09".
std::string formatTime(const std::tm& t);
// Today's date as a child reads it, day/month/year with two digits each:
// "13/12/26". It stands whole on the date's line after every language's prefix.
std::string formatDate(const std::tm& t);

// Adds one to a 16-bit counter that stays at 32767 once it gets there.
void addOne(std::int16_t& counter);

// Plain decimal digits of a whole number, no blank: 17 -> "17".
std::string digitsText(double whole);
