#pragma once
// A picture: the image drawn pixel for pixel, scaled without smoothing. To
// assistive tools it is an image, not a blank pane.
#include <QImage>
#include <QWidget>

class PictureWidget : public QWidget {
public:
    PictureWidget(const QImage& image, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage image_;
    QImage scaled_;
};
