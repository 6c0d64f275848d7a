// Choosing a language, from the panel or the menu: every slot and caption in
// that language, the panel gone, the mode frame shown, counters and time at
// zero; and what a switch leaves alone.
#include "languages/texts.h"
#include "tests/support/drill.h"
#include "window/state_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using testing_support::Drill;
using Names = std::vector<std::string>;
using S = sottrazione;

// Indexes both TextRow::text and codes below, so the order here must match the table's columns and
// the order of the language codes.
enum Column { Italian, French, English, Spanish };

// A slot's text in a language, from the window's own table (languages/texts.cpp).
std::string text(std::string S::*slot, Column l)
{
    // Linear search by member pointer; the first row whose slot matches wins.
    for (const TextRow& row : textTable())
        if (row.slot == slot)
            return row.text[l];
    // Reached only when no row names the slot, so a mistyped slot fails the test with an exception
    // instead of yielding some text.
    throw std::logic_error("no such slot");
}

// The code of each language, as the page's <html lang> takes it.
const char* const codes[] = {"it", "fr", "en", "es"};

// One way of choosing a language: the handler name as Drill records it, a getter for the control
// on a given window, the column it should apply, the fill routine expected right after it, and
// whether the counters are already zero when that routine runs.
struct Handler {
    const char* name;
    // A plain function pointer so the table can hold captureless lambdas; it is called on each new
    // window, because the control belongs to that window.
    forms::Control& (*control)(S&);
    Column language;
    const char* fill;
    // True means the counters and time read zero when the fill routine runs; false means they
    // still hold their old values then and are zeroed later.
    bool resetBeforeFill; // otherwise after textInabili
};
// The first four rows are the panel's buttons and the last four the menu's entries; tests tell
// them apart by whether the control's container is Frame3, not by position.
const Handler handlers[] = {
    {"cmdItaliano_Click", [](S& w) -> forms::Control& { return w.cmdItaliano; }, Italian, "italianoSi", true},
    {"CmdFrançais_Click", [](S& w) -> forms::Control& { return w.CmdFrançais; }, French, "franceseSi", true},
    {"CmdEnglish_Click", [](S& w) -> forms::Control& { return w.CmdEnglish; }, English, "ingleseSI", true},
    {"CmdEspañol_Click", [](S& w) -> forms::Control& { return w.CmdEspañol; }, Spanish, "spagnoloSi", false},
    {"italiano_Click", [](S& w) -> forms::Control& { return w.italiano; }, Italian, "italianoSi", false},
    {"francais_Click", [](S& w) -> forms::Control& { return w.francais; }, French, "franceseSi", true},
    {"English_Click", [](S& w) -> forms::Control& { return w.English; }, English, "ingleseSI", true},
    {"Spagnolo_Click", [](S& w) -> forms::Control& { return w.Spagnolo; }, Spanish, "spagnoloSi", false},
};

// The fixture's clock reads 13 December 2026, 14:05:09.
constexpr const char* today = "13/12/26";
// These are the defaults the checks below append to the day and time prefixes.
constexpr const char* now = "14:05:09";

// Every slot holds its text of the language's column (the date after its prefix).
void expectAllSlots(S& w, Column l, const std::string& date = today)
{
    // Pins the row count, so adding or removing a text fails here until the other checks account
    // for it.
    EXPECT_EQ(textTable().size(), 27u);
    for (const TextRow& row : textTable()) {
        // testoGiorno is the one slot stored with the date after its prefix; every other slot must
        // equal its column's text exactly.
        const std::string want = row.slot == &S::testoGiorno ? row.text[l] + date : row.text[l];
        // Member pointers have no printable name, so a failure names the slot by its Italian text.
        EXPECT_EQ(w.*row.slot, want) << "slot " << row.text[Italian];
    }
}

