/*
 * Describes the drill window as static tables: one row per control giving its kind, containing
 * frame by name, position and size in twips, colours, font, caption and start flags, then the Tab
 * order, the menu bar, the naming of number boxes and the font substitutes. sottrazioneForm
 * gathers all of them into one Form, built on its first call and kept for the rest of the program.
 * layoutRow looks names up through that Form, while layoutRows, tabOrderNames and menuRows return
 * the tables directly. The names used here are the same strings the controls of sottrazione are
 * constructed with.
 */
#include "window/layout.h"

using namespace forms;

namespace {

// A font with a null family and zero points, for rows that set no font. sized and bold keep the
// family null and set only the size; bold also sets the first of the three flags.
constexpr Font plain{nullptr, 0, false, false, false};
constexpr Font sized(double pt) { return Font{nullptr, pt, false, false, false}; }
constexpr Font bold(double pt) { return Font{nullptr, pt, true, false, false}; }

using K = Kind;
// The back and fore columns take none where the row gives no colour of its own.
constexpr std::int32_t none = noColour;
// Short names for the start flags, so that a row can combine them with |. For example, Text2 and
// Text3 have RightAligned | Numeric, and Text1 also adds Disabled.
constexpr auto Hidden = LayoutRow::Hidden;
constexpr auto Disabled = LayoutRow::Disabled;
constexpr auto AutoSize = LayoutRow::AutoSize;
constexpr auto RightAligned = LayoutRow::RightAligned;
constexpr auto Numeric = LayoutRow::Numeric;

// In stacking order within each container, the first on top.
const std::vector<LayoutRow> rows = {
    // name              kind               in        left  top   width height back      fore      font  caption  flags
    {"Frame3",         K::Frame,         nullptr,     0,    0, 8895, 7575, 0x0000FF, none, plain, "", {}},
    {"cmdItaliano",    K::CommandButton, "Frame3", 1193,  960, 2295,  855, none, none, bold(12), "Italiano", {}},
    {"CmdFrançais",    K::CommandButton, "Frame3", 1193, 1920, 2295,  735, none, none, bold(12), "Français", {}},
    {"CmdEnglish",     K::CommandButton, "Frame3", 1193, 2760, 2295,  735, none, none, bold(12), "English", {}},
    {"CmdEspañol",     K::CommandButton, "Frame3", 1193, 3600, 2295,  735, none, none, bold(12), "Español", {}},
    {"esci",           K::CommandButton, nullptr,  9720, 6600, 1815,  615, 0x80FFFF, none, bold(12), "ESCI", {}},
    {"Timer1",         K::Timer,         nullptr,     0,    0,    0,    0, none, none, plain, "", {}},
    {"Frame2",         K::Frame,         nullptr,  8520,  960, 3375, 2175, 0xFFFFC0, 0x000080, Font{nullptr, 18, false, true, false}, "", {}},
    {"computer",       K::OptionButton,  "Frame2",  120, 1200, 3255,  405, 0x00FFFF, 0xFF0000, Font{"Verdana", 14.25, false, false, false}, " ", {}},
    {"sceltamia",      K::OptionButton,  "Frame2",  120,  480, 3135,  450, 0xFFFFFF, none, sized(13.5), " ", {}},
    {"Azzera",         K::CommandButton, nullptr,  6960, 6600, 1815,  600, none, none, sized(13.5), "", {}},
    {"Picture1(2)",    K::Picture,       nullptr,  4800, 3000,  480,  480, none, none, plain, "", {}},
    {"Picture1(1)",    K::Picture,       nullptr,  4800, 2040,  480,  480, none, none, plain, "", {}},
    {"Picture1(0)",    K::Picture,       nullptr,  4800, 1200,  480,  480, none, none, plain, "", {}},
    {"esegui",         K::CommandButton, nullptr,  3360, 6600, 3615,  600, none, none, bold(13.5), " ", {}},
    {"controlla",      K::CommandButton, nullptr,  1800, 6600, 1575,  600, none, none, sized(13.5), " ", {}},
    {"pulisci",        K::CommandButton, nullptr,   240, 6600, 1575,  600, none, none, sized(13.5), "", Disabled},
    {"Text3",          K::TextBox,       nullptr,  2520, 3000, 1935,  675, none, 0xFF0000, bold(24), " ", RightAligned | Numeric},
    {"Text2",          K::TextBox,       nullptr,  2520, 2040, 1935,  675, none, none, bold(24), " ", RightAligned | Numeric},
    {"Text1",          K::TextBox,       nullptr,  2520, 1200, 1935,  615, none, none, bold(24), " ", Disabled | RightAligned | Numeric},
    {"Frame1",         K::Frame,         nullptr,     0,  720, 2055, 3135, 0xC0C0FF, none, sized(9.75), "", {}},
    {"Option3",        K::OptionButton,  "Frame1",  120, 2280, 1815,  585, 0xFF8080, none, sized(12), " ", {}},
    {"Option2",        K::OptionButton,  "Frame1",  120, 1440, 1815,  480, 0xFFFFC0, none, sized(12), " ", {}},
    {"Option1",        K::OptionButton,  "Frame1",  120,  600, 1815,  360, 0xFFC0C0, none, sized(12), " ", {}},
    {"oraggiornata",   K::Label,         nullptr,  8160, 3360,   90,  435, 0xC0FFC0, 0xFF0000, sized(18), " ", Hidden | AutoSize},
    {"ora",            K::Label,         nullptr,  9000,  480, 2295,  255, none, none, plain, " ", {}},
    {"giorno",         K::Label,         nullptr,  9000,  120, 2175,  255, none, none, plain, " ", {}},
    {"Label5",         K::Label,         nullptr,  2640,    0,   75,  360, 0xFFC0C0, none, sized(13.5), "", Hidden | AutoSize},
    {"messGiusto",     K::Label,         nullptr,  2640, 4200,   75,  360, 0xC0C000, none, sized(13.5), "", Hidden | AutoSize},
    {"domande",        K::Label,         nullptr,  5880, 3720,   90,  300, 0xC0FFC0, none, bold(12), "", Hidden | AutoSize},
    {"errori",         K::Label,         nullptr,  4440, 3720,   60,  300, 0xC0FFC0, none, sized(12), "", Hidden | AutoSize},
    {"messaggio",      K::Label,         nullptr,  2280, 4800,  435,  435, none, 0xFF0000, Font{nullptr, 18, true, true, true}, "  ", Hidden | AutoSize},
    {"Label4",         K::Label,         nullptr,   360,  120,   90,  435, 0x00FF00, none, sized(18), "", Hidden | Disabled | AutoSize},
    {"risultato",      K::Label,         nullptr,  5400, 3120,   60,  420, none, none, sized(12), "", AutoSize},
    {"secondoaddendo", K::Label,         nullptr,  5520, 2160,   60,  300, none, none, sized(12), "", AutoSize},
    {"primoaddendo",   K::Label,         nullptr,  5520, 1200,   60,  300, none, none, sized(12), "", AutoSize},
    // menu bar entries: not placed, listed so that they are controls like the rest
    {"italiano",       K::MenuEntry,     nullptr,     0,    0,    0,    0, none, none, plain, "Italiano", {}},
    {"English",        K::MenuEntry,     nullptr,     0,    0,    0,    0, none, none, plain, "English", {}},
    {"francais",       K::MenuEntry,     nullptr,     0,    0,    0,    0, none, none, plain, "Francais", {}},
    {"Spagnolo",       K::MenuEntry,     nullptr,     0,    0,    0,    0, none, none, plain, "Español", {}},
};

// Twenty names, in the order Tab visits them. Labels, frames, the timer and the menu entries are
// left out, but the three arrow pictures are included. This order is independent of the stacking
// order in rows; for example, the language buttons come last here and first in their frame.
const std::vector<std::string> tabNames = {
    "Text1", "Text2", "Text3", "pulisci", "controlla", "esegui",
    "Picture1(0)", "Picture1(1)", "Picture1(2)", "Azzera",
    "Option1", "Option2", "Option3", "sceltamia", "computer", "esci",
    "CmdEspañol", "CmdEnglish", "CmdFrançais", "cmdItaliano",
};

// Each entry pairs a MenuEntry name with its caption, and the captions repeat those in the menu
// rows of the table above. Editing one without the other would let the two disagree.
const std::vector<MenuRow> menus = {
    {"italiano", "Italiano"},
    {"English", "English"},
    {"francais", "Francais"},
    {"Spagnolo", "Español"},
};

} // namespace

