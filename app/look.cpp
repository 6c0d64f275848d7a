#include "app/look.h"

#include <QApplication>
#include <QWidget>

QString familyFor(const char* layoutFamily)
{
    // DejaVu Sans is close in width and look to both families the layout
    // names: it comes from the same design family as Verdana, and at the
    // default size it keeps the captions of "MS Sans Serif" on their lines.
    (void)layoutFamily;
    return QStringLiteral("DejaVu Sans");
}

QFont fontFor(const forms::Font& font, const forms::Font& fallback)
{
    QFont f(familyFor(font.family ? font.family : fallback.family));
    const double points = font.points > 0 ? font.points : fallback.points;
    f.setPixelSize(qRound(points * 4.0 / 3.0)); // 96 pixels to the inch
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    return f;
}

QColor colourOf(std::int32_t c)
{
    return c == forms::noColour ? QColor() : QColor::fromRgb(static_cast<QRgb>(c) | 0xFF000000u);
}

QColor greyedText() { return QColor(0x80, 0x80, 0x80); }

QImage imageOf(const forms::PixelArt& art)
{
    QImage img(art.width, art.height, QImage::Format_ARGB32);
    for (int y = 0; y < art.height; ++y)
        for (int x = 0; x < art.width; ++x) {
            const char c = art.rows[y][x];
            img.setPixel(x, y, c == '.' ? 0u : (0xFF000000u | art.colourOf(c)));
        }
    return img;
}

void setColours(QWidget* w, QPalette::ColorRole backRole, QColor back, QPalette::ColorRole foreRole, QColor fore)
{
    QPalette pal = QApplication::palette();
    const auto groups = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};
    for (auto group : groups)
        for (auto role : {QPalette::Window, QPalette::WindowText, QPalette::Button, QPalette::ButtonText,
                          QPalette::Base, QPalette::Text})
            pal.setColor(group, role, pal.color(group, role));
    for (auto group : groups) {
        if (back.isValid())
            pal.setColor(group, backRole, back);
        if (fore.isValid() && group != QPalette::Disabled)
            pal.setColor(group, foreRole, fore);
    }
    w->setPalette(pal);
}
