// Every widget against its layout row: place, size, font, flat colours and
// stacking, as the window first shows and after a language and a mode.
#include "tests/qt/screen.h"

#include <QFontInfo>
#include <QHash>
#include <QMenuBar>

#include <cmath>

using qt_support::px;
using qt_support::Screen;
using qt_support::shownText;

namespace {

// What the widget paints itself, without its child widgets.
QImage ownPixels(QWidget* w, QWidget::RenderFlags flags = QWidget::DrawWindowBackground)
{
    QImage img(w->size(), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    w->render(&img, QPoint(), QRegion(), flags);
    return img;
}

QRgb dominant(const QImage& img)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ++counts[img.pixel(x, y)];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return best;
}

// Some pixel within a quarter of each channel's range of the colour: text
// is smoothed, and small text may have no pixel of the exact colour.
bool contains(const QImage& img, QRgb colour)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) < 0x40 && std::abs(qGreen(p) - qGreen(colour)) < 0x40
                && std::abs(qBlue(p) - qBlue(colour)) < 0x40)
                return true;
        }
    return false;
}

QString hex(QRgb c) { return QColor(c).name(); }

QRgb opaque(std::int32_t c) { return 0xFF000000u | static_cast<QRgb>(c); }

QRgb face() { return QApplication::palette().color(QPalette::Window).rgba(); }

// Place, size and font of every control; AutoSize labels keep their corner
// and fit their caption, blanks included.
void checkPlaces(Screen& s)
{
    for (forms::Control* c : s.core().controls()) {
        QWidget* w = s.widget(*c);
        if (!w)
            continue;
        SCOPED_TRACE(c->name());
        const forms::LayoutRow& r = c->row();
        EXPECT_EQ(w->pos(), QPoint(px(r.left), px(r.top)));
        if (r.autoSize()) {
            const QFontMetrics fm(w->font());
            const QStringList lines = shownText(w).split('\n');
            int widest = 0;
            for (const QString& line : lines)
                widest = std::max(widest, fm.horizontalAdvance(line));
            EXPECT_EQ(w->width(), std::max(widest, 4));
            EXPECT_EQ(w->height(), fm.lineSpacing() * (lines.size() - 1) + fm.height());
        } else {
            EXPECT_EQ(w->size(), QSize(px(r.width), px(r.height)));
        }
        const double points = r.font.points > 0 ? r.font.points : defaultFontPoints;
        EXPECT_EQ(w->font().pixelSize(), std::lround(points * 4 / 3));
        EXPECT_EQ(w->font().bold(), r.font.bold);
        EXPECT_EQ(w->font().italic(), r.font.italic);
        EXPECT_EQ(w->font().underline(), r.font.underline);
        const bool verdana = r.font.family && std::string(r.font.family) == "Verdana";
        EXPECT_EQ(QFontInfo(w->font()).family(), verdana ? QStringLiteral("DejaVu Sans") : QStringLiteral("Liberation Sans"));
    }
}

// Flat colours of every control that shows: the background away from the
// text, and the text in its own colour (never its frame's).
void checkColours(Screen& s)
{
    for (forms::Control* c : s.core().controls()) {
        QWidget* w = s.widget(*c);
        if (!w || !w->isVisible())
            continue;
        SCOPED_TRACE(c->name());
        const forms::LayoutRow& r = c->row();
        if (c->kind() == forms::Kind::Picture) {
            const QImage img = ownPixels(w, {});
            const PixelArt& art = arrow32();
            ASSERT_EQ(img.size(), QSize(art.width, art.height));
            int wrong = 0;
            for (int y = 0; y < art.height; ++y)
                for (int x = 0; x < art.width; ++x) {
                    const char p = art.rows[y][x];
                    const QRgb want = p == '.' ? 0u : opaque(static_cast<std::int32_t>(art.colourOf(p)));
                    wrong += img.pixel(x, y) != want && !(x == 0 || y == 0 || x == 31 || y == 31);
                }
            EXPECT_EQ(wrong, 0);
            continue;
        }
        const QImage img = ownPixels(w);
        QRgb back = 0;
        if (r.background != forms::noColour)
            back = opaque(r.background);
        else if (c->kind() == forms::Kind::TextBox)
            back = opaque(0xFFFFFF);
        else if (c->kind() != forms::Kind::CommandButton)
            back = face();
        if (back) {
            EXPECT_EQ(hex(dominant(img)), hex(back));
        }

        if (shownText(w).trimmed().isEmpty())
            continue;
        QRgb text = r.foreground != forms::noColour ? opaque(r.foreground) : opaque(0x000000);
        if (!c->Enabled())
            text = c->kind() == forms::Kind::Label ? opaque(0x808080) : 0;
        if (text) {
            EXPECT_TRUE(contains(img, text)) << "no text pixel of " << hex(text).toStdString();
        }
        if (c->kind() == forms::Kind::TextBox && text) {
            // Right-aligned: the digits lie in the right half.
            EXPECT_FALSE(contains(img.copy(0, 0, img.width() / 2, img.height()), text));
        }
    }
}

// Which control the mouse reaches at a point, in twips from the client
// area's top-left corner.
struct Reach {
    int x, y;
    const char* control;
};

