/*
 * Paints the image at its logical size, scaled once per device pixel ratio without smoothing, with
 * a dotted outline while focused.
 */
#include "app/widgets/picture.h"

#include "app/widgets/accessible_role.h"

#include <QPainter>

PictureWidget::PictureWidget(const QImage& image, QWidget* parent) : QWidget(parent), image_(image)
{
    giveAccessibleRole<PictureWidget, QAccessible::Graphic>();
}

void PictureWidget::paintEvent(QPaintEvent*)
{
    const qreal dpr = devicePixelRatioF();
    // A 32×32 image at ratio 1.5 needs 48×48 pixels; tagging the copy with 1.5 draws it back at
    // 32×32.
    const QSize device(qRound(image_.width() * dpr), qRound(image_.height() * dpr));
    if (scaled_.size() != device) {
        scaled_ = image_.scaled(device, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        scaled_.setDevicePixelRatio(dpr);
    }
    QPainter p(this);
    p.drawImage(QPoint(0, 0), scaled_);
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
