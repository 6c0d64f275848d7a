#pragma once
// An option button: the whole control takes the click, as it covers its
// area, and only the window sets its checked state (the second press of a
// double click reaches the window with its count). Its caption is drawn as
// the window breaks it (forms::OptionButton::captionLines), measured in the
// widget's font; its accessible name is the window's (View sets it), the
// caption on one line.
#include "forms/controls.h"

#include <QRadioButton>

class OptionWidget : public QRadioButton {
public:
    OptionWidget(const forms::OptionButton& option, QWidget* parent) : QRadioButton(parent), option_(option) {}
    // Draws the option's caption again (it changed, or the widget did).
    void showCaption();

protected:
    void nextCheckState() override {}
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void resizeEvent(QResizeEvent* e) override;

private:
    const forms::OptionButton& option_;
};
