// Whole exercises with the mouse and the keyboard, as a child does them.
#include "tests/qt/screen.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

using qt_support::Screen;

namespace {

// Asks the Qt widget rather than the control, so each check covers what the view actually shows.
bool enabled(Screen& s, const forms::Control& c) { return s.widget(c)->isEnabled(); }

// English, "The pc chooses", "Within 20" drawing 17 and 5.
void startWithinTwenty(Screen& s)
{
    s.click(s.core().CmdEnglish);
    s.click(s.core().computer);
    // Set before the click on Option2, since the tests then expect 17 and 5 in the boxes right
    // after that click.
    s.d.forceDraws(20, 17, 5);
    s.click(s.core().Option2);
}

// Chooses the entry of the open context menu whose text is given, with the
// mouse, once the menu is up; closes the menu if it never shows that entry.
void chooseInContextMenu(QObject* context, const QString& text)
{
    // The right click that opens the menu runs the menu's own event loop, so this zero-delay timer
    // fires while the menu is up; callers must arm it before sending that click.
    QTimer::singleShot(0, context, [text] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A failed assertion returns only from this lambda, not from the test, which is why the
        // menu is closed explicitly below.
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            if (a->text() == text) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                return;
            }
        // Without closing, the menu's loop would keep waiting and the click that opened it would
        // never return.
        menu->close();
        ADD_FAILURE() << "no entry " << text.toStdString();
    });
}

} // namespace

TEST(Road, ComputerModeInEnglish)
{
    Screen s;
    startWithinTwenty(s);
    EXPECT_EQ(s.boxText(s.core().Text1), QStringLiteral("17"));
    EXPECT_EQ(s.boxText(s.core().Text2), QStringLiteral("5"));
    EXPECT_EQ(s.boxText(s.core().Text3), QString());
    EXPECT_EQ(s.focused(), &s.core().Text3);
    EXPECT_EQ(s.labelText(s.core().risultato), QStringLiteral("Write the result"));

    s.keys("2");
    EXPECT_EQ(s.labelText(s.core().risultato), QStringLiteral("Now check"));
    EXPECT_TRUE(enabled(s, s.core().controlla));
    s.keys("1");
    EXPECT_EQ(s.boxText(s.core().Text3), QStringLiteral("12"));
    // The answer grows to the left: "2" then "1" gives "12" with the caret left at 0, in front of
    // both digits.
    EXPECT_EQ(s.as<QLineEdit>(s.core().Text3)->cursorPosition(), 0);

    s.click(s.core().controlla);
    EXPECT_EQ(s.labelText(s.core().domande), QStringLiteral("Questions 1"));
    EXPECT_EQ(s.labelText(s.core().messGiusto), QStringLiteral("The operation was right:   17 -  5 =  12"));
    EXPECT_TRUE(enabled(s, s.core().pulisci));
    // Checking clears the option, so a new operation needs a fresh choice of range.
    EXPECT_FALSE(s.as<QAbstractButton>(s.core().Option2)->isChecked());
    EXPECT_FALSE(enabled(s, s.core().Text3));
}

// A full stop or a comma typed into a box is a Backspace, filter and all.
TEST(Road, FullStopAndCommaActAsBackspace)
{
    struct Case {
        const char* name;
        Qt::Key key;
    };
    for (const Case& k : {Case{"Backspace", Qt::Key_Backspace}, Case{"full stop", Qt::Key_Period},
                          Case{"comma", Qt::Key_Comma}}) {
        // Each case builds its own Screen, so no text, focus or clipboard carries over from the
        // previous key.
        SCOPED_TRACE(k.name);
        Screen s;
        startWithinTwenty(s);
        s.keys("21");
        // Typing "21" leaves "12" with the caret at 0; End moves it to 2 so the key under test
        // removes the last digit.
        s.key(Qt::Key_End);
        EXPECT_EQ(s.as<QLineEdit>(s.core().Text3)->cursorPosition(), 2);
        s.key(k.key);
        // All three keys record the same last-key code as a plain Backspace.
        EXPECT_EQ(s.core().ultimoTasto, 8);
        // The box lost its last digit, and the filter then emptied it.
        EXPECT_EQ(s.boxText(s.core().Text3), QString());
        EXPECT_EQ(s.labelText(s.core().risultato), QStringLiteral("Write the result"));
        EXPECT_FALSE(enabled(s, s.core().controlla));
    }
}

