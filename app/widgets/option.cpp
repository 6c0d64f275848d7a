#include "app/widgets/option.h"

#include <QMouseEvent>
#include <QStyle>

void OptionWidget::resizeEvent(QResizeEvent* e)
{
    QRadioButton::resizeEvent(e);
    setCaption(caption_);
}

void OptionWidget::setCaption(const QString& caption)
{
    caption_ = caption;
    const QFontMetrics fm(font());
    const int room = width() - style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, this)
                     - style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, this);
    auto fits = [&](const QString& line) { return fm.horizontalAdvance(line) <= room; };
    QString shown = caption;
    if (!fits(caption) && 2 * fm.lineSpacing() <= height()) {
        // The last blank whose first part fits, if the rest fits too.
        for (qsizetype i = caption.lastIndexOf(' '); i > 0; i = caption.lastIndexOf(' ', i - 1)) {
            if (fits(caption.left(i)) && fits(caption.mid(i + 1))) {
                shown = caption.left(i) + '\n' + caption.mid(i + 1);
                break;
            }
        }
    }
    setText(QString(shown).replace('&', QStringLiteral("&&"))); // an ampersand is a letter
}
