#pragma once
// The texts of the drill in its four languages: one row a text slot of the
// window, one column a language, plus the row of date prefixes.
#include "window/sottrazione.h"

#include <array>
#include <string>
#include <vector>

enum class Lingua { Italiano = 0, Francese = 1, Inglese = 2, Spagnolo = 3 };

// Each language's code (BCP 47), in the order of the table's columns.
constexpr std::array<const char*, 4> languageCodes = {"it", "fr", "en", "es"};

struct TextRow {
    std::string sottrazione::*slot; // testoGiorno: the date prefix, the date follows
    std::array<const char*, 4> text; // Italian, French, English, Spanish
};

const std::vector<TextRow>& textTable();

// Fills every slot of the window from one column; testoGiorno gets the date.
void fillSlots(sottrazione& w, Lingua l, const std::string& date);

// The entries of a box's edit menu, in the language the window's texts are
// in: Italian, the program's own, before one is chosen. Every view shows
// these words, whatever its platform's language.
struct EditMenuWords {
    const char* cut;
    const char* copy;
    const char* paste;
};
EditMenuWords editMenuWords(const sottrazione& w);

// What assistive tools call a control where neither its caption nor the
// label beside it says anything (a caption of blanks): a box by what it
// holds, a button or an option by the caption it takes in the language. In
// the language the window's texts are in, Italian before one is chosen;
// sottrazione::ownName() reads it.
struct OwnNameRow {
    const char* control;
    std::string sottrazione::*slot;  // the caption's slot; nullptr: the texts below
    std::array<const char*, 4> text; // Italian, French, English, Spanish
};
const std::vector<OwnNameRow>& ownNameTable();
// A control's own name in language l ("" for a control with none).
std::string ownNameIn(const std::string& control, Lingua l);
// The language of the window's texts; Italian before one is chosen.
Lingua languageOf(const sottrazione& w);

// The steps of a fill routine: slots, date, time of day, captions.
void applyLanguage(sottrazione& w, Lingua l);
