#pragma once
// The window on screen: one widget per control of the core, placed and
// coloured as the layout says. It forwards every real input into the core and
// then shows what the core changed; it decides nothing and keeps no state of
// the drill.
#include "window/sottrazione.h"

#include <QMainWindow>
#include <QTimer>

#include <cstdint>
#include <unordered_map>
#include <vector>

class QLineEdit;

class View : public QMainWindow {
public:
    explicit View(sottrazione& core, QWidget* parent = nullptr);
    ~View() override;

    // Shows in the widgets whatever the core changed since the last call.
    void sync();

    // The widget that draws a control (nullptr for the timer and menu entries).
    QWidget* widgetFor(const forms::Control& c) const;
    forms::Control* controlFor(const QObject* widget) const;
    QAction* actionFor(const forms::Control& c) const;
    QTimer& timer() { return timer_; }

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
    void placeAutoSized(Binding& b);
    bool handleKey(QKeyEvent* e);
    void contextMenuFor(forms::TextBox& box, QLineEdit* edit, const QPoint& at);
    void act(); // after every input: show what changed

    sottrazione& core_;
    QWidget* face_ = nullptr;
    QTimer timer_;
    std::vector<Binding> bindings_;
    std::unordered_map<const QObject*, forms::Control*> byWidget_;
    std::uint64_t windowShown_ = ~0ull;
};

// Font family that stands in for a family the layout names.
QString familyFor(const char* layoutFamily);
