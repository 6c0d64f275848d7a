#include "app/widgets/option.h"

#include <QMouseEvent>

void OptionWidget::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }
