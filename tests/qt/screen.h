#pragma once
// The drill window with its view, started as the program starts it, on a
// steered clock and random source; real mouse clicks land at a control's
// place in the window, keys go where the window sends them.
#include "app/startup.h"
#include "tests/support/drill.h"
#include "app/view.h"
#include "app/look.h"
#include "window/layout.h"
#include "window/pictures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

// QString in test messages as its text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace qt_support {

inline int px(int twips) { return twips / forms::twipsPerPixel; }

// What a widget shows as its caption or text.
inline QString shownText(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    return {};
}

class Screen {
public:
    Screen()
    {
        startWindow(*d, view);
        view.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
    }

    sottrazione& core() { return *d; }
    QWidget* widget(const forms::Control& c) const { return view.widgetFor(c); }
    template <class W> W* as(const forms::Control& c) const { return qobject_cast<W*>(view.widgetFor(c)); }
    QString labelText(const forms::Label& l) const { return as<QLabel>(l)->text(); }
    QString boxText(const forms::TextBox& t) const { return as<QLineEdit>(t)->text(); }

    // The control whose widget the mouse would reach at this point of the
    // window's client area (nullptr for the bare window).
    forms::Control* controlAt(QPoint inFace) const
    {
        QWidget* face = view.centralWidget();
        for (QWidget* w = face->childAt(inFace); w && w != face; w = w->parentWidget())
            if (forms::Control* c = view.controlFor(w))
                return c;
        return nullptr;
    }

    // A click with the mouse at a point of a control (its centre unless
    // given), sent to the window so that whatever lies on top there takes it.
    void click(const forms::Control& c, Qt::MouseButton button = Qt::LeftButton, QPoint at = QPoint(-1, -1))
    {
        QWidget* w = widget(c);
        ASSERT_NE(w, nullptr) << c.name();
        const QPoint local = at.x() < 0 ? w->rect().center() : at;
        QTest::mouseClick(view.windowHandle(), button, {}, w->mapTo(&view, local));
    }

    void clickMenu(const forms::MenuEntry& m)
    {
        QAction* a = view.actionFor(m);
        ASSERT_NE(a, nullptr) << m.name();
        const QPoint at = view.menuBar()->actionGeometry(a).center();
        QTest::mouseClick(view.windowHandle(), Qt::LeftButton, {}, view.menuBar()->mapTo(&view, at));
    }

    void keys(const char* text)
    {
        for (const char* p = text; *p; ++p)
            QTest::keyClick(view.windowHandle(), *p);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(view.windowHandle(), k, mods);
    }

    // The control whose widget has the keyboard focus.
    forms::Control* focused() const
    {
        return QApplication::focusWidget() ? view.controlFor(QApplication::focusWidget()) : nullptr;
    }

    testing_support::Drill d{false};
    View view{*d};
};

} // namespace qt_support
