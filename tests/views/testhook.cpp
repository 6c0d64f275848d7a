/*
 * Commands arrive as lines on standard input through a socket notifier, and each one gets an
 * answer on standard output: the window's state text, then "(wrong)" lines for widgets that differ
 * from their controls, then "--". Answers are usually deferred through answerLater, so events
 * already queued are handled before the state is read. A native event filter counts X key presses
 * and answers when CUT_BUFFER7 changes on the view's window, which the test uses to mark that its
 * earlier X input has arrived. Spoken lines from the view gather in spoken_ until the next answer
 * clears them.
 */
#include "tests/views/testhook.h"

#include "tests/views/real_actions.h"

#include "app/look.h"
#include "app/view.h"
#include "window/state_text.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyleHints>
#include <QTimer>

#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <cstdio>
#include <unistd.h>

namespace {

// Writes the raw bytes and flushes at once, so the test reading the pipe sees each answer as soon
// as it is written.
void write(const QByteArray& text)
{
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
    std::fflush(stdout);
}

} // namespace

TestHook::TestHook(sottrazione& core, View& view)
    : core_(core), view_(view), narration_(core), input_(STDIN_FILENO, QSocketNotifier::Read)
{
    // Only tick commands move the view's timer from here on.
    view_.holdClock();
    // Presses that the test means as one click each come at least this far apart.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(200);
    // Every nonempty line spoken since the last answer is kept, joined by ". "; answer() empties
    // it.
    view_.spoken = [this](const QString& line) {
        if (!line.isEmpty())
            spoken_ += (spoken_.isEmpty() ? QString() : QStringLiteral(". ")) + line;
    };
    connect(&input_, &QSocketNotifier::activated, this, &TestHook::read);
    qApp->installNativeEventFilter(this);
    // The window id comes first so the test can aim X input at that window, then the starting
    // state follows.
    write("window " + QByteArray::number(static_cast<qulonglong>(view_.winId())) + "\n");
    answer();
}

TestHook::~TestHook() { qApp->removeNativeEventFilter(this); }

bool TestHook::nativeEventFilter(const QByteArray& type, void* message, qintptr*)
{
    if (type != "xcb_generic_event_t")
        return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    // The low seven bits hold the event type; the high bit only marks events sent by another
    // client.
    if ((e->response_type & 0x7f) == XCB_KEY_PRESS)
        ++keyPresses_;
    if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
        const auto* p = static_cast<const xcb_property_notify_event_t*>(message);
        // Only a change of CUT_BUFFER7 on this view's own window counts as the test's marker.
        if (p->atom == XCB_ATOM_CUT_BUFFER7 && p->window == view_.winId())
            answerLater(3); // after the input that came before, and what it queued
    }
    return false;
}

// Each hop is a zero-delay single shot, so the answer runs only after that many passes of the
// event loop; with 3, events posted by the earlier input, and those their handlers post, are
// processed first.
void TestHook::answerLater(int hops)
{
    QTimer::singleShot(0, this, [this, hops] {
        if (hops > 1)
            answerLater(hops - 1);
        else
            answer();
    });
}

void TestHook::read()
{
    char buf[4096];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    // End of input or a read error disables the notifier, so it stops firing, and quits the
    // application.
    if (n <= 0) {
        input_.setEnabled(false);
        QApplication::quit();
        return;
    }
    // pending_ keeps a partial line until its newline arrives; each complete line is run without
    // its newline.
    pending_.append(buf, static_cast<int>(n));
    for (int end; (end = pending_.indexOf('\n')) >= 0;) {
        const QByteArray line = pending_.left(end);
        pending_.remove(0, end + 1);
        command(line);
    }
}

void TestHook::command(const QByteArray& line)
{
    const int space = line.indexOf(' ');
    const QByteArray verb = space < 0 ? line : line.left(space);
    const QString arg = space < 0 ? QString() : QString::fromUtf8(line.mid(space + 1));
    views::RealAction action; // the session language's own lines (real_actions.h)
    // Only tick and commit go through the session language's parser; a line of either verb that
    // fails to parse falls through the later branches and is answered "unknown command".
    if ((verb == "tick" || verb == "commit") && views::parse(core_, line.toStdString(), action)) {
        if (action.kind == views::RealAction::Kind::Tick) {
            // "tick 3" calls the view's tick three times, followed by one answer.
            for (unsigned i = action.ticks; i > 0; --i)
                view_.tick();
        } else {
            QInputMethodEvent e;
            e.setCommitString(QString::fromStdString(action.text));
            // The commit goes to the focused widget, or to the view itself when no widget has the
            // focus.
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &view_;
            QCoreApplication::sendEvent(target, &e);
        }
    } else if (verb == "focus" || verb == "where") {
        forms::Control* c = core_.find(arg.toStdString());
        QWidget* w = c ? view_.widgetFor(*c) : nullptr;
        if (verb == "focus" && w) {
            // As an assistive tool does it: the widget's own action, where it offers one.
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            QAccessibleActionInterface* actions = a ? a->actionInterface() : nullptr;
            // A widget that does not offer the set-focus action is left alone, and the answer
            // shows the focus unchanged.
            if (actions && actions->actionNames().contains(QAccessibleActionInterface::setFocusAction()))
                actions->doAction(QAccessibleActionInterface::setFocusAction());
        } else if (verb == "where") {
            // A name with neither a widget nor a menu bar entry leaves the rectangle empty,
            // answered as "0 0 0 0".
            QRect r;
            if (w)
                r = QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
            else if (QAction* a = c ? view_.actionFor(*c) : nullptr)
                r = QRect(view_.menuBar()->mapToGlobal(view_.menuBar()->actionGeometry(a).topLeft()),
                          view_.menuBar()->actionGeometry(a).size());
            // "where" answers at once with only the rectangle, with no state and no "--".
            write(QStringLiteral("%1 %2 %3 %4\n").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toUtf8());
            return;
        }
    } else if (verb == "presses") {
        write(QByteArray::number(keyPresses_) + "\n");
        return;
    } else if (verb == "entry") {
        // Where entry N of the open menu is, and whether it can be chosen.
        QRect r;
        bool enabled = false;
        // With no menu open, or with N out of range, the answer is "0 0 0 0 0".
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            const QList<QAction*> actions = menu->actions();
            if (const int i = arg.toInt(); i >= 0 && i < actions.size()) {
                r = QRect(menu->mapToGlobal(menu->actionGeometry(actions[i]).topLeft()), menu->actionGeometry(actions[i]).size());
                enabled = actions[i]->isEnabled();
            }
        }
        write(QStringLiteral("%1 %2 %3 %4 %5\n").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(enabled ? 1 : 0).toUtf8());
        return;
    } else if (verb == "popup") {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    } else if (verb != "state") {
        write("unknown command\n--\n");
        return;
    }
    // State, tick, commit, focus and popup are all answered with the state after three hops.
    answerLater(3);
}

