#pragma once
// A frame: an etched border with the caption at the top left breaking it,
// drawn in the frame's text colour and font; an empty caption leaves the
// border unbroken.
#include <QGroupBox>

class FrameWidget : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override;
};
