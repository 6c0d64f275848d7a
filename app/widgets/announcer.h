#pragma once
// Speaks a line through the screen reader without drawing anything.
//
// What Qt 6.4's AT-SPI bridge and Orca 43 make of the routes there are:
// - a label whose caption changes: Orca ignores name changes of labels;
// - a changed name or description of the focused control: Qt sends an object
//   where Orca expects the new text, and Orca drops it;
// - an Alert event: Qt's bridge sends nothing for it; there is no
//   announcement event before Qt 6.8, and Orca 43 would not handle one;
// - a widget whose role is Notification, shown: Orca speaks its name, after
//   the word "notification" in the reader's own language, wherever the focus
//   is, and also when every control is disabled.
// So this is a hidden child of the window with the role Notification: each
// line becomes its name, then it reports itself shown (it never is).
#include <QWidget>

class Announcer : public QWidget {
public:
    explicit Announcer(QWidget* parent);
    void say(const QString& line);
};
