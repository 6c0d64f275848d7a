/*
 * Paints a button in its own face colour: the classic bevel filled flat with it, the style's label
 * over that, and a focus rectangle inset four pixels when focused.
 */
#include "app/widgets/button.h"

#include <QStyleOptionButton>
#include <QStylePainter>
#include <qdrawutil.h>

ButtonWidget::ButtonWidget(QColor face, QWidget* parent) : QPushButton(parent), face_(face) {}

void ButtonWidget::paintEvent(QPaintEvent* event)
{
    // An invalid colour, the default QColor, leaves every part to the style.
    if (!face_.isValid()) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QBrush fill(face_);
    qDrawWinButton(&p, rect(), palette(), isDown(), &fill);
    opt.palette.setColor(QPalette::Button, face_);
    p.drawControl(QStyle::CE_PushButtonLabel, opt);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(4, 4, -4, -4);
        focus.backgroundColor = face_;
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
