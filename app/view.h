#pragma once
// The window on screen: one widget per control of the core, placed and
// coloured as the layout says. It forwards every real input into the core and
// then shows what the core changed; it decides nothing and keeps no state of
// the drill. The widget kinds are in app/widgets/, the keys and input
// methods in keys.h, the clipboard and the boxes' context menu in edits.h.
//
// - The core's focus is the widget focus: keys go to whichever control the
//   core says has the focus, Tab walks the core's tab order, and a widget
//   focused from outside (a mouse press, an assistive tool) hands the focus
//   to the core first.
// - Text boxes never edit themselves: typing, pasting, cutting and moving the
//   caret go through the core; any other change to a box's text (an
//   assistive tool writing into it) is put back to the core's text. Their
//   context menu offers Cut, Copy and Paste in the window's words; each acts
//   through the core as its key does. A press, a drag with the button held
//   and a drop go to the window, which decides what each does.
// - Accessibility: every widget has the role and the name the window gives
//   its control, told again whenever the control changes (a number box's
//   name is its prompt label's caption, and the label is its buddy, or what
//   the box holds while the prompt is blank; an arrow's is "←"); a label is
//   read as its text; a disabled control is a disabled widget.
// - Speech: after every input what the narration says appeared is spoken
//   through a hidden notification (widgets/announcer.h); the answer box is
//   described by its subtraction before it takes the focus; the clock is
//   spoken when the window asks for it (a key), never by itself.
#include "window/narration.h"
#include "window/sottrazione.h"

#include <QAccessible>
#include <QMainWindow>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class Announcer;
class QLineEdit;

// The role assistive tools meet for a role the window gives a control.
QAccessible::Role accessibleRoleOf(forms::Role r);

class View : public QMainWindow {
public:
    explicit View(sottrazione& core, QWidget* parent = nullptr);
    ~View() override;

    // Shows in the widgets whatever the core changed since the last call.
    void sync();
    // One interval of the core's timer, then what it changed.
    void tick();

    // The widget that draws a control (nullptr for the timer and menu entries).
    QWidget* widgetFor(const forms::Control& c) const;
    forms::Control* controlFor(const QObject* widget) const;
    QAction* actionFor(const forms::Control& c) const;
    QTimer& timer() { return timer_; }

    // For tests (tests/views/testhook.h): the timer stays stopped, ticks come only
    // through tick(); each input's spoken line (maybe empty) is handed here.
    void holdClock();
    std::function<void(const QString&)> spoken;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Binding {
        forms::Control* control;
        QWidget* widget;
        QAction* action;
        std::uint64_t shown;
    };
    void build();
    QWidget* makeWidget(forms::Control& c, QWidget* parent);
    void showControl(Binding& b);
    void placeWindow();
    bool handleBoxMouse(forms::TextBox& box, QLineEdit* edit, QEvent* event);
    // A click on a button, option or picture, with the press's count and button.
    void pressed(forms::Control& c, forms::MouseButton button = forms::MouseButton::Left);
    void serve(forms::Request request, QPoint at = QPoint()); // what the window asked for, then act()
    void act(); // after every input: show what changed

    sottrazione& core_;
    Narration narration_{core_};
    QWidget* face_ = nullptr;
    Announcer* announcer_ = nullptr;
    QTimer timer_;
    std::vector<Binding> bindings_;
    std::unordered_map<const QObject*, forms::Control*> byWidget_;
    std::uint64_t windowShown_ = ~0ull;
    QSize frameShown_;     // window decorations when the core's size was last applied
    bool syncing_ = false; // widget changes made by sync(), not by the user
    bool clockHeld_ = false;
    int pressCount_ = 1;   // the platform's count of the last mouse press
    QAction* menuShown_ = nullptr; // the menu bar's entry shown with the window's focus
};
