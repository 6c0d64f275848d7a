// Numbers set by the child: prompts, digits only, five digits at most, the
// second smaller than the first, and the later tests on the kept copies.
#include "tests/support/drill.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using testing_support::Drill;

const std::string writeFirst = "Write the first number";
const std::string writeSecond = "Write the second number";
const std::string writeResult = "Write the result";

// English, then "I choose".
void childMode(Drill& d)
{
    d.click(d->CmdEnglish);
    d.click(d->sceltamia);
}

// The first number typed, a click into the second box, the second typed.
void numbers(Drill& d, const std::string& first, const std::string& second)
{
    d.type(first);
    d.click(d->Text2);
    d.type(second);
}

TEST(ChildNumbers, TypicalRoad)
{
    Drill d;
    childMode(d);
    EXPECT_EQ(d->modoScelta, 1);
    EXPECT_TRUE(d->Text1.Enabled());
    EXPECT_FALSE(d->Text2.Enabled());
    EXPECT_FALSE(d->Text3.Enabled());
    EXPECT_EQ(d->focus(), &d->Text1);
    EXPECT_EQ(d->primoaddendo.Caption(), writeFirst);
    EXPECT_EQ(d->risultato.Caption(), "");
    EXPECT_TRUE(d->pulisci.Enabled());
    EXPECT_FALSE(d->Frame1.Visible());

    d.type("2");
    EXPECT_EQ(d->primoaddendo.Caption(), "");
    EXPECT_EQ(d->secondoaddendo.Caption(), writeSecond);
    EXPECT_TRUE(d->Text2.Enabled());
    EXPECT_EQ(d->testoPrimo, "2");
    d.type("5");
    EXPECT_EQ(d->Text1.Text(), "25");
    EXPECT_EQ(d->testoPrimo, "25");

    d.click(d->Text2);
    EXPECT_FALSE(d->Text1.Enabled());
    EXPECT_EQ(d->focus(), &d->Text2);

    d.type("3");
    EXPECT_EQ(d->secondoaddendo.Caption(), "");
    EXPECT_EQ(d->risultato.Caption(), writeResult);
    EXPECT_TRUE(d->Text3.Enabled());
    EXPECT_EQ(d->testoSecondo, "3");

    d.click(d->Text3);
    EXPECT_EQ(d->focus(), &d->Text3);
    EXPECT_FALSE(d->Text2.Enabled());
    d.type("22");
    d.click(d->controlla);
    EXPECT_EQ(d->messGiusto.Caption(), "The operation was right:   25 -  3 =  22");
    EXPECT_EQ(d->domande.Caption(), "Questions 1");

    // Clean up: ready for a new first number.
    d.click(d->pulisci);
    EXPECT_EQ(d->primoaddendo.Caption(), writeFirst);
    EXPECT_EQ(d->secondoaddendo.Caption(), "");
    EXPECT_EQ(d->risultato.Caption(), "");
    EXPECT_EQ(d->messGiusto.Caption(), "");
    EXPECT_TRUE(d->Text1.Enabled());
    EXPECT_FALSE(d->Text2.Enabled());
    EXPECT_FALSE(d->Text3.Enabled());
    EXPECT_EQ(d->focus(), &d->Text1);
    for (forms::TextBox* box : {&d->Text1, &d->Text2, &d->Text3})
        EXPECT_EQ(box->Text(), "") << box->name();
}

// A non-digit, or a key that deletes (Backspace, comma, full stop), empties
// the whole number box and brings its prompt back; the kept copy stays.
TEST(ChildNumbers, NonDigitEmptiesTheNumberBox)
{
    for (bool second : {false, true}) {
        // a, blank, minus, Backspace, comma, full stop
        for (std::uint16_t key : {97, 32, 45, 8, 44, 46}) {
            SCOPED_TRACE(std::string(second ? "Text2, " : "Text1, ") + std::to_string(key));
            Drill d;
            childMode(d);
            if (second)
                numbers(d, "25", "13");
            else
                d.type("25");
            forms::TextBox& box = second ? d->Text2 : d->Text1;
            d->type(key);
            EXPECT_EQ(box.Text(), "");
            EXPECT_TRUE(box.Enabled());
            if (second) {
                EXPECT_EQ(d->secondoaddendo.Caption(), writeSecond);
                EXPECT_EQ(d->risultato.Caption(), "");
                EXPECT_EQ(d->testoSecondo, "13");
                EXPECT_TRUE(d->Text3.Enabled());
            } else {
                EXPECT_EQ(d->primoaddendo.Caption(), writeFirst);
                EXPECT_EQ(d->secondoaddendo.Caption(), "");
                EXPECT_EQ(d->testoPrimo, "25");
                EXPECT_TRUE(d->Text2.Enabled());
            }
        }
    }
}

