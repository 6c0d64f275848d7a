// Entry of the answer, units digit first, through the key filter.
#include "tests/support/drill.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using testing_support::Drill;

const std::string readHere = "Read here my comments";
const std::string wrong = "That's not right, try again or click Execute";

// 17 - 5 with the wrong answer 2 checked, then back into the answer box with
// Shift+Tab (past pulisci), which leaves the check open.
void wrongThenTabBack(Drill& d)
{
    d.computerExercise(d->Option2, 20, 17, 5);
    d.type("2");
    d.click(d->controlla);
    ASSERT_EQ(d->messaggio.Caption(), wrong);
    d->tab(true);
    d->tab(true);
    ASSERT_EQ(d->focus(), &d->Text3);
}

TEST(AnswerEntry, EachDigitGoesInFrontOfTheOthers)
{
    Drill d;
    d.computerExercise(d->Option2, 20, 20, 2);
    d.type("8");
    EXPECT_EQ(d->Text3.Text(), "8");
    EXPECT_EQ(d->risultato.Caption(), "Now check");
    EXPECT_TRUE(d->controlla.Enabled());
    EXPECT_FALSE(d->esegui.Enabled());
    EXPECT_EQ(d->Text3.selStart(), 0);
    d.type("1");
    EXPECT_EQ(d->Text3.Text(), "18");
    EXPECT_EQ(d->Text3.selStart(), 0);
    EXPECT_EQ(d->Text3.selLength(), 0);
}

// Backspace, and the comma and full stop that the filter turns into it,
// find nothing before the caret at the start of the box.
TEST(AnswerEntry, DeletingKeysAtTheStartChangeNothing)
{
    for (std::uint16_t key : {8, 44, 46}) {
        SCOPED_TRACE(key);
        Drill d;
        d.computerExercise(d->Option2, 20, 20, 2);
        d.type("81");
        d->type(key);
        EXPECT_EQ(d->ultimoTasto, 8);
        EXPECT_EQ(d->Text3.Text(), "18");
        EXPECT_EQ(d->risultato.Caption(), "Now check");
        EXPECT_TRUE(d->controlla.Enabled());
        d.type("2");
        EXPECT_EQ(d->Text3.Text(), "218");
    }
}

