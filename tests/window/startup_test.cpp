// The window from Form_Load to esci: its first state, the first focus and the
// Tab walk behind the language panel, the screen routines, and the exit.
#include "tests/support/drill.h"
#include "window/layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using testing_support::Drill;
using Names = std::vector<std::string>;

// Ten Tabs from Picture1_0 pass the other two pictures, Azzera, esci and the four language
// buttons, then wrap to Picture1_0 and Picture1_1, which shows the cycle closes.
TEST(Start, TabWalksFromTheFirstArrowToTheLanguageButtons)
{
    Drill d;
    EXPECT_EQ(d->focus(), &d->Picture1_0);
    const std::vector<forms::Control*> walk = {&d->Picture1_1, &d->Picture1_2, &d->Azzera,     &d->esci,
                                               &d->CmdEspañol, &d->CmdEnglish,  &d->CmdFrançais, &d->cmdItaliano,
                                               &d->Picture1_0, &d->Picture1_1};
    for (forms::Control* expected : walk) {
        d->tab();
        ASSERT_NE(d->focus(), nullptr);
        // Names are compared rather than pointers so that a failure prints which control was
        // reached.
        EXPECT_EQ(d->focus()->name(), expected->name());
    }
    EXPECT_EQ(d.handlers, Names{"Form_Load"}); // Tab clicks nothing
}