TEST(Road, PasteWithCtrlVAndFromTheContextMenu)
{
    for (bool fromMenu : {false, true}) {
        SCOPED_TRACE(fromMenu ? "context menu" : "Ctrl+V");
        Screen s;
        startWithinTwenty(s);
        s.keys("2");
        // Set after typing "2", so the paste is the only thing that puts the "1" in the box.
        QApplication::clipboard()->setText(QStringLiteral("1"));
        if (fromMenu) {
            // Armed before the right click, which blocks until the menu is closed.
            chooseInContextMenu(&s.view, QStringLiteral("Paste"));
            s.click(s.core().Text3, Qt::RightButton);
        } else {
            s.key(Qt::Key_V, Qt::ControlModifier);
        }
        // Pasted at the caret, before the 2; the last key typed was a digit.
        EXPECT_EQ(s.boxText(s.core().Text3), QStringLiteral("12"));
        // The core's text must agree with the widget, so the paste went through the window and not
        // only into the QLineEdit.
        EXPECT_EQ(s.core().Text3.Text(), "12");
        s.click(s.core().controlla);
        EXPECT_EQ(s.labelText(s.core().messGiusto), QStringLiteral("The operation was right:   17 -  5 =  12"));
    }
}

TEST(Road, ContextMenuWordsAndCopy)
{
    Screen s;
    startWithinTwenty(s);
    s.keys("21");
    // Ctrl+A is checked on the core's selection length as well as on the widget's selected text.
    s.key(Qt::Key_A, Qt::ControlModifier); // select all, through the core
    EXPECT_EQ(s.core().Text3.selLength(), 2);
    EXPECT_EQ(s.as<QLineEdit>(s.core().Text3)->selectedText(), QStringLiteral("12"));
    // Emptying the clipboard makes the later "12" prove that Copy wrote it, and it is why Paste is
    // listed as off.
    QApplication::clipboard()->clear();
    QStringList words;
    // Armed before chooseInContextMenu's timer, so it reads the entries first, while the menu is
    // still open and before Copy is clicked.
    QTimer::singleShot(0, &s.view, [&words] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions())
                words << a->text() + (a->isEnabled() ? "" : " (off)");
        }
    });
    chooseInContextMenu(&s.view, QStringLiteral("Copy"));
    // The point (2, 2) sits inside the box near its corner, so the right click lands on Text3
    // itself.
    s.click(s.core().Text3, Qt::RightButton, QPoint(2, 2));
    // The window's words, in its language whatever the desktop's.
    EXPECT_EQ(words, QStringList({"Cut", "Copy", "Paste (off)"}));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("12"));
    EXPECT_EQ(s.boxText(s.core().Text3), QStringLiteral("12"));
}

TEST(Road, ChildModeWithClicksIntoTheBoxes)
{
    Screen s;
    s.click(s.core().CmdEnglish);
    s.click(s.core().sceltamia);
    EXPECT_EQ(s.focused(), &s.core().Text1);
    EXPECT_EQ(s.labelText(s.core().primoaddendo), QStringLiteral("Write the first number"));
    s.keys("9");
    EXPECT_EQ(s.boxText(s.core().Text1), QStringLiteral("9"));
    EXPECT_EQ(s.labelText(s.core().secondoaddendo), QStringLiteral("Write the second number"));
    ASSERT_TRUE(enabled(s, s.core().Text2));

    // Moving to the second box disables the first, so a finished number cannot be edited again.
    s.click(s.core().Text2);
    EXPECT_EQ(s.focused(), &s.core().Text2);
    EXPECT_FALSE(enabled(s, s.core().Text1));
    s.keys("4");
    EXPECT_EQ(s.boxText(s.core().Text2), QStringLiteral("4"));
    EXPECT_EQ(s.labelText(s.core().risultato), QStringLiteral("Write the result"));
    ASSERT_TRUE(enabled(s, s.core().Text3));

    s.click(s.core().Text3);
    EXPECT_EQ(s.focused(), &s.core().Text3);
    EXPECT_FALSE(enabled(s, s.core().Text2));
    s.keys("5");
    EXPECT_EQ(s.labelText(s.core().risultato), QStringLiteral("Now check"));
    s.click(s.core().controlla);
    EXPECT_EQ(s.labelText(s.core().domande), QStringLiteral("Questions 1"));
    EXPECT_EQ(s.labelText(s.core().messGiusto), QStringLiteral("The operation was right:   9 -  4 =  5"));
}

// A click in a box puts the caret where the mouse is.
TEST(Road, ClickPlacesTheCaret)
{
    Screen s;
    s.click(s.core().CmdEnglish);
    s.click(s.core().sceltamia);
    s.keys("123");
    auto* edit = s.as<QLineEdit>(s.core().Text1);
    ASSERT_EQ(edit->text(), QStringLiteral("123"));
    // A point 4 pixels inside the right edge lies past the last digit, so the caret goes to 3,
    // after "123"; 4 pixels from the left edge gives 0.
    s.click(s.core().Text1, Qt::LeftButton, QPoint(edit->width() - 4, edit->height() / 2));
    EXPECT_EQ(s.core().Text1.caret(), 3);
    EXPECT_EQ(edit->cursorPosition(), 3);
    s.click(s.core().Text1, Qt::LeftButton, QPoint(4, edit->height() / 2));
    EXPECT_EQ(s.core().Text1.caret(), 0);
}

