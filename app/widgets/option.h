#pragma once
// An option button: the whole control takes the click, as it covers its
// area, and only the window sets its checked state. A double click is one
// click.
#include <QRadioButton>

class OptionWidget : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void nextCheckState() override {}
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};