// Any other printable character, and a Backspace that does delete, wipe the
// whole answer, also one being corrected after a wrong check.
TEST(AnswerEntry, NonDigitWipesTheWholeAnswer)
{
    struct Row {
        const char* what;
        char32_t key;
        bool caretAtEnd;
        std::string typedBefore = "1"; // after the wrong answer 2
    };
    const Row rows[] = {
        {"letter", 'a', false},   {"capital", 'Z', false}, {"blank", ' ', false},
        {"minus", '-', false},    {"slash", '/', false},   {"colon", ':', false},
        {"accented", 0xE9, false}, {"euro", 0x20AC, false}, {"backspace", 8, true},
        {"comma", 44, true},      {"emoji", 0x1F600, false}, {"lone surrogate", 0xDC00, false},
        {"letter after five digits", 'a', false, "1234"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Drill d;
        wrongThenTabBack(d);
        d.type(r.typedBefore);
        const std::string before(d->Text3.Text());
        ASSERT_EQ(before.size(), r.typedBefore.size() + 1);
        if (r.caretAtEnd)
            d->moveCaret(static_cast<int>(before.size()), false);

        d->type(r.key);
        EXPECT_EQ(d->Text3.Text(), "");
        EXPECT_EQ(d->risultato.Caption(), "Write the result");
        EXPECT_FALSE(d->controlla.Enabled());
        EXPECT_FALSE(d->esegui.Enabled());
        EXPECT_EQ(d->messaggio.Caption(), readHere);
        EXPECT_TRUE(d->Text3.Enabled());
        EXPECT_EQ(d->focus(), &d->Text3);
        // The box takes a new answer at once.
        d.type("2");
        EXPECT_EQ(d->Text3.Text(), "2");
        EXPECT_TRUE(d->controlla.Enabled());
    }
}

// A code that is neither printable nor Backspace passes the filter but
// leaves the box alone.
TEST(AnswerEntry, ControlCodesOnlyMarkTheLastKey)
{
    Drill d;
    d.computerExercise(d->Option2, 20, 17, 5);
    d.type("21");
    d->type(1);
    EXPECT_EQ(d->ultimoTasto, 1);
    EXPECT_EQ(d->Text3.Text(), "12");
    EXPECT_TRUE(d->controlla.Enabled());
}

// Delete and paste do not pass the filter: the last typed key judges them.
TEST(AnswerEntry, ChangesBesideTheFilterAreJudgedByTheLastKey)
{
    struct Row {
        const char* what;
        bool backspaceLast;  // a Backspace that deletes nothing after "81"
        bool paste;          // paste "3", or press Delete
        const char* left;
    };
    const Row rows[] = {
        {"delete after a digit", false, false, "8"},
        {"delete after backspace", true, false, ""},
        {"paste after a digit", false, true, "318"},
        {"paste after backspace", true, true, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Drill d;
        d.computerExercise(d->Option2, 20, 20, 2);
        d.type("81");
        if (r.backspaceLast)
            d->type(8);
        ASSERT_EQ(d->Text3.Text(), "18");
        if (r.paste)
            d->paste("3");
        else
            d->deleteForward();
        EXPECT_EQ(d->Text3.Text(), r.left);
        EXPECT_EQ(d->controlla.Enabled(), std::string(r.left) != "");
    }
}

// The sixth digit disables the box; the answer still counts by its value.
TEST(AnswerEntry, SixthDigitClosesTheBox)
{
    Drill d;
    d.computerExercise(d->Option2, 20, 20, 2);
    d.type("81000");
    EXPECT_EQ(d->Text3.Text(), "00018");
    EXPECT_TRUE(d->Text3.Enabled());
    d.type("0");
    EXPECT_EQ(d->Text3.Text(), "000018");
    EXPECT_FALSE(d->Text3.Enabled());
    EXPECT_TRUE(d->controlla.Enabled());
    EXPECT_EQ(d->focus(), &d->controlla);
    d.type("7");  // reaches no box
    EXPECT_EQ(d->Text3.Text(), "000018");
    d.click(d->controlla);
    EXPECT_EQ(d->messGiusto.Caption(), "The operation was right:   20 -  2 =  18");

    // A wrong six-digit answer opens the box again for a correction.
    d.forceDraws(20, 20, 2);
    d.click(d->Option2);
    d.type("100000");
    ASSERT_FALSE(d->Text3.Enabled());
    d.click(d->controlla);
    EXPECT_EQ(d->messaggio.Caption(), wrong);
    EXPECT_TRUE(d->Text3.Enabled());
    d.click(d->Text3);
    d.type("81");
    d.click(d->controlla);
    EXPECT_EQ(d->domande.Caption(), "Questions 3");
    EXPECT_EQ(d->errori.Caption(), "Mistakes 1");
}

TEST(AnswerEntry, ClickIntoTheAnswerEmptiesIt)
{
    Drill d;
    d.computerExercise(d->Option2, 20, 20, 2);
    d.type("81");
    d.click(d->Text3);
    EXPECT_EQ(d->Text3.Text(), "");
    EXPECT_EQ(d->risultato.Caption(), "Write the result");
    EXPECT_FALSE(d->controlla.Enabled());
    EXPECT_EQ(d->focus(), &d->Text3);
    EXPECT_FALSE(d->Text2.Enabled());
    d.type("81");
    EXPECT_EQ(d->Text3.Text(), "18");
}

// After a wrong check the focus is on the button. Clicking back into the
// answer empties it and closes the check; Tab keeps both and lets the child
// go on in front of the digits typed.
TEST(AnswerEntry, BackIntoTheAnswerAfterAWrongCheck)
{
    Drill d;
    d.computerExercise(d->Option2, 20, 17, 5);
    d.type("2");
    d.click(d->controlla);
    EXPECT_EQ(d->focus(), &d->controlla);
    EXPECT_TRUE(d->Text3.Enabled());
    EXPECT_EQ(d->Text3.Text(), "2");
    d.type("1");
    EXPECT_EQ(d->Text3.Text(), "2");

    Drill byTab;
    wrongThenTabBack(byTab);
    EXPECT_TRUE(byTab->controlla.Enabled());
    EXPECT_TRUE(byTab->esegui.Enabled());
    EXPECT_EQ(byTab->messaggio.Caption(), wrong);
    byTab.type("1");
    EXPECT_EQ(byTab->Text3.Text(), "12");
    byTab.click(byTab->controlla);
    EXPECT_EQ(byTab->messGiusto.Caption(), "The operation was right:   17 -  5 =  12");
    EXPECT_EQ(byTab->domande.Caption(), "Questions 2");
    EXPECT_EQ(byTab->errori.Caption(), "Mistakes 1");

    d.click(d->Text3);
    EXPECT_EQ(d->Text3.Text(), "");
    EXPECT_FALSE(d->controlla.Enabled());
    EXPECT_FALSE(d->esegui.Enabled());
    EXPECT_EQ(d->messaggio.Caption(), readHere);
    EXPECT_EQ(d->risultato.Caption(), "Write the result");
}

// A range clicked while a corrected answer is half typed after a wrong check.
TEST(AnswerEntry, RangeChosenMidAnswerReplacesTheExercise)
{
    Drill d;
    wrongThenTabBack(d);
    d.type("1");
    ASSERT_EQ(d->Text3.Text(), "12");

    d.forceDraws(10, 4, 9);
    d.click(d->Option1);
    EXPECT_EQ(d->Text1.Text(), "9");
    EXPECT_EQ(d->Text2.Text(), "4");
    EXPECT_EQ(d->Text3.Text(), "");
    EXPECT_EQ(d->messaggio.Caption(), readHere);
    EXPECT_FALSE(d->controlla.Enabled());
    EXPECT_FALSE(d->esegui.Enabled());
    EXPECT_EQ(d->risultato.Caption(), "Write the result");
    EXPECT_TRUE(d->Text3.Enabled());
    EXPECT_EQ(d->focus(), &d->Text3);
    // The question already counted stays counted.
    EXPECT_EQ(d->domande.Caption(), "Questions 1");
    EXPECT_EQ(d->errori.Caption(), "Mistakes 1");
}

} // namespace
