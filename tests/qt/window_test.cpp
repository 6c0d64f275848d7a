// The focus, the clock, the end of the program and what assistive tools read.
#include "tests/qt/screen.h"

#include "window/narration.h"

#include <QAccessible>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QMenuBar>
#include <QTimer>

using qt_support::Screen;

namespace {

std::string focusName(Screen& s)
{
    forms::Control* f = s.focused();
    EXPECT_EQ(f, s.core().focus()) << "the widget focus differs from the window's";
    return f ? f->name() : std::string("(none)");
}

bool clicked(const std::vector<std::string>& handlers)
{
    for (const std::string& h : handlers)
        if (h.find("_Click") != std::string::npos)
            return true;
    return false;
}

} // namespace

// Tab and Shift+Tab walk the window's tab order, skipping what is hidden or
// disabled but not what the panel covers, and press nothing.
TEST(Focus, TabFollowsTheTabOrder)
{
    Screen s;
    EXPECT_EQ(focusName(s), "Picture1(0)");
    const char* forward[] = {"Picture1(1)", "Picture1(2)", "Azzera", "esci", "CmdEspañol",
                             "CmdEnglish", "CmdFrançais", "cmdItaliano", "Picture1(0)"};
    for (const char* name : forward) {
        s.key(Qt::Key_Tab);
        EXPECT_EQ(focusName(s), name);
    }
    s.key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focusName(s), "cmdItaliano");
    EXPECT_FALSE(clicked(s.d.handlers));

    // In child mode the first box and the clear button are in the way too.
    s.click(s.core().CmdEnglish);
    s.click(s.core().sceltamia);
    EXPECT_EQ(focusName(s), "Text1");
    for (const char* name : {"pulisci", "Picture1(0)", "Picture1(1)", "Picture1(2)", "Azzera", "sceltamia",
                             "computer", "esci", "Text1"}) {
        s.key(Qt::Key_Tab);
        EXPECT_EQ(focusName(s), name);
    }
}

// Space on a focused button presses it; a mouse press on a button moves the
// focus there first.
TEST(Focus, KeysGoToTheFocusedControl)
{
    Screen s;
    for (int i = 0; i < 6; ++i)
        s.key(Qt::Key_Tab);
    ASSERT_EQ(focusName(s), "CmdEnglish");
    s.key(Qt::Key_Space);
    EXPECT_EQ(s.labelText(s.core().Label4), QStringLiteral("Subtraction"));
    s.click(s.core().computer);
    EXPECT_EQ(focusName(s), "computer");
    s.click(s.core().Option1);
    EXPECT_EQ(focusName(s), "Text3");
}

// A widget focused from outside the window (an assistive tool) hands the
// focus to the window, which decides.
TEST(Focus, FocusGivenFromOutsideGoesThroughTheWindow)
{
    Screen s;
    s.widget(s.core().esci)->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(s.core().focus(), &s.core().esci);
    EXPECT_EQ(focusName(s), "esci");
}

TEST(Clock, TickShowsTheElapsedTimeOnTwoLines)
{
    Screen s;
    s.click(s.core().CmdEnglish);
    s.view.tick();
    s.view.tick();
    auto* label = s.as<QLabel>(s.core().oraggiornata);
    ASSERT_TRUE(label->isVisible());
    const QString first = QStringLiteral("You are working since");
    EXPECT_EQ(label->text(), first + QStringLiteral("\nMin.  0  sec.  2"));
    const QFontMetrics fm(label->font());
    EXPECT_EQ(label->geometry(), QRect(544, 224, fm.horizontalAdvance(first), fm.lineSpacing() + fm.height()));
    EXPECT_EQ(s.labelText(s.core().ora), QStringLiteral("It is 14:05:09"));
}

// "ESCI" and the close box end the event loop with status 0.
TEST(Exit, EsciAndTheCloseBoxEndTheProgram)
{
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "ESCI");
        Screen s;
        QTimer::singleShot(0, &s.view, [&s, closeBox] {
            if (closeBox)
                s.view.close();
            else
                s.click(s.core().esci);
        });
        QTimer::singleShot(5000, &s.view, [] { QCoreApplication::exit(1); }); // a bound, never reached
        EXPECT_EQ(QApplication::exec(), 0);
        EXPECT_TRUE(s.core().unloaded());
    }
}

// ---- Accessibility ----------------------------------------------------------

