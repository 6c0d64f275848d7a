// Checking the answer, showing the result, clearing the board, resetting.
#include "tests/support/drill.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace {

using testing_support::Drill;

// Italian chosen, then "Sceglie il pc" and a range with the numbers given.
void italianExercise(Drill& d, int a, int b)
{
    d.click(d->cmdItaliano);
    d.computerExercise(d->Option2, 20, a, b);
}

// Every check counts a question, every wrong one a mistake.
TEST(Check, TwoWrongAndARightInItalian)
{
    Drill d;
    italianExercise(d, 17, 5);
    d.type("3");
    d.click(d->controlla);
    EXPECT_EQ(d->domande.Caption(), "Domande 1");
    EXPECT_EQ(d->errori.Caption(), "Errori 1");
    EXPECT_EQ(d->messaggio.Caption(), "Non va bene, riprova oppure clicca su Esegui");
    EXPECT_EQ(d->Text3.Text(), "3");
    EXPECT_TRUE(d->Text3.Enabled());
    EXPECT_TRUE(d->controlla.Enabled());
    EXPECT_TRUE(d->esegui.Enabled());
    EXPECT_TRUE(d->pulisci.Enabled());

    d.click(d->controlla);  // the same wrong answer again
    EXPECT_EQ(d->domande.Caption(), "Domande 2");
    EXPECT_EQ(d->errori.Caption(), "Errori 2");

    d.click(d->Text3);
    d.type("21");
    d.click(d->controlla);
    EXPECT_EQ(d->domande.Caption(), "Domande 3");
    EXPECT_EQ(d->errori.Caption(), "Errori 2");
    EXPECT_EQ(d->messGiusto.Caption(), "L'operazione era giusta:  17 -  5 =  12");
    EXPECT_EQ(d->messaggio.Caption(), " Leggi qui le mie osservazioni");
    EXPECT_EQ(d->contaDomande, 3);
    EXPECT_EQ(d->contaErrori, 2);
}

// Only the values are compared: leading zeros do not matter.
TEST(Check, LeadingZerosAreRight)
{
    for (const char* typed : {"81", "810", "8100", "810000"}) {
        SCOPED_TRACE(typed);
        Drill d;
        d.computerExercise(d->Option2, 20, 20, 2);
        d.type(typed);
        d.click(d->controlla);
        EXPECT_EQ(d->messGiusto.Caption(), "The operation was right:   20 -  2 =  18");
        EXPECT_EQ(d->errori.Caption(), "Mistakes 0");
        EXPECT_EQ(d->rispostaData, 18);
    }
}

TEST(Check, ResultAfterAWrongCheckCountsNothing)
{
    Drill d;
    italianExercise(d, 20, 2);
    d.type("71");
    d.click(d->controlla);
    d.click(d->esegui);
    EXPECT_EQ(d->messaggio.Caption(), "Il risultato è 18");
    EXPECT_EQ(d->testoDifferenza, " 18");
    EXPECT_EQ(d->domande.Caption(), "Domande 1");
    EXPECT_EQ(d->errori.Caption(), "Errori 1");
    EXPECT_EQ(d->contaDomande, 1);
    EXPECT_EQ(d->contaErrori, 1);
    EXPECT_FALSE(d->Text3.Enabled());
    EXPECT_FALSE(d->controlla.Enabled());
    EXPECT_FALSE(d->esegui.Enabled());
    EXPECT_EQ(d->risultato.Caption(), " ora controlla");
    EXPECT_EQ(d->messGiusto.Caption(), "");
}

// In computer mode the board empties and waits for a range; the prompt
// labels stay as they were.
TEST(Check, CleanUpInComputerMode)
{
    for (bool right : {false, true}) {
        SCOPED_TRACE(right ? "after a right answer" : "after a wrong answer");
        Drill d;
        d.computerExercise(d->Option2, 20, 17, 5);
        d.type(right ? "21" : "3");
        d.click(d->controlla);
        const std::string first = d->primoaddendo.Caption(), second = d->secondoaddendo.Caption();
        EXPECT_EQ(first, right ? " " : "");
        d.click(d->pulisci);
        for (forms::TextBox* box : {&d->Text1, &d->Text2, &d->Text3}) {
            EXPECT_EQ(box->Text(), "") << box->name();
            EXPECT_FALSE(box->Enabled()) << box->name();
        }
        for (forms::OptionButton* o : {&d->Option1, &d->Option2, &d->Option3})
            EXPECT_FALSE(o->Value()) << o->name();
        EXPECT_EQ(d->risultato.Caption(), "");
        EXPECT_EQ(d->messaggio.Caption(), "Read here my comments");
        EXPECT_EQ(d->messGiusto.Caption(), "");
        EXPECT_FALSE(d->controlla.Enabled());
        EXPECT_FALSE(d->esegui.Enabled());
        EXPECT_EQ(d->primoaddendo.Caption(), first);
        EXPECT_EQ(d->secondoaddendo.Caption(), second);
        EXPECT_EQ(d->modoScelta, 0);
        EXPECT_TRUE(d->Frame1.Visible());
        EXPECT_EQ(d->domande.Caption(), "Questions 1");

        d.forceDraws(10, 6, 2);
        d.click(d->Option1);
        EXPECT_EQ(d->Text1.Text(), "6");
        EXPECT_EQ(d->focus(), &d->Text3);
    }
}

