// What a screen reader is given to say, after each input of a whole drill.
#include "tests/support/drill.h"
#include "window/narration.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using testing_support::Drill;
using Lines = std::vector<std::string>;

struct Step {
    const char* what;
    std::function<void(Drill&)> act;
    Lines said;
};

void play(Drill& d, const std::vector<Step>& steps)
{
    // One narration as a view that speaks lines, one as a view that speaks
    // them as one text: both hear the same.
    Narration lines(*d), text(*d);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act(d);
        EXPECT_EQ(lines.after(), s.said);
        std::string joined;
        for (const std::string& line : s.said)
            joined += (joined.empty() ? "" : ". ") + line;
        EXPECT_EQ(text.said(), joined);
    }
}

TEST(Narration, AComputerExerciseRightThenWrongThenTheResult)
{
    Drill d;
    play(d, {
        {"English from the panel", [](Drill& d) { d.click(d->CmdEnglish); }, {"Choice: I choose, The pc chooses"}},
        {"the pc chooses", [](Drill& d) { d.click(d->computer); }, {}},
        {"within 20", [](Drill& d) { d.forceDraws(20, 17, 5); d.click(d->Option2); }, {"17 \xE2\x88\x92 5"}},
        {"the answer", [](Drill& d) { d.type("21"); }, {}},
        {"right", [](Drill& d) { d.click(d->controlla); },
         {"The operation was right: 17 \xE2\x88\x92 5 = 12", "Questions 1, Mistakes 0"}},
        {"a new exercise, answered wrong", [](Drill& d) { d.forceDraws(20, 9, 4); d.click(d->Option2); d.type("3"); d.click(d->controlla); },
         {"9 \xE2\x88\x92 4", "That's not right, try again or click Execute", "Questions 2, Mistakes 1"}},
        {"the result", [](Drill& d) { d.click(d->esegui); }, {"The result is: 5"}},
        {"a tick says nothing", [](Drill& d) { d->tick(); }, {}},
        {"Italian from the menu", [](Drill& d) { d.click(d->italiano); }, {"Scelta: Scelgo io, Sceglie il pc"}},
    });
}

TEST(Narration, TheAnswerBoxIsDescribedByItsSubtraction)
{
    Drill d;
    Narration n(*d);
    EXPECT_EQ(n.description(d->Text3), "");
    d.computerExercise(d->Option2, 20, 17, 5);
    EXPECT_EQ(n.description(d->Text3), "17 \xE2\x88\x92 5");
    EXPECT_EQ(n.description(d->Text1), "");
    EXPECT_EQ(n.description(d->Text2), "");
}

TEST(Narration, EachPromptInChildModeAndTheOneARefusalBringsBack)
{
    Drill d;
    d.click(d->CmdEnglish);
    play(d, {
        {"child mode", [](Drill& d) { d.click(d->sceltamia); }, {"Write the first number"}},
        {"the first number", [](Drill& d) { d.type("25"); }, {"Write the second number"}},
        {"into the second box", [](Drill& d) { d.click(d->Text2); }, {}},
        {"3 is taken", [](Drill& d) { d.type("3"); }, {}},
        {"30 is refused", [](Drill& d) { d.type("0"); }, {"Write the second number"}},
        {"a letter wipes the first number's box", [](Drill& d) { d.click(d->pulisci); d.type("7a"); },
         {"Write the first number"}},
    });
}

TEST(Narration, TheClockOnlyWhenAsked)
{
    Drill d;
    d.click(d->CmdEnglish);
    d->tick();
    EXPECT_EQ(Narration(*d).clock(), "Today is 13/12/26, It is 14:05:09, You are working since, Min. 0 sec. 1");
}

} // namespace