void TestHook::answer()
{
    if (core_.unloaded()) {
        write("(unloaded)\n--\n");
        return;
    }
    write(QString::fromStdString(stateText(core_, narration_, spoken_.toStdString())).toUtf8()
          + wrongWidgets().toUtf8() + "--\n");
    spoken_.clear();
}

// Each control that has a widget is compared with that widget, and a "(wrong)" line is written
// only where they differ; texts are escaped so tabs and newlines stay within one line.
QString TestHook::wrongWidgets() const
{
    QString out;
    auto wrong = [&out](const std::string& name, const QString& shown, const QString& wanted) {
        if (shown != wanted)
            out += QStringLiteral("(wrong) %1\t%2\t%3\n")
                       .arg(QString::fromStdString(name), QString::fromStdString(escapedText(shown.toStdString())),
                            QString::fromStdString(escapedText(wanted.toStdString())));
    };
    auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    for (const forms::Control* c : core_.controls()) {
        QWidget* w = view_.widgetFor(*c);
        if (!w)
            continue;
        const std::string& n = c->name();
        // isHidden is the widget's own flag, so a hidden parent does not make this widget count as
        // hidden.
        wrong(n + " visible", flag(!w->isHidden()), flag(c->Visible()));
        wrong(n + " enabled", flag(!w->testAttribute(Qt::WA_Disabled)), flag(c->Enabled()));
        const QString caption = qs(c->Caption());
        // In the widget's text a doubled ampersand stands for one literal ampersand, so it is
        // halved before the comparison with the caption.
        if (auto* b = qobject_cast<QPushButton*>(w))
            wrong(n, b->text().replace(QStringLiteral("&&"), QStringLiteral("&")), caption);
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            wrong(n, g->title().replace(QStringLiteral("&&"), QStringLiteral("&")), caption);
        else if (auto* o = qobject_cast<QAbstractButton*>(w))
            wrong(n + " checked", flag(o->isChecked()), flag(forms::as<forms::OptionButton>(c)->Value()));
        else if (auto* l = qobject_cast<QLabel*>(w))
            wrong(n, l->text(), QString(caption).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n'));
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            const auto& box = *forms::as<forms::TextBox>(c);
            wrong(n, e->text(), qs(box.Text()));
            wrong(n + " description", e->accessibleDescription(), qs(narration_.description(box)));
            // The selection is compared only on a focused, enabled box, as "start,end,caret" in
            // UTF-16 units; for example, a caret at 4 with no selection gives "4,4,4".
            if (e->hasFocus() && box.Enabled()) {
                const int start = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
                const int end = e->hasSelectedText() ? e->selectionEnd() : e->cursorPosition();
                wrong(n + " selection", QStringLiteral("%1,%2,%3").arg(start).arg(end).arg(e->cursorPosition()),
                      QStringLiteral("%1,%2,%3")
                          .arg(box.toUtf16(box.selStart()))
                          .arg(box.toUtf16(box.selStart() + box.selLength()))
                          .arg(box.toUtf16(box.caret())));
            }
        }
    }
    // The focus on its control's widget, or, for the menu bar's entry, on the
    // bar with that entry active.
    const forms::Control* f = view_.controlFor(QApplication::focusWidget());
    // When the menu bar holds the focus, the control whose action is the bar's active entry counts
    // as the focused one.
    if (QApplication::focusWidget() == view_.menuBar())
        for (const forms::Control* c : core_.controls())
            if (QAction* a = view_.actionFor(*c); a && a == view_.menuBar()->activeAction())
                f = c;
    wrong("focus", f ? qs(f->name()) : QString(), core_.focus() ? qs(core_.focus()->name()) : QString());
    return out;
}
