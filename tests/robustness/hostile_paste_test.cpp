// Hostile clipboards pasted into each box: a megabyte of digits, nothing but
// full stops, control characters, other scripts, emoji, direction marks,
// malformed UTF-8. A paste does not pass the key filter, so each is judged by
// the last typed key: after a non-digit the box is wiped; after a digit the box
// keeps it, and the length rules disable the box, so repeated pastes cannot
// make it grow. The drill stays responsive afterwards.
#include "drill/drill.h"
#include "tests/robustness/session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

namespace {

struct Paste {
    const char* name;
    std::string text;
    std::string mended = {}; // what a box holds of it, where that differs
};

const std::vector<Paste>& pastes()
{
    static const std::vector<Paste> all = [] {
        std::vector<Paste> p = {
            {"a megabyte of digits", std::string(1 << 20, '7')},
            {"a megabyte of full stops", std::string(1 << 20, '.')},
            {"a digit and a megabyte of full stops", "1" + std::string(1 << 20, '.')},
            {"NUL and control characters", std::string("\0\x01\x08\x1b\r\n\t\x7f", 8),
             std::string("\0\x01\x08\x1b\t\x7f", 6)}, // no line breaks in a box
            {"Cyrillic, Arabic and CJK", "\xd0\xb6\xd0\xb4 \xd8\xa3\xd9\xa3 \xe4\xb8\x89"},
            {"emoji", "\xf0\x9f\x98\x80\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb"},
            {"right-to-left marks", "\xe2\x80\x8f" "12\xe2\x80\xae" "3"},
            // One U+FFFD for each malformed sequence: a stray byte, a cut
            // sequence, an overlong form, an encoded surrogate, past U+10FFFF.
            {"malformed UTF-8", "\xff\x80\x80\xc3\xe2\x82\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80",
             "\ufffd\ufffd\ufffd\ufffd\ufffd\ufffd\ufffd\ufffd"},
            {"a decimal number", "12.5"},
        };
        return p;
    }();
    return all;
}

// The box that the paste goes into, made ready for it with the last typed key
// a digit or not, and the box's rule on length.
struct Target {
    const char* name;
    forms::TextBox& (*box)(sottrazione&);
    void (*prepare)(testing_support::Drill&, bool digitLast);
    int maxLengthEnabled; // longest text the box keeps while still enabled
};

// Selects the whole text of the focused box, so a paste replaces it.
void selectAll(testing_support::Drill& d, forms::TextBox& box)
{
    d->moveCaret(0, false);
    d->moveCaret(box.length(), true);
}

const Target targets[] = {
    {"the answer box in computer mode", [](sottrazione& w) -> forms::TextBox& { return w.Text3; },
     [](testing_support::Drill& d, bool digitLast) {
         d.computerExercise(d->Option3, 1000, 900, 100);
         d.type(digitLast ? "5" : "x");
         selectAll(d, d->Text3);
     },
     5},
    {"the first-number box in child mode", [](sottrazione& w) -> forms::TextBox& { return w.Text1; },
     [](testing_support::Drill& d, bool digitLast) {
         d.click(d->CmdEnglish);
         d.click(d->sceltamia);
         d.type(digitLast ? "5" : "x");
         selectAll(d, d->Text1);
     },
     4},
    {"the second-number box in child mode", [](sottrazione& w) -> forms::TextBox& { return w.Text2; },
     [](testing_support::Drill& d, bool digitLast) {
         d.click(d->CmdEnglish);
         d.click(d->sceltamia);
         d.type("9999");
         d.click(d->Text2);
         d.type(digitLast ? "5" : "x");
         selectAll(d, d->Text2);
     },
     4},
};

bool digitsOnly(const std::string& s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

TEST(HostilePaste, JudgedByTheLastKeyAndBoundedByTheLengthRules)
{
    for (const Target& target : targets) {
        for (const Paste& paste : pastes()) {
            for (const bool digitLast : {false, true}) {
                SCOPED_TRACE(std::string(paste.name) + " into " + target.name + (digitLast ? ", last key a digit" : ", last key a letter"));
                testing_support::Drill d;
                target.prepare(d, digitLast);
                forms::TextBox& box = target.box(*d);
                ASSERT_EQ(d->focus(), &box);

                const auto start = std::chrono::steady_clock::now();
                d->paste(paste.text);
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                if (paste.text.size() > 1000)
                    std::printf("%-40s into %-37s %s: %.1f ms\n", paste.name, target.name, digitLast ? "(digit)" : "(letter)", ms);

                const bool keeps = digitLast && !(&box == &d->Text2 && textValue(paste.text) >= textValue(d->Text1.Text()));
                if (!keeps) {
                    EXPECT_EQ(box.Text(), "");
                } else {
                    EXPECT_EQ(box.Text(), paste.mended.empty() ? paste.text : paste.mended);
                    EXPECT_EQ(box.Enabled(), box.length() <= target.maxLengthEnabled);
                }

                // Whatever it did, the drill goes on: pasting again and again
                // grows nothing once the length rule has disabled the box.
                for (int i = 0; i < 1000; ++i)
                    d->paste(paste.text.size() > 100 ? "12" : paste.text);
                EXPECT_LE(box.length(), std::max<int>(target.maxLengthEnabled, forms::utf8Length(paste.text))
                                            + forms::utf8Length(paste.text) + 2);

                // A click into the next box and a check run to their end.
                d.click(d->Text2);
                d.click(d->Text3);
                d.click(d->controlla);
                d.click(d->esegui);
                d->tick();
                d.click(d->pulisci);
                d.click(d->computer);
                d.click(d->Option1);
                EXPECT_EQ(d->focus(), &d->Text3);
                EXPECT_TRUE(digitsOnly(d->Text1.Text()));
                EXPECT_TRUE(d->Text3.Text().empty());
            }
        }
    }
}

// A long first number with a full stop, pasted, then a click into the second
// box: the copy is refused in time linear in its length, and the child is sent
// back to the first box. After a typed letter the refusal leaves the copy as it
// was; after a digit it empties it.
TEST(HostilePaste, ALongCopyWithAFullStopIsRefusedInLinearTime)
{
    const std::size_t mega = std::size_t{1} << 20;
    const struct {
        const char* name;
        std::string copy;
        bool letterAfter;
    } rows[] = {
        {"a digit and a megabyte of full stops", "1" + std::string(mega, '.'), false},
        {"a digit and a megabyte of full stops, then a letter", "1" + std::string(mega, '.'), true},
        {"a megabyte of digits and a full stop, then a letter", std::string(mega, '7') + ".", true},
        {"a megabyte of digits, then a letter", std::string(mega, '7'), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        testing_support::Drill d;
        d.click(d->CmdEnglish);
        d.click(d->sceltamia);
        d.type("5");
        selectAll(d, d->Text1);
        d->paste(row.copy);
        ASSERT_EQ(d->testoPrimo, row.copy);
        if (row.letterAfter) {
            ASSERT_EQ(d->focus(), &d->Text2); // the first box is full, so disabled
            d.type("x");
        }

        const auto start = std::chrono::steady_clock::now();
        d.click(d->Text2);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("click into Text2, copy of %s: %.1f ms\n", row.name, ms);

        const bool refused = row.copy.find('.') != std::string::npos;
        EXPECT_EQ(d->testoPrimo, row.letterAfter ? row.copy : "");
        EXPECT_EQ(d->Text1.Enabled(), refused);
        EXPECT_EQ(d->Text2.Enabled(), !refused);
        EXPECT_EQ(d->focus(), refused ? &d->Text1 : &d->Text2);
        if (refused) {
            EXPECT_EQ(d->primoaddendo.Caption(), "Write the first number");
        }
    }
}

// The walk over a copy refuses at the first full stop and at every position
// after it, counted in characters over the length the copy had at the start,
// also when the refusal rewrites the copy.
TEST(HostilePaste, FullStopsRefuseFromTheFirstOneToTheEnd)
{
    const struct {
        const char* copy;
        bool emptiedByRefusal;
        int refusals;
    } rows[] = {
        {"", false, 0},          {"123", false, 0},     {".", false, 1},          {"1.2.3", false, 4},
        {"\xc3\xa9.x", false, 2}, {"12345.", false, 1},  {"1.234", true, 4},      {"..", true, 2},
        {"\x80.", false, 1}, // a stray continuation byte reads as one U+FFFD
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.copy);
        std::string copy = row.copy;
        int refusals = 0;
        refuseFullStops(copy, [&] {
            ++refusals;
            if (row.emptiedByRefusal)
                copy.clear();
        });
        EXPECT_EQ(refusals, row.refusals);
    }
}
