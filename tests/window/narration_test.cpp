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

// what names the step in the trace, act drives the drill, and said lists, in order, the lines
// expected from that step alone.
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
        // after() is expected to hold only this step's lines.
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
    // Choosing a mode says nothing, and starting an exercise says the subtraction. Checking says
    // the verdict and the counts, with a retry prompt after a wrong answer. The typed "21" is
    // judged right for 17 − 5 = 12.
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
    // No exercise has started yet, so the answer box has no description.
    EXPECT_EQ(n.description(d->Text3), "");
    // After a computer exercise of 17 and 5, only the answer box is described, by that
    // subtraction.
    d.computerExercise(d->Option2, 20, 17, 5);
    EXPECT_EQ(n.description(d->Text3), "17 \xE2\x88\x92 5");
    EXPECT_EQ(n.description(d->Text1), "");
    EXPECT_EQ(n.description(d->Text2), "");
}

TEST(Narration, EachPromptInChildModeAndTheOneARefusalBringsBack)
{
    Drill d;
    // English is chosen first, so the prompts below are in English.
    d.click(d->CmdEnglish);
    // Each accepted input says the prompt for the box to fill next, and the second box says
    // nothing while a number is taken. The refused 30 and the letter that clears the first box
    // each bring back the prompt for the box that must be filled again.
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

// The same drill in each language: every line in that language's texts, and
// the answer box described by the child's own numbers in child mode.
TEST(Narration, EveryLineInEachLanguage)
{
    // The minus string carries its own surrounding blanks, so the expected lines join numbers
    // around it directly.
    const std::string minus = " \xE2\x88\x92 ";
    // One row per language: a member pointer to the button that sets it, then the expected line
    // for each step and the clock text.
    const struct {
        const char* name;
        forms::CommandButton sottrazione::*button;
        std::string mode, right, counts1, wrong, counts2, result, first, second, clock;
    } rows[] = {
        {"Italian", &sottrazione::cmdItaliano, "Scelta: Scelgo io, Sceglie il pc",
         "L'operazione era giusta: 17" + minus + "5 = 12", "Domande 1, Errori 0",
         "Non va bene, riprova oppure clicca su Esegui", "Domande 2, Errori 1", "Il risultato \xC3\xA8 5",
         "Scrivi il primo numero", "Scrivi il secondo numero",
         "Oggi \xC3\xA8 13/12/26, Sono le ore 14:05:09, stai lavorando da, Min. 0 sec. 1"},
        {"French", &sottrazione::CmdFrançais, "Choix: Choix mienne, Ordinateur",
         "L'operation \xC3\xA9" "tait juste: 17" + minus + "5 = 12", "Demandes 1, Fautes 0",
         "\xC3\x87" "a ne va pas, retente ou bien Execute", "Demandes 2, Fautes 1", "Le resultat est : 5",
         "Ecris le primier nombre", "Ecris le deuxi\xC3\xA8" "me nombre",
         "Aujourdoui c'est le 13/12/26, Heures 14:05:09, Tu travailles d'apr\xC3\xA8s, Min. 0 sec. 1"},
        {"English", &sottrazione::CmdEnglish, "Choice: I choose, The pc chooses",
         "The operation was right: 17" + minus + "5 = 12", "Questions 1, Mistakes 0",
         "That's not right, try again or click Execute", "Questions 2, Mistakes 1", "The result is: 5",
         "Write the first number", "Write the second number",
         "Today is 13/12/26, It is 14:05:09, You are working since, Min. 0 sec. 1"},
        {"Spanish", &sottrazione::CmdEspañol, "Selecta: Yo elego, Selecta di computer",
         "La operaci\xC3\xB2n es justa: 17" + minus + "5 = 12", "Preguntas 1, Faltas 0",
         "Aqui no anda bien. Prueba un outra vez", "Preguntas 2, Faltas 1", "El resultado es : 5",
         "Escriba el primero n\xC3\xB9mero", "Escriba el segundo n\xC3\xB9mero",
         "Hoy es 13/12/26, Son las 14:05:09, Trabaja de nuevo, Min. 0 sec. 1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Drill d;
        // (*d).*row.button applies the member pointer to the window, clicking that language's
        // button.
        play(d, {
            {"the language", [&](Drill& d) { d.click((*d).*row.button); }, {row.mode}},
            {"the pc chooses", [](Drill& d) { d.click(d->computer); }, {}},
            {"within 20", [](Drill& d) { d.forceDraws(20, 17, 5); d.click(d->Option2); }, {"17" + minus + "5"}},
            {"right", [](Drill& d) { d.type("21"); d.click(d->controlla); }, {row.right, row.counts1}},
            {"wrong", [](Drill& d) { d.forceDraws(20, 9, 4); d.click(d->Option2); d.type("3"); d.click(d->controlla); },
             {"9" + minus + "4", row.wrong, row.counts2}},
            {"the result", [](Drill& d) { d.click(d->esegui); }, {row.result}},
            {"child mode", [](Drill& d) { d.click(d->sceltamia); }, {row.first}},
            {"the first number", [](Drill& d) { d.type("25"); }, {row.second}},
            {"the second number", [](Drill& d) { d.click(d->Text2); d.type("3"); }, {}},
        });
        // A Narration built after the steps still describes the answer box from the child's two
        // numbers, 25 and 3.
        Narration n(*d);
        EXPECT_EQ(n.description(d->Text3), "25" + minus + "3");
        EXPECT_EQ(n.description(d->Text2), "");
        // The '0' typed after the '3' makes 30, which is refused, and the answer box loses its
        // description.
        d.type("0"); // 30 is refused: the box is empty again, whatever was taken before
        EXPECT_EQ(n.description(d->Text3), "");
        // After one tick the clock text gives the date and time every row expects, with a working
        // time of 0 minutes and 1 second.
        d->tick();
        EXPECT_EQ(n.clock(), row.clock);
    }
}

TEST(Narration, TheClockOnlyWhenAsked)
{
    Drill d;
    d.click(d->CmdEnglish);
    d->tick();
    // The clock text comes only from clock(); a tick step yields no line, as the first test
    // checks.
    EXPECT_EQ(Narration(*d).clock(), "Today is 13/12/26, It is 14:05:09, You are working since, Min. 0 sec. 1");
}

} // namespace