// Returns the table itself. It lives at namespace scope, so the reference stays valid until the
// program ends.
const std::vector<LayoutRow>& layoutRows() { return rows; }

// Goes through sottrazioneForm(), so the first call also builds the Form. The lookup belongs to
// Form::row, not to a scan of rows here.
const LayoutRow* layoutRow(const std::string& name) { return sottrazioneForm().row(name); }

// The blanks at both ends are part of the caption.
const char* windowCaption() { return " Progetto Selvanto 'Cirimbo'  SOTTRAZIONE "; }
// The same family is the first key in standIns, so it has a substitute when it is not installed.
const char* defaultFontFamily() { return "MS Sans Serif"; }
// Gives the same vector the Form is built with.
const std::vector<std::string>& tabOrderNames() { return tabNames; }
const std::vector<MenuRow>& menuRows() { return menus; }

namespace {

// The prompt beside each number box names it; the arrows point back at the
// boxes.
const std::vector<NamingRow> naming = {
    {"Text1", "primoaddendo", nullptr},
    {"Text2", "secondoaddendo", nullptr},
    {"Text3", "risultato", nullptr},
    {"Picture1(0)", nullptr, "\u2190"},
    {"Picture1(1)", nullptr, "\u2190"},
    {"Picture1(2)", nullptr, "\u2190"},
};

// Where the named family is not installed: for "MS Sans Serif", Liberation
// Sans (fonts-liberation2), whose narrow, Arial-like letters keep every
// caption of the four languages within its control, where wider families cut
// the Spanish ranges, prompts and the French title and date; for "Verdana",
// DejaVu Sans (fonts-dejavu-core), of the same design family and within a
// pixel or two of its widths on the caption it shows.
const std::vector<FontStandIn> standIns = {
    {"MS Sans Serif", "Liberation Sans"},
    {"Verdana", "DejaVu Sans"},
};

} // namespace

// Assembles the whole description once and hands out that single Form on every call.
const Form& sottrazioneForm()
{
    // A function-local static, so it is initialised on the first call only. From C++11 on, this
    // initialisation also happens once when several threads call at the same time. The client area
    // is builtClientWidth by builtClientHeight (4680 by 3195), and the default font is
    // defaultFontFamily at 8.25 points with no style flags.
    static const Form form{windowCaption(), builtClientWidth, builtClientHeight,
                           Font{defaultFontFamily(), defaultFontPoints, false, false, false},
                           rows, tabNames, menus, naming, standIns};
    // The reference stays valid until the program ends.
    return form;
}

