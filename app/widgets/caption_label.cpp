/*
 * Caches one QTextLayout per caption line, rebuilt only when that line's text or the font changes;
 * captionChanged must run after each setText so the cache matches the text. The first paint of a
 * line draws it from its layout. The next paint renders it once into an image filled with the
 * background, and later paints copy that image until the colours or device pixel ratio change.
 */
#include "app/widgets/caption_label.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

void CaptionLabel::captionChanged(bool autoSize)
{
    if (font() != font_) {
        lines_.clear();
        font_ = font();
    }
    const QStringList texts = text().split('\n');
    lines_.resize(static_cast<std::size_t>(texts.size()));
    int width = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        Line& line = lines_[i];
        if (!line.layout || line.text != texts[static_cast<qsizetype>(i)]) {
            line.text = texts[static_cast<qsizetype>(i)];
            line.layout = std::make_unique<QTextLayout>(line.text, font_, this);
            line.layout->setCacheEnabled(true);
            line.layout->beginLayout();
            line.layout->createLine();
            line.layout->endLayout();
            line.width = qRound(line.layout->lineAt(0).horizontalAdvance());
            line.drawn = false;
            line.image = QImage();
        }
        width = std::max(width, line.width);
    }
    if (autoSize) {
        const QFontMetrics fm(font_);
        // Three lines with spacing 16 and height 15 give 16·2+15 = 47 pixels; an empty caption
        // still gets width 4.
        resize(std::max(width, 4), fm.lineSpacing() * (static_cast<int>(lines_.size()) - 1) + fm.height());
    }
}

void CaptionLabel::paintEvent(QPaintEvent* event)
{
    // A mnemonic (a label with a buddy) and a line to wrap are QLabel's.
    bool own = !lines_.empty() && font() == font_ && !(buddy() && text().contains('&'));
    for (const Line& line : lines_)
        own = own && !(wordWrap() && line.width > width());
    if (!own) {
        QLabel::paintEvent(event);
        return;
    }
    const QPalette::ColorGroup group = !isEnabled() ? QPalette::Disabled
                                       : isActiveWindow() ? QPalette::Active
                                                          : QPalette::Inactive;
    const QColor back = palette().color(group, backgroundRole());
    const QColor fore = palette().color(group, foregroundRole());
    const qreal dpr = devicePixelRatioF();
    if (back != back_ || fore != fore_ || dpr != dpr_) {
        for (Line& line : lines_)
            line.image = QImage();
        back_ = back;
        fore_ = fore;
        dpr_ = dpr;
    }
    // Each line on the first whole pixel below the one before, as
    // QPainter::drawText places them.
    const QFontMetricsF fm(font_);
    QPainter p(this);
    p.setPen(fore);
    qreal y = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0)
            y = std::ceil(y + fm.height() + fm.leading());
        Line& line = lines_[i];
        const QRect area(0, static_cast<int>(y), line.width, qCeil(fm.height()));
        // A line outside the repainted area is skipped without being marked drawn, so its image
        // waits for a paint that reaches it.
        if (line.width <= 0 || !event->rect().intersects(area))
            continue;
        if (line.drawn && line.image.isNull()) {
            line.image = QImage(area.size() * dpr, QImage::Format_ARGB32_Premultiplied);
            line.image.setDevicePixelRatio(dpr);
            line.image.fill(back);
            QPainter ip(&line.image);
            ip.setPen(fore);
            line.layout->draw(&ip, QPointF(0, 0));
        }
        if (line.image.isNull())
            line.layout->draw(&p, area.topLeft());
        else
            p.drawImage(area.topLeft(), line.image);
        line.drawn = true;
    }
}
