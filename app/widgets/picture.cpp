#include "app/widgets/picture.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace {

QAccessibleInterface* pictureAccessible(const QString&, QObject* object)
{
    if (auto* picture = dynamic_cast<PictureWidget*>(object))
        return new QAccessibleWidget(picture, QAccessible::Graphic);
    return nullptr;
}

} // namespace

PictureWidget::PictureWidget(const QImage& image, QWidget* parent) : QWidget(parent), image_(image)
{
    static const bool factory = (QAccessible::installFactory(pictureAccessible), true);
    (void)factory;
}

void PictureWidget::paintEvent(QPaintEvent*)
{
    const qreal dpr = devicePixelRatioF();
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
