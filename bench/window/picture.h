#pragma once
// What a grab of the window shows: anything yet, and the blue start panel
// with its four buttons.
#include "bench/window/xclient.h"

#include <string>
#include <vector>

// Where the panel and its buttons lie: the panel in the client area (under
// the menu bar), the buttons in the panel; pixels.
struct PanelShape {
    Rect panel;
    std::vector<Rect> buttons;
    std::uint32_t colour = 0x0000FF;
};

// Every pixel the same: nothing drawn yet but a background.
bool uniform(const Image& img);

struct PanelSeen {
    bool whole = false; // the panel and all four buttons, captions drawn
    Rect panel;         // where it was found, in the window
};
PanelSeen findPanel(const Image& img, const PanelShape& shape);

// Pixels of the panel's colour, or a shade of it, anywhere in the window.
long panelPixels(const Image& img, const PanelShape& shape);

// Writes the picture as a binary PPM, to look at.
void savePpm(const Image& img, const std::string& path);
