#pragma once
// The window's pictures, pixel for pixel: the arrow beside each number box
// and the program's icon.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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
// The program's icon: 32 x 32 and 16 x 16 in 16 colours.
const PixelArt& icon32();
const PixelArt& icon16();

// The pictures by name, as a page asks for them ("arrow", "icon"), or nullptr.
const PixelArt* pictureNamed(const std::string& name);
// The name of the picture a control of the window shows ("arrow" for each of
// the three arrows), or "" for a control that shows none.
std::string pictureOf(const std::string& control);
