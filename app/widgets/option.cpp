/*
 * Sets the radio button's text to the option's caption as the window breaks it for the widget's
 * current size, redone on every resize.
 */
#include "app/widgets/option.h"

#include "app/look.h"

#include <QMouseEvent>
#include <QStyle>

void OptionWidget::resizeEvent(QResizeEvent* e)
{
    QRadioButton::resizeEvent(e);
    showCaption();
}

void OptionWidget::showCaption()
{
    const QFontMetrics fm(font());
    // Room is the width less the indicator and the gap the style puts after it.
    const int room = width() - style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, this)
                     - style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, this);
    const std::string shown = option_.captionLines(room, height(), fm.lineSpacing(), [&](const std::string& line) {
        return fm.horizontalAdvance(qs(line));
    });
    setText(asLetters(qs(shown)));
}
