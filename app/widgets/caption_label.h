#pragma once
// A label that lays out each line of its caption once, when the line
// changes, and draws it from that layout. A line that stays as it was is
// kept drawn, on the label's background, in an image that later paints copy.
// Every second the clock sets two labels: only the lines that changed are
// laid out and drawn. A caption that must wrap is QLabel's to draw.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QTextLayout>

#include <memory>
#include <vector>

class CaptionLabel : public QLabel {
public:
    using QLabel::QLabel;

    // Lays out the lines that changed. An AutoSize label then takes their
    // size: as wide as the longest line, blanks included, and as tall as the
    // lines, from its fixed top-left corner.
    void captionChanged(bool autoSize);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Line {
        QString text;
        int width = 0;
        std::unique_ptr<QTextLayout> layout;
        bool drawn = false; // drawn once as it is: the next paint keeps it in the image
        QImage image;
    };
    std::vector<Line> lines_;
    QFont font_;
    QColor back_, fore_;
    qreal dpr_ = 0;
};