namespace {

QAccessible::Role roleOf(forms::Kind k)
{
    switch (k) {
    case forms::Kind::Frame: return QAccessible::Grouping;
    case forms::Kind::CommandButton: return QAccessible::Button;
    case forms::Kind::TextBox: return QAccessible::EditableText;
    case forms::Kind::Label: return QAccessible::StaticText;
    case forms::Kind::OptionButton: return QAccessible::RadioButton;
    case forms::Kind::Picture: return QAccessible::Graphic;
    default: return QAccessible::NoRole;
    }
}

const forms::Control* promptOf(sottrazione& w, const forms::Control& box)
{
    if (&box == &w.Text1)
        return &w.primoaddendo;
    if (&box == &w.Text2)
        return &w.secondoaddendo;
    return &w.risultato;
}

// Role, name and state of every control as an assistive tool reads them.
void checkAccessible(Screen& s)
{
    for (forms::Control* c : s.core().controls()) {
        QWidget* w = s.widget(*c);
        if (!w)
            continue;
        SCOPED_TRACE(c->name());
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), roleOf(c->kind()));
        EXPECT_EQ(a->role(), accessibleRoleOf(s.core().accessibleRole(*c))); // the window's role, applied
        // A label reads as its text; every other widget is told the window's name.
        std::string name = c->Caption();
        if (c->kind() == forms::Kind::Label)
            std::replace(name.begin(), name.end(), '\r', '\n');
        else
            name = s.core().accessibleName(*c);
        if (s.core().needsName(*c)) {
            EXPECT_FALSE(forms::blank(name));
        }
        if (c->kind() == forms::Kind::TextBox) {
            // Its prompt's words while the prompt says any.
            if (const std::string& prompt = promptOf(s.core(), *c)->Caption(); !forms::blank(prompt)) {
                EXPECT_NE(prompt.find(name), std::string::npos) << prompt;
            }
            EXPECT_EQ(a->text(QAccessible::Value).toStdString(), static_cast<forms::TextBox*>(c)->Text());
            const auto labels = a->relations(QAccessible::Label);
            ASSERT_EQ(labels.size(), 1);
            EXPECT_EQ(labels[0].first->object(), s.widget(*promptOf(s.core(), *c)));
        }
        if (c->kind() == forms::Kind::Picture) {
            EXPECT_EQ(name, "\u2190");
        }
        EXPECT_EQ(a->text(QAccessible::Name).toStdString(), name);
        const QAccessible::State st = a->state();
        EXPECT_EQ(bool(st.disabled), !c->Enabled());
        EXPECT_EQ(bool(st.invisible), !w->isVisible());
        EXPECT_EQ(bool(st.focused), s.core().focus() == c);
        if (c->kind() == forms::Kind::OptionButton) {
            EXPECT_EQ(bool(st.checked), static_cast<forms::OptionButton*>(c)->Value());
        }
    }
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(s.view.menuBar());
    ASSERT_EQ(bar->childCount(), 4);
    const char* entries[] = {"Italiano", "English", "Francais", "Español"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bar->child(i)->role(), QAccessible::MenuItem);
        EXPECT_EQ(bar->child(i)->text(QAccessible::Name), QString::fromUtf8(entries[i]));
    }
}

} // namespace

TEST(Accessibility, EveryControlWithItsRoleNameAndState)
{
    Screen s;
    checkAccessible(s);
    const auto nameOf = [&](const forms::Control& c) {
        return QAccessible::queryAccessibleInterface(s.widget(c))->text(QAccessible::Name);
    };
    // Blank captions and prompts: the window's own names, Italian before a language.
    EXPECT_EQ(nameOf(s.core().Azzera), QStringLiteral("Azzera"));
    EXPECT_EQ(nameOf(s.core().Text3), QStringLiteral("Differenza"));
    s.click(s.core().CmdEnglish);
    EXPECT_EQ(nameOf(s.core().Text1), QStringLiteral("First number"));
    s.click(s.core().computer);
    s.d.forceDraws(20, 17, 5);
    s.click(s.core().Option2);
    s.keys("2");
    s.view.tick();
    checkAccessible(s);
    // A box is named by its prompt in the language of the moment.
    QAccessibleInterface* answer = QAccessible::queryAccessibleInterface(s.widget(s.core().Text3));
    EXPECT_EQ(answer->text(QAccessible::Name), QStringLiteral("Now check"));
    s.clickMenu(s.core().italiano);
    EXPECT_EQ(nameOf(s.core().Text2), QStringLiteral("Secondo numero")); // its prompt blank again
    checkAccessible(s);
    s.click(s.core().sceltamia);
    checkAccessible(s);
    QAccessibleInterface* first = QAccessible::queryAccessibleInterface(s.widget(s.core().Text1));
    EXPECT_EQ(first->text(QAccessible::Name), QStringLiteral("Scrivi il primo numero"));
}

