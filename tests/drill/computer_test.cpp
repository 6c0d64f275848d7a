// Exercises set by the computer: ranges, draws, and what a range click replaces.
#include "tests/support/drill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using testing_support::Drill;
using Range = forms::OptionButton sottrazione::*;

struct RangeRow {
    Range option;
    int limit;
};
const RangeRow ranges[] = {{&sottrazione::Option1, 10}, {&sottrazione::Option2, 20}, {&sottrazione::Option3, 1000}};

TEST(ComputerExercise, LargerDrawGoesFirst)
{
    struct Row {
        Range option;
        int limit, a, b;
        const char *first, *second;
    };
    const Row rows[] = {
        {&sottrazione::Option1, 10, 3, 9, "9", "3"},
        {&sottrazione::Option1, 10, 9, 3, "9", "3"},
        {&sottrazione::Option1, 10, 1, 10, "10", "1"},
        {&sottrazione::Option2, 20, 5, 17, "17", "5"},
        {&sottrazione::Option3, 1000, 999, 1000, "1000", "999"},
        {&sottrazione::Option3, 1000, 7, 480, "480", "7"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.a) + " and " + std::to_string(r.b));
        Drill d;
        d.computerExercise((*d).*r.option, r.limit, r.a, r.b);
        EXPECT_EQ(d->limite, r.limit);
        EXPECT_EQ(d->Text1.Text(), r.first);
        EXPECT_EQ(d->Text2.Text(), r.second);
    }
}

// The lowest and the highest value the random source can give draw 1 and the
// range's limit.
TEST(ComputerExercise, ExtremeDrawsGiveOneAndTheLimit)
{
    const float below1 = std::nextafter(1.0f, 0.0f);
    for (const RangeRow& r : ranges) {
        SCOPED_TRACE(r.limit);
        Drill d;
        d.click(d->CmdEnglish);
        d.click(d->computer);
        d.world().forced = {0.0f, below1};
        d.click((*d).*r.option);
        EXPECT_EQ(d->Text1.Text(), std::to_string(r.limit));
        EXPECT_EQ(d->Text2.Text(), "1");
    }
}

// Many exercises from the real sequence, by clicking the same range again
// and again: both numbers in 1..limit, the smaller never first, and the
// whole range reached (three-digit numbers within 1000).
TEST(ComputerExercise, RealSequenceStaysInRangeAndReachesItsEnds)
{
    for (const RangeRow& r : ranges) {
        SCOPED_TRACE(r.limit);
        Drill d;
        d.click(d->CmdEnglish);
        d.click(d->computer);
        int lowest = r.limit, highest = 1;
        for (int i = 0; i < 400; ++i) {
            d.click((*d).*r.option);
            const double first = textValue(d->Text1.Text());
            const double second = textValue(d->Text2.Text());
            ASSERT_GE(second, 1);
            ASSERT_LE(second, first);
            ASSERT_LE(first, r.limit);
            lowest = std::min(lowest, static_cast<int>(second));
            highest = std::max(highest, static_cast<int>(first));
        }
        if (r.limit == 1000) {
            EXPECT_GE(highest, 990);
            EXPECT_LE(lowest, 10);
        } else {
            EXPECT_EQ(highest, r.limit);
            EXPECT_EQ(lowest, 1);
        }
    }
}

// Every fresh window starts the same sequence: the first exercises are fixed.
TEST(ComputerExercise, SameExercisesInEveryRun)
{
    // 0.7055.. and 0.5334.. within 1000; 0.5795.. and 0.2895.. within 20;
    // 0.3019.. and 0.7747.. within 10.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"706", "534"}, {"12", "6"}, {"8", "4"}};
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Drill d;
        d.click(d->CmdEnglish);
        d.click(d->computer);
        std::vector<std::pair<std::string, std::string>> seen;
        for (forms::OptionButton* range : {&d->Option3, &d->Option2, &d->Option1}) {
            d.click(*range);
            seen.emplace_back(d->Text1.Text(), d->Text2.Text());
        }
        EXPECT_EQ(seen, expected);
    }
}