void checkReach(Screen& s, std::initializer_list<Reach> points)
{
    for (const Reach& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        forms::Control* c = s.controlAt(QPoint(px(p.x), px(p.y)));
        EXPECT_EQ(c ? c->name() : std::string("(window)"), p.control);
    }
}

} // namespace

TEST(Layout, AsTheWindowFirstShows)
{
    Screen s;
    EXPECT_EQ(s.view.windowTitle(), QStringLiteral(" Progetto Selvanto 'Cirimbo'  SOTTRAZIONE "));
    EXPECT_EQ(s.view.frameGeometry(), QRect(0, 0, 1024, 768)); // Form_Load: the screen's size
    checkPlaces(s);
    checkColours(s);
    // The panel covers the number boxes, the arrows and the lower buttons;
    // esci, giorno and ora lie outside it.
    checkReach(s, {{4000, 1400, "Frame3"}, {5000, 1400, "Frame3"}, {1800, 6800, "Frame3"},
                   {7000, 6800, "Frame3"}, {1500, 3000, "CmdEnglish"}, {3400, 3000, "CmdEnglish"},
                   {10000, 6800, "esci"}, {9100, 200, "giorno"}, {9100, 560, "ora"}, {8900, 1500, "(window)"}});
    EXPECT_TRUE(s.view.timer().isActive());
    EXPECT_EQ(s.view.timer().interval(), 1000);
}

TEST(Layout, AfterEnglishAndThePcChooses)
{
    Screen s;
    s.click(s.core().CmdEnglish);
    ASSERT_FALSE(s.widget(s.core().Frame3)->isVisible());
    checkPlaces(s);
    checkColours(s);
    // Twenty blanks in the prompt of the answer are twenty blanks wide.
    const QFontMetrics fm(s.widget(s.core().risultato)->font());
    EXPECT_EQ(s.labelText(s.core().risultato), QString(20, ' '));
    EXPECT_EQ(s.widget(s.core().risultato)->width(), fm.horizontalAdvance(QString(20, ' ')));
    EXPECT_GT(s.widget(s.core().risultato)->width(), 19 * fm.horizontalAdvance(' '));
    // Bottom buttons overlap by a pixel, the right-hand one on top.
    checkReach(s, {{1800, 6800, "controlla"}, {3360, 6800, "esegui"}, {6960, 6800, "Azzera"},
                   {1799, 6800, "pulisci"}, {3000, 1400, "Text1"}, {5000, 1400, "Picture1(0)"},
                   {8700, 1700, "sceltamia"}, {8700, 2400, "computer"}, {8600, 1000, "Frame2"}});

    s.click(s.core().computer);
    ASSERT_TRUE(s.widget(s.core().Option1)->isVisible());
    checkPlaces(s);
    checkColours(s);
    checkReach(s, {{300, 1400, "Option1"}, {300, 2250, "Option2"}, {300, 3100, "Option3"}, {60, 3700, "Frame1"}});

    s.d.forceDraws(20, 17, 5);
    s.click(s.core().Option2);
    s.keys("21");
    ASSERT_EQ(s.boxText(s.core().Text3), QStringLiteral("12"));
    checkPlaces(s);
    checkColours(s);
}

TEST(Layout, LabelsLieBeneathWindowedControls)
{
    Screen s;
    const QObjectList children = s.view.centralWidget()->children();
    int highestLabel = -1, lowestWindowed = children.size();
    for (int i = 0; i < children.size(); ++i) {
        forms::Control* c = s.view.controlFor(children[i]);
        if (!c)
            continue;
        if (c->kind() == forms::Kind::Label)
            highestLabel = std::max(highestLabel, i);
        else
            lowestWindowed = std::min(lowestWindowed, i);
    }
    EXPECT_LT(highestLabel, lowestWindowed);
}

TEST(Layout, TimeOfDayAndDateKeepTheirSizeAndWrapAtABlank)
{
    Screen s;
    s.clickMenu(s.core().francais);
    for (forms::Label* l : {&s.core().giorno, &s.core().ora}) {
        SCOPED_TRACE(l->name());
        auto* label = s.as<QLabel>(*l);
        EXPECT_EQ(label->size(), QSize(px(l->row().width), px(l->row().height)));
        EXPECT_TRUE(label->wordWrap());
    }
    // The longest date line, French, stands whole on the label's one line.
    auto* giorno = s.as<QLabel>(s.core().giorno);
    EXPECT_EQ(giorno->text(), QStringLiteral("Aujourdoui c'est le 13/12/26"));
    EXPECT_LE(giorno->heightForWidth(giorno->width()), giorno->height());
    // A text wider than the label goes onto a second line, below its height.
    giorno->setText(giorno->text() + QStringLiteral(" 13/12/26"));
    EXPECT_GT(giorno->heightForWidth(giorno->width()), giorno->height());
}

TEST(Layout, DisabledTitleKeepsItsGreenBackground)
{
    Screen s;
    s.click(s.core().CmdEnglish);
    QWidget* title = s.widget(s.core().Label4);
    ASSERT_TRUE(title->isVisible());
    EXPECT_FALSE(title->isEnabled());
    const QImage img = ownPixels(title);
    EXPECT_EQ(hex(dominant(img)), QStringLiteral("#00ff00"));
    EXPECT_TRUE(contains(img, opaque(0x808080)));
}
