#pragma once
// A way in for the tests that compare the views, in a test build of the Qt
// program (sottrazione_hooked, hooked_main.cpp); the installed program has
// none. The test build holds its clock
// still and takes commands on standard input, one a line, answering each on
// standard output with what the window shows then (window/state_text.h),
// lines "(wrong) NAME <TAB> shown <TAB> wanted" for each widget that shows
// something other than its control holds, and a line "--". What was spoken
// is every line said since the last answer, joined by ". ".
//   state          nothing more
//   tick N         N intervals of the window's timer
//   commit TEXT    an input method commits TEXT (\\ \t \r \n escaped) to the focused widget
//                  (these two, and focus, are lines of the session language, real_actions.h)
//   focus NAME     an assistive tool gives NAME's widget the focus (its accessible
//                  action, where the widget offers it)
//   popup          the pop-up menu that is open (a box's edit menu) closes unchosen
//   where NAME     (answered "x y w h" instead) where NAME's widget or menu entry is on the screen
// Real X input (xdotool) goes to the window as a user's does; to know when
// all of it has been handled, the test then changes the window's property
// CUT_BUFFER7 (xprop): the change arrives after that input, in order, and is
// answered as "state" is, after the events that came before it.
// Double clicks are presses at most 200 ms apart. At start it writes "window ID" (the X window's id) and a state.
#include "window/narration.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>

class View;
class sottrazione;

class TestHook : public QObject, public QAbstractNativeEventFilter {
public:
    TestHook(sottrazione& core, View& view);
    ~TestHook() override;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    void read();
    void command(const QByteArray& line);
    void answer();
    void answerLater(int hops);
    QString wrongWidgets() const;

    sottrazione& core_;
    View& view_;
    Narration narration_; // for the boxes' descriptions only
    QSocketNotifier input_;
    QByteArray pending_;
    QString spoken_;
    unsigned keyPresses_ = 0; // the X key presses come so far, the keyboard's repeats among them
};
