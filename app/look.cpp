#include "app/look.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHash>
#include <QWidget>

namespace {

// Whether a family of this name is installed and scales to any size (a
// bitmap font of the same name, made for a few sizes, does not count).
// fontconfig answers every unknown name with some sans-serif family, so the
// name is looked for among the families themselves.
bool installed(const QString& family)
{
    const QStringList families = QFontDatabase::families();
    for (const QString& f : families) {
        const QString name = f.section(QStringLiteral(" ["), 0, 0); // without " [foundry]"
        if (name.compare(family, Qt::CaseInsensitive) == 0 && QFontDatabase::isSmoothlyScalable(f))
            return true;
    }
    return false;
}

} // namespace

QString familyFor(const forms::Form& form, const char* layoutFamily)
{
    static QHash<QString, QString> chosen;
    const char* family = layoutFamily ? layoutFamily : form.defaultFont.family;
    const QString named = QString::fromUtf8(family ? family : "");
    auto it = chosen.find(named);
    if (it == chosen.end()) {
        const char* standIn = form.standInFor(family);
        it = chosen.insert(named, installed(named) || !standIn ? named : QString::fromUtf8(standIn));
    }
    return *it;
}

QFont fontFor(const forms::Form& form, const forms::Font& font)
{
    const forms::Font& fallback = form.defaultFont;
    QFont f(familyFor(form, font.family ? font.family : fallback.family));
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

QImage imageOf(const PixelArt& art)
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
