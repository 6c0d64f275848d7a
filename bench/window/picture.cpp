#include "bench/window/picture.h"

#include <algorithm>
#include <cstdio>

bool uniform(const Image& img)
{
    if (img.pixels.empty())
        return true;
    const std::uint32_t first = img.pixels.front();
    return std::all_of(img.pixels.begin(), img.pixels.end(), [first](std::uint32_t p) { return p == first; });
}

namespace {

// The panel's colour, or a shade of it: the style tints a frame's inside and
// draws its outline a little darker.
bool near(std::uint32_t p, std::uint32_t c)
{
    for (int shift : {16, 8, 0}) {
        const int a = static_cast<int>((p >> shift) & 0xFF), b = static_cast<int>((c >> shift) & 0xFF);
        if (a - b > 0x30 || b - a > 0x30)
            return false;
    }
    return true;
}

int luma(std::uint32_t p) { return (299 * ((p >> 16) & 0xFF) + 587 * ((p >> 8) & 0xFF) + 114 * (p & 0xFF)) / 1000; }

// A button is drawn when its face covers the panel's colour and its caption
// shows as dark pixels on it. The rectangle is taken a few pixels in, so a
// frame line or an offset of a pixel or two does not matter.
bool buttonDrawn(const Image& img, const Rect& r, std::uint32_t panelColour)
{
    long blue = 0, dark = 0, all = 0;
    for (int y = r.y + 4; y < r.y + r.h - 4; ++y)
        for (int x = r.x + 4; x < r.x + r.w - 4; ++x) {
            if (x < 0 || y < 0 || x >= img.width || y >= img.height)
                return false;
            const std::uint32_t p = img.at(x, y);
            ++all;
            blue += near(p, panelColour);
            dark += luma(p) < 96;
        }
    return all > 0 && blue * 20 < all && dark >= 20;
}

} // namespace

PanelSeen findPanel(const Image& img, const PanelShape& shape)
{
    PanelSeen seen;
    // The bounding box of the panel's colour; the frame's outline may take a
    // pixel from each side.
    int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (near(img.at(x, y), shape.colour)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0)
        return seen;
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    seen.panel = Rect{x0, y0, w, h};
    if (w < shape.panel.w - 4 || w > shape.panel.w || h < shape.panel.h - 4 || h > shape.panel.h)
        return seen;
    // The panel's own origin: centred on the box found.
    const int ox = x0 - (shape.panel.w - w) / 2, oy = y0 - (shape.panel.h - h) / 2;
    long inPanel = 0, blue = 0;
    for (int y = oy; y < oy + shape.panel.h && y < img.height; ++y)
        for (int x = ox; x < ox + shape.panel.w && x < img.width; ++x) {
            bool onButton = false;
            for (const Rect& b : shape.buttons)
                onButton = onButton || (x >= ox + b.x && x < ox + b.x + b.w && y >= oy + b.y && y < oy + b.y + b.h);
            if (onButton)
                continue;
            ++inPanel;
            blue += near(img.at(x, y), shape.colour);
        }
    if (inPanel == 0 || blue * 10 < inPanel * 9)
        return seen;
    for (const Rect& b : shape.buttons)
        if (!buttonDrawn(img, Rect{ox + b.x, oy + b.y, b.w, b.h}, shape.colour))
            return seen;
    seen.panel = Rect{ox, oy, shape.panel.w, shape.panel.h};
    seen.whole = true;
    return seen;
}

long panelPixels(const Image& img, const PanelShape& shape)
{
    return static_cast<long>(
        std::count_if(img.pixels.begin(), img.pixels.end(), [&](std::uint32_t p) { return near(p, shape.colour); }));
}

void savePpm(const Image& img, const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    std::fprintf(f, "P6\n%d %d\n255\n", img.width, img.height);
    for (std::uint32_t p : img.pixels) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                      static_cast<unsigned char>(p)};
        std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
}