// Reset: counters and elapsed time to zero, back to the choice of mode; the
// boxes keep their text, disabled.
TEST(Check, ResetInComputerMode)
{
    Drill d;
    d.computerExercise(d->Option2, 20, 17, 5);
    d.type("3");
    d.click(d->controlla);
    for (int i = 0; i < 65; ++i)
        d->tick();
    ASSERT_EQ(d->oraggiornata.Caption(), "You are working since\rMin.  1  sec.  5");

    d.click(d->Azzera);
    EXPECT_EQ(d->domande.Caption(), "Questions 0");
    EXPECT_EQ(d->errori.Caption(), "Mistakes 0");
    EXPECT_EQ(d->contaDomande, 0);
    EXPECT_EQ(d->contaErrori, 0);
    EXPECT_EQ(d->Text1.Text(), "17");
    EXPECT_EQ(d->Text2.Text(), "5");
    EXPECT_EQ(d->Text3.Text(), "3");
    for (forms::TextBox* box : {&d->Text1, &d->Text2, &d->Text3})
        EXPECT_FALSE(box->Enabled()) << box->name();
    EXPECT_FALSE(d->Frame1.Visible());
    EXPECT_FALSE(d->Option2.Visible());
    EXPECT_FALSE(d->computer.Value());
    EXPECT_FALSE(d->sceltamia.Value());
    EXPECT_TRUE(d->Frame2.Visible());
    EXPECT_EQ(d->modoScelta, 0);
    EXPECT_EQ(d->messaggio.Caption(), "Read here my comments");
    EXPECT_FALSE(d->controlla.Enabled());
    EXPECT_FALSE(d->esegui.Enabled());
    // The labels keep their text until the next tick.
    EXPECT_EQ(d->oraggiornata.Caption(), "You are working since\rMin.  1  sec.  5");
    d->tick();
    EXPECT_EQ(d->oraggiornata.Caption(), "You are working since\rMin.  0  sec.  1");

    d.click(d->computer);
    d.forceDraws(20, 9, 3);
    d.click(d->Option2);
    EXPECT_EQ(d->Text1.Text(), "9");
    EXPECT_EQ(d->Text3.Text(), "");
}

// Reached with Tab before any language (the panel covers it) and pressed
// from the keyboard: the panel goes, every caption is blank, the elapsed
// time shows with an empty first line, the choice of mode stays hidden.
TEST(Check, ResetFromTheKeyboardBeforeAnyLanguage)
{
    for (std::uint16_t key : {32, 13}) {
        SCOPED_TRACE(key);
        Drill d;
        d->tick();
        d->tick();
        ASSERT_FALSE(d->oraggiornata.Visible());
        for (int i = 0; i < 20 && d->focus() != &d->Azzera; ++i)
            d->tab();
        ASSERT_EQ(d->focus(), &d->Azzera);
        ASSERT_TRUE(d->Frame3.Visible());

        d->type(key);
        EXPECT_FALSE(d->Frame3.Visible());
        EXPECT_FALSE(d->Frame2.Visible());
        EXPECT_TRUE(d->oraggiornata.Visible());
        EXPECT_EQ(d->oraggiornata.Caption(), "\rMin.  0  sec.  2");
        const std::initializer_list<forms::Control*> blank = {
            &d->Label4, &d->Label5, &d->messaggio, &d->domande, &d->errori,
            &d->controlla, &d->esegui, &d->Azzera, &d->messGiusto};
        for (forms::Control* c : blank)
            EXPECT_EQ(c->Caption(), "") << c->name();
        EXPECT_EQ(d->primoaddendo.Caption(), " ");
        EXPECT_EQ(d->secondoaddendo.Caption(), " ");
        EXPECT_EQ(d->risultato.Caption(), std::string(20, ' '));
        d->tick();
        EXPECT_EQ(d->oraggiornata.Caption(), "\rMin.  0  sec.  1");
        EXPECT_EQ(d->ora.Caption(), "14:05:09");

        // Only the menu bar leads on.
        d.click(d->English);
        EXPECT_TRUE(d->Frame2.Visible());
        EXPECT_EQ(d->domande.Caption(), "Questions 0");
    }
}

// The counters stay at the largest 16-bit value.
TEST(Check, CountersStayAtTheirLargestValue)
{
    Drill d;
    d.computerExercise(d->Option2, 20, 17, 5);
    d.type("3");
    d->contaDomande = 32766;
    d->contaErrori = 32766;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        d.click(d->controlla);
        EXPECT_EQ(d->domande.Caption(), "Questions 32767");
        EXPECT_EQ(d->errori.Caption(), "Mistakes 32767");
        EXPECT_EQ(d->contaDomande, 32767);
        EXPECT_EQ(d->contaErrori, 32767);
    }
    d.click(d->Text3);
    d.type("21");
    d.click(d->controlla);
    EXPECT_EQ(d->domande.Caption(), "Questions 32767");
    EXPECT_EQ(d->errori.Caption(), "Mistakes 32767");
}

} // namespace
