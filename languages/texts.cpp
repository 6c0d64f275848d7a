/*
 * Keeps the drill's texts in four languages as rows that pair a member pointer into sottrazione
 * with one string per language, and moves them into a window. fillSlots copies one column into the
 * slots, and languageCode reads the language back by matching the slots against each column.
 * languageOf turns that code into a Lingua, and editMenuWords, ownName and ownNameIn all find the
 * language this way, so they follow the slots. The eight click handlers go through languageChosen,
 * which runs a fill routine (applyLanguage) and then the window's resets. Column order must match
 * languageCodes and the Lingua values, because every lookup indexes by them.
 */
#include "languages/texts.h"

namespace {

using S = sottrazione;

// Only testoGiorno ends up holding more than its column's text, since fillSlots appends the date
// to it; that is why languageCode skips that row.
const std::vector<TextRow> table = {
    // slot                      Italian / French / English / Spanish
    {&S::testoIstruzioni,      {"I numeri li scegli tu oppure il computer", "Chosis tu les nombres  ou bien  l'ordinateur ", "Choose the numbers or let the computer do it", "Elagis tù les nombres o  el  computer "}},
    {&S::testoTitolo,          {"Sottrazioni", "Soustractions", "Subtraction", "Sustracciòn"}},
    {&S::testoControlla,       {"Controlla", "Contrôle", "Check", "Control"}},
    {&S::testoEsegui,          {"Esegui", "Exécute", "Execute", "Ejecuta"}},
    {&S::testoPulisci,         {"Pulisci", "Efface", "Clean up", "Limpieza"}},
    {&S::testoAzzera,          {"Azzera", "Débout", "Set at zero", "Borra"}},
    {&S::testoScelta,          {"Scelta", "Choix", "Choice", "Selecta"}},
    {&S::testoScelgoIo,        {"Scelgo io", " Choix mienne ", "I choose", " Yo elego "}},
    {&S::testoSceglieIlPc,     {"Sceglie il pc", "Ordinateur", "The pc chooses", "Selecta di computer"}},
    {&S::testoEntro10,         {"Entro 10", "Entre 10", "Within 10", "Dentro de 10"}},
    {&S::testoEntro20,         {"Entro 20", "Entre 20", "Within 20", "Dentro de 20"}},
    {&S::testoEntro1000,       {"Entro 1000", "Entre 1000", "Within 1000", "Dentro de 1000"}},
    {&S::testoOsservazioni,    {" Leggi qui le mie osservazioni", " Lis ici mes  observations", "Read here my comments", " Lees aqui mi observaciònes"}},
    {&S::testoScriviPrimo,     {"Scrivi il primo numero", "Ecris le primier  nombre", "Write the first number", "Escriba el primero nùmero"}},
    {&S::testoScriviSecondo,   {"Scrivi il secondo numero", "Ecris le deuxième  nombre", "Write the second number", "Escriba el segundo nùmero"}},
    {&S::testoScriviRisultato, {"Scrivi il risultato ", "Ecris  le   risultat ", "Write the result", "Escriba el  resultado"}},
    {&S::testoOraControlla,    {" ora controlla", " Tu peux  controller", "Now check", " Tu pode controlar"}},
    {&S::testoGiusta,          {"L'operazione era giusta: ", "L'operation était juste: ", "The operation was right:  ", "La operaciòn es justa: "}},
    {&S::testoSbagliata,       {"Non va bene, riprova oppure clicca su Esegui", "Ça ne va pas, retente ou bien  Execute", "That's not right, try again or click Execute", "Aqui no anda bien. Prueba un outra vez"}},
    {&S::testoRisultatoE,      {"Il risultato è", "Le resultat est :", "The result is: ", "El  resultado es :"}},
    {&S::testoDomande,         {"Domande", "Demandes", "Questions", "Preguntas "}},
    {&S::testoErrori,          {"Errori", "Fautes ", "Mistakes", "Faltas "}},
    {&S::testoDomande0,        {"Domande 0", "Demandes 0", "Questions 0", "Preguntas  0"}},
    {&S::testoErrori0,         {"Errori 0", "Fautes 0", "Mistakes 0", "Faltas 0"}},
    {&S::testoOre,             {"Sono le ore  ", "Heures   ", "It is ", "Son las    "}},
    {&S::testoLavorando,       {"stai lavorando da ", "Tu travailles  d'après ", "You are working since", "Trabaja  de nuevo "}},
    // the date prefix: testoGiorno is this, followed directly by the date
    {&S::testoGiorno,          {"Oggi è  ", "Aujourdoui c'est le ", "Today is ", "Hoy es "}},
};

// The edit menu's entries, in the order of the table's columns.
const std::array<EditMenuWords, 4> editWords = {{
    {"Taglia", "Copia", "Incolla"},
    {"Couper", "Copier", "Coller"},
    {"Cut", "Copy", "Paste"},
    {"Cortar", "Copiar", "Pegar"},
}};

// The controls whose caption is blank at some moment, or that a blank label
// names: the boxes and the buttons before a language is chosen (or after a
// reset), the options and their frames as a language fills them.
const std::vector<OwnNameRow> ownNames = {
    {"Text1",     nullptr, {"Primo numero", "Premier nombre", "First number", "Primer número"}},
    {"Text2",     nullptr, {"Secondo numero", "Deuxième nombre", "Second number", "Segundo número"}},
    {"Text3",     nullptr, {"Differenza", "Différence", "Difference", "Diferencia"}},
    {"Azzera",    &S::testoAzzera, {}},
    {"esegui",    &S::testoEsegui, {}},
    {"controlla", &S::testoControlla, {}},
    {"pulisci",   &S::testoPulisci, {}},
    {"Frame2",    &S::testoScelta, {}},
    {"sceltamia", &S::testoScelgoIo, {}},
    {"computer",  &S::testoSceglieIlPc, {}},
    {"Frame1",    &S::testoSceglieIlPc, {}},
    {"Option1",   &S::testoEntro10, {}},
    {"Option2",   &S::testoEntro20, {}},
    {"Option3",   &S::testoEntro1000, {}},
};

} // namespace

