// A month of ticks and a hundred thousand checks in one session: the counters
// stop at 32767, the elapsed time at 32767 min 59 s, and what the labels show
// follows the counts all the way.
#include "tests/support/drill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

TEST(LongRun, AMonthOfTicksAndAHundredThousandChecks)
{
    constexpr long monthTicks = 31L * 24 * 60 * 60; // 2,678,400
    constexpr long checks = 100000;
    constexpr long frozen = 32767L * 60 + 59;

    testing_support::Drill d;
    d->handlerRan = nullptr; // millions of handler names would only fill memory
    d.click(d->CmdEnglish);
    d.click(d->computer);
    const auto start = std::chrono::steady_clock::now();
    long ticks = 0, wrong = 0;
    for (long i = 0; i < checks; ++i) {
        // A new exercise within 10 (a selected range raises Click again),
        // answered right twice in three times.
        d.click(d->Option1);
        const long answer = std::lround(textValue(d->Text1.Text()) - textValue(d->Text2.Text()));
        const bool right = i % 3 != 0;
        d->type(static_cast<std::uint16_t>('0' + (right ? answer : (answer + 1) % 10)));
        d.click(d->controlla);
        wrong += !right;
        for (const long until = monthTicks * (i + 1) / checks; ticks < until; ++ticks)
            d->tick();

        if (i % 4999 == 0 || i == checks - 1) {
            SCOPED_TRACE("after check " + std::to_string(i + 1) + ", tick " + std::to_string(ticks));
            const auto questions = static_cast<std::int16_t>(std::min(i + 1, 32767L));
            const auto mistakes = static_cast<std::int16_t>(std::min(wrong, 32767L));
            ASSERT_EQ(d->contaDomande, questions);
            ASSERT_EQ(d->contaErrori, mistakes);
            ASSERT_EQ(d->domande.Caption(), "Questions" + numberText(questions));
            ASSERT_EQ(d->errori.Caption(), "Mistakes" + numberText(mistakes));
            const long elapsed = std::min(ticks, frozen);
            ASSERT_EQ(d->minuti * 60L + d->secondi, elapsed);
            ASSERT_EQ(d->oraggiornata.Caption(), "You are working since\rMin. " + numberText(static_cast<double>(elapsed / 60))
                                                     + "  sec. " + numberText(static_cast<double>(elapsed % 60)));
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%ld checks and %ld ticks in %.2f s\n", checks, ticks, seconds);

    EXPECT_EQ(ticks, monthTicks);
    EXPECT_EQ(d->domande.Caption(), "Questions 32767");
    EXPECT_EQ(d->errori.Caption(), "Mistakes 32767");
    EXPECT_EQ(d->oraggiornata.Caption(), "You are working since\rMin.  32767  sec.  59");

    // Set at zero starts both over, and the clock with them.
    d.click(d->Azzera);
    d->tick();
    EXPECT_EQ(d->domande.Caption(), "Questions 0");
    EXPECT_EQ(d->errori.Caption(), "Mistakes 0");
    EXPECT_EQ(d->oraggiornata.Caption(), "You are working since\rMin.  0  sec.  1");
}
