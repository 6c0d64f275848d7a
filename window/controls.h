#pragma once
// The forms facility: the kinds of control, their members and the event rules.
// No toolkit here. The logic sets members; the user's side (a click, a typed
// character, Tab, a paste, a menu entry, a timer tick) comes in through Window.
//
// Choices where the rules leave room:
// - Every 16-bit code typed into a box runs KeyPress. The box then inserts a
//   printable code (32..126, 160..65535 but the surrogates) at the caret over
//   any selection, deletes before the caret for 8 (Backspace), and ignores any
//   other code.
// - A paste (and the Delete key, and a cut) does not pass KeyPress: the change
//   it makes raises Change, judged by whatever the last typed key left.
// - Space (32) and Enter (13) typed while a command button or an option button
//   has the focus press it, as a click would; nothing else reaches buttons.
// - When the control with the focus can no longer take it (disabled, hidden,
//   or its frame hidden), the focus moves on along the tab order to the next
//   control that can; with none, nothing has the focus.
// - A click on an option button that is already selected raises Click again.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace forms {

enum class Kind { Frame, CommandButton, TextBox, Label, OptionButton, Picture, Timer, MenuEntry };

struct LayoutRow;
class Window;

class Control {
public:
    Control(Window& window, const char* name);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const LayoutRow& row() const { return *row_; }
    const std::string& name() const { return name_; }
    Kind kind() const;
    Window& window() const { return window_; }
    Control* container() const { return container_; } // its frame, or nullptr

    bool Visible() const { return visible_; }
    bool Enabled() const { return enabled_; }
    const std::string& Caption() const { return caption_; }

    // Visible, enabled and not inside a hidden frame: takes clicks and keys.
    bool takesInput() const;
    // Takes input and is of a kind that can hold the focus.
    bool canFocus() const;
    bool hasFocus() const;

    // Raised by a user's click (or Space/Enter on a focused button); never by code.
    std::function<void()> Click;

    // Bumped whenever something drawn changes; a view redraws what moved on.
    std::uint64_t revision() const { return revision_; }

protected:
    void setVisibleImpl(bool v);
    void setEnabledImpl(bool e);
    void setCaptionImpl(const std::string& c);
    void touched();

private:
    friend class Window;
    Window& window_;
    const LayoutRow* row_;
    std::string name_;
    Control* container_ = nullptr;
    bool visible_ = true;
    bool enabled_ = true;
    std::string caption_;
    std::uint64_t revision_ = 0;
};

class Frame : public Control {
public:
    using Control::Control;
    void setCaption(const std::string& c) { setCaptionImpl(c); }
    void setVisible(bool v) { setVisibleImpl(v); }
};

class CommandButton : public Control {
public:
    using Control::Control;
    void setCaption(const std::string& c) { setCaptionImpl(c); }
    void setEnabled(bool e) { setEnabledImpl(e); }
};

class Label : public Control {
public:
    using Control::Control;
    // A carriage return (13) starts a new line.
    void setCaption(const std::string& c) { setCaptionImpl(c); }
    void setVisible(bool v) { setVisibleImpl(v); }
};

class Picture : public Control {
public:
    using Control::Control;
};

class OptionButton : public Control {
public:
    using Control::Control;
    bool Value() const { return value_; }
    void setCaption(const std::string& c) { setCaptionImpl(c); }
    void setVisible(bool v) { setVisibleImpl(v); }
    // Raises nothing. The logic only ever clears an option.
    void setValue(bool v);

private:
    friend class Window;
    bool value_ = false;
};

class TextBox : public Control {
public:
    TextBox(Window& window, const char* name);
    const std::string& Text() const { return text_; }
    // A different text raises Change at once, nested, before this returns;
    // the same text raises nothing. The caret goes to the start.
    void setText(const std::string& t);
    void setEnabled(bool e) { setEnabledImpl(e); }
    // Caret at this position (0 = before the first character), nothing selected.
    void setSelStart(int pos);
    void setFocus();

    int selStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
    int selLength() const { return anchor_ < caret_ ? caret_ - anchor_ : anchor_ - caret_; }
    int caret() const { return caret_; } // the moving end of a selection
    int length() const { return length_; } // in characters (code points)

    std::function<void(std::int16_t& key)> KeyPress;
    std::function<void()> Change;

private:
    friend class Window;
    // The box's own edits on the user's side. Each raises Change if the text changed.
    void insertText(const std::string& utf8);
    void deleteSelectionOr(int direction);
    void replaceText(const std::string& t, int caret);

    std::string text_;
    int length_ = 0;
    int caret_ = 0;
    int anchor_ = 0;
};

class Timer : public Control {
public:
    using Control::Control;
    int Interval() const { return interval_; }
    void setInterval(int ms);
    std::function<void()> Tick;

private:
    int interval_ = 0;
};

class MenuEntry : public Control {
public:
    using Control::Control;
};

// The one window: its own members, the registry of its controls, the focus
// and the user's side of every event.
class Window {
public:
    explicit Window(const char* caption);
    virtual ~Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const std::string& Caption() const { return caption_; }
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void setLeft(int v);
    void setTop(int v);
    void setWidth(int v);
    void setHeight(int v);
    // Raises Load, once, before the window is first shown.
    void load();
    std::function<void()> Load;
    // Ends the program: the window takes no more input, Unloaded is raised.
    void unload();
    bool unloaded() const { return unloaded_; }
    std::function<void()> Unloaded;
    std::uint64_t revision() const { return geometryRevision_; }

    // Every control, in stacking order (the first on top within its container).
    const std::vector<Control*>& controls() const { return controls_; }
    Control* find(const std::string& name) const;
    const std::vector<Control*>& tabOrder() const { return tabOrder_; }
    Control* focus() const { return focus_; }

    // The user's side.
    void show();                              // first focus, as the window appears
    void click(Control& c);                   // mouse click (or menu entry)
    void type(std::uint16_t code);            // one character to the focused control
    void tab(bool backwards = false);         // Tab / Shift+Tab
    void paste(const std::string& utf8);      // into the focused box, at the caret
    void deleteForward();                     // the Delete key in the focused box
    void cut();                               // removes the focused box's selection
    void moveCaret(int pos, bool extend);     // caret keys and mouse in the focused box
    void tick();                              // one interval of every running timer
    void close();                             // the title bar's close box

    // Called by controls.
    void registerControl(Control& c);
    void setTabOrder(const std::vector<Control*>& order) { tabOrder_ = order; }
    void giveFocus(Control& c);
    void focusMayHaveGone();
    std::uint64_t nextRevision() { return ++revisionCounter_; }

private:
    TextBox* focusedBox() const;
    Control* nextFocusable(Control* from, bool backwards) const;

    std::string caption_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool unloaded_ = false;
    bool loaded_ = false;
    std::vector<Control*> controls_;
    std::vector<Control*> tabOrder_;
    Control* focus_ = nullptr;
    std::uint64_t revisionCounter_ = 0;
    std::uint64_t geometryRevision_ = 0;
};

// Helpers on UTF-8 text, counted in code points.
int utf8Length(const std::string& s);
std::size_t utf8Offset(const std::string& s, int index); // byte offset of code point index
std::string utf8Encode(std::uint32_t codePoint);
bool printableCode(std::uint16_t code);

} // namespace forms