// The fifth digit closes a number box.
TEST(ChildNumbers, FifthDigitClosesTheBox)
{
    Drill d;
    childMode(d);
    d.type("1234");
    EXPECT_TRUE(d->Text1.Enabled());
    d.type("5");
    EXPECT_EQ(d->Text1.Text(), "12345");
    EXPECT_FALSE(d->Text1.Enabled());
    EXPECT_EQ(d->testoPrimo, "12345");
    EXPECT_EQ(d->focus(), &d->Text2);  // the next box that takes the focus

    d.click(d->Text2);
    d.type("1234");
    EXPECT_TRUE(d->Text2.Enabled());
    d.type("4");
    EXPECT_EQ(d->Text2.Text(), "12344");
    EXPECT_FALSE(d->Text2.Enabled());
    EXPECT_EQ(d->testoSecondo, "12344");
    EXPECT_EQ(d->focus(), &d->Text3);
    d.click(d->Text3);
    d.type("1");
    d.click(d->controlla);
    EXPECT_EQ(d->messGiusto.Caption(), "The operation was right:   12345 -  12344 =  1");
}

// In Text1 the digit test comes first: a fifth character that is wiped
// leaves the box open.
TEST(ChildNumbers, FifthNonDigitInTheFirstBoxLeavesItOpen)
{
    Drill d;
    childMode(d);
    d.type("1234a");
    EXPECT_EQ(d->Text1.Text(), "");
    EXPECT_TRUE(d->Text1.Enabled());
    EXPECT_EQ(d->primoaddendo.Caption(), writeFirst);
    EXPECT_EQ(d->testoPrimo, "1234");
}

