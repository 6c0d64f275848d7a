// Facts of the window as built that the drill relies on: what the language
// panel covers, the arrows, the bottom buttons, the menu bar and the caption.
#include "window/layout.h"
#include "window/pictures.h"
#include "window/sottrazione.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using forms::Kind;
using forms::LayoutRow;

// Edges in twips: right is left plus width, bottom is top plus height.
struct Rect {
    int left, top, right, bottom;
};

// Throws rather than returning null, so a name with no row fails the test and shows that name.
const LayoutRow& rowOf(const std::string& name)
{
    const LayoutRow* r = layoutRow(name);
    if (!r)
        throw std::runtime_error("no row " + name);
    return *r;
}

// In the window's client area, whatever the container.
Rect rectOf(const std::string& name)
{
    const LayoutRow& r = rowOf(name);
    // Only the direct container's offset is added, one level deep.
    int x = r.left, y = r.top;
    if (r.container) {
        const LayoutRow& c = rowOf(r.container);
        x += c.left;
        y += c.top;
    }
    return {x, y, x + r.width, y + r.height};
}

bool inside(const Rect& a, const Rect& outer)
{
    // Shared edges still count as inside.
    return a.left >= outer.left && a.top >= outer.top && a.right <= outer.right && a.bottom <= outer.bottom;
}

bool apart(const Rect& a, const Rect& b)
{
    // Rectangles that only share an edge count as apart.
    return a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
}

// Returns the position in layoutRows, or -1 when the name is absent; these tests treat a lower
// index as higher in the stack.
int stackIndex(const std::string& name)
{
    const auto& rows = layoutRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (name == rows[i].name)
            return static_cast<int>(i);
    return -1;
}

TEST(Panel, IsTopmostAndCoversTheDrillArea)
{
    // Frame3 comes first among the rows, at the top of the stack.
    EXPECT_EQ(std::string(layoutRows().front().name), "Frame3");
    const Rect panel = rectOf("Frame3");
    EXPECT_EQ(panel.right, 8895);
    EXPECT_EQ(panel.bottom, 7575);

    std::vector<std::string> covered = {"Text1", "Text2", "Text3", "Picture1(0)", "Picture1(1)", "Picture1(2)",
                                        "pulisci", "controlla", "esegui", "Azzera", "Frame1",
                                        "Option1", "Option2", "Option3"};
    for (const LayoutRow& r : layoutRows())
        if (r.kind == Kind::Label && std::string(r.name) != "ora" && std::string(r.name) != "giorno")
            covered.push_back(r.name);
    // 14 listed names plus the 10 labels other than ora and giorno.
    EXPECT_EQ(covered.size(), 14u + 10u); // every label but two
    for (const std::string& name : covered) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(inside(rectOf(name), panel));
    }

    for (const char* name : {"esci", "giorno", "ora"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(apart(rectOf(name), panel));
    }
    // Frame2 shows all but its left 375 twips beside the panel.
    const Rect mode = rectOf("Frame2");
    // Frame2's left edge lies 375 twips inside the panel's right edge, and the rest of it sticks
    // out to the right within the panel's height.
    EXPECT_EQ(panel.right - mode.left, 375);
    EXPECT_TRUE(mode.right > panel.right && mode.top >= panel.top && mode.bottom <= panel.bottom);
}

TEST(Panel, LanguageButtonsReachIntoTheNumberBoxColumn)
{
    // The number boxes' left edge; each language button's right edge, at 3488, passes it.
    const int column = rectOf("Text1").left;
    EXPECT_EQ(column, 2520);
    for (const char* name : {"cmdItaliano", "CmdFrançais", "CmdEnglish", "CmdEspañol"}) {
        SCOPED_TRACE(name);
        const Rect r = rectOf(name);
        EXPECT_EQ(r.left, 1193);
        EXPECT_EQ(r.right, 3488);
        EXPECT_GT(r.right, column);
        // Frame3 is the container, so rectOf adds the panel's offset.
        EXPECT_STREQ(rowOf(name).container, "Frame3");
    }
    // Stacked downwards in this order, one under the other.
    EXPECT_LT(rectOf("cmdItaliano").bottom, rectOf("CmdFrançais").top + 1);
    EXPECT_LT(rectOf("CmdFrançais").bottom, rectOf("CmdEnglish").top + 1);
    EXPECT_LT(rectOf("CmdEnglish").bottom, rectOf("CmdEspañol").top + 1);
}

TEST(BottomButtons, OverlapByOnePixelWithTheRightHandOneOnTop)
{
    const char* row[] = {"pulisci", "controlla", "esegui", "Azzera"};
    for (int i = 0; i + 1 < 4; ++i) {
        SCOPED_TRACE(row[i]);
        // Each button's right edge passes the next one's left edge by 15 twips at the same top,
        // and the next one has the lower stack index, so it covers the overlap.
        EXPECT_EQ(rectOf(row[i]).right - rectOf(row[i + 1]).left, 15);
        EXPECT_EQ(rectOf(row[i]).top, rectOf(row[i + 1]).top);
        EXPECT_LT(stackIndex(row[i + 1]), stackIndex(row[i]));
    }
    EXPECT_EQ(rectOf("esegui").right, 6975);
}

TEST(Arrows, StandBesideTheirBoxesAndShowTheWholeImage)
{
    const char* boxes[] = {"Text1", "Text2", "Text3"};
    for (int i = 0; i < 3; ++i) {
        const std::string picture = "Picture1(" + std::to_string(i) + ")";
        SCOPED_TRACE(picture);
        const Rect p = rectOf(picture), box = rectOf(boxes[i]);
        // Each picture sits 345 twips to the right of its box, with the top edges level.
        EXPECT_EQ(p.left - box.right, 345);
        EXPECT_EQ(p.top, box.top);
        // 32 pixels each way, in twips, so a 32-by-32 image fits whole.
        EXPECT_EQ(p.right - p.left, 32 * forms::twipsPerPixel);
        EXPECT_EQ(p.bottom - p.top, 32 * forms::twipsPerPixel);
    }
    sottrazione w;
    // The window gives the three pictures by index, under the row names Picture1(0) to
    // Picture1(2).
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(w.Picture1(i).name(), "Picture1(" + std::to_string(i) + ")");
}

