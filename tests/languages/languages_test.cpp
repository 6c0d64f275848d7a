// Choosing a language, from the panel or the menu: every slot and caption in
// that language, the panel gone, the mode frame shown, counters and time at
// zero; and what a switch leaves alone.
#include "languages/texts.h"
#include "tests/support/drill.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using testing_support::Drill;
using Names = std::vector<std::string>;
using S = sottrazione;

enum Column { Italian, French, English, Spanish };

// The texts as the child must see them, every blank in place.
struct Slot {
    std::string S::*slot;
    std::array<const char*, 4> text;
};
const Slot slots[] = {
    {&S::testoIstruzioni, {"I numeri li scegli tu oppure il computer", "Chosis tu les nombres  ou bien  l'ordinateur ", "Choose the numbers or let the computer do it", "Elagis tù les nombres o  el  computer "}},
    {&S::testoTitolo, {"Sottrazioni", "Soustractions", "Subtraction", "Sustracciòn"}},
    {&S::testoControlla, {"Controlla", "Contrôle", "Check", "Control"}},
    {&S::testoEsegui, {"Esegui", "Exécute", "Execute", "Ejecuta"}},
    {&S::testoPulisci, {"Pulisci", "Efface", "Clean up", "Limpieza"}},
    {&S::testoAzzera, {"Azzera", "Débout", "Set at zero", "Borra"}},
    {&S::testoScelta, {"Scelta", "Choix", "Choice", "Selecta"}},
    {&S::testoScelgoIo, {"Scelgo io", " Choix mienne ", "I choose", " Yo elego "}},
    {&S::testoSceglieIlPc, {"Sceglie il pc", "Ordinateur", "The pc chooses", "Selecta di computer"}},
    {&S::testoEntro10, {"Entro 10", "Entre 10", "Within 10", "Dentro de 10"}},
    {&S::testoEntro20, {"Entro 20", "Entre 20", "Within 20", "Dentro de 20"}},
    {&S::testoEntro1000, {"Entro 1000", "Entre 1000", "Within 1000", "Dentro de 1000"}},
    {&S::testoOsservazioni, {" Leggi qui le mie osservazioni", " Lis ici mes  observations", "Read here my comments", " Lees aqui mi observaciònes"}},
    {&S::testoScriviPrimo, {"Scrivi il primo numero", "Ecris le primier  nombre", "Write the first number", "Escriba el primero nùmero"}},
    {&S::testoScriviSecondo, {"Scrivi il secondo numero", "Ecris le deuxième  nombre", "Write the second number", "Escriba el segundo nùmero"}},
    {&S::testoScriviRisultato, {"Scrivi il risultato ", "Ecris  le   risultat ", "Write the result", "Escriba el  resultado"}},
    {&S::testoOraControlla, {" ora controlla", " Tu peux  controller", "Now check", " Tu pode controlar"}},
    {&S::testoGiusta, {"L'operazione era giusta: ", "L'operation était juste: ", "The operation was right:  ", "La operaciòn es justa: "}},
    {&S::testoSbagliata, {"Non va bene, riprova oppure clicca su Esegui", "Ça ne va pas, retente ou bien  Execute", "That's not right, try again or click Execute", "Aqui no anda bien. Prueba un outra vez"}},
    {&S::testoRisultatoE, {"Il risultato è", "Le resultat est :", "The result is: ", "El  resultado es :"}},
    {&S::testoDomande, {"Domande", "Demandes", "Questions", "Preguntas "}},
    {&S::testoErrori, {"Errori", "Fautes ", "Mistakes", "Faltas "}},
    {&S::testoDomande0, {"Domande 0", "Demandes 0", "Questions 0", "Preguntas  0"}},
    {&S::testoErrori0, {"Errori 0", "Fautes 0", "Mistakes 0", "Faltas 0"}},
    {&S::testoOre, {"Sono le ore  ", "Heures   ", "It is ", "Son las    "}},
    {&S::testoLavorando, {"stai lavorando da ", "Tu travailles  d'après ", "You are working since", "Trabaja  de nuevo "}},
    {&S::testoGiorno, {"Oggi è  ", "Aujourdoui c'est le ", "Today is ", "Hoy es "}}, // the date follows
};

