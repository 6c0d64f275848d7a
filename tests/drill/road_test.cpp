#include "support/drill.h"

#include <gtest/gtest.h>

// The road of one exercise in computer mode, in English.
TEST(ComputerRoad, EnglishWithinTwenty)
{
    testing_support::Drill d;
    d.computerExercise(d->Option2, 20, 17, 5);
    EXPECT_EQ(d->Text1.Text(), "17");
    EXPECT_EQ(d->Text2.Text(), "5");
    EXPECT_EQ(d->Text3.Text(), "");
    EXPECT_EQ(d->focus(), &d->Text3);
    EXPECT_EQ(d->risultato.Caption(), "Write the result");

    d.type("2");
    EXPECT_EQ(d->risultato.Caption(), "Now check");
    EXPECT_TRUE(d->controlla.Enabled());
    d.type("1");
    EXPECT_EQ(d->Text3.Text(), "12");

    d.click(d->controlla);
    EXPECT_EQ(d->domande.Caption(), "Questions 1");
    EXPECT_EQ(d->messGiusto.Caption(), "The operation was right:   17 -  5 =  12");
    EXPECT_TRUE(d->pulisci.Enabled());
    EXPECT_FALSE(d->Option2.Value());
}