TEST(ComputerExercise, EqualDrawsGiveZero)
{
    Drill d;
    d.computerExercise(d->Option2, 20, 7, 7);
    EXPECT_EQ(d->Text1.Text(), "7");
    EXPECT_EQ(d->Text2.Text(), "7");
    d.type("0");
    d.click(d->controlla);
    EXPECT_EQ(d->messGiusto.Caption(), "The operation was right:   7 -  7 =  0");
    EXPECT_EQ(d->contaErrori, 0);
}

TEST(ComputerExercise, ComputerAfterChildModeEmptiesTheChildsNumbers)
{
    Drill d;
    d.click(d->CmdEnglish);
    d.click(d->sceltamia);
    d.type("25");
    d.click(d->Text2);
    d.type("3");
    ASSERT_EQ(d->Text2.Text(), "3");
    d->tab();
    d.type("2");
    ASSERT_EQ(d->Text3.Text(), "2");

    d.click(d->computer);
    EXPECT_EQ(d->modoScelta, 0);
    // The boxes were emptied while still in child mode: the first box's
    // Change took the empty text as the new copy.
    EXPECT_EQ(d->testoPrimo, "");
    EXPECT_EQ(d->risultato.Caption(), std::string(20, ' '));
    EXPECT_EQ(d->messaggio.Caption(), "Read here my comments");
    EXPECT_FALSE(d->controlla.Enabled());
    EXPECT_FALSE(d->sceltamia.Value());
    for (forms::TextBox* box : {&d->Text1, &d->Text2, &d->Text3}) {
        EXPECT_EQ(box->Text(), "") << box->name();
        EXPECT_FALSE(box->Enabled()) << box->name();
    }
    EXPECT_EQ(d->primoaddendo.Caption(), "");
    EXPECT_EQ(d->secondoaddendo.Caption(), "");
    EXPECT_TRUE(d->Frame1.Visible());
    EXPECT_TRUE(d->pulisci.Enabled());  // left as child mode enabled it

    // The emptied boxes raise nothing more in computer mode.
    d.forceDraws(20, 17, 5);
    d.click(d->Option2);
    EXPECT_EQ(d->Text1.Text(), "17");
    EXPECT_EQ(d->primoaddendo.Caption(), "");
    EXPECT_EQ(d->secondoaddendo.Caption(), "");
}

// A click on the range already selected raises Click again: a new exercise.
TEST(ComputerExercise, SelectedRangeClickedAgainSetsANewExercise)
{
    Drill d;
    d.computerExercise(d->Option2, 20, 17, 5);
    d.type("4");
    d.forceDraws(20, 9, 13);
    d.click(d->Option2);
    EXPECT_TRUE(d->Option2.Value());
    EXPECT_EQ(d->Text1.Text(), "13");
    EXPECT_EQ(d->Text2.Text(), "9");
    EXPECT_EQ(d->Text3.Text(), "");
    EXPECT_FALSE(d->controlla.Enabled());
}

// The line about a right answer stays through a click on the mode until a
// range is chosen.
TEST(ComputerExercise, RightAnswerLineStaysUntilARangeIsChosen)
{
    Drill d;
    d.computerExercise(d->Option1, 10, 9, 4);
    d.type("5");
    d.click(d->controlla);
    const std::string line = "The operation was right:   9 -  4 =  5";
    ASSERT_EQ(d->messGiusto.Caption(), line);
    d.click(d->computer);
    EXPECT_EQ(d->messGiusto.Caption(), line);
    EXPECT_EQ(d->Text1.Text(), "");
    EXPECT_EQ(d->Text3.Text(), "");
    EXPECT_EQ(d->risultato.Caption(), std::string(20, ' '));
    d.click(d->Option3);
    EXPECT_EQ(d->messGiusto.Caption(), "");
}

} // namespace