// In Text2 the length test comes first: a fifth character that is wiped
// leaves the box empty and closed, Text1 closed, Text3 open. What the click
// into Text3 then does depends on the copy the wiping left.
TEST(ChildNumbers, FifthCharacterWipedInTheSecondBox)
{
    struct Row {
        const char* what;
        const char* first;
        const char* fifth;
        const char* copy;
        bool clickAccepted;
    };
    const Row rows[] = {
        {"not a digit", "9999", "a", "1234", true},
        {"a digit making it too large", "5000", "5", "", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Drill d;
        childMode(d);
        numbers(d, r.first, "1234");
        ASSERT_EQ(d->testoSecondo, "1234");
        d.type(r.fifth);
        EXPECT_EQ(d->Text2.Text(), "");
        EXPECT_FALSE(d->Text2.Enabled());
        EXPECT_FALSE(d->Text1.Enabled());
        EXPECT_TRUE(d->Text3.Enabled());
        EXPECT_EQ(d->secondoaddendo.Caption(), writeSecond);
        EXPECT_EQ(d->risultato.Caption(), "");
        EXPECT_EQ(d->testoSecondo, r.copy);

        d.click(d->Text3);
        if (r.clickAccepted) {
            EXPECT_EQ(d->focus(), &d->Text3);
            d.type("9999");
            d.click(d->controlla);  // the empty Text2 counts as 0
            EXPECT_EQ(d->messGiusto.Caption(), "The operation was right:   9999 -  0 =  9999");
        } else {
            EXPECT_EQ(d->focus(), &d->Text2);
            EXPECT_TRUE(d->Text2.Enabled());
            EXPECT_FALSE(d->Text3.Enabled());
            EXPECT_FALSE(d->controlla.Enabled());
            EXPECT_EQ(d->secondoaddendo.Caption(), writeSecond);
            EXPECT_EQ(d->risultato.Caption(), "");
        }
    }
}

// With 25 first, each second number is judged at every digit. A refusal
// empties Text2, and the nested Change of the empty box (worth 0) takes the
// accepting branch: Text3 open, the copy emptied. The click into Text3 then
// sends the child back to Text2, as it does for an accepted 0.
TEST(ChildNumbers, SecondNumberMustStayBelowTheFirst)
{
    struct Row {
        const char* typed;
        bool kept;
        const char* copy;
    };
    const Row rows[] = {
        {"3", true, "3"}, {"24", true, "24"}, {"0", true, "0"},
        {"30", false, ""}, {"25", false, ""}, {"26", false, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        Drill d;
        childMode(d);
        numbers(d, "25", r.typed);
        EXPECT_EQ(d->Text2.Text(), r.kept ? r.typed : "");
        EXPECT_EQ(d->testoSecondo, r.copy);
        EXPECT_TRUE(d->Text3.Enabled());
        EXPECT_TRUE(d->Text2.Enabled());
        EXPECT_EQ(d->secondoaddendo.Caption(), r.kept ? "" : writeSecond);
        EXPECT_EQ(d->risultato.Caption(), r.kept ? writeResult : "");

        d.click(d->Text3);
        const bool toAnswer = textValue(r.copy) != 0;
        EXPECT_EQ(d->focus(), toAnswer ? static_cast<forms::Control*>(&d->Text3) : &d->Text2);
        EXPECT_EQ(d->Text3.Enabled(), toAnswer);
        EXPECT_EQ(d->Text2.Enabled(), !toAnswer);
        EXPECT_EQ(d->Text2.Text(), toAnswer ? r.typed : "");
        EXPECT_EQ(d->secondoaddendo.Caption(), toAnswer ? "" : writeSecond);
        EXPECT_EQ(d->risultato.Caption(), toAnswer ? writeResult : "");
    }
}

// A first number of value 0 refuses every second number, and the click into
// Text2 sends the child back to Text1; the nested Change of the emptied box,
// a digit being the last key, leaves the second prompt showing.
TEST(ChildNumbers, FirstNumberZero)
{
    for (const char* zero : {"0", "00"}) {
        SCOPED_TRACE(zero);
        Drill d;
        childMode(d);
        d.type(zero);
        EXPECT_EQ(d->testoPrimo, zero);
        EXPECT_TRUE(d->Text2.Enabled());

        d->tab();  // into Text2 with no click
        ASSERT_EQ(d->focus(), &d->Text2);
        EXPECT_TRUE(d->Text1.Enabled());
        for (const char* second : {"0", "1", "7"}) {
            d.type(second);
            EXPECT_EQ(d->Text2.Text(), "") << second;
            EXPECT_FALSE(d->Text3.Enabled()) << second;
            EXPECT_FALSE(d->Text1.Enabled()) << second;  // closed by the change of Text2
        }
        EXPECT_EQ(d->secondoaddendo.Caption(), writeSecond);

        d.click(d->Text2);
        EXPECT_EQ(d->Text1.Text(), "");
        EXPECT_TRUE(d->Text1.Enabled());
        EXPECT_FALSE(d->Text2.Enabled());
        EXPECT_EQ(d->focus(), &d->Text1);
        EXPECT_EQ(d->primoaddendo.Caption(), "");
        EXPECT_EQ(d->secondoaddendo.Caption(), writeSecond);
        EXPECT_EQ(d->testoPrimo, "");
    }
}

// A second number of 0 is refused only by the click into Text3; reaching the
// answer box with Tab lets it through to a right check.
TEST(ChildNumbers, SecondNumberZeroReachedWithTab)
{
    Drill d;
    childMode(d);
    numbers(d, "25", "0");
    d->tab();
    ASSERT_EQ(d->focus(), &d->Text3);
    d.type("5");
    EXPECT_FALSE(d->Text2.Enabled());  // an accepted answer digit closes Text2
    d.type("2");
    d.click(d->controlla);
    EXPECT_EQ(d->messGiusto.Caption(), "The operation was right:   25 -  0 =  25");
}

// A second number wiped after it was accepted keeps its copy: the click into
// Text3 looks at the copy, and the check takes the empty Text2 as 0.
TEST(ChildNumbers, SecondNumberWipedAfterItWasAccepted)
{
    for (const char* second : {"3", "0"}) {
        SCOPED_TRACE(second);
        Drill d;
        childMode(d);
        numbers(d, "25", second);
        d.type("x");
        EXPECT_EQ(d->Text2.Text(), "");
        EXPECT_EQ(d->testoSecondo, second);
        EXPECT_TRUE(d->Text3.Enabled());
        d.click(d->Text3);
        if (std::string(second) == "0") {
            EXPECT_EQ(d->focus(), &d->Text2);
            EXPECT_FALSE(d->Text3.Enabled());
            continue;
        }
        EXPECT_EQ(d->focus(), &d->Text3);
        d.type("52");
        d.click(d->controlla);
        EXPECT_EQ(d->messGiusto.Caption(), "The operation was right:   25 -  0 =  25");
    }
}

// A first number wiped after some digits keeps its copy: the click into Text2
// is accepted, and every second number is then refused against the empty
// Text1. Clean up leads out.
TEST(ChildNumbers, FirstNumberWipedAfterSomeDigits)
{
    Drill d;
    childMode(d);
    d.type("25x");
    EXPECT_EQ(d->Text1.Text(), "");
    EXPECT_EQ(d->testoPrimo, "25");
    EXPECT_TRUE(d->Text2.Enabled());

    d.click(d->Text2);
    EXPECT_FALSE(d->Text1.Enabled());
    EXPECT_EQ(d->focus(), &d->Text2);
    for (const char* second : {"1", "0", "9"}) {
        d.type(second);
        EXPECT_EQ(d->Text2.Text(), "") << second;
        EXPECT_FALSE(d->Text3.Enabled()) << second;
    }

    d.click(d->pulisci);
    EXPECT_TRUE(d->Text1.Enabled());
    EXPECT_EQ(d->focus(), &d->Text1);
    EXPECT_EQ(d->primoaddendo.Caption(), writeFirst);
    numbers(d, "25", "3");
    EXPECT_TRUE(d->Text3.Enabled());
}

// "I choose" clicked while already in child mode, a digit the last key and
// text in both boxes: the nested Changes leave both prompts showing.
TEST(ChildNumbers, ChildModeChosenAgainWithBothNumbersTyped)
{
    enum Way { Reset, SameOptionAgain, Language };
    for (Way way : {Reset, SameOptionAgain, Language}) {
        SCOPED_TRACE(way);
        Drill d;
        childMode(d);
        numbers(d, "25", "3");
        if (way == Reset)
            d.click(d->Azzera);
        else if (way == Language)
            d.click(d->English);
        d.click(d->sceltamia);
        EXPECT_EQ(d->modoScelta, 1);
        EXPECT_EQ(d->Text1.Text(), "");
        EXPECT_EQ(d->Text2.Text(), "");
        EXPECT_TRUE(d->Text1.Enabled());
        EXPECT_FALSE(d->Text2.Enabled());
        EXPECT_FALSE(d->Text3.Enabled());
        EXPECT_EQ(d->focus(), &d->Text1);
        EXPECT_EQ(d->primoaddendo.Caption(), writeFirst);
        EXPECT_EQ(d->secondoaddendo.Caption(), writeSecond);
        EXPECT_EQ(d->risultato.Caption(), "");
    }
}

// Coming from computer mode, the boxes are emptied before the mode changes:
// their Change handlers do nothing, and only the first prompt shows.
TEST(ChildNumbers, ChosenAfterAComputerExercise)
{
    Drill d;
    d.computerExercise(d->Option2, 20, 17, 5);
    d.type("2");
    d.click(d->sceltamia);
    for (forms::TextBox* box : {&d->Text1, &d->Text2, &d->Text3})
        EXPECT_EQ(box->Text(), "") << box->name();
    EXPECT_EQ(d->primoaddendo.Caption(), writeFirst);
    EXPECT_EQ(d->secondoaddendo.Caption(), " ");
    EXPECT_EQ(d->risultato.Caption(), "");
    EXPECT_TRUE(d->Text1.Enabled());
    EXPECT_FALSE(d->Text2.Enabled());
    EXPECT_FALSE(d->Frame1.Visible());
    EXPECT_FALSE(d->computer.Value());
    EXPECT_EQ(d->focus(), &d->Text1);
}

// The line about a right answer outlives "I choose" and goes with the first
// digit of a new first number.
TEST(ChildNumbers, RightAnswerLineStaysUntilANewFirstNumber)
{
    Drill d;
    childMode(d);
    numbers(d, "25", "3");
    d.click(d->Text3);
    d.type("22");
    d.click(d->controlla);
    const std::string line = "The operation was right:   25 -  3 =  22";
    ASSERT_EQ(d->messGiusto.Caption(), line);
    d.click(d->sceltamia);
    EXPECT_EQ(d->messGiusto.Caption(), line);
    d.type("7");
    EXPECT_EQ(d->messGiusto.Caption(), "");
}

// Pasted numbers pass no key filter: the last typed key judges them, and the
// click into the next box refuses any full stop in the kept copy.
TEST(ChildNumbers, PastedNumbersWithFullStops)
{
    for (const char* pasted : {"5.5", "5.5.5"}) {
        SCOPED_TRACE(std::string("Text1, ") + pasted);
        Drill d;
        childMode(d);
        d.type("2");
        d->paste(pasted);
        EXPECT_EQ(d->testoPrimo, std::string("2") + pasted);
        EXPECT_TRUE(d->Text2.Enabled());

        d.click(d->Text2);
        EXPECT_EQ(d->Text1.Text(), "");
        EXPECT_TRUE(d->Text1.Enabled());
        EXPECT_FALSE(d->Text2.Enabled());
        EXPECT_EQ(d->focus(), &d->Text1);
        EXPECT_EQ(d->primoaddendo.Caption(), writeFirst);
        EXPECT_EQ(d->risultato.Caption(), "");
        EXPECT_EQ(d->testoPrimo, "");
    }
    for (const char* pasted : {".5", ".5.5"}) {
        SCOPED_TRACE(std::string("Text2, ") + pasted);
        Drill d;
        childMode(d);
        numbers(d, "25", "1");
        d->paste(pasted);
        EXPECT_EQ(d->testoSecondo, std::string("1") + pasted);
        EXPECT_TRUE(d->Text3.Enabled());

        d.click(d->Text3);
        EXPECT_EQ(d->Text2.Text(), "");
        EXPECT_TRUE(d->Text2.Enabled());
        EXPECT_FALSE(d->Text3.Enabled());
        EXPECT_EQ(d->focus(), &d->Text2);
        EXPECT_FALSE(d->controlla.Enabled());
        EXPECT_EQ(d->secondoaddendo.Caption(), writeSecond);
        EXPECT_EQ(d->risultato.Caption(), "");
        EXPECT_EQ(d->testoSecondo, "");
    }
}

// A paste after a non-digit key is wiped; one after a digit is kept.
TEST(ChildNumbers, PasteJudgedByTheLastTypedKey)
{
    Drill d;
    childMode(d);
    d.type("x");
    d->paste("25");
    EXPECT_EQ(d->Text1.Text(), "");
    EXPECT_EQ(d->primoaddendo.Caption(), writeFirst);
    d.type("2");
    d->paste("5");
    EXPECT_EQ(d->Text1.Text(), "25");
    EXPECT_EQ(d->testoPrimo, "25");
}

// A fraction pasted as the second number and reaching the answer box with
// Tab goes through to the check, which writes the fractions in its line.
TEST(ChildNumbers, PastedFractionReachedWithTabIsChecked)
{
    Drill d;
    childMode(d);
    numbers(d, "25", "1");
    d->paste(".5");
    d->tab();
    ASSERT_EQ(d->focus(), &d->Text3);
    d->paste("23.5");  // the last key typed was the digit 1
    EXPECT_EQ(d->Text3.Text(), "23.5");
    EXPECT_TRUE(d->controlla.Enabled());
    d.click(d->controlla);
    EXPECT_EQ(d->messGiusto.Caption(), "The operation was right:   25 -  1.5 =  23.5");
}

} // namespace
