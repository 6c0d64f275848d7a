#pragma once
// An option button: the whole control takes the click, as it covers its
// area, and only the window sets its checked state (the second press of a
// double click reaches the window with its count). A caption too wide for
// the control breaks at a blank onto a second line when the control is tall
// enough for two; its accessible name is the window's (View sets it), the
// caption on one line.
#include <QRadioButton>

class OptionWidget : public QRadioButton {
public:
    using QRadioButton::QRadioButton;
    void setCaption(const QString& caption);

protected:
    void nextCheckState() override {}
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void resizeEvent(QResizeEvent* e) override;

private:
    QString caption_;
};
