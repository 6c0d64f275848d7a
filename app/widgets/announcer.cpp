/*
 * Sets each line as the hidden Notification widget's accessible name, then posts an ObjectShow
 * event so the screen reader speaks it.
 */
#include "app/widgets/announcer.h"

#include "app/widgets/accessible_role.h"

#include <QAccessible>

Announcer::Announcer(QWidget* parent) : QWidget(parent)
{
    giveAccessibleRole<Announcer, QAccessible::Notification>();
    setObjectName(QStringLiteral("announcer"));
    setGeometry(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void Announcer::say(const QString& line)
{
    // An empty line posts nothing and keeps the last name.
    if (line.isEmpty())
        return;
    setAccessibleName(line);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
