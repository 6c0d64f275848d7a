#pragma once
// A command button. With a face colour of its own, the face is drawn flat in
// that colour inside the classic raised bevel; otherwise the style draws it.
#include <QColor>
#include <QPushButton>

class ButtonWidget : public QPushButton {
public:
    ButtonWidget(QColor face, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor face_;
};