// Every caption a language sets, and the state the choice leaves.
void expectLanguageShown(S& w, Column l, const std::string& date = today, const std::string& time = now)
{
    // Expectations come through the table itself, so a wrong text in the table still matches here;
    // ExactTextsSpotChecked catches that instead.
    const auto t = [l](std::string S::*slot) { return text(slot, l); };
    // The first group comes from the table (Frame1 and computer share one slot), the result and
    // addend labels are blanked with twenty spaces and one space, and the group after the comment
    // is the same in every language.
    const std::pair<forms::Control*, std::string> captions[] = {
        {&w.controlla, t(&S::testoControlla)},
        {&w.esegui, t(&S::testoEsegui)},
        {&w.Label5, t(&S::testoIstruzioni)},
        {&w.Label4, t(&S::testoTitolo)},
        {&w.errori, t(&S::testoErrori0)},
        {&w.domande, t(&S::testoDomande0)},
        {&w.Azzera, t(&S::testoAzzera)},
        {&w.pulisci, t(&S::testoPulisci)},
        {&w.Frame2, t(&S::testoScelta)},
        {&w.Frame1, t(&S::testoSceglieIlPc)},
        {&w.sceltamia, t(&S::testoScelgoIo)},
        {&w.computer, t(&S::testoSceglieIlPc)},
        {&w.Option1, t(&S::testoEntro10)},
        {&w.Option2, t(&S::testoEntro20)},
        {&w.Option3, t(&S::testoEntro1000)},
        {&w.messaggio, t(&S::testoOsservazioni)},
        {&w.giorno, t(&S::testoGiorno) + date},
        {&w.ora, t(&S::testoOre) + time},
        {&w.risultato, std::string(20, ' ')},
        {&w.primoaddendo, " "},
        {&w.secondoaddendo, " "},
        // never translated
        {&w.cmdItaliano, "Italiano"},
        {&w.CmdFrançais, "Français"},
        {&w.CmdEnglish, "English"},
        {&w.CmdEspañol, "Español"},
        {&w.esci, "ESCI"},
        {&w.italiano, "Italiano"},
        {&w.English, "English"},
        {&w.francais, "Francais"},
        {&w.Spagnolo, "Español"},
        {&w.Frame3, ""},
    };
    // The control's name in the message identifies which pair failed.
    for (const auto& [control, caption] : captions)
        EXPECT_EQ(control->Caption(), caption) << control->name();

    // The language panel is hidden and the mode frame shown; Frame1 stays hidden because no mode
    // has been chosen yet.
    EXPECT_FALSE(w.Frame3.Visible());
    EXPECT_TRUE(w.Frame2.Visible());
    EXPECT_TRUE(w.oraggiornata.Visible());
    EXPECT_TRUE(w.Label4.Visible());
    EXPECT_TRUE(w.Label5.Visible());
    EXPECT_FALSE(w.Frame1.Visible());
    // No range is visible or picked until a mode is chosen again.
    for (forms::OptionButton* o : {&w.Option1, &w.Option2, &w.Option3}) {
        EXPECT_FALSE(o->Visible()) << o->name();
        EXPECT_FALSE(o->Value()) << o->name();
    }
    EXPECT_FALSE(w.computer.Value());
    EXPECT_FALSE(w.sceltamia.Value());
    // Both mode buttons still accept input, so a new exercise can start at once.
    EXPECT_TRUE(w.computer.takesInput());
    EXPECT_TRUE(w.sceltamia.takesInput());
    // The exercise buttons and the three entry boxes stay disabled until a mode is chosen.
    for (forms::CommandButton* b : {&w.controlla, &w.esegui, &w.pulisci})
        EXPECT_FALSE(b->Enabled()) << b->name();
    for (forms::TextBox* box : {&w.Text1, &w.Text2, &w.Text3})
        EXPECT_FALSE(box->Enabled()) << box->name();
    // Whatever they held before, the question and mistake counters and the elapsed minutes and
    // seconds read zero.
    EXPECT_EQ(w.contaDomande, 0);
    EXPECT_EQ(w.contaErrori, 0);
    EXPECT_EQ(w.secondi, 0);
    EXPECT_EQ(w.minuti, 0);
}

