#pragma once
// The forms facility: the kinds of control, their members and the event rules.
// No toolkit here, and no particular window: a Window is built from its form
// (caption, layout rows, tab order, menu bar), and each control declared on it
// takes its row by name. The logic sets members; the user's side (a click, a
// typed character, Tab, a paste, caret keys, a menu entry, a timer tick) comes
// in through Window, and a view only forwards it there.
//
// Choices where the rules leave room:
// - Every character typed into a box runs KeyPress, with its 16-bit code; a
//   character beyond 16 bits runs it with U+FFFD, the replacement character,
//   and a code that is no character at all (a lone surrogate, past U+10FFFF)
//   is typed as U+FFFD. The box then inserts a printable character (32..126,
//   160 and up but the surrogates; the character typed itself when KeyPress
//   left its code as it was) at the caret over any selection, deletes before
//   the caret for 8 (Backspace), and ignores any other code.
// - A paste (and the Delete key, and a cut) does not pass KeyPress: the change
//   it makes raises Change, judged by whatever the last typed key left. A
//   box holds one line: a paste's line breaks are dropped.
// - Caret keys: Left and Right move one character, Home and End to the ends;
//   without Shift, Left and Right on a selection go to its start or its end.
//   With Shift they move the caret and keep the anchor. Select-all selects the
//   whole text, the caret at its end.
// - Space (32) and Enter (13) typed while a command button or an option button
//   has the focus press it, as a click would; nothing else reaches buttons.
// - When the control with the focus can no longer take it (disabled, hidden,
//   or its frame hidden), the focus moves on along the tab order to the next
//   control that can; with none, nothing has the focus.
// - A click on an option button that is already selected raises Click again.
// - Focus given from outside (a view's own focus change, an assistive tool)
//   goes only to a control that can take it, and raises nothing.
// - A box that loses the focus keeps its text, caret and selection, and
//   shows only its caret until the focus comes back: a text field shows no
//   selection without the focus on either platform. Losing the focus, as
//   taking it, marks the control to be drawn again.
// - The pointer dragged with the left button held from a press in a box
//   that has the focus selects, from where the press put the caret to where
//   the pointer is, as far as it goes; nothing else drags. No control takes
//   a text dropped on it.
// - The menu bar by keyboard: F10 alone, or Alt pressed and let go with no
//   other key, character or press between (Shift, Control or AltGr held with
//   it count as another key), puts the focus on the bar's first entry; the
//   window remembers the control that had it. While the bar has the focus,
//   Left and Right move along the entries and wrap, Home and End go to the
//   ends, Enter and Space click the entry; Escape, F10, or Alt alone again
//   give the focus back to the control remembered, or, if that one can no
//   longer take it, to the first of the tab order that can. Nothing else
//   typed there does anything (Tab included: Tab never enters the bar). A
//   press anywhere, or a click of an entry, leaves the bar first, the focus
//   given back as by Escape; a focus given from outside leaves it too.
#include "forms/accessibility.h"
#include "forms/input.h"
#include "forms/text.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace forms {

enum class Kind { Frame, CommandButton, TextBox, Label, OptionButton, Picture, Timer, MenuEntry };
const char* kindName(Kind k);
bool isWindowed(Kind k); // frames, buttons, boxes, options, pictures
// The kinds that can hold the focus, and so take a press on the window's
// face: command buttons, boxes, option buttons, pictures. Labels and frames
// take neither, whatever their state (Control::canFocus says when).
bool holdsFocus(Kind k);

constexpr int twipsPerPixel = 15;
constexpr std::int32_t noColour = -1; // the platform's default

struct Font {
    const char* family; // nullptr: the window's default font
    double points;      // 0: the default size
    bool bold, italic, underline;
};

