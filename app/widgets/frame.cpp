/*
 * Paints the group box as a sunken one-pixel etched rectangle, lowered half a text height when
 * captioned, with the caption at x 8 over a window-coloured strip that breaks the line.
 */
#include "app/widgets/frame.h"

#include <QPainter>
#include <qdrawutil.h>

void FrameWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QFontMetrics fm(font());
    const QString caption = title();
    const int top = caption.isEmpty() ? 0 : fm.height() / 2;
    qDrawShadeRect(&p, rect().adjusted(0, top, 0, 0), palette(), true, 1, 0);
    if (caption.isEmpty())
        return;
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine;
    QRect text = fm.boundingRect(QRect(0, 0, width(), fm.height()), flags, caption);
    text.moveTopLeft(QPoint(8, 0));
    // Two pixels each side keep the border off the text.
    p.fillRect(text.adjusted(-2, 0, 2, 0), palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(text, flags, caption);
}
