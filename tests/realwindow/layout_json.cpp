// Prints the window's layout as built (rows, tab order, menu bar, arrow
// picture) as JSON, so that the real-window checks place and colour every
// control from the same table the program is built from.
#include "window/layout.h"
#include "window/pictures.h"

#include <cstdio>
#include <string>

namespace {

std::string quoted(const char* s)
{
    if (!s)
        return "null";
    std::string out = "\"";
    for (const char* p = s; *p; ++p) {
        // The cast keeps bytes from 0x80 up from reading as negative, which would otherwise send
        // them into the control-character branch.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

const char* flag(bool b) { return b ? "true" : "false"; }

} // namespace

int main()
{
    std::printf("{\"rows\": [\n");
    const auto& rows = layoutRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const forms::LayoutRow& r = rows[i];
        // One object per row. Every row but the last gets a trailing comma, so the array stays
        // valid JSON.
        std::printf("  {\"name\": %s, \"kind\": \"%s\", \"container\": %s, \"left\": %d, \"top\": %d, "
                    "\"width\": %d, \"height\": %d, \"background\": %d, \"foreground\": %d, "
                    "\"caption\": %s, \"hidden\": %s, \"disabled\": %s, \"autoSize\": %s}%s\n",
                    quoted(r.name).c_str(), forms::kindName(r.kind), quoted(r.container).c_str(), r.left, r.top,
                    r.width, r.height, static_cast<int>(r.background), static_cast<int>(r.foreground),
                    quoted(r.caption).c_str(), flag(r.hidden()), flag(r.disabled()), flag(r.autoSize()),
                    i + 1 < rows.size() ? "," : "");
    }
    std::printf("],\n\"twipsPerPixel\": %d,\n\"tabOrder\": [", forms::twipsPerPixel);
    const auto& tab = tabOrderNames();
    for (std::size_t i = 0; i < tab.size(); ++i)
        std::printf("%s%s", quoted(tab[i].c_str()).c_str(), i + 1 < tab.size() ? ", " : "");
    std::printf("],\n\"menu\": [");
    const auto& menu = menuRows();
    for (std::size_t i = 0; i < menu.size(); ++i)
        std::printf("{\"name\": %s, \"caption\": %s}%s", quoted(menu[i].name).c_str(),
                    quoted(menu[i].caption).c_str(), i + 1 < menu.size() ? ", " : "");
    const PixelArt& arrow = arrow32();
    std::printf("],\n\"arrow\": {\"width\": %d, \"height\": %d, \"rows\": [\n", arrow.width, arrow.height);
    for (std::size_t i = 0; i < arrow.rows.size(); ++i)
        std::printf("  %s%s\n", quoted(arrow.rows[i].c_str()).c_str(), i + 1 < arrow.rows.size() ? "," : "");
    std::printf("], \"palette\": {");
    for (std::size_t i = 0; i < arrow.palette.size(); ++i)
        std::printf("\"%c\": %u%s", arrow.palette[i].first, static_cast<unsigned>(arrow.palette[i].second),
                    i + 1 < arrow.palette.size() ? ", " : "");
    // Closes the palette, the arrow object and the top-level object.
    std::printf("}}}\n");
    return 0;
}
