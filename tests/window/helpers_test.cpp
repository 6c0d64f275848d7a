// The number, time and random helpers shared by the whole window.
#include "window/environment.h"
#include "window/helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// One expected text for one value; the trace prints the text, so a failure names its case.
struct NumberCase {
    double value;
    std::string text;
};

// The largest double, its exact value digit for digit.
const std::string maxDigits =
    "1797693134862315708145274237317043567980705675258449965989174768031572607800285387605895586327668781715404589"
    "5351438246423432132688946418276846754670353751698604991057655128207624549009038932894407586850845513394230458"
    "3236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368";

TEST(NumberText, SignBlankDigitsAndFractions)
{
    // The cases fix these rules. A blank stands before non-negative values and a minus before
    // negative ones. Whole values are written in all their digits, other values are rounded to 15
    // significant digits with trailing zeros and any bare full stop removed, and no exponent
    // appears. Example: 1234567890123456.5 rounds to 123456789012346, padded with one zero to
    // 1234567890123460.
    const NumberCase cases[] = {
        {12, " 12"},
        {-3, "-3"},
        {0, " 0"},
        {-0.0, " 0"},  // no "-0"
        {1000, " 1000"},
        {25, " 25"},
        {0.5, " 0.5"},
        {-0.5, "-0.5"},
        {12.25, " 12.25"},
        {23.5, " 23.5"},
        {0.1 + 0.2, " 0.3"},  // 15 significant digits, trailing zeros trimmed
        {1.0 / 3.0, " 0.333333333333333"},
        {32767, " 32767"},
        {-32768, "-32768"},
        {99999, " 99999"},
        {999999999999999, " 999999999999999"},
        // Whole values in all their digits at every magnitude, never an exponent.
        {1e15, " 1000000000000000"},
        {1000000000000002, " 1000000000000002"},
        {1e20, " 100000000000000000000"},
        {-1e20, "-100000000000000000000"},
        {9007199254740993.0, " 9007199254740992"}, // the double nearest, in full
        {1e-20, " 0.00000000000000000001"},
        {1234.5678, " 1234.5678"},
        {DBL_MAX, " " + maxDigits},
        // Fractions at and past 10^15: fifteen digits, then zeros, never an exponent.
        {1e15 + 0.5, " 1000000000000000"},
        {1234567890123456.5, " 1234567890123460"},
        {-1234567890123456.5, "-1234567890123460"},
        {4503599627370495.5, " 4503599627370500"},
        {1500000000000000.25, " 1500000000000000"},
        // Fractions that round to a whole number at fifteen digits: no full stop, no ".0".
        {999999999999999.88, " 1000000000000000"},
        {99999999999999.984, " 100000000000000"},
        {123456789012345.67, " 123456789012346"},
        {12345.000000000002, " 12345"},
        {9.9999999999999982, " 10"},
        {0.99999999999999989, " 1"},
        {-0.99999999999999989, "-1"},
        {2.0000000000000004, " 2"},
        {1.0000000000000001e-05, " 0.00001"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(numberText(c.value), c.text);
    }
}

TEST(NumberText, NoValueWritesAnInfiniteOrMissingNumber)
{
    // Infinities are written as DBL_MAX with their sign and NaN as zero, so every double gives a
    // plain number.
    EXPECT_EQ(numberText(std::numeric_limits<double>::infinity()), " " + maxDigits);
    EXPECT_EQ(numberText(-std::numeric_limits<double>::infinity()), "-" + maxDigits);
    EXPECT_EQ(numberText(std::nan("")), " 0");
}

TEST(DigitsText, PlainDigitsWithoutTheBlank)
{
    // Unlike numberText, no blank is written in front.
    EXPECT_EQ(digitsText(17), "17");
    EXPECT_EQ(digitsText(5), "5");
    EXPECT_EQ(digitsText(0), "0");
    EXPECT_EQ(digitsText(1000), "1000");
}

struct ValueCase {
    const char* text;
    double value;
};

TEST(TextValue, ReadsDigitsAndOneFullStopFromTheStart)
{
    // Leading blanks are skipped, then digits and at most one full stop are read. Anything else
    // ends the number, including a sign, a tab, a comma, an exponent letter or a second full stop.
    // A read with no digits gives 0.
    const ValueCase cases[] = {
        {"", 0},
        {"abc", 0},
        {" ", 0},
        {".", 0},
        {"-3", 0},        // a sign is not a digit
        {"\t7", 0},       // only blanks are skipped
        {"018", 18},
        {"000018", 18},
        {"17", 17},
        {"   42", 42},
        {" 12", 12},      // what numberText writes reads back
        {"1.5", 1.5},
        {"1.5.3", 1.5},   // a second full stop ends the number
        {"25.5.5", 25.5},
        {".5", 0.5},
        {"  .25", 0.25},
        {"5.", 5},
        {"12a3", 12},
        {"12 3", 12},
        {"1,5", 1},       // the comma is no decimal point
        {"1e5", 1},       // no exponent
        {"0x10", 0},      // no hexadecimal
        {"99999", 99999},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(textValue(c.text), c.value);
    }
}

TEST(TextValue, HugeDigitStringsSaturate)
{
    // Digit strings beyond the double range give DBL_MAX, not infinity, and a fraction too small
    // to hold gives 0. A 1 followed by 308 zeros must read as exactly the double the literal 1e308
    // gives.
    EXPECT_EQ(textValue(std::string(400, '9')), DBL_MAX);
    EXPECT_EQ(textValue("1" + std::string(308, '0')), 1e308);
    EXPECT_EQ(textValue("0." + std::string(400, '0') + "1"), 0);
    EXPECT_EQ(textValue(std::string(400, '9') + ".5"), DBL_MAX);
}

TEST(WholePart, RoundsDown)
{
    // Rounds towards minus infinity, so -2.5 gives -3, not -2.
    const double cases[][2] = {
        {2.7, 2}, {5, 5}, {0, 0}, {0.999, 0}, {-2.5, -3}, {-3, -3}, {1000.99994, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(wholePart(c[0]), c[1]);
    }
}

TEST(UnitSequence, StartsWithTheValuesOfItsFormula)
{
    // x' = (1140671485 x + 12820163) mod 2^24 from x = 327680, worked out by hand.
    const std::uint32_t states[] = {11837123, 8949370, 9722709, 4858052, 5065847, 12997982};
    UnitSequence seq;
    for (std::uint32_t x : states) {
        SCOPED_TRACE(x);
        // Every state is below 2^24, so the division is exact within a float's 24-bit significand
        // and EXPECT_EQ can compare exactly.
        EXPECT_EQ(seq.next(), static_cast<float>(x) / 16777216.0f);
    }
}

TEST(UnitSequence, FullPeriodStaysBelowOneAndComesBack)
{
    UnitSequence seq;
    const float first = seq.next();
    float lowest = first, highest = first;
    // Counts values until the first one comes back; the assert stops the loop if that takes more
    // than 2^24 steps.
    std::uint32_t period = 1;
    for (float u = seq.next(); u != first; u = seq.next()) {
        lowest = std::min(lowest, u);
        highest = std::max(highest, u);
        ++period;
        ASSERT_LE(period, 1u << 24);
    }
    // The multiplier is 1 modulo 4 and the increment is odd, so with modulus 2^24 the period is
    // full. Every state from 0 to 2^24 − 1 appears, hence lowest 0 and highest 1 − 2^-24.
    EXPECT_EQ(period, 1u << 24);
    EXPECT_EQ(lowest, 0.0f);
    EXPECT_EQ(highest, 1.0f - 1.0f / 16777216.0f);
}

TEST(Environment, StandardStartsTheSameSequenceEveryTime)
{
    // Two environments from standard() each yield UnitSequence's values from the start,
    // independently of each other.
    Environment a = Environment::standard();
    Environment b = Environment::standard();
    UnitSequence reference;
    for (int i = 0; i < 5; ++i) {
        const float expected = reference.next();
        EXPECT_EQ(a.random(), expected);
        EXPECT_EQ(b.random(), expected);
    }
}

TEST(AddOne, CountsUpAndStaysAtTheLargest16BitValue)
{
    // Adds one but holds at 32767 rather than wrapping to -32768.
    const std::int16_t cases[][2] = {
        {0, 1}, {-5, -4}, {-32768, -32767}, {32766, 32767}, {32767, 32767},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        std::int16_t counter = c[0];
        addOne(counter);
        EXPECT_EQ(counter, c[1]);
    }
}

TEST(TimeAndDate, FixedWidthFields)
{
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so tm_mon 11 is December and the date
    // reads 13/12/26: day first, two-digit year.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 13;
    t.tm_hour = 14;
    t.tm_min = 5;
    t.tm_sec = 9;
    EXPECT_EQ(formatTime(t), "14:05:09");
    EXPECT_EQ(formatDate(t), "13/12/26");
    // All other fields are zero: hour 00, and month 0 is shown as 01.
    std::tm midnight{};
    midnight.tm_year = 2027 - 1900;
    midnight.tm_mday = 2;
    EXPECT_EQ(formatTime(midnight), "00:00:00");
    EXPECT_EQ(formatDate(midnight), "02/01/27");
}

} // namespace