// A control as built: its place and size in twips (inside its frame, or the
// window's client area), colours, font, caption or text, and how it starts.
struct LayoutRow {
    const char* name;
    Kind kind;
    const char* container; // nullptr: the window
    int left, top, width, height;
    std::int32_t background, foreground; // 0xRRGGBB or noColour
    Font font;
    const char* caption;   // caption, or a box's text, as built
    // How the control starts, and what its kind leaves open: any of these,
    // joined with |, or none ({}).
    enum Flags : unsigned {
        Hidden = 1u << 0,
        Disabled = 1u << 1,
        AutoSize = 1u << 2,     // a label: sized to its caption, on one line
        RightAligned = 1u << 3, // a box: its text set against its right edge (else its left)
        Numeric = 1u << 4,      // a box: takes numbers, for a touch keyboard to offer its number pad
    };
    Flags flags;

    bool hidden() const { return flags & Hidden; }
    bool disabled() const { return flags & Disabled; }
    bool autoSize() const { return flags & AutoSize; }
    bool rightAligned() const { return flags & RightAligned; }
    bool numeric() const { return flags & Numeric; }
};
constexpr LayoutRow::Flags operator|(LayoutRow::Flags a, LayoutRow::Flags b)
{
    return static_cast<LayoutRow::Flags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

struct MenuRow {
    const char* name;
    const char* caption;
};

// The font families a form names, and the family drawn in their place where
// a family is not installed.
struct FontStandIn {
    const char* family;
    const char* standIn;
};

// A window as built. Rows come in stacking order within each container (the
// first on top), every frame before its controls.
struct Form {
    const char* caption;
    int clientWidth, clientHeight; // in twips
    Font defaultFont;              // for controls with no font of their own
    const std::vector<LayoutRow>& rows;
    const std::vector<std::string>& tabOrder; // names, in the order Tab visits them
    const std::vector<MenuRow>& menu;          // top-level entries, left to right
    const std::vector<NamingRow>& naming;
    const std::vector<FontStandIn>& fonts;

    const LayoutRow* row(const std::string& name) const;
    const NamingRow* namingOf(const std::string& control) const;
    // The family drawn for a family the layout names (nullptr: the default
    // font's) where that family is not installed.
    const char* standInFor(const char* family) const;
};

class Window;

class Control {
public:
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const LayoutRow& row() const { return *row_; }
    const std::string& name() const { return name_; }
    Kind kind() const { return row_->kind; }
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

    // Bumped whenever something drawn of the control changes; a view draws
    // again each control whose redraw revision moved on.
    std::uint64_t redrawRevision() const { return redrawRevision_; }

protected:
    // Takes the form's row of this name, which must be of this kind: a control
    // declared with the wrong kind, or with no row, stops the program here.
    Control(Window& window, const char* name, Kind kind);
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
    std::uint64_t redrawRevision_ = 0;
};

// The control as its own kind, or nullptr: the kind was checked when the
// control was declared, so the cast below rests on that check.
template <class T>
T* as(Control* c)
{
    return c && c->kind() == T::kindOf ? static_cast<T*>(c) : nullptr;
}
template <class T>
const T* as(const Control* c)
{
    return c && c->kind() == T::kindOf ? static_cast<const T*>(c) : nullptr;
}

class Frame : public Control {
public:
    static constexpr Kind kindOf = Kind::Frame;
    Frame(Window& w, const char* name) : Control(w, name, kindOf) {}
    void setCaption(const std::string& c) { setCaptionImpl(c); }
    void setVisible(bool v) { setVisibleImpl(v); }
};

class CommandButton : public Control {
public:
    static constexpr Kind kindOf = Kind::CommandButton;
    CommandButton(Window& w, const char* name) : Control(w, name, kindOf) {}
    void setCaption(const std::string& c) { setCaptionImpl(c); }
    void setEnabled(bool e) { setEnabledImpl(e); }
};

class Label : public Control {
public:
    static constexpr Kind kindOf = Kind::Label;
    Label(Window& w, const char* name) : Control(w, name, kindOf) {}
    // A carriage return (13) starts a new line (forms::captionLines).
    void setCaption(const std::string& c) { setCaptionImpl(c); }
    void setVisible(bool v) { setVisibleImpl(v); }
};

class Picture : public Control {
public:
    static constexpr Kind kindOf = Kind::Picture;
    Picture(Window& w, const char* name) : Control(w, name, kindOf) {}
};

class OptionButton : public Control {
public:
    static constexpr Kind kindOf = Kind::OptionButton;
    OptionButton(Window& w, const char* name) : Control(w, name, kindOf) {}
    bool Value() const { return value_; }
    void setCaption(const std::string& c) { setCaptionImpl(c); }
    void setVisible(bool v) { setVisibleImpl(v); }
    // Raises nothing. The logic only ever clears an option.
    void setValue(bool v);
    // Its caption as drawn in a space `room` wide and `height` tall, with
    // lines `lineHeight` apart, `width` measuring a text in the same unit:
    // too wide for one line and tall enough for two, it breaks (a newline)
    // at the last blank where both parts fit; otherwise it stands on one
    // line, cut where the room ends.
    std::string captionLines(double room, double height, double lineHeight,
                             const std::function<double(const std::string&)>& width) const;

private:
    friend class Window;
    bool value_ = false;
};

class TextBox : public Control {
public:
    static constexpr Kind kindOf = Kind::TextBox;
    TextBox(Window& w, const char* name);
    const std::string& Text() const { return text_; }
    // A different text raises Change at once, nested, before this returns;
    // the same text raises nothing. The caret goes to the start.
    void setText(const std::string& t);
    void setEnabled(bool e) { setEnabledImpl(e); }
    // Caret at this position (0 = before the first character), nothing selected.
    void setSelStart(int pos);
    void setFocus();

    // Positions count characters (code points).
    int selStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
    int selLength() const { return anchor_ < caret_ ? caret_ - anchor_ : anchor_ - caret_; }
    int caret() const { return caret_; }   // the moving end of a selection
    int anchor() const { return anchor_; } // the fixed end
    int length() const { return length_; }
    std::string selectedText() const;
    // Positions as the toolkits count them, in UTF-16 units, and back.
    int toUtf16(int chars) const;
    int fromUtf16(int units) const;
    // What the box shows of its caret and selection, in UTF-16 units: a
    // disabled box has no caret and shows its right end, where the units
    // digit stands, however long its text; a box without the focus shows its
    // caret and no selection.
    struct Shown {
        int anchor, caret;
    };
    Shown shownUtf16() const;

    std::function<void(std::int16_t& key)> KeyPress;
    std::function<void()> Change;

private:
    friend class Window;
    // The box's own edits on the user's side. Each raises Change if the text changed.
    void insertText(const std::string& utf8);
    void deleteSelectionOr(int direction);
    void replaceText(const std::string& t, int caret);
    void select(int anchor, int caret);

    std::string text_;
    int length_ = 0;
    int caret_ = 0;
    int anchor_ = 0;
};

class Timer : public Control {
public:
    static constexpr Kind kindOf = Kind::Timer;
    Timer(Window& w, const char* name) : Control(w, name, kindOf) {}
    int Interval() const { return interval_; }
    void setInterval(int ms);
    std::function<void()> Tick;

private:
    int interval_ = 0;
};

class MenuEntry : public Control {
public:
    static constexpr Kind kindOf = Kind::MenuEntry;
    MenuEntry(Window& w, const char* name) : Control(w, name, kindOf) {}
};

// One window: its own members, the registry of its controls, the focus and
// the user's side of every event.
class Window {
public:
    explicit Window(const Form& form);
    virtual ~Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const Form& form() const { return form_; }
    const std::string& Caption() const { return caption_; }
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void setLeft(int v);
    void setTop(int v);
    void setWidth(int v);
    void setHeight(int v);
    // The window's start, in its order: Load raised, the window drawn (and
    // shown, on a view's first drawing), the first focus given, the window
    // drawn again. A view calls it once, with its drawing of what changed.
    void start(const std::function<void()>& draw);
    // Raises Load, once, before the window is first shown.
    void load();
    std::function<void()> Load;
    // Ends the program: the window takes no more input, Unloaded is raised.
    void unload();
    bool unloaded() const { return unloaded_; }
    std::function<void()> Unloaded;
    // Bumped whenever the window's place or size changes.
    std::uint64_t geometryRevision() const { return geometryRevision_; }

    // Every control, in stacking order (the first on top within its container).
    const std::vector<Control*>& controls() const { return controls_; }
    // Where a control is drawn in the stack: one drawn at a higher level lies
    // over one at a lower. Within a container the first row lies on top, and
    // every label beneath every windowed control.
    int stackLevel(const Control& c) const;
    Control* find(const std::string& name) const;
    // The controls of the form's tab order that are declared, in that order.
    std::vector<Control*> tabOrder() const;
    Control* focus() const { return focus_; }

    // The user's side.
    void show();                               // first focus, as the window appears
    void click(Control& c);                    // mouse click (or menu entry)
    void type(char32_t codePoint);             // one character to the focused control
    void typeText(const std::string& utf8);    // each character of a text, in order
    void typeText(const std::u16string& utf16);
    void tab(bool backwards = false);          // Tab / Shift+Tab
    void paste(const std::string& utf8);       // pastedText(utf8) into the focused box, at the caret
    void deleteForward();                      // the Delete key in the focused box
    std::string cut();                         // removes the focused box's selection, and returns it
    std::string copy() const;                  // the focused box's selection
    std::string copy(const TextBox& box) const; // a box's selection, focused or not (its edit menu's Copy)
    void caretKey(CaretKey key, bool extend);  // Left, Right, Home, End (Shift: extend)
    void selectAll();                          // the focused box's whole text
    void moveCaret(int pos, bool extend);      // the pointer placing the caret
    void focusFromOutside(Control& c);         // a view or an assistive tool moved the focus
    void tick();                               // one interval of every running timer
    // A press of a mouse button released on the control (a click, as the
    // platform counts it: 1, 2 for the second press of a double click, and on;
    // a view that starts counting again after two gives 1). An even count is
    // no new click, but on a command button. A middle press does nothing; a
    // right press on a box asks for its edit menu. In a box that the press
    // focuses, the caret goes to caretUtf16 (UTF-16 units; -1: where it was).
    Request press(Control& c, int clickCount, MouseButton button, int caretUtf16 = -1);
    // A press on no control that takes one (the bare window, a label, a
    // frame): it leaves the menu bar, and does nothing else.
    void pressElsewhere();
    // A key that is no character, or any key with Control, Alt or AltGr
    // held: `letter` is the key's own letter whatever the keyboard's layout
    // (or its character, for a key with none), `character` what it types on
    // the layout with the modifiers held (0: nothing).
    // Letters with Control: A selects all, C copies, X cuts, V pastes, any
    // other types its control character (H is Backspace); with Alt, or with
    // Control and Alt together, nothing. AltGr is no shortcut: with it a key
    // types its character, as a key alone does, whatever Control and Alt say;
    // a key that types none does what it does with Alt.
    // Shift+Delete cuts, Control+Insert copies, Shift+Insert pastes; the Menu
    // key and Shift+F10 ask for the focused box's edit menu; F2, with any
    // modifier, asks for the clock to be spoken. F10 alone, and Alt (see
    // keyUp), reach the menu bar (the rule above).
    Request key(Key k, Modifiers m, char32_t letter = 0, char32_t character = 0);
    // A key let go. Only Alt's release means anything: after Alt's own press
    // with nothing between, it takes the focus into the menu bar, or out.
    void keyUp(Key k);
    // The keyboard went to another window (Alt+Tab): a held Alt is no longer alone.
    void keyboardLost();
    // The menu bar's entry that has the focus (then also focus()), or nullptr.
    MenuEntry* menuFocus() const { return menuFocus_; }
    // The pointer, dragged with the left button held after a press, now over
    // UTF-16 position caretUtf16 of the pressed box's text (its ends, past
    // them): see the rule above. release(): the button let go, the drag over.
    void drag(int caretUtf16);
    void release();
    TextBox* dragged() const { return dragged_; } // the box a drag selects in, or nullptr
    // A text dragged from elsewhere over a control, and let go on it: no
    // control takes it. takesDrop() tells the platform before the drop, to
    // show it refused; drop() changes nothing and says whether it took it.
    bool takesDrop(const Control& c) const;
    bool drop(Control& c, const std::string& utf8);
    // The edit menu of a box: Cut and Paste while it has the focus (Paste
    // with text on the clipboard, or with a clipboard not read yet: it is
    // read when Paste is chosen, and a clipboard refused, empty or holding
    // text the box's keys reject changes nothing), Copy whenever it has a
    // selection.
    EditMenu editMenu(const TextBox& box, Clipboard clipboard) const;

    // What assistive tools are told of a control. Its name, with the blanks
    // around it dropped: its naming row's own name; else the caption of the
    // label that names it, unless that caption is blank; else its own caption
    // (a label's, a button's, an option's, a frame's, a menu entry's), unless
    // blank; else ownName(). A caption of blanks names nothing.
    Role accessibleRole(const Control& c) const;
    std::string accessibleName(const Control& c) const;
    // The label beside a control that names it in the layout, or nullptr;
    // namingLabel(): that label while its caption names it (is not blank).
    const Control* labelOf(const Control& c) const;
    const Control* namingLabel(const Control& c) const;
    // Whether assistive tools must be told a name for the control: it shows
    // (it and its frame visible) or can take the focus, and it is neither a
    // label (read as the text it shows) nor a plain group (a frame with no
    // options, which only draws).
    bool needsName(const Control& c) const;
    // Visible, and inside no hidden frame, in a window still loaded.
    bool shows(const Control& c) const;
    void close();                              // the title bar's close box
    // The window's own names (below) changed otherwise than with a caption
    // (its language): every control counts as changed, and every view tells
    // its name again.
    void ownNamesChanged();

protected:
    // A control's own name, for assistive tools, where neither its caption
    // nor its label says one (blank): the window's to give, in its language
    // ("" for none).
    virtual std::string ownName(const Control& c) const;

public:

    // Called by controls and by the logic.
    void registerControl(Control& c);
    void giveFocus(Control& c);
    void focusMayHaveGone();
    std::uint64_t nextRedrawRevision() { return ++redrawRevisionCounter_; }

private:
    TextBox* focusedBox() const;
    Control* nextFocusable(Control* from, bool backwards) const;
    std::vector<MenuEntry*> menuEntries() const;
    void enterMenuBar();
    void leaveMenuBar();
    Request menuBarKey(Key k, Modifiers m);

    const Form& form_;
    std::string caption_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool unloaded_ = false;
    bool loaded_ = false;
    std::vector<Control*> controls_;
    std::vector<Control*> tabSlots_; // one a name of the form's tab order; nullptr until declared
    Control* focus_ = nullptr;
    TextBox* dragged_ = nullptr;
    MenuEntry* menuFocus_ = nullptr; // the entry that has the focus, while the bar has it
    Control* beforeMenu_ = nullptr;  // the control that had the focus before the bar
    bool altDown_ = false;           // Alt is held
    bool altAlone_ = false;          // Alt is held, and nothing else came since
    std::uint64_t redrawRevisionCounter_ = 0;
    std::uint64_t geometryRevision_ = 0;
};

} // namespace forms