// Any unmatched code falls back to Italian, including the empty code languageCode gives before any
// fill. For example, slots filled from column 2 give "en", which is index 2, Lingua::Inglese.
Lingua languageOf(const sottrazione& w)
{
    const std::string code = w.languageCode();
    for (std::size_t l = 0; l < languageCodes.size(); ++l)
        if (code == languageCodes[l])
            return static_cast<Lingua>(l);
    return Lingua::Italiano;
}

// Indexes editWords by the Lingua value, so its rows must stay in column order; before a language
// is chosen this gives the Italian words.
EditMenuWords editMenuWords(const sottrazione& w) { return editWords[static_cast<std::size_t>(languageOf(w))]; }

const std::vector<OwnNameRow>& ownNameTable() { return ownNames; }

std::string ownNameIn(const std::string& control, Lingua l)
{
    const auto column = static_cast<std::size_t>(l);
    for (const OwnNameRow& n : ownNames) {
        if (control != n.control)
            continue;
        // A row with a slot names the control by the table's own text for that slot, not by the
        // window's current slot value, so the name exists before any fill. For example, "Frame1"
        // in Lingua::Inglese finds testoSceglieIlPc and returns "The pc chooses".
        if (!n.slot)
            return n.text[column];
        for (const TextRow& row : table)
            if (row.slot == n.slot)
                return row.text[column];
    }
    // A control that is not listed, or whose slot is not in the table, gets the empty string.
    return {};
}

std::string sottrazione::ownName(const forms::Control& c) const { return ownNameIn(c.name(), languageOf(*this)); }

const std::vector<TextRow>& textTable() { return table; }

void fillSlots(sottrazione& w, Lingua l, const std::string& date)
{
    for (const TextRow& row : table)
        w.*row.slot = row.text[static_cast<int>(l)];
    // The date is appended after the loop has just reset testoGiorno to its bare prefix, so
    // filling a second time never stacks two dates.
    w.testoGiorno += date;
}

