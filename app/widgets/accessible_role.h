#pragma once
// A widget kind that assistive tools meet with a role of its own, not the
// blank pane of a plain QWidget. Call once a widget of the kind is built.
#include <QAccessible>
#include <QAccessibleWidget>

template <class W, QAccessible::Role role>
void giveAccessibleRole()
{
    static const bool installed = (QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
        if (auto* w = dynamic_cast<W*>(object))
            return new QAccessibleWidget(w, role);
        return nullptr;
    }), true);
    (void)installed;
}