// The code of each language, as the page's <html lang> takes it.
const char* const codes[] = {"it", "fr", "en", "es"};

std::string expected(std::string S::*slot, Column l)
{
    for (const Slot& s : slots)
        if (s.slot == slot)
            return s.text[l];
    throw std::logic_error("no such slot");
}

struct Handler {
    const char* name;
    forms::Control& (*control)(S&);
    Column language;
    const char* fill;
    bool resetBeforeFill; // otherwise after textInabili
};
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
constexpr const char* now = "14:05:09";

void expectAllSlots(S& w, Column l, const std::string& date = today)
{
    EXPECT_EQ(std::size(slots), 27u);
    for (const Slot& s : slots) {
        const std::string text = s.slot == &S::testoGiorno ? s.text[l] + date : s.text[l];
        EXPECT_EQ(w.*s.slot, text) << "slot " << s.text[Italian];
    }
}

// Every caption a language sets, and the state the choice leaves.
void expectLanguageShown(S& w, Column l, const std::string& date = today, const std::string& time = now)
{
    const auto t = [l](std::string S::*slot) { return expected(slot, l); };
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
    for (const auto& [control, caption] : captions)
        EXPECT_EQ(control->Caption(), caption) << control->name();

    EXPECT_FALSE(w.Frame3.Visible());
    EXPECT_TRUE(w.Frame2.Visible());
    EXPECT_TRUE(w.oraggiornata.Visible());
    EXPECT_TRUE(w.Label4.Visible());
    EXPECT_TRUE(w.Label5.Visible());
    EXPECT_FALSE(w.Frame1.Visible());
    for (forms::OptionButton* o : {&w.Option1, &w.Option2, &w.Option3}) {
        EXPECT_FALSE(o->Visible()) << o->name();
        EXPECT_FALSE(o->Value()) << o->name();
    }
    EXPECT_FALSE(w.computer.Value());
    EXPECT_FALSE(w.sceltamia.Value());
    EXPECT_TRUE(w.computer.takesInput());
    EXPECT_TRUE(w.sceltamia.takesInput());
    for (forms::CommandButton* b : {&w.controlla, &w.esegui, &w.pulisci})
        EXPECT_FALSE(b->Enabled()) << b->name();
    for (forms::TextBox* box : {&w.Text1, &w.Text2, &w.Text3})
        EXPECT_FALSE(box->Enabled()) << box->name();
    EXPECT_EQ(w.contaDomande, 0);
    EXPECT_EQ(w.contaErrori, 0);
    EXPECT_EQ(w.secondi, 0);
    EXPECT_EQ(w.minuti, 0);
}