TEST(Languages, EveryHandlerFromAFreshWindow)
{
    // A new Drill for each handler, so no earlier click leaks into the next case.
    for (const Handler& h : handlers) {
        SCOPED_TRACE(h.name);
        Drill d;
        EXPECT_EQ(d->languageCode(), "");
        // Drops what was recorded while building the window, so the comparison sees only this
        // click: the handler, then its fill routine, and nothing else.
        d.handlers.clear();
        d.click(h.control(*d));
        EXPECT_EQ(d.handlers, (Names{h.name, h.fill}));
        // Since codes is indexed by Column, this also checks that the two orders agree.
        EXPECT_EQ(d->languageCode(), codes[h.language]);
        expectAllSlots(*d, h.language);
        expectLanguageShown(*d, h.language);
        // Nothing ticked yet: the elapsed-time label still holds its built text.
        EXPECT_EQ(d->oraggiornata.Caption(), " ");
        // The message line and the boxes keep the contents the window was built with.
        EXPECT_EQ(d->messGiusto.Caption(), "");
        for (forms::TextBox* box : {&d->Text1, &d->Text2, &d->Text3})
            EXPECT_EQ(box->Text(), " ");
    }
}

// A box's edit menu has the window's words, in the language of its texts;
// Italian, the program's own, before one is chosen.
TEST(Languages, TheEditMenuInTheWindowsLanguage)
{
    Drill d;
    // Reads the menu afresh on each call, so each check sees it as the latest click left it.
    const auto words = [&d] {
        const EditMenuWords w = editMenuWords(*d);
        return Names{w.cut, w.copy, w.paste};
    };
    // Before any click the words are Italian; the final click on italiano shows a switch back
    // restores them.
    EXPECT_EQ(words(), (Names{"Taglia", "Copia", "Incolla"}));
    d.click(d->francais);
    EXPECT_EQ(words(), (Names{"Couper", "Copier", "Coller"}));
    d.click(d->English);
    EXPECT_EQ(words(), (Names{"Cut", "Copy", "Paste"}));
    d.click(d->Spagnolo);
    EXPECT_EQ(words(), (Names{"Cortar", "Copiar", "Pegar"}));
    d.click(d->italiano);
    EXPECT_EQ(words(), (Names{"Taglia", "Copia", "Incolla"}));
}

TEST(Languages, EveryHandlerOverEveryOtherLanguage)
{
    // All 64 ordered pairs, including each handler twice in a row.
    for (const Handler& before : handlers)
        for (const Handler& h : handlers) {
            SCOPED_TRACE(std::string(before.name) + " then " + h.name);
            Drill d;
            d.click(before.control(*d));
            // A marker: if the second click resets, it returns to zero; if not, it stays at 4.
            d->contaDomande = 4;
            d.click(h.control(*d));
            // Any first click hides the panel, so a second click on a panel button changes nothing
            // and the first language remains.
            if (h.control(*d).container() == &d->Frame3) {
                // The panel is hidden for good: its buttons take no more clicks.
                EXPECT_EQ(d->contaDomande, 4);
                EXPECT_EQ(d->languageCode(), codes[before.language]);
                expectAllSlots(*d, before.language);
                continue;
            }
            // A menu entry works over any earlier choice, the same language included.
            EXPECT_EQ(d->languageCode(), codes[h.language]);
            expectAllSlots(*d, h.language);
            expectLanguageShown(*d, h.language);
        }
}

