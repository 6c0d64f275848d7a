#pragma once
// A widget kind that assistive tools meet with a role of its own, not the
// blank pane of a plain QWidget. Call once a widget of the kind is built.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QWidget>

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

// One widget met by assistive tools with the role given here, whatever its
// class gives: a widget of the window's own drawing (a frame, a picture) takes
// the role the window gives its control. Call before the widget is first
// asked for (before it is shown).
inline void giveAccessibleRole(QWidget* widget, QAccessible::Role role)
{
    static QHash<const QObject*, QAccessible::Role> roles;
    static const bool installed = (QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
        const auto it = roles.constFind(object);
        return it == roles.constEnd() ? nullptr : new QAccessibleWidget(static_cast<QWidget*>(object), *it);
    }), true);
    (void)installed;
    roles.insert(widget, role);
    QObject::connect(widget, &QObject::destroyed, [widget] { roles.remove(widget); });
}