// Every slot but the date's is filled from one column, or none is filled yet.
std::string sottrazione::languageCode() const
{
    for (std::size_t l = 0; l < languageCodes.size(); ++l) {
        bool all = true;
        // testoGiorno is skipped because it holds the prefix plus the date and so never equals its
        // column. The first column that matches every other slot wins; empty slots, or slots mixed
        // from several columns, match none and give "".
        for (const TextRow& row : table)
            all = all && (row.slot == &S::testoGiorno || this->*row.slot == row.text[l]);
        if (all)
            return languageCodes[l];
    }
    return {};
}

// ---- Fill routines ---------------------------------------------------------
// Each fills the slots, shows the date and the time of day, then the captions.

void applyLanguage(sottrazione& w, Lingua l)
{
    // The slots are filled before ownNamesChanged because ownName finds the language through
    // languageOf, which reads these slots. The date is read once here and passed in.
    fillSlots(w, l, w.dateText());
    w.ownNamesChanged(); // in the new language
    w.giorno.setCaption(w.testoGiorno);
    // The time of day follows the language's prefix with no separator, as in "It is 14:05:09".
    w.ora.setCaption(w.testoOre + w.timeText());
    // assegnaInizio captions the controls from the slots just filled, so it must come last.
    w.assegnaInizio();
}

void sottrazione::italianoSi() { ran("italianoSi"); applyLanguage(*this, Lingua::Italiano); }
void sottrazione::franceseSi() { ran("franceseSi"); applyLanguage(*this, Lingua::Francese); }
void sottrazione::ingleseSI() { ran("ingleseSI"); applyLanguage(*this, Lingua::Inglese); }
void sottrazione::spagnoloSi() { ran("spagnoloSi"); applyLanguage(*this, Lingua::Spagnolo); }

void sottrazione::assegnaInizio()
{
    captionsFromSlots();
    Option1.setCaption(testoEntro10);
    Option2.setCaption(testoEntro20);
    Option3.setCaption(testoEntro1000);
    pulisci.setEnabled(false);
}

// ---- The eight handlers ----------------------------------------------------
// Each resets the elapsed time and the counters, some before the fill routine
// and some after textInabili; nothing in between reads them, so both orders
// end the same.

void sottrazione::languageChosen(void (sottrazione::*fill)(), bool resetFirst)
{
    // fill is one of the four routines above, passed as a member pointer so every handler shares
    // this one sequence. resetFirst only chooses whether azzeratempo runs before the fill or after
    // textInabili.
    if (resetFirst)
        azzeratempo();
    (this->*fill)();
    pulisco();
    noframe1();
    noframe2();
    textInabili();
    if (!resetFirst)
        azzeratempo();
    // Frame2 is made visible only after every other step has run.
    Frame2.setVisible(true);
}

// Five handlers reset first, and three (CmdEspañol_Click, italiano_Click, Spagnolo_Click) reset
// last; by the note above, the end state is the same either way.
void sottrazione::cmdItaliano_Click() { ran("cmdItaliano_Click"); languageChosen(&sottrazione::italianoSi, true); }
void sottrazione::CmdFrançais_Click() { ran("CmdFrançais_Click"); languageChosen(&sottrazione::franceseSi, true); }
void sottrazione::CmdEnglish_Click() { ran("CmdEnglish_Click"); languageChosen(&sottrazione::ingleseSI, true); }
void sottrazione::CmdEspañol_Click() { ran("CmdEspañol_Click"); languageChosen(&sottrazione::spagnoloSi, false); }
void sottrazione::italiano_Click() { ran("italiano_Click"); languageChosen(&sottrazione::italianoSi, false); }
void sottrazione::francais_Click() { ran("francais_Click"); languageChosen(&sottrazione::franceseSi, true); }
void sottrazione::English_Click() { ran("English_Click"); languageChosen(&sottrazione::ingleseSI, true); }
void sottrazione::Spagnolo_Click() { ran("Spagnolo_Click"); languageChosen(&sottrazione::spagnoloSi, false); }