// The keyboard alone reaches the controls that show beside the panel.
TEST(Start, TabThenSpaceOrEnterPressesWhatIsReached)
{
    // tabs counts Tab presses from Picture1_0 (4 reaches esci, 6 CmdEnglish, 8 cmdItaliano), key
    // is the code typed there (' ' for space, 13 for Enter), and handler is the first handler it
    // must fire.
    struct Case {
        int tabs;
        std::uint16_t key;
        const char* handler;
    };
    const Case cases[] = {{4, ' ', "esci_Click"}, {6, 13, "CmdEnglish_Click"}, {8, ' ', "cmdItaliano_Click"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        Drill d;
        for (int i = 0; i < c.tabs; ++i)
            d->tab();
        // Dropping Form_Load here leaves only what the key fired.
        d.handlers.clear();
        d->type(c.key);
        ASSERT_FALSE(d.handlers.empty());
        // Only the first entry is checked, because a click handler may go on to fire others.
        EXPECT_EQ(d.handlers.front(), c.handler);
    }
}

TEST(Start, StateAfterFormLoad)
{
    Drill d;
    EXPECT_EQ(d.handlers, Names{"Form_Load"});
    EXPECT_EQ(d->Left(), 0);
    EXPECT_EQ(d->Top(), 0);
    // The window matches the standard environment's screen, 15360 by 11520.
    EXPECT_EQ(d->Width(), 1024 * 15);
    EXPECT_EQ(d->Height(), 768 * 15);
    // LoadRunsOnce relies on this interval coming from the first load.
    EXPECT_EQ(d->Timer1.Interval(), 1000);

    for (forms::TextBox* box : {&d->Text1, &d->Text2, &d->Text3}) {
        SCOPED_TRACE(box->name());
        EXPECT_FALSE(box->Enabled());
        // The boxes hold one space, not an empty string; textvuoti is what empties them fully.
        EXPECT_EQ(box->Text(), " ");
    }
    EXPECT_FALSE(d->Frame1.Visible());
    EXPECT_FALSE(d->Frame2.Visible());
    for (forms::OptionButton* o : {&d->Option1, &d->Option2, &d->Option3}) {
        SCOPED_TRACE(o->name());
        EXPECT_FALSE(o->Visible());
        EXPECT_FALSE(o->Value());
    }
    EXPECT_FALSE(d->controlla.Enabled());
    EXPECT_FALSE(d->esegui.Enabled());
    EXPECT_FALSE(d->pulisci.Enabled());
    EXPECT_TRUE(d->Azzera.Enabled());
    EXPECT_TRUE(d->Frame3.Visible());
    EXPECT_FALSE(d->oraggiornata.Visible());
    // esci must take input before any language is chosen, so the window can be left at once.
    EXPECT_TRUE(d->esci.takesInput());

    // These captions stay empty until a language is chosen; for example, after English, pulisco
    // gives controlla and esegui "Check" and "Execute".
    const std::vector<forms::Control*> blank = {&d->controlla, &d->esegui, &d->Label5,   &d->Label4,
                                                &d->errori,    &d->domande, &d->Azzera,  &d->pulisci,
                                                &d->Frame2,    &d->Frame1,  &d->sceltamia, &d->computer};
    for (forms::Control* c : blank) {
        SCOPED_TRACE(c->name());
        EXPECT_EQ(c->Caption(), "");
    }
    // What the panel and the corner show from the first moment.
    EXPECT_EQ(d->ora.Caption(), " ");
    // ora and giorno start with one space.
    EXPECT_EQ(d->giorno.Caption(), " ");
    // The exit and language buttons carry fixed captions from the start, each language button in
    // its own language.
    EXPECT_EQ(d->esci.Caption(), "ESCI");
    EXPECT_EQ(d->cmdItaliano.Caption(), "Italiano");
    EXPECT_EQ(d->CmdFrançais.Caption(), "Français");
    EXPECT_EQ(d->CmdEnglish.Caption(), "English");
    EXPECT_EQ(d->CmdEspañol.Caption(), "Español");
    EXPECT_EQ(d->contaDomande, 0);
    EXPECT_EQ(d->contaErrori, 0);
    EXPECT_EQ(d->modoScelta, 0);
}

TEST(Start, TheWindowTakesTheScreenSizeWhateverItIs)
{
    // Small, wide and odd screen sizes all give the same result.
    const std::pair<int, int> screens[] = {{640 * 15, 480 * 15}, {1920 * 15, 1080 * 15}, {4680, 3195}};
    for (const auto& [width, height] : screens) {
        SCOPED_TRACE(width);
        Environment env = Environment::standard();
        env.screenWidth = width;
        env.screenHeight = height;
        // The window is built directly rather than through Drill, so load runs only when called,
        // after Left and Top have been moved.
        sottrazione w(env);
        w.setLeft(300);
        w.setTop(200);
        w.load();
        EXPECT_EQ(w.Left(), 0);
        EXPECT_EQ(w.Top(), 0);
        EXPECT_EQ(w.Width(), width);
        EXPECT_EQ(w.Height(), height);
        // Text1 keeps its left of 2520 on every screen, because load resizes only the window and
        // not its controls.
        EXPECT_EQ(w.Text1.row().left, 2520); // the controls stay where they were built
    }
}

TEST(Start, LoadRunsOnce)
{
    Drill d;
    // A changed interval that survives a second load shows that Form_Load did not run again.
    d->Timer1.setInterval(0);
    d->load();
    EXPECT_EQ(d.handlers, Names{"Form_Load"});
    EXPECT_EQ(d->Timer1.Interval(), 0);
}

// A board in the middle of an English exercise: answer typed, counters up,
// prompts showing, so every routine has something to change.
void busyBoard(Drill& d)
{
    // Sets up a computer-chosen exercise through Option2, which the comment above says is in
    // English.
    d.computerExercise(d->Option2, 20, 17, 5);
    d.type("9");
    // The wrong answer leaves contaDomande and contaErrori at 1 and the captions "Questions 1" and
    // "Mistakes 1".
    d.click(d->controlla); // wrong: one question, one mistake
    // Hiding these two lets pulisco's re-showing of them be seen.
    d->Label5.setVisible(false);
    d->messGiusto.setVisible(false);
    // The prompts are written so the routines that blank them have something to change.
    d->scrivi1addendo();
    d->scrivi2addendo();
    // A running clock of 3 minutes 7 seconds lets azzeratempo's reset be seen.
    d->secondi = 7;
    d->minuti = 3;
    // Each test then sees only the handlers its own routine fires.
    d.handlers.clear();
}

TEST(ScreenRoutines, Pulisco)
{
    Drill d;
    busyBoard(d);
    // With one option set, the clearing of every option value can be observed.
    d->Option2.setValue(true);
    d->pulisco();
    for (forms::Label* l : {&d->Label4, &d->Label5, &d->messaggio, &d->domande, &d->errori, &d->messGiusto})
        EXPECT_TRUE(l->Visible()) << l->name();
    for (forms::OptionButton* o : {&d->Option1, &d->Option2, &d->Option3})
        EXPECT_FALSE(o->Value()) << o->name();
    // Captions come back in English, the language chosen by busyBoard.
    EXPECT_EQ(d->controlla.Caption(), "Check");
    EXPECT_EQ(d->esegui.Caption(), "Execute");
    EXPECT_EQ(d->messaggio.Caption(), "Read here my comments");
    EXPECT_FALSE(d->controlla.Enabled());
    EXPECT_FALSE(d->esegui.Enabled());
    EXPECT_EQ(d->primoaddendo.Caption(), " ");
    EXPECT_EQ(d->secondoaddendo.Caption(), " ");
    // risultato is blanked with twenty spaces, unlike the single space of the two prompts.
    EXPECT_EQ(d->risultato.Caption(), std::string(20, ' '));
    // Left alone: boxes, counters and their captions.
    EXPECT_EQ(d->Text3.Text(), "9");
    // Boxes, counters and their captions survive pulisco.
    EXPECT_EQ(d->domande.Caption(), "Questions 1");
    EXPECT_EQ(d->contaErrori, 1);
    EXPECT_TRUE(d.handlers.empty());
}

TEST(ScreenRoutines, TextvuotiEmptiesTheBoxesThroughTheirChangeHandlers)
{
    Drill d;
    busyBoard(d);
    d->textvuoti();
    // Emptying the boxes fires each Change handler, in the order Text1, Text2, Text3.
    EXPECT_EQ(d.handlers, (Names{"Text1_Change", "Text2_Change", "Text3_Change"}));
    for (forms::TextBox* box : {&d->Text1, &d->Text2, &d->Text3})
        EXPECT_EQ(box->Text(), "") << box->name();

    d.handlers.clear();
    // A second call fires nothing, because no box's text changes.
    d->textvuoti(); // already empty: no Change
    EXPECT_TRUE(d.handlers.empty());
}

TEST(ScreenRoutines, TheSmallOnes)
{
    struct Case {
        const char* name;
        // Each case pairs a routine, called through a member pointer, with a check that runs on
        // the window afterwards.
        void (sottrazione::*routine)();
        std::function<void(sottrazione&)> check;
    };
    const Case cases[] = {
        {"textInabili", &sottrazione::textInabili,
         [](sottrazione& w) {
             EXPECT_FALSE(w.Text1.Enabled());
             EXPECT_FALSE(w.Text2.Enabled());
             EXPECT_FALSE(w.Text3.Enabled());
             EXPECT_EQ(w.Text3.Text(), "9");
             // Disabling the focused Text3 moves the focus on to pulisci.
             EXPECT_EQ(w.focus(), &w.pulisci); // the next in tab order
         }},
        {"noframe1", &sottrazione::noframe1,
         [](sottrazione& w) {
             // noframe1 shows oraggiornata and Frame2 while it hides Frame1, its options and
             // Frame3.
             EXPECT_TRUE(w.oraggiornata.Visible());
             EXPECT_FALSE(w.Frame1.Visible());
             EXPECT_FALSE(w.Option1.Visible());
             EXPECT_FALSE(w.Option2.Visible());
             EXPECT_FALSE(w.Option3.Visible());
             EXPECT_FALSE(w.Frame3.Visible());
             EXPECT_TRUE(w.Frame2.Visible());
         }},
        {"frame1falso", &sottrazione::frame1falso,
         [](sottrazione& w) {
             EXPECT_FALSE(w.Frame1.Visible());
             EXPECT_FALSE(w.Option1.Visible());
             EXPECT_FALSE(w.Option2.Visible());
             EXPECT_FALSE(w.Option3.Visible());
             EXPECT_TRUE(w.oraggiornata.Visible());
         }},
        {"noframe2", &sottrazione::noframe2,
         [](sottrazione& w) {
             // noframe2 clears both computer and sceltamia and shows Frame2.
             EXPECT_FALSE(w.computer.Value());
             EXPECT_FALSE(w.sceltamia.Value());
             EXPECT_TRUE(w.Frame2.Visible());
         }},
        {"addendifalsi", &sottrazione::addendifalsi,
         [](sottrazione& w) {
             EXPECT_EQ(w.primoaddendo.Caption(), " ");
             EXPECT_EQ(w.secondoaddendo.Caption(), " ");
         }},
        {"scrivi1addendo", &sottrazione::scrivi1addendo,
         [](sottrazione& w) { EXPECT_EQ(w.primoaddendo.Caption(), "Write the first number"); }},
        {"scrivi2addendo", &sottrazione::scrivi2addendo,
         [](sottrazione& w) { EXPECT_EQ(w.secondoaddendo.Caption(), "Write the second number"); }},
        {"scrivirisultato", &sottrazione::scrivirisultato,
         [](sottrazione& w) { EXPECT_EQ(w.risultato.Caption(), "Write the result"); }},
        {"azzeratempo", &sottrazione::azzeratempo,
         [](sottrazione& w) {
             // azzeratempo zeroes the clock and both counters, yet domande and errori keep their
             // old counts.
             EXPECT_EQ(w.secondi, 0);
             EXPECT_EQ(w.minuti, 0);
             EXPECT_EQ(w.contaErrori, 0);
             EXPECT_EQ(w.contaDomande, 0);
             EXPECT_EQ(w.domande.Caption(), "Questions 1"); // the captions wait for their handlers
             EXPECT_EQ(w.errori.Caption(), "Mistakes 1");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh busy board, so no routine sees another's changes.
        Drill d;
        busyBoard(d);
        // Setting both options shows that noframe2 clears each of them.
        d->sceltamia.setValue(true); // both set, which no click can do
        d->primoaddendo.setCaption("x");
        d->secondoaddendo.setCaption("x");
        d->risultato.setCaption("x");
        // Focus is put on Text3 so that textInabili's move of the focus can be checked.
        d->Text3.setFocus();
        ASSERT_EQ(d->focus(), &d->Text3);
        ((*d).*c.routine)();
        c.check(*d);
        // None of these routines fires any handler.
        EXPECT_TRUE(d.handlers.empty());
    }
}

TEST(Exit, EsciUnloadsAtAnyMoment)
{
    // esci is tried with the language panel still showing and in the middle of an exercise with an
    // answer typed.
    const std::function<void(Drill&)> moments[] = {
        [](Drill&) {},                                                      // panel still showing
        [](Drill& d) { d.computerExercise(d->Option1, 10, 9, 4); d.type("5"); }, // mid-exercise
    };
    for (const auto& moment : moments) {
        Drill d;
        moment(d);
        bool ended = false;
        // The Unloaded callback must be called when the window unloads.
        d->Unloaded = [&] { ended = true; };
        d.handlers.clear();
        d.click(d->esci);
        EXPECT_EQ(d.handlers, Names{"esci_Click"});
        EXPECT_TRUE(d->unloaded());
        EXPECT_TRUE(ended);

        // After unloading, a tick and clicks on English and CmdEnglish add no handler to the list.
        d->tick();
        d.click(d->English);
        d.click(d->CmdEnglish);
        EXPECT_EQ(d.handlers, Names{"esci_Click"});
    }
}

TEST(Exit, TheCloseBoxEndsTheProgramWithNoHandler)
{
    Drill d;
    // The close box unloads the window without running esci_Click or any other handler.
    d->close();
    EXPECT_TRUE(d->unloaded());
    EXPECT_EQ(d.handlers, Names{"Form_Load"});
}

} // namespace