// An assistive tool that writes into a box does not get past the window:
// the box shows the window's text again.
TEST(Accessibility, WritingIntoABoxFromOutsideIsUndone)
{
    Screen s;
    s.click(s.core().CmdEnglish);
    s.click(s.core().sceltamia);
    s.keys("9");
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(s.widget(s.core().Text1));
    ASSERT_NE(a->editableTextInterface(), nullptr);
    a->editableTextInterface()->insertText(0, QStringLiteral("x"));
    QCoreApplication::processEvents();
    EXPECT_EQ(s.boxText(s.core().Text1), QStringLiteral("9"));
    EXPECT_EQ(s.core().Text1.Text(), "9");
    // Moving the caret from outside moves the window's caret.
    ASSERT_NE(a->textInterface(), nullptr);
    a->textInterface()->setCursorPosition(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(s.core().Text1.caret(), 1);
    s.keys("8");
    EXPECT_EQ(s.core().Text1.Text(), "98");
}

// ---- What the window decides of the pointer, the keys and the boxes --------

namespace {

// Child mode in English: Text1 has the focus and holds "123", all selected.
void threeSelected(Screen& s)
{
    s.click(s.core().CmdEnglish);
    s.click(s.core().sceltamia);
    s.keys("123");
    s.key(Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(s.core().Text1.selLength(), 3);
}

void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

// F2 is the window's key: the clock is spoken, and nothing else happens.
TEST(Keys, F2SpeaksTheClock)
{
    Screen s;
    s.click(s.core().CmdEnglish);
    s.view.tick();
    auto* announcer = s.view.findChild<QWidget*>(QStringLiteral("announcer"));
    ASSERT_NE(announcer, nullptr);
    announcer->setAccessibleName(QString());
    s.key(Qt::Key_F2);
    EXPECT_EQ(announcer->accessibleName().toStdString(), Narration(s.core()).clock());
    EXPECT_FALSE(announcer->accessibleName().isEmpty());
}

// AltGr types its character; Control with Alt takes no shortcut.
TEST(Keys, AltGrTypesAndControlWithAltIsNoShortcut)
{
    Screen s;
    threeSelected(s);
    QApplication::clipboard()->setText(QStringLiteral("5"));
    for (const Qt::Key k : {Qt::Key_H, Qt::Key_V, Qt::Key_X, Qt::Key_C})
        s.key(k, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(s.view.windowHandle(), '7', Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(s.core().Text1.Text(), "123");
    EXPECT_EQ(s.core().Text1.selLength(), 3);
    QTest::keyClick(s.view.windowHandle(), '7', Qt::GroupSwitchModifier);
    EXPECT_EQ(s.core().Text1.Text(), "7");
    EXPECT_EQ(s.boxText(s.core().Text1), QStringLiteral("7"));
}

// A drag from a press in the focused box selects as far as the pointer goes,
// beyond the box too; a text dropped on a box is refused.
TEST(Pointer, ADragSelectsAndADropIsRefused)
{
    Screen s;
    threeSelected(s);
    auto* edit = s.as<QLineEdit>(s.core().Text1);
    const QPoint inside = edit->rect().center();
    mouse(edit, QEvent::MouseButtonPress, QPoint(edit->width() - 2, inside.y()), Qt::LeftButton);
    EXPECT_EQ(s.core().Text1.selLength(), 0);
    EXPECT_EQ(s.core().Text1.caret(), 3);
    mouse(edit, QEvent::MouseMove, QPoint(-200, inside.y()), Qt::LeftButton); // out of the box, leftwards
    EXPECT_EQ(s.core().Text1.anchor(), 3);
    EXPECT_EQ(s.core().Text1.caret(), 0);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("123"));
    mouse(edit, QEvent::MouseButtonRelease, QPoint(-200, inside.y()), Qt::NoButton);
    mouse(edit, QEvent::MouseMove, QPoint(edit->width() - 2, inside.y()), Qt::LeftButton); // no press: no drag
    EXPECT_EQ(s.core().Text1.caret(), 0);

    for (const QString& text : {QStringLiteral("45"), QString(100000, QLatin1Char('9'))}) {
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        EXPECT_FALSE(enter.isAccepted());
        QDropEvent drop(QPointF(inside), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &drop);
        EXPECT_FALSE(drop.isAccepted());
    }
    EXPECT_EQ(s.core().Text1.Text(), "123");
    EXPECT_EQ(s.boxText(s.core().Text1), QStringLiteral("123"));
}

// A box that loses the focus shows its caret only, as the window says, and
// its selection again once the focus is back.
TEST(Focus, ABoxWithoutTheFocusShowsItsCaretOnly)
{
    Screen s;
    threeSelected(s);
    auto* edit = s.as<QLineEdit>(s.core().Text1);
    s.key(Qt::Key_Tab);
    ASSERT_NE(s.core().focus(), &s.core().Text1);
    EXPECT_EQ(s.core().Text1.selLength(), 3);
    EXPECT_FALSE(edit->hasSelectedText());
    EXPECT_EQ(edit->cursorPosition(), s.core().Text1.shownUtf16().caret);
    s.widget(s.core().Text1)->setFocus(Qt::OtherFocusReason); // as an assistive tool gives it
    QCoreApplication::processEvents();
    EXPECT_EQ(s.core().focus(), &s.core().Text1);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("123"));
}

// The boxes as their rows say: the digits against the right edge, a number pad
// asked of an on-screen keyboard.
TEST(Boxes, AlignmentAndNumbersFromTheirRows)
{
    Screen s;
    for (forms::TextBox* box : {&s.core().Text1, &s.core().Text2, &s.core().Text3}) {
        auto* edit = s.as<QLineEdit>(*box);
        EXPECT_EQ(bool(edit->alignment() & Qt::AlignRight), box->row().rightAligned());
        EXPECT_EQ(bool(edit->inputMethodHints() & Qt::ImhPreferNumbers), box->row().numeric());
    }
}
