/*
 * Keeps the window's pictures as grids of characters, one character per pixel. Each letter maps to
 * a colour through a 16-entry palette, and '.' stands for no pixel. A caller walks the rows of a
 * PixelArt and asks colourOf for the colour of each character. The four accessors return the
 * static grids; pictureNamed reaches only the 32 by 32 versions by name, and pictureOf turns a
 * control's name into a picture name by testing its prefix.
 */
#include "window/pictures.h"

namespace {

// The standard 16-colour palette, by the letters the pictures use.
const std::vector<std::pair<char, std::uint32_t>> palette16 = {
    {'K', 0x000000}, {'M', 0x800000}, {'V', 0x008000}, {'O', 0x808000},
    {'N', 0x000080}, {'P', 0x800080}, {'T', 0x008080}, {'G', 0x808080},
    {'S', 0xC0C0C0}, {'R', 0xFF0000}, {'L', 0x00FF00}, {'Y', 0xFFFF00},
    {'B', 0x0000FF}, {'F', 0xFF00FF}, {'C', 0x00FFFF}, {'W', 0xFFFFFF},
};

// The width and height given here are not taken from the strings. Every row must therefore keep
// exactly width characters, and there must be height rows.
const PixelArt arrowBig{32, 32, {
    "................................",
    "................................",
    "................................",
    "..............BN................",
    ".............BNN................",
    "............BNSN................",
    "...........BNSWN................",
    "..........BNSWSN................",
    ".........BNSWSWN................",
    "........BNSWSWSN................",
    ".......BNSWSWSWN................",
    "......BNSWSWSWSNNNNNNNNNNNNNNNB.",
    ".....BNSWSWSWSWSWSWSWSWSWSWSWSN.",
    "....BNSWSWSWSWSWSWSWSWSWSWSWSWN.",
    "...BNSWSWSWSWSWSWSWSWSWSWSWSWSN.",
    "..BNNNSWSWSWSWSWSWSWSWSWSWSWSWN.",
    ".BNNNNNSWSWSWSWSWSWSWSWSWSWSWSN.",
    ".NNNNNNNSWSWSWSNNNNNNNNNNNNNNNN.",
    "..NNNNNNNSWSWSWNNNNNNNNNNNNNNN..",
    "...NNNNNNNSWSWSNNNNNNNNNNNNNN...",
    "....NNNNNNNSWSWNNNNNNNNNNNNN....",
    ".....NNNNNNNSWSNNNNNNNNNNNN.....",
    "......NNNNNNNSWN................",
    ".......NNNNNNNSN................",
    "........NNNNNNNN................",
    ".........NNNNNNN................",
    "..........NNNNN.................",
    "...........NNN..................",
    "............N...................",
    "................................",
    "................................",
    "................................",
}, palette16};

// The same arrow at half size (never shown, kept with the picture).
const PixelArt arrowSmall{16, 16, {
    "................",
    ".......BN.......",
    "......BSN.......",
    ".....BSWN.......",
    "....BSWSN.......",
    "...BSWSWNNNNNNN.",
    "..BNSWSWSWSWSWN.",
    ".BNNSWSWSWSWSWN.",
    ".NNNNSWSNNNNNNN.",
    "..NNNNSWNNNNNN..",
    "...NNNNSN.......",
    "....NNNNN.......",
    ".....NNN........",
    "......N.........",
    "................",
    "................",
}, palette16};

// A white sheet seen in perspective, a cyan band along its top edge and a
// grey shadow at its lower right.
const PixelArt iconBig{32, 32, {
    "................................",
    "................................",
    "................................",
    "...........KKKKKKKKKKKKKKKKKK...",
    "...........KCCCCCCCCCCCCCCCCK...",
    "..........KCCCCCCCCCCCCCCCCKGGG.",
    "..........KCCCCCCCCCCCCCCCCKGGG.",
    "..........KCCCCCCCCCCCCCCCCKGG..",
    ".........KWWWWWWWWWWWWWWWWKGGG..",
    ".........KWWWWWWWWWWWWWWWWKGGG..",
    ".........KWWWWWWWWWWWWWWWWKGG...",
    "........KWWWWWWWWWWWWWWWWKGGG...",
    "........KWWWWWWWWWWWWWWWWKGGG...",
    "........KWWWWWWWWWWWWWWWWKGG....",
    ".......KWWWWWWWWWWWWWWWWKGGG....",
    ".......KWWWWWWWWWWWWWWWWKGGG....",
    "......KWWWWWWWWWWWWWWWWKGGG.....",
    "......KWWWWWWWWWWWWWWWWKGGG.....",
    "......KWWWWWWWWWWWWWWWWKGG......",
    ".....KWWWWWWWWWWWWWWWWKGGG......",
    ".....KWWWWWWWWWWWWWWWWKGGG......",
    ".....KWWWWWWWWWWWWWWWWKGG.......",
    "....KWWWWWWWWWWWWWWWWKGGG.......",
    "....KWWWWWWWWWWWWWWWWKGGG.......",
    "....KWWWWWWWWWWWWWWWWKGG........",
    "...KWWWWWWWWWWWWWWWWKGGG........",
    "...KKKKKKKKKKKKKKKKKKGGG........",
    ".....GGGGGGGGGGGGGGGGGG.........",
    ".....GGGGGGGGGGGGGGGGGG.........",
    "................................",
    "................................",
    "................................",
}, palette16};

// Reachable only through icon16(), because pictureNamed("icon") returns the 32 by 32 version.
const PixelArt iconSmall{16, 16, {
    "................",
    ".....KKKKKKKKK..",
    ".....KCCCCCCCKG.",
    "....KCCCCCCCKGG.",
    "....KWWWWWWWKG..",
    "....KWWWWWWWKG..",
    "...KWWWWWWWKGG..",
    "...KWWWWWWWKG...",
    "...KWWWWWWWKG...",
    "..KWWWWWWWKGG...",
    "..KWWWWWWWKG....",
    "..KWWWWWWWKG....",
    ".KWWWWWWWKGG....",
    ".KKKKKKKKKG.....",
    "..GGGGGGGGG.....",
    "................",
}, palette16};

} // namespace

// Finds a letter's colour by a linear search of the picture's own palette.
std::uint32_t PixelArt::colourOf(char c) const
{
    // The first entry with a matching letter wins, so a letter listed twice takes its earlier
    // colour.
    for (const auto& [letter, rgb] : palette)
        if (letter == c)
            return rgb;
    // Both '.' and any letter missing from the palette give 0, which is also the colour of 'K'. A
    // caller that wants transparency must therefore test for '.' itself before calling.
    return 0;
}

// Each of the four accessors returns a reference to a namespace-scope grid, valid until the
// program ends.
const PixelArt& arrow32() { return arrowBig; }
const PixelArt& arrow16() { return arrowSmall; }
const PixelArt& icon32() { return iconBig; }
const PixelArt& icon16() { return iconSmall; }

// Maps a name a page asks for to a picture.
const PixelArt* pictureNamed(const std::string& name)
{
    // The match is exact and case-sensitive. Any name other than "arrow" or "icon" gives nullptr,
    // and the 16 by 16 grids have no name here.
    return name == "arrow" ? &arrowBig : name == "icon" ? &iconBig : nullptr;
}

// Maps a control's name to the name of the picture it shows.
std::string pictureOf(const std::string& control)
{
    // rfind with position 0 can only match at the start, so it works as a prefix test. For
    // example, "Picture1(0)" gives "arrow" and "Text1" gives "". Any name that begins with
    // "Picture1(" matches.
    return control.rfind("Picture1(", 0) == 0 ? "arrow" : "";
}