TEST(Arrows, TheImageRowByRow)
{
    const PixelArt& a = arrow32();
    ASSERT_EQ(a.width, 32);
    ASSERT_EQ(a.height, 32);
    ASSERT_EQ(a.rows.size(), 32u);
    // One character per pixel; the first three and last three rows hold only '.'.
    const std::string clear(32, '.');
    for (int r : {0, 1, 2, 29, 30, 31}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(a.rows[r], clear);
    }
    const std::pair<int, const char*> sample[] = {
        {3, "..............BN................"},
        {11, "......BNSWSWSWSNNNNNNNNNNNNNNNB."},
        {15, "..BNNNSWSWSWSWSWSWSWSWSWSWSWSWN."},
        {17, ".NNNNNNNSWSWSWSNNNNNNNNNNNNNNNN."},
        {21, ".....NNNNNNNSWSNNNNNNNNNNNN....."},
        {22, "......NNNNNNNSWN................"},
        {28, "............N..................."},
    };
    for (const auto& [r, pixels] : sample) {
        SCOPED_TRACE(r);
        EXPECT_EQ(a.rows[r], pixels);
    }
    // Every row is 32 characters drawn only from '.' and the four letters.
    for (const std::string& row : a.rows) {
        EXPECT_EQ(row.size(), 32u);
        EXPECT_EQ(row.find_first_not_of(".BNSW"), std::string::npos) << row;
    }
    // colourOf maps each of the four letters to the value asserted here.
    EXPECT_EQ(a.colourOf('B'), 0x0000FFu);
    EXPECT_EQ(a.colourOf('N'), 0x000080u);
    EXPECT_EQ(a.colourOf('S'), 0xC0C0C0u);
    EXPECT_EQ(a.colourOf('W'), 0xFFFFFFu);

    // A second image, 16 pixels wide with 16 rows.
    const PixelArt& small = arrow16();
    EXPECT_EQ(small.width, 16);
    EXPECT_EQ(small.rows.size(), 16u);
}

TEST(AsBuilt, HiddenAndDisabledControls)
{
    const std::set<std::string> hidden = {"oraggiornata", "Label5", "messGiusto", "domande", "errori", "messaggio",
                                          "Label4"};
    const std::set<std::string> disabled = {"pulisci", "Text1", "Label4"};
    // Not loaded, so the values checked are those the controls were built with.
    sottrazione w; // not loaded
    for (forms::Control* c : w.controls()) {
        SCOPED_TRACE(c->name());
        // A control is visible unless it is listed in hidden, and enabled unless it is listed in
        // disabled; Label4 is in both.
        EXPECT_EQ(c->Visible(), hidden.count(c->name()) == 0);
        EXPECT_EQ(c->Enabled(), disabled.count(c->name()) == 0);
        // The number boxes: their digits against the right edge, a touch keyboard's number pad.
        EXPECT_EQ(c->row().rightAligned(), c->kind() == forms::Kind::TextBox);
        EXPECT_EQ(c->row().numeric(), c->kind() == forms::Kind::TextBox);
    }
    // Each box starts with one blank, and messaggio's caption with two.
    for (forms::TextBox* box : {&w.Text1, &w.Text2, &w.Text3})
        EXPECT_EQ(box->Text(), " ");
    EXPECT_EQ(w.messaggio.Caption(), "  ");
    EXPECT_EQ(w.Timer1.Interval(), 0);
    EXPECT_EQ(w.Width(), 4680);
    EXPECT_EQ(w.Height(), 3195);
}

TEST(Window, CaptionMenuBarAndTabOrder)
{
    sottrazione w;
    EXPECT_EQ(w.Caption(), " Progetto Selvanto 'Cirimbo'  SOTTRAZIONE ");

    const std::vector<std::pair<std::string, std::string>> menu = {
        {"italiano", "Italiano"}, {"English", "English"}, {"francais", "Francais"}, {"Spagnolo", "Español"}};
    // The counts must match, then each row in order, and the window's control of that name must be
    // a menu entry with that caption.
    ASSERT_EQ(menuRows().size(), menu.size());
    for (std::size_t i = 0; i < menu.size(); ++i) {
        SCOPED_TRACE(menu[i].first);
        EXPECT_EQ(menuRows()[i].name, menu[i].first);
        EXPECT_EQ(menuRows()[i].caption, menu[i].second);
        forms::Control* entry = w.find(menu[i].first);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->kind(), Kind::MenuEntry);
        EXPECT_EQ(entry->Caption(), menu[i].second);
    }

    // Twenty names: the three boxes, the bottom buttons and pictures, the options, the two mode
    // choices, esci, then the four language buttons.
    const std::vector<std::string> tab = {
        "Text1", "Text2", "Text3", "pulisci", "controlla", "esegui", "Picture1(0)", "Picture1(1)", "Picture1(2)",
        "Azzera", "Option1", "Option2", "Option3", "sceltamia", "computer", "esci", "CmdEspañol", "CmdEnglish",
        "CmdFrançais", "cmdItaliano"};
    std::vector<std::string> names;
    for (forms::Control* c : w.tabOrder())
        names.push_back(c ? c->name() : "(missing)");
    EXPECT_EQ(names, tab);
}

} // namespace
