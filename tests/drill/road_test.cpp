/*
 * Walks one computer-mode exercise in English from the language button to a second draw, checking
 * captions, enabled boxes and focus at each step. The forced draws fix the numbers, so the answer
 * and the right-answer line can be written out in full.
 */
#include "tests/support/drill.h"

#include <gtest/gtest.h>

// The road of one exercise in computer mode, in English, step by step.
TEST(ComputerRoad, EnglishWithinTwenty)
{
    testing_support::Drill d;

    d.click(d->CmdEnglish);
    EXPECT_FALSE(d->Frame3.Visible());
    EXPECT_TRUE(d->Frame2.Visible());
    EXPECT_EQ(d->Frame2.Caption(), "Choice");
    EXPECT_EQ(d->computer.Caption(), "The pc chooses");

    d.click(d->computer);
    EXPECT_TRUE(d->Frame1.Visible());
    EXPECT_EQ(d->Frame1.Caption(), "The pc chooses");
    EXPECT_EQ(d->Option1.Caption(), "Within 10");
    EXPECT_EQ(d->Option2.Caption(), "Within 20");
    EXPECT_EQ(d->Option3.Caption(), "Within 1000");
    EXPECT_FALSE(d->pulisci.Enabled());
    for (forms::OptionButton* o : {&d->Option1, &d->Option2, &d->Option3}) {
        EXPECT_TRUE(o->takesInput()) << o->name();
        EXPECT_FALSE(o->Value()) << o->name();
    }

    // Draws 17 and 5 within 20; the larger goes into Text1 and the smaller into Text2, so the
    // expected answer is 12.
    d.forceDraws(20, 17, 5);
    d.click(d->Option2);
    EXPECT_EQ(d->Text1.Text(), "17");
    EXPECT_EQ(d->Text2.Text(), "5");
    EXPECT_FALSE(d->Text1.Enabled());
    EXPECT_FALSE(d->Text2.Enabled());
    EXPECT_EQ(d->Text3.Text(), "");
    EXPECT_TRUE(d->Text3.Enabled());
    EXPECT_EQ(d->focus(), &d->Text3);
    EXPECT_EQ(d->risultato.Caption(), "Write the result");
    EXPECT_FALSE(d->controlla.Enabled());

    // The first answer digit swaps the prompt and enables the check button.
    d.type("2");
    EXPECT_EQ(d->risultato.Caption(), "Now check");
    EXPECT_TRUE(d->controlla.Enabled());
    // The caret stays at the start, so the next digit goes in front: "2" then "1" reads "12".
    EXPECT_EQ(d->Text3.selStart(), 0);
    d.type("1");
    EXPECT_EQ(d->Text3.Text(), "12");

    // 17 - 5 = 12 is right, so Questions rises to 1 and Mistakes stays at 0.
    d.click(d->controlla);
    EXPECT_EQ(d->domande.Caption(), "Questions 1");
    EXPECT_EQ(d->errori.Caption(), "Mistakes 0");
    EXPECT_EQ(d->messGiusto.Caption(), "The operation was right:   17 -  5 =  12");
    EXPECT_EQ(d->messaggio.Caption(), "Read here my comments");
    EXPECT_EQ(d->risultato.Caption(), std::string(20, ' '));
    EXPECT_FALSE(d->Text3.Enabled());
    EXPECT_FALSE(d->controlla.Enabled());
    EXPECT_FALSE(d->esegui.Enabled());
    EXPECT_TRUE(d->pulisci.Enabled());
    EXPECT_FALSE(d->Option2.Value());

    // One tick adds one second to the elapsed time.
    d->tick();
    EXPECT_EQ(d->ora.Caption(), "It is 14:05:09");
    EXPECT_EQ(d->oraggiornata.Caption(), "You are working since\rMin.  0  sec.  1");

    // The cleared range is clicked for the next exercise.
    d.forceDraws(20, 4, 11);
    // Drawn as 4 then 11, the larger still leads: the exercise is 11 - 4.
    d.click(d->Option2);
    EXPECT_EQ(d->Text1.Text(), "11");
    EXPECT_EQ(d->Text2.Text(), "4");
    EXPECT_EQ(d->messGiusto.Caption(), "");
    EXPECT_EQ(d->primoaddendo.Caption(), " ");
    EXPECT_EQ(d->secondoaddendo.Caption(), "");
    EXPECT_EQ(d->focus(), &d->Text3);
}
