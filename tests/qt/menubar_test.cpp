// The menu bar by keyboard on the Qt view: F10, and Alt pressed and let go
// alone, reach the window's menu bar; the bar shows the entry with the focus
// as its active one, highlighted, and tells assistive tools with a focus
// event on that entry; Qt's own handling of Alt and of the bar's keys never
// acts beside the window's.
#include "tests/qt/screen.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using qt_support::Screen;

namespace {

// The entries that assistive tools are told have the focus, by name
// (the focus event itself needs a platform's bridge: tests/orca hears it).
std::vector<std::string> focusedEntries(QMenuBar* bar)
{
    std::vector<std::string> names;
    QAccessibleInterface* b = QAccessible::queryAccessibleInterface(bar);
    for (int i = 0; b && i < b->childCount(); ++i)
        if (QAccessibleInterface* e = b->child(i); e->role() == QAccessible::MenuItem && e->state().focused)
            names.push_back(e->text(QAccessible::Name).toStdString());
    return names;
}

// The active entry's face, as drawn.
QImage faceOf(QMenuBar* bar, QAction* a) { return bar->grab(bar->actionGeometry(a)).toImage(); }

} // namespace

TEST(MenuBar, F10AndAltAloneReachItAndEnterSwitchesTheLanguageMidDrill)
{
    Screen s;
    sottrazione& w = s.core();
    QMenuBar* bar = s.view.menuBar();
    QWindow* win = s.view.windowHandle();
    s.click(w.CmdEnglish);
    s.click(w.computer);
    s.click(w.Option2);
    ASSERT_EQ(w.focus(), &w.Text3);
    s.keys("1");
    const QImage plain = faceOf(bar, s.view.actionFor(w.italiano));

    // F10: the first entry, highlighted, and the focus event on it.
    s.key(Qt::Key_F10);
    EXPECT_EQ(w.menuFocus(), &w.italiano);
    EXPECT_EQ(bar->activeAction(), s.view.actionFor(w.italiano));
    EXPECT_TRUE(bar->hasFocus());
    EXPECT_NE(faceOf(bar, s.view.actionFor(w.italiano)), plain);
    EXPECT_EQ(focusedEntries(bar), (std::vector<std::string>{"Italiano"}));
    // Right moves one entry (the bar's own keys would move it again); a digit reaches no box.
    s.key(Qt::Key_Right);
    EXPECT_EQ(w.menuFocus(), &w.English);
    EXPECT_EQ(bar->activeAction(), s.view.actionFor(w.English));
    s.keys("5");
    EXPECT_EQ(w.Text3.Text(), "1");
    EXPECT_EQ(focusedEntries(bar), (std::vector<std::string>{"English"}));
    // Escape: the answer box again, with the keyboard focus; nothing active on the bar.
    s.key(Qt::Key_Escape);
    EXPECT_EQ(w.menuFocus(), nullptr);
    EXPECT_EQ(s.focused(), &w.Text3);
    EXPECT_EQ(bar->activeAction(), nullptr);
    EXPECT_EQ(faceOf(bar, s.view.actionFor(w.italiano)), plain);
    EXPECT_TRUE(focusedEntries(bar).empty());

    // Alt with another key between, or AltGr, does not reach the bar.
    QTest::keyPress(win, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(win, '4', Qt::AltModifier);
    QTest::keyRelease(win, Qt::Key_Alt, Qt::NoModifier);
    for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) { // AltGr (QTest has no text for it)
        QKeyEvent altGr(t, Qt::Key_AltGr, Qt::GroupSwitchModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &altGr);
    }
    EXPECT_EQ(w.menuFocus(), nullptr);
    EXPECT_EQ(w.Text3.Text(), "1");
    // Alt pressed and let go alone: the bar; Alt again: back.
    QTest::keyClick(win, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(w.menuFocus(), &w.italiano);
    EXPECT_EQ(bar->activeAction(), s.view.actionFor(w.italiano));
    QTest::keyClick(win, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(w.menuFocus(), nullptr);
    EXPECT_EQ(s.focused(), &w.Text3);
    // Alt, Right twice, Enter: French, mid-drill, as a click of the entry does it.
    QTest::keyClick(win, Qt::Key_Alt, Qt::AltModifier);
    s.key(Qt::Key_Right);
    s.key(Qt::Key_Right);
    EXPECT_EQ(bar->activeAction(), s.view.actionFor(w.francais));
    s.key(Qt::Key_Return);
    EXPECT_EQ(w.menuFocus(), nullptr);
    EXPECT_EQ(bar->activeAction(), nullptr);
    EXPECT_EQ(w.controlla.Caption(), w.testoControlla);
    EXPECT_EQ(w.domande.Caption(), "Demandes 0");
    EXPECT_EQ(s.as<QAbstractButton>(w.controlla)->text().toStdString(), w.controlla.Caption());
    EXPECT_FALSE(w.Text3.Enabled());
}

// A press leaves the bar; the window losing the keyboard (Alt+Tab) forgets a held Alt.
TEST(MenuBar, APressLeavesItAndAnotherWindowForgetsAHeldAlt)
{
    Screen s;
    sottrazione& w = s.core();
    QWindow* win = s.view.windowHandle();
    s.key(Qt::Key_F10);
    ASSERT_EQ(w.menuFocus(), &w.italiano);
    s.click(w.CmdEnglish);
    EXPECT_EQ(w.menuFocus(), nullptr);
    EXPECT_EQ(s.view.menuBar()->activeAction(), nullptr);
    EXPECT_TRUE(w.Frame2.Visible());
    // A press on a label, which takes none, leaves it too.
    s.key(Qt::Key_F10);
    ASSERT_EQ(w.menuFocus(), &w.italiano);
    s.click(w.Label4);
    EXPECT_EQ(w.menuFocus(), nullptr);
    EXPECT_EQ(s.view.menuBar()->activeAction(), nullptr);

    // The bar, visited by keys and left, still takes a click of an entry.
    s.key(Qt::Key_F10);
    s.key(Qt::Key_Escape);
    s.clickMenu(w.francais);
    EXPECT_EQ(w.domande.Caption(), "Demandes 0");
    EXPECT_EQ(w.menuFocus(), nullptr);
    // And a click of another entry while the bar has the focus leaves it, then chooses.
    s.key(Qt::Key_F10);
    s.clickMenu(w.English);
    EXPECT_EQ(w.domande.Caption(), "Questions 0");
    EXPECT_EQ(w.menuFocus(), nullptr);
    EXPECT_EQ(s.view.menuBar()->activeAction(), nullptr);

    QTest::keyPress(win, Qt::Key_Alt, Qt::AltModifier);
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&s.view, &deactivate);
    QTest::keyRelease(win, Qt::Key_Alt, Qt::NoModifier);
    EXPECT_EQ(w.menuFocus(), nullptr);
}