TEST(Languages, ResetBeforeTheFillRoutineOrAfterTextInabili)
{
    // Counters and time are seeded nonzero, so a reset shows.
    for (const Handler& h : handlers) {
        SCOPED_TRACE(h.name);
        Drill d;
        d->contaDomande = 3;
        d->contaErrori = 2;
        d->secondi = 7;
        d->minuti = 4;
        std::vector<int> atFill;
        bool panelAtFill = false;
        // Snapshots the counters and the panel's visibility when handlerRan reports the fill
        // routine; if it never does, atFill stays empty and the comparison fails.
        d->handlerRan = [&](const char* name) {
            if (std::string(name) == h.fill) {
                atFill = {d->contaDomande, d->contaErrori, d->secondi, d->minuti};
                panelAtFill = d->Frame3.Visible();
            }
        };
        d.click(h.control(*d));
        const std::vector<int> reset{0, 0, 0, 0}, kept{3, 2, 7, 4};
        // For example, CmdEspañol has resetBeforeFill false and must see {3, 2, 7, 4}; cmdItaliano
        // must see {0, 0, 0, 0}.
        EXPECT_EQ(atFill, h.resetBeforeFill ? reset : kept);
        EXPECT_TRUE(panelAtFill); // the fill routine comes first, noframe1 later
        // Either way, after the click everything reads zero.
        EXPECT_EQ(d->contaDomande, 0);
        EXPECT_EQ(d->contaErrori, 0);
        EXPECT_EQ(d->secondi, 0);
        EXPECT_EQ(d->minuti, 0);
    }
}

// English from the panel, 17 - 5 answered right and checked.
void rightAnswerInEnglish(Drill& d)
{
    d.computerExercise(d->Option2, 20, 17, 5);
    d.type("21");
    d.click(d->controlla);
    // Confirms the check counted one question with the English caption before callers go on.
    ASSERT_EQ(d->domande.Caption(), "Questions 1");
}

TEST(Languages, SameLanguageTwiceResetsAgainAndTakesTheDateAfresh)
{
    Drill d;
    rightAnswerInEnglish(d);
    // Two ticks make the elapsed time nonzero before the second choice.
    d->tick();
    d->tick();
    // The day of the month and the seconds change on the fixture's clock; the expectations below
    // carry the new values, so the repeated choice must read the clock again rather than keep the
    // first reading.
    d.world().now.tm_mday = 14;
    d.world().now.tm_sec = 11;

    d.click(d->English);
    expectLanguageShown(*d, English, "14/12/26", "14:05:11");
    expectAllSlots(*d, English, "14/12/26");
    EXPECT_EQ(d->giorno.Caption(), "Today is 14/12/26");
}

