// What assistive tools call each control at the states a drill passes
// through: every control that shows or can take the focus has a name, in the
// window's language; a box whose prompt is blank is named by what it holds, a
// button whose caption is blank by the caption it takes; a caption of blanks
// never names anything.
#include "languages/texts.h"
#include "tests/support/drill.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using testing_support::Drill;
using Names = std::map<std::string, std::string>; // control -> its name

// Every control the window says needs a name has one, with no blanks
// around it; no name at all is a blank caption's leftover.
void expectNamed(sottrazione& w)
{
    for (forms::Control* c : w.controls()) {
        SCOPED_TRACE(c->name());
        const std::string name = w.accessibleName(*c);
        if (w.needsName(*c)) {
            EXPECT_FALSE(forms::blank(name));
        }
        if (!name.empty()) {
            EXPECT_NE(name.front(), ' ');
            EXPECT_NE(name.back(), ' ');
        }
    }
}

struct State {
    const char* what;
    std::function<void(Drill&)> reach; // from a fresh window
    Names names;
};

void english(Drill& d) { d.click(d->CmdEnglish); }
void exercise(Drill& d) { d.computerExercise(d->Option2, 20, 17, 5); }

const std::vector<State> states = {
    {"the start, the panel over the drill area", [](Drill&) {},
     {{"Text1", "Primo numero"}, {"Text2", "Secondo numero"}, {"Text3", "Differenza"}, {"Azzera", "Azzera"},
      {"esegui", "Esegui"}, {"controlla", "Controlla"}, {"pulisci", "Pulisci"}, {"cmdItaliano", "Italiano"},
      {"esci", "ESCI"}, {"Picture1(0)", "\u2190"}, {"Label4", ""}, {"primoaddendo", ""}}},
    {"Azzera before any language: the panel gone, every caption blank", [](Drill& d) { d.click(d->Azzera); },
     {{"Text1", "Primo numero"}, {"Text3", "Differenza"}, {"Azzera", "Azzera"}, {"esegui", "Esegui"},
      {"controlla", "Controlla"}, {"pulisci", "Pulisci"}}},
    {"a language chosen", english,
     {{"Text1", "First number"}, {"Text2", "Second number"}, {"Text3", "Difference"}, {"Azzera", "Set at zero"},
      {"controlla", "Check"}, {"esegui", "Execute"}, {"Frame2", "Choice"}, {"computer", "The pc chooses"},
      {"sceltamia", "I choose"}}},
    {"computer mode with an exercise", exercise,
     {{"Text1", "First number"}, {"Text2", "Second number"}, {"Text3", "Write the result"},
      {"Frame1", "The pc chooses"}, {"Option2", "Within 20"}, {"Option1", "Within 10"}}},
    {"a wrong answer",
     [](Drill& d) {
         exercise(d);
         d.type("3");
         d.click(d->controlla);
     },
     {{"Text1", "First number"}, {"Text2", "Second number"}, {"Text3", "Now check"}}},
    {"the result shown",
     [](Drill& d) {
         exercise(d);
         d.click(d->esegui);
     },
     {{"Text1", "First number"}, {"Text3", "Write the result"}, {"esegui", "Execute"}}},
    {"child mode with a refused number",
     [](Drill& d) {
         english(d);
         d.click(d->sceltamia);
         d.type("25");
         d.click(d->Text2);
         d.type("30"); // more than the first: refused
     },
     {{"Text1", "First number"}, {"Text2", "Write the second number"}, {"Text3", "Difference"}}},
    {"the language switched mid-drill",
     [](Drill& d) {
         exercise(d);
         d.type("2");
         d.click(d->francais);
     },
     {{"Text1", "Premier nombre"}, {"Text2", "Deuxième nombre"}, {"Text3", "Différence"},
      {"controlla", "Contrôle"}, {"Azzera", "Débout"}, {"Frame2", "Choix"}, {"sceltamia", "Choix mienne"}}},
    {"Spanish from the panel, then Italian from the menu", [](Drill& d) {
         d.click(d->CmdEspañol);
         d.click(d->Spagnolo);
         d.click(d->italiano);
     },
     {{"Text1", "Primo numero"}, {"controlla", "Controlla"}, {"computer", "Sceglie il pc"}}},
};

TEST(Names, EveryControlThatShowsOrTakesTheFocusAtEachStateOfADrill)
{
    for (const State& s : states) {
        SCOPED_TRACE(s.what);
        Drill d;
        s.reach(d);
        expectNamed(*d);
        for (const auto& [control, name] : s.names) {
            const forms::Control* c = d->find(control);
            ASSERT_NE(c, nullptr) << control;
            EXPECT_EQ(d->accessibleName(*c), name) << control;
        }
    }
}

// A box disabled, an option hidden, a box named by a prompt that goes blank again: it
// needs a name while it shows, and its name follows its prompt.
TEST(Names, ABoxByItsPromptWhileThePromptSaysAnything)
{
    Drill d;
    d.click(d->CmdEnglish);
    d.click(d->sceltamia);
    EXPECT_EQ(d->namingLabel(d->Text1), &d->primoaddendo);
    EXPECT_EQ(d->accessibleName(d->Text1), "Write the first number");
    const std::uint64_t before = d->Text1.redrawRevision();
    d->primoaddendo.setCaption(" "); // a leftover blank
    EXPECT_GT(d->Text1.redrawRevision(), before) << "a view tells the box's new name only when the box moves";
    EXPECT_EQ(d->namingLabel(d->Text1), nullptr);
    EXPECT_EQ(d->accessibleName(d->Text1), "First number");
    EXPECT_EQ(d->accessibleName(d->primoaddendo), "");

    d->Text1.setEnabled(false);
    EXPECT_TRUE(d->needsName(d->Text1)); // shows, greyed
    d->Frame1.setVisible(false); // an option inside a hidden frame does not show (a box is never hidden)
    EXPECT_FALSE(d->needsName(d->Option1));
    EXPECT_FALSE(d->needsName(d->Label4)); // a label is read as its text
    EXPECT_FALSE(d->needsName(d->Frame3)); // a frame that only draws
    EXPECT_TRUE(d->needsName(d->Frame2));  // a group of options
}

// A switch of language tells every name again, though no caption changes.
TEST(Names, ASwitchOfLanguageMovesEveryControl)
{
    Drill d;
    d.click(d->CmdEnglish);
    d.click(d->computer);
    const std::uint64_t before = d->Text2.redrawRevision();
    d.click(d->English); // the same language again: nothing of the box changes but its language's names
    EXPECT_GT(d->Text2.redrawRevision(), before);
    EXPECT_EQ(d->accessibleName(d->Text2), "Second number");
}

// Each own name exists in every language, and none is blank.
TEST(Names, EveryOwnNameInTheFourLanguages)
{
    for (const OwnNameRow& row : ownNameTable())
        for (Lingua l : {Lingua::Italiano, Lingua::Francese, Lingua::Inglese, Lingua::Spagnolo}) {
            SCOPED_TRACE(row.control);
            EXPECT_FALSE(forms::blank(ownNameIn(row.control, l)));
        }
}

} // namespace
