#pragma once
// The window as built: one row for each control, in stacking order within
// each container (the first on top), with its place and size in twips,
// colours, font, caption or text, and how it starts. Labels are drawn beneath
// every windowed control of their container whatever their row.
#include "controls.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace forms {

constexpr int twipsPerPixel = 15;
constexpr std::int32_t noColour = -1; // the platform's default

struct Font {
    const char* family; // nullptr: the window's default font ("MS Sans Serif")
    double points;      // 0: the default size
    bool bold, italic, underline;
};

struct LayoutRow {
    const char* name;
    Kind kind;
    const char* container; // nullptr: the window
    int left, top, width, height;
    std::int32_t background, foreground; // 0xRRGGBB or noColour
    Font font;
    const char* caption;   // caption, or a box's text, as built
    bool hidden, disabled, autoSize;
};

const std::vector<LayoutRow>& layoutRows();
const LayoutRow* layoutRow(const std::string& name);
bool isWindowed(Kind k); // frames, buttons, boxes, options, pictures

const char* windowCaption();
constexpr int builtClientWidth = 4680;
constexpr int builtClientHeight = 3195;
constexpr double defaultFontPoints = 8.25;
const char* defaultFontFamily();

// The order in which Tab visits the controls that can take the focus.
const std::vector<std::string>& tabOrderNames();

struct MenuRow {
    const char* name;
    const char* caption;
};
const std::vector<MenuRow>& menuRows(); // top-level entries, left to right

// A picture as rows of characters, one a pixel; '.' is transparent.
struct PixelArt {
    int width, height;
    std::vector<std::string> rows;
    std::uint32_t colourOf(char c) const; // 0xRRGGBB
    std::vector<std::pair<char, std::uint32_t>> palette;
};

// The arrow beside each number box, 32 x 32 (shown) and 16 x 16.
const PixelArt& arrow32();
const PixelArt& arrow16();
// The program's icon: 32 x 32 and 16 x 16 in 16 colours, 32 x 32 in two.
const PixelArt& icon32();
const PixelArt& icon16();
const PixelArt& icon32mono();

} // namespace forms
