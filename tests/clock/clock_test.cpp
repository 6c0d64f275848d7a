// The once-a-second tick: elapsed working time in oraggiornata, time of day in ora.
#include "tests/support/drill.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using testing_support::Drill;

// Each call runs one tick, and the elapsed counter counts these calls, not readings of the drill's
// clock.
void ticks(Drill& d, int n)
{
    for (int i = 0; i < n; ++i)
        d->tick();
}

TEST(Clock, CountsTicksFromAReset)
{
    struct Case {
        int ticks;
        const char* shown;
    };
    // The cases cross the minute boundary: 60 ticks show 1 and 0, and 3 * 60 + 12 = 192 ticks show
    // 3 and 12. A fresh Drill each time counts from the reset the English button makes.
    const Case cases[] = {
        {1, "You are working since\rMin.  0  sec.  1"},
        {59, "You are working since\rMin.  0  sec.  59"},
        {60, "You are working since\rMin.  1  sec.  0"},
        {61, "You are working since\rMin.  1  sec.  1"},
        {3 * 60 + 12, "You are working since\rMin.  3  sec.  12"},
        {10 * 60, "You are working since\rMin.  10  sec.  0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        Drill d;
        d.click(d->CmdEnglish);
        ticks(d, c.ticks);
        // The caption joins testoLavorando, a carriage return and the counter; the English text
        // has no trailing space, hence "since\rMin".
        EXPECT_EQ(d->oraggiornata.Caption(), c.shown);
        EXPECT_GE(d->secondi, 0);
        EXPECT_LE(d->secondi, 59);
    }
}

TEST(Clock, TheWordsOfTheSecondLineAreTheSameInEveryLanguage)
{
    struct Case {
        forms::Control& (*menu)(sottrazione&);
        const char* shown;
        const char* time;
    };
    // The first lines and times copy the columns of testoLavorando and testoOre exactly, odd
    // spacing included, and the drill's clock reads 14:05:09.
    const Case cases[] = {
        {[](sottrazione& w) -> forms::Control& { return w.italiano; }, "stai lavorando da \rMin.  0  sec.  1",
         "Sono le ore  14:05:09"},
        {[](sottrazione& w) -> forms::Control& { return w.francais; }, "Tu travailles  d'après \rMin.  0  sec.  1",
         "Heures   14:05:09"},
        {[](sottrazione& w) -> forms::Control& { return w.English; }, "You are working since\rMin.  0  sec.  1",
         "It is 14:05:09"},
        {[](sottrazione& w) -> forms::Control& { return w.Spagnolo; }, "Trabaja  de nuevo \rMin.  0  sec.  1",
         "Son las    14:05:09"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Drill d;
        d.click(c.menu(*d));
        d->tick();
        EXPECT_EQ(d->oraggiornata.Caption(), c.shown);
        EXPECT_EQ(d->ora.Caption(), c.time);
    }
}

TEST(Clock, TheTimeOfDayIsReadAtEveryTick)
{
    Drill d;
    d.click(d->CmdEnglish);
    d->tick();
    EXPECT_EQ(d->ora.Caption(), "It is 14:05:09");
    // Moving the drill's clock shows up only at the next tick.
    d.world().now.tm_min = 59;
    d.world().now.tm_sec = 0;
    d->tick();
    EXPECT_EQ(d->ora.Caption(), "It is 14:59:00");
    // The elapsed time counts ticks, not clock readings.
    EXPECT_EQ(d->oraggiornata.Caption(), "You are working since\rMin.  0  sec.  2");
}

// Before any language the slots are empty: ora shows the bare time, the first line of oraggiornata
// is empty, and the hidden label still counts.
TEST(Clock, BeforeAnyLanguage)
{
    Drill d;
    d->tick();
    EXPECT_EQ(d->ora.Caption(), "14:05:09");
    EXPECT_EQ(d->giorno.Caption(), " ");
    EXPECT_FALSE(d->oraggiornata.Visible());
    d->tick();
    EXPECT_EQ(d->oraggiornata.Caption(), "\rMin.  0  sec.  2"); // counted all the same
    EXPECT_EQ(d.handlers, (std::vector<std::string>{"Form_Load", "Timer1_Timer", "Timer1_Timer"}));
}

TEST(Clock, NoTickBeforeFormLoad)
{
    // With Drill(false) Form_Load has not run, so the tick runs no handler and changes no caption
    // or counter.
    Drill d(false);
    d->tick();
    EXPECT_TRUE(d.handlers.empty());
    EXPECT_EQ(d->ora.Caption(), " ");
    EXPECT_EQ(d->secondi, 0);
}

TEST(Clock, AzzeraBeforeAnyLanguageShowsAnEmptyFirstLine)
{
    Drill d;
    ticks(d, 5);
    // Azzera shows the label at once but rewrites it only on the next tick, which counts from the
    // reset, giving 1 second.
    d.click(d->Azzera); // enabled though behind the panel
    EXPECT_TRUE(d->oraggiornata.Visible());
    EXPECT_EQ(d->oraggiornata.Caption(), "\rMin.  0  sec.  5"); // until the next tick
    d->tick();
    EXPECT_EQ(d->oraggiornata.Caption(), "\rMin.  0  sec.  1");
    EXPECT_EQ(d->ora.Caption(), "14:05:09");
}

TEST(Clock, AfterAResetTheLabelsWaitForTheNextTick)
{
    Drill d;
    d.click(d->CmdEnglish);
    // 75 ticks are 1 minute and 15 seconds.
    ticks(d, 75);
    const std::string before = "You are working since\rMin.  1  sec.  15";
    ASSERT_EQ(d->oraggiornata.Caption(), before);
    d.click(d->Azzera);
    EXPECT_EQ(d->oraggiornata.Caption(), before);
    d->tick();
    EXPECT_EQ(d->oraggiornata.Caption(), "You are working since\rMin.  0  sec.  1");
}

TEST(Clock, StopsAtTheLargestMinuteAndNeverGoesNegative)
{
    Drill d;
    d.click(d->CmdEnglish);
    // 32767 is the largest std::int16_t, the type the cases below give minuti. From 32767:58 one
    // tick reaches 32767:59, and every later tick leaves it there.
    d->minuti = 32767;
    d->secondi = 58;
    const std::string top = "You are working since\rMin.  32767  sec.  59";
    d->tick();
    EXPECT_EQ(d->oraggiornata.Caption(), top);
    d->tick();
    EXPECT_EQ(d->oraggiornata.Caption(), top);
    ticks(d, 120);
    EXPECT_EQ(d->oraggiornata.Caption(), top);
    EXPECT_EQ(d->minuti, 32767);
    EXPECT_EQ(d->secondi, 59);

    // Azzera clears the capped count, so the next tick counts from zero.
    d.click(d->Azzera);
    d->tick();
    EXPECT_EQ(d->oraggiornata.Caption(), "You are working since\rMin.  0  sec.  1");
}

TEST(Clock, OneTickFromAGivenTime)
{
    struct Case {
        std::int16_t minuti, secondi;
        const char* shown;
    };
    // 0:59 rolls over to 1:0 and 32766:59 to 32767:0; at 32767 minutes the seconds still climb to
    // 59, then stop.
    const Case cases[] = {
        {0, 59, "Min.  1  sec.  0"},
        {32766, 59, "Min.  32767  sec.  0"},
        {32767, 58, "Min.  32767  sec.  59"},
        {32767, 59, "Min.  32767  sec.  59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Drill d;
        d.click(d->italiano);
        d->minuti = c.minuti;
        d->secondi = c.secondi;
        d->tick();
        EXPECT_EQ(d->oraggiornata.Caption(), std::string("stai lavorando da \r") + c.shown);
    }
}

} // namespace