TEST(Road, LanguageFromThePanelAndFromTheMenu)
{
    struct Row {
        const char* control;
        const char* english;
        const char* spanish;
    };
    const Row rows[] = {
        {"Label4", "Subtraction", "Sustracciòn"},
        {"Label5", "Choose the numbers or let the computer do it", "Elagis tù les nombres o  el  computer "},
        {"controlla", "Check", "Control"},
        {"Azzera", "Set at zero", "Borra"},
        {"Frame2", "Choice", "Selecta"},
        {"sceltamia", "I choose", " Yo elego "},
        {"computer", "The pc chooses", "Selecta di computer"},
        {"domande", "Questions 0", "Preguntas  0"},
        {"errori", "Mistakes 0", "Faltas 0"},
        {"giorno", "Today is 13/12/26", "Hoy es 13/12/26"},
        {"ora", "It is 14:05:09", "Son las    14:05:09"},
    };
    Screen s;
    s.click(s.core().CmdEnglish);
    EXPECT_FALSE(s.widget(s.core().Frame3)->isVisible());
    EXPECT_TRUE(s.widget(s.core().Frame2)->isVisible());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.control);
        // The control is looked up by name and dereferenced, so every name in the table must exist
        // on the window.
        EXPECT_EQ(qt_support::shownText(s.widget(*s.core().find(r.control))), QString::fromUtf8(r.english));
    }
    s.clickMenu(s.core().Spagnolo);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.control);
        EXPECT_EQ(qt_support::shownText(s.widget(*s.core().find(r.control))), QString::fromUtf8(r.spanish));
    }
}

TEST(Road, AnEmojiTypedOrCommittedWipesTheAnswerLikeAnyNonDigit)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    for (const bool byInputMethod : {false, true}) {
        SCOPED_TRACE(byInputMethod ? "input-method commit" : "key event");
        Screen s;
        startWithinTwenty(s);
        s.keys("2");
        ASSERT_EQ(s.boxText(s.core().Text3), QStringLiteral("2"));
        QWidget* box = s.widget(s.core().Text3);
        if (byInputMethod) {
            // An input method delivers text as a commit string with no key at all, a separate path
            // from a key press.
            QInputMethodEvent commit;
            commit.setCommitString(emoji);
            QApplication::sendEvent(box, &commit);
        } else {
            // The key code is 0, so only the event's text carries the character.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, emoji);
            QApplication::sendEvent(box, &press);
        }
        // The whole answer is wiped, not just the new character, and the focus stays in the box
        // for a retry.
        EXPECT_EQ(s.boxText(s.core().Text3), QString());
        EXPECT_EQ(s.labelText(s.core().risultato), QStringLiteral("Write the result"));
        EXPECT_FALSE(enabled(s, s.core().controlla));
        EXPECT_EQ(s.focused(), &s.core().Text3);
    }
}

// The answer grows to the left; once the box closes (six characters, or a
// longer paste), it shows its right end: the units digit, typed first.
TEST(Road, AClosedAnswerBoxShowsItsUnitsDigit)
{
    struct Case {
        const char* what;
        const char* typed;
        const char* pasted;
    };
    // One box closes after six typed digits; the other closes when a long paste lands after a
    // single digit.
    const Case cases[] = {{"six digits typed", "987654", ""}, {"a long paste after a digit", "7", "12345678901"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen s;
        startWithinTwenty(s);
        QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        s.keys(c.typed);
        // The paste is sent only when a case gives paste text.
        if (*c.pasted)
            s.key(Qt::Key_V, Qt::ControlModifier);
        auto* box = s.as<QLineEdit>(s.core().Text3);
        // A closed box is disabled, so nothing more can be typed into it.
        ASSERT_FALSE(box->isEnabled());
        const QString text = box->text();
        // The first typed digit ends the text: "987654" shows as "456789", and "7" followed by a
        // paste at caret 0 still ends in "7".
        EXPECT_TRUE(text.endsWith(QString::fromLatin1(c.typed).left(1)));
        EXPECT_EQ(box->cursorPosition(), text.size()); // the view shows the end...
        // The caret rectangle's centre lies inside the contents, so the box has scrolled to show
        // its right end rather than only placing the caret there.
        EXPECT_TRUE(box->contentsRect().contains(box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center())); // ...in view
    }
}