TEST(Languages, EveryHandlerFromAFreshWindow)
{
    for (const Handler& h : handlers) {
        SCOPED_TRACE(h.name);
        Drill d;
        EXPECT_EQ(d->languageCode(), "");
        d.handlers.clear();
        d.click(h.control(*d));
        EXPECT_EQ(d.handlers, (Names{h.name, h.fill}));
        EXPECT_EQ(d->languageCode(), codes[h.language]);
        expectAllSlots(*d, h.language);
        expectLanguageShown(*d, h.language);
        // Nothing ticked yet: the elapsed-time label still holds its built text.
        EXPECT_EQ(d->oraggiornata.Caption(), " ");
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
    const auto words = [&d] {
        const EditMenuWords w = editMenuWords(*d);
        return Names{w.cut, w.copy, w.paste};
    };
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
    for (const Handler& before : handlers)
        for (const Handler& h : handlers) {
            SCOPED_TRACE(std::string(before.name) + " then " + h.name);
            Drill d;
            d.click(before.control(*d));
            d->contaDomande = 4;
            d.click(h.control(*d));
            if (h.control(*d).container() == &d->Frame3) {
                // The panel is hidden for good: its buttons take no more clicks.
                EXPECT_EQ(d->contaDomande, 4);
                EXPECT_EQ(d->languageCode(), codes[before.language]);
                expectAllSlots(*d, before.language);
                continue;
            }
            EXPECT_EQ(d->languageCode(), codes[h.language]);
            expectAllSlots(*d, h.language);
            expectLanguageShown(*d, h.language);
        }
}

TEST(Languages, ResetBeforeTheFillRoutineOrAfterTextInabili)
{
    for (const Handler& h : handlers) {
        SCOPED_TRACE(h.name);
        Drill d;
        d->contaDomande = 3;
        d->contaErrori = 2;
        d->secondi = 7;
        d->minuti = 4;
        std::vector<int> atFill;
        bool panelAtFill = false;
        d->handlerRan = [&](const char* name) {
            if (std::string(name) == h.fill) {
                atFill = {d->contaDomande, d->contaErrori, d->secondi, d->minuti};
                panelAtFill = d->Frame3.Visible();
            }
        };
        d.click(h.control(*d));
        const std::vector<int> reset{0, 0, 0, 0}, kept{3, 2, 7, 4};
        EXPECT_EQ(atFill, h.resetBeforeFill ? reset : kept);
        EXPECT_TRUE(panelAtFill); // the fill routine comes first, noframe1 later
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
    ASSERT_EQ(d->domande.Caption(), "Questions 1");
}

TEST(Languages, SameLanguageTwiceResetsAgainAndTakesTheDateAfresh)
{
    Drill d;
    rightAnswerInEnglish(d);
    d->tick();
    d->tick();
    d.world().now.tm_mday = 14;
    d.world().now.tm_sec = 11;

    d.click(d->English);
    expectLanguageShown(*d, English, "14/12/26", "14:05:11");
    expectAllSlots(*d, English, "14/12/26");
    EXPECT_EQ(d->giorno.Caption(), "Today is 14/12/26");
}

TEST(Languages, SwitchingMidExerciseAbandonsIt)
{
    struct Case {
        const char* name;
        std::function<void(Drill&)> exercise;
        const char* text1;
        const char* text2;
        const char* text3;
        int mode;
    };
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
        d.click(d->francais);
        expectLanguageShown(*d, French);
        EXPECT_EQ(d->Text1.Text(), c.text1);
        EXPECT_EQ(d->Text2.Text(), c.text2);
        EXPECT_EQ(d->Text3.Text(), c.text3);
        EXPECT_EQ(d->modoScelta, c.mode);
        EXPECT_EQ(d->domande.Caption(), "Demandes 0");
        EXPECT_EQ(d->errori.Caption(), "Fautes 0");
    }
}

TEST(Languages, TheRightAnswerLineStaysInItsLanguage)
{
    Drill d;
    rightAnswerInEnglish(d);
    const std::string line = "The operation was right:   17 -  5 =  12";
    ASSERT_EQ(d->messGiusto.Caption(), line);
    d.click(d->italiano);
    EXPECT_EQ(d->messGiusto.Caption(), line);
    EXPECT_TRUE(d->messGiusto.Visible());
    d.click(d->Spagnolo);
    EXPECT_EQ(d->messGiusto.Caption(), line);
}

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
    d->tick();
    ASSERT_EQ(d->ora.Caption(), "14:05:09");
    d.world().now.tm_sec = 10;
    d.click(d->CmdEspañol);
    EXPECT_EQ(d->ora.Caption(), "Son las    14:05:10");
    d.world().now.tm_sec = 11;
    d.click(d->Spagnolo);
    EXPECT_EQ(d->ora.Caption(), "Son las    14:05:11");
}

// Counters and the result joined to a prefix whose blanks matter.
TEST(Languages, BlanksWhereSlotsMeetNumbers)
{
    struct Case {
        const char* name;
        forms::Control& (*button)(S&);
        const char* questions;
        const char* mistakesAtZero;
        const char* mistakes;
        const char* result;
    };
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
        d.computerExercise(d->Option2, 20, 20, 2);
        ASSERT_EQ(d->Text1.Text(), "20");
        ASSERT_EQ(d->Text2.Text(), "2");
        d.type("9");
        d.click(d->controlla);
        EXPECT_EQ(d->domande.Caption(), c.questions);
        EXPECT_EQ(d->errori.Caption(), c.mistakes);
        d.click(d->esegui);
        EXPECT_EQ(d->messaggio.Caption(), c.result);
    }
}

} // namespace