TEST(Languages, SwitchingMidExerciseAbandonsIt)
{
    // Each case sets up an exercise, then gives the boxes' contents and the modoScelta value
    // expected after the switch.
    struct Case {
        const char* name;
        std::function<void(Drill&)> exercise;
        const char* text1;
        const char* text2;
        const char* text3;
        int mode;
    };
    // One case leaves a wrong answer checked in computer mode, the other only a first number typed
    // in child mode.
    const Case cases[] = {
        {"computer mode, wrong answer checked",
         [](Drill& d) {
             d.computerExercise(d->Option2, 20, 17, 5);
             d.type("9");
             d.click(d->controlla);
             ASSERT_EQ(d->errori.Caption(), "Mistakes 1");
         },
         "17", "5", "9", 0},
        {"child mode, first number typed",
         [](Drill& d) {
             d.click(d->CmdEnglish);
             d.click(d->sceltamia);
             d.type("8");
         },
         "8", "", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drill d;
        c.exercise(d);
        d->tick();
        // The same entry reached by keys, on a second window: F10, Right
        // twice, Enter resets exactly what the click does, and the focus
        // ends where the click leaves it.
        Drill k;
        // The second window replays the same exercise and tick, so the two can be compared state
        // for state.
        c.exercise(k);
        k->tick();
        k->key(forms::Key::F10, {});
        k->key(forms::Key::Right, {});
        k->key(forms::Key::Right, {});
        // The assertion stops the case if the menu's order differs, since Enter would then choose
        // another entry.
        ASSERT_EQ(k->menuFocus(), &k->francais);
        k->key(forms::Key::Enter, {});
        d.click(d->francais);
        // stateText renders the whole window, so equal text and equal handler lists mean the key
        // path and the click reach the same state through the same routines in the same order.
        EXPECT_EQ(stateText(*k, Narration(*k), ""), stateText(*d, Narration(*d), ""));
        EXPECT_EQ(k.handlers, d.handlers);
        expectLanguageShown(*d, French);
        // The boxes keep what the exercise left and modoScelta is unchanged: the switch resets
        // counters and captions but leaves the entries as they were.
        EXPECT_EQ(d->Text1.Text(), c.text1);
        EXPECT_EQ(d->Text2.Text(), c.text2);
        EXPECT_EQ(d->Text3.Text(), c.text3);
        EXPECT_EQ(d->modoScelta, c.mode);
        // The counters now carry the French captions at zero.
        EXPECT_EQ(d->domande.Caption(), "Demandes 0");
        EXPECT_EQ(d->errori.Caption(), "Fautes 0");
    }
}

TEST(Languages, TheRightAnswerLineStaysInItsLanguage)
{
    Drill d;
    rightAnswerInEnglish(d);
    // The line is built in English when the answer is checked and is not rebuilt by later language
    // choices.
    const std::string line = "The operation was right:   17 -  5 =  12";
    ASSERT_EQ(d->messGiusto.Caption(), line);
    d.click(d->italiano);
    EXPECT_EQ(d->messGiusto.Caption(), line);
    // It also stays visible across the switch.
    EXPECT_TRUE(d->messGiusto.Visible());
    d.click(d->Spagnolo);
    EXPECT_EQ(d->messGiusto.Caption(), line);
}

// Two ticks give 2 seconds in English; the switch to Italian leaves the label alone, and the next
// tick writes Italian text with 1 second, because the switch zeroed the seconds.
TEST(Languages, ElapsedTimeLabelFollowsAtTheNextTick)
{
    Drill d;
    d.click(d->CmdEnglish);
    d->tick();
    d->tick();
    ASSERT_EQ(d->oraggiornata.Caption(), "You are working since\rMin.  0  sec.  2");
    d.click(d->italiano);
    EXPECT_EQ(d->oraggiornata.Caption(), "You are working since\rMin.  0  sec.  2");
    d->tick();
    EXPECT_EQ(d->oraggiornata.Caption(), "stai lavorando da \rMin.  0  sec.  1");
}

TEST(Languages, SpanishSetsTheTimeOfDayAtOnce)
{
    Drill d;
    // A tick writes the bare time; a Spanish choice, from the panel or the menu, writes the prefix
    // and reads the clock at once, so the new seconds show without a tick.
    d->tick();
    ASSERT_EQ(d->ora.Caption(), "14:05:09");
    d.world().now.tm_sec = 10;
    d.click(d->CmdEspañol);
    EXPECT_EQ(d->ora.Caption(), "Son las    14:05:10");
    d.world().now.tm_sec = 11;
    d.click(d->Spagnolo);
    EXPECT_EQ(d->ora.Caption(), "Son las    14:05:11");
}

// Texts a slip could quietly change (their blanks, accents and spellings are
// the program's own), read off the window as each language shows them.
TEST(Languages, ExactTextsSpotChecked)
{
    // A slot and the exact text that language must leave in it.
    struct Case {
        Column language;
        std::string S::*slot;
        const char* text;
    };
    const Case cases[] = {
        {Italian, &S::testoScriviRisultato, "Scrivi il risultato "},
        {Italian, &S::testoOre, "Sono le ore  "},
        {Italian, &S::testoRisultatoE, "Il risultato è"},
        {Italian, &S::testoSbagliata, "Non va bene, riprova oppure clicca su Esegui"},
        {French, &S::testoControlla, "Contrôle"},
        {French, &S::testoScelgoIo, " Choix mienne "},
        {French, &S::testoScriviRisultato, "Ecris  le   risultat "},
        {French, &S::testoLavorando, "Tu travailles  d'après "},
        {French, &S::testoGiorno, "Aujourdoui c'est le "},
        {English, &S::testoGiusta, "The operation was right:  "},
        {English, &S::testoAzzera, "Set at zero"},
        {Spanish, &S::testoTitolo, "Sustracciòn"},
        {Spanish, &S::testoDomande0, "Preguntas  0"},
        {Spanish, &S::testoOre, "Son las    "},
        {Spanish, &S::testoEntro1000, "Dentro de 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Drill d;
        // Clicks only the language's menu entry; the panel buttons are skipped.
        for (const Handler& h : handlers)
            if (h.language == c.language && h.control(*d).container() != &d->Frame3)
                d.click(h.control(*d)); // the menu's entry
        const std::string shown = (*d).*c.slot;
        // The day slot ends with the date, so that many characters are cut off before comparing.
        EXPECT_EQ(c.slot == &S::testoGiorno ? shown.substr(0, shown.size() - std::string(today).size()) : shown, c.text);
    }
}

// Each text of each language on the control that shows it, along a drill:
// the panel's choice, a child's exercise answered right, one answered wrong
// and then shown, a tick. Every text of the table is seen somewhere.
TEST(Languages, EveryTextReachesItsControlInEveryLanguage)
{
    for (const Handler& h : handlers) {
        Drill d;
        if (h.control(*d).container() != &d->Frame3)
            continue; // the menu's entries: the same languages as the panel's buttons
        SCOPED_TRACE(h.name);
        const Column l = h.language;
        // Collects every slot checked, so the final loop can show each table row was reached.
        std::vector<std::string S::*> seen;
        // The control shows the slot's text, then `rest`.
        const auto shows = [&](const forms::Control& c, std::string S::*slot, const std::string& rest = "") {
            EXPECT_EQ(c.Caption(), text(slot, l) + rest) << c.name();
            seen.push_back(slot);
        };
        // A panel button only; the menu entries were skipped above.
        d.click(h.control(*d));
        shows(d->Label5, &S::testoIstruzioni);
        shows(d->Label4, &S::testoTitolo);
        shows(d->controlla, &S::testoControlla);
        shows(d->esegui, &S::testoEsegui);
        shows(d->pulisci, &S::testoPulisci);
        shows(d->Azzera, &S::testoAzzera);
        shows(d->Frame2, &S::testoScelta);
        shows(d->sceltamia, &S::testoScelgoIo);
        shows(d->computer, &S::testoSceglieIlPc);
        shows(d->Option1, &S::testoEntro10);
        shows(d->Option2, &S::testoEntro20);
        shows(d->Option3, &S::testoEntro1000);
        shows(d->messaggio, &S::testoOsservazioni);
        shows(d->domande, &S::testoDomande0);
        shows(d->errori, &S::testoErrori0);
        shows(d->giorno, &S::testoGiorno, today);
        shows(d->ora, &S::testoOre, now);

        // In child mode the prompt labels step from the first number to the second, then the
        // result, then the check, as the boxes are filled.
        d.click(d->sceltamia);
        shows(d->primoaddendo, &S::testoScriviPrimo);
        d.type("25");
        shows(d->secondoaddendo, &S::testoScriviSecondo);
        d.click(d->Text2);
        d.type("7");
        shows(d->risultato, &S::testoScriviRisultato);
        d.click(d->Text3);
        d.type("81");
        shows(d->risultato, &S::testoOraControlla);
        d.click(d->controlla);
        // rfind at position 0 checks that the caption starts with the slot's text, leaving the
        // numbers after the prefix unchecked here.
        ASSERT_EQ(d->messGiusto.Caption().rfind(text(&S::testoGiusta, l), 0), 0u) << d->messGiusto.Caption();
        seen.push_back(&S::testoGiusta);
        ASSERT_EQ(d->domande.Caption().rfind(text(&S::testoDomande, l), 0), 0u) << d->domande.Caption();
        seen.push_back(&S::testoDomande);

        // Clears the boxes for a second exercise with the same numbers and a wrong answer.
        d.click(d->pulisci);
        d.type("25");
        d.click(d->Text2);
        d.type("7");
        d.click(d->Text3);
        d.type("9");
        d.click(d->controlla);
        shows(d->messaggio, &S::testoSbagliata);
        ASSERT_EQ(d->errori.Caption().rfind(text(&S::testoErrori, l), 0), 0u) << d->errori.Caption();
        seen.push_back(&S::testoErrori);
        // The result of 25 - 7 is 18, so the message must end in '8'.
        d.click(d->esegui);
        ASSERT_EQ(d->messaggio.Caption().rfind(text(&S::testoRisultatoE, l), 0), 0u) << d->messaggio.Caption();
        EXPECT_EQ(d->messaggio.Caption().back(), '8');
        seen.push_back(&S::testoRisultatoE);
        // No tick since the language click zeroed the time, so one tick shows 1 second.
        d->tick();
        shows(d->oraggiornata, &S::testoLavorando, "\rMin.  0  sec.  1");

        // Together with the count of 27, this shows every text of the table reached a control in
        // this language.
        for (const TextRow& row : textTable())
            EXPECT_NE(std::find(seen.begin(), seen.end(), row.slot), seen.end()) << "not seen: " << row.text[l];
    }
}

// Counters and the result joined to a prefix whose blanks matter.
TEST(Languages, BlanksWhereSlotsMeetNumbers)
{
    // Exact captions where a number follows its prefix; zero mistakes and one mistake come from
    // different slots, which is why French and Spanish show one blank before 0 but two before 1.
    struct Case {
        const char* name;
        forms::Control& (*button)(S&);
        const char* questions;
        const char* mistakesAtZero;
        const char* mistakes;
        const char* result;
    };
    // The spacing in each expected string is exactly what the window must produce.
    const Case cases[] = {
        {"Italian", [](S& w) -> forms::Control& { return w.cmdItaliano; }, "Domande 1", "Errori 0", "Errori 1",
         "Il risultato è 18"},
        {"French", [](S& w) -> forms::Control& { return w.CmdFrançais; }, "Demandes 1", "Fautes 0", "Fautes  1",
         "Le resultat est : 18"},
        {"English", [](S& w) -> forms::Control& { return w.CmdEnglish; }, "Questions 1", "Mistakes 0", "Mistakes 1",
         "The result is:  18"},
        {"Spanish", [](S& w) -> forms::Control& { return w.CmdEspañol; }, "Preguntas  1", "Faltas 0", "Faltas  1",
         "El  resultado es : 18"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drill d;
        d.click(c.button(*d));
        EXPECT_EQ(d->errori.Caption(), c.mistakesAtZero);
        // The operands 20 and 2 give 18; the answer typed below is wrong, so both counters move.
        d.computerExercise(d->Option2, 20, 20, 2);
        // The assertions confirm the boxes hold the operands before answering.
        ASSERT_EQ(d->Text1.Text(), "20");
        ASSERT_EQ(d->Text2.Text(), "2");
        d.type("9");
        d.click(d->controlla);
        EXPECT_EQ(d->domande.Caption(), c.questions);
        EXPECT_EQ(d->errori.Caption(), c.mistakes);
        d.click(d->esegui);
        // testoRisultatoE followed by the result; in Italian, "Il risultato è", a blank, and 18.
        EXPECT_EQ(d->messaggio.Caption(), c.result);
    }
}

} // namespace
