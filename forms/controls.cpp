#include "forms/controls.h"

#include <utf8.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace forms {

// Used in the constructor's error messages; "?" covers a value outside the enum.
const char* kindName(Kind k)
{
    switch (k) {
    case Kind::Frame: return "Frame";
    case Kind::CommandButton: return "CommandButton";
    case Kind::TextBox: return "TextBox";
    case Kind::Label: return "Label";
    case Kind::OptionButton: return "OptionButton";
    case Kind::Picture: return "Picture";
    case Kind::Timer: return "Timer";
    case Kind::MenuEntry: return "MenuEntry";
    }
    return "?";
}

// stackLevel ranks these kinds above all the others.
bool isWindowed(Kind k)
{
    return k == Kind::Frame || k == Kind::CommandButton || k == Kind::TextBox
        || k == Kind::OptionButton || k == Kind::Picture;
}

// A linear search in which the first row with that name wins. nullptr means there is no row, and
// Control's constructor turns that into an error.
const LayoutRow* Form::row(const std::string& name) const
{
    for (const LayoutRow& r : rows)
        if (name == r.name)
            return &r;
    return nullptr;
}

const NamingRow* Form::namingOf(const std::string& control) const
{
    for (const NamingRow& n : naming)
        if (control == n.control)
            return &n;
    return nullptr;
}

const char* Form::standInFor(const char* family) const
{
    const std::string named = family ? family : defaultFont.family ? defaultFont.family : "";
    for (const FontStandIn& f : fonts)
        if (named == f.family)
            return f.standIn;
    return nullptr;
}

// ---- Control -------------------------------------------------------------

Control::Control(Window& window, const char* name, Kind kind)
    : window_(window), row_(window.form().row(name)), name_(name)
{
    // A control with no row, or with a kind that differs from its row's kind, stops construction
    // before it can register.
    if (!row_)
        throw std::logic_error(std::string("control ") + name + " has no row in the form of window \""
                               + window.form().caption + "\"");
    if (row_->kind != kind)
        throw std::logic_error(std::string("control ") + name + " is declared as a " + kindName(kind)
                               + ", but its row in the form makes it a " + kindName(row_->kind));
    visible_ = !row_->hidden();
    enabled_ = !row_->disabled();
    caption_ = row_->caption ? row_->caption : "";
    // Registration comes last, after visibility, enabled state and caption are set from the row.
    window.registerControl(*this);
}

// Any hidden or disabled container up the chain blocks input. Once the window is unloaded, nothing
// takes input.
bool Control::takesInput() const
{
    if (window_.unloaded() || !visible_ || !enabled_)
        return false;
    for (Control* c = container_; c; c = c->container_)
        if (!c->visible_ || !c->enabled_)
            return false;
    return true;
}

bool holdsFocus(Kind k)
{
    switch (k) {
    case Kind::CommandButton:
    case Kind::TextBox:
    case Kind::OptionButton:
    case Kind::Picture:
        return true;
    default:
        return false;
    }
}

bool Control::canFocus() const { return holdsFocus(kind()) && takesInput(); }

bool Control::hasFocus() const { return window_.focus() == this; }

// Each stamp is newer than any earlier one, so the control is marked as changed since every
// earlier revision.
void Control::touched() { redrawRevision_ = window_.nextRedrawRevision(); }

void Control::setVisibleImpl(bool v)
{
    if (visible_ == v)
        return;
    visible_ = v;
    touched();
    // The focused control may have just lost the ability to hold focus; the window then moves the
    // focus on.
    window_.focusMayHaveGone();
}

void Control::setEnabledImpl(bool e)
{
    if (enabled_ == e)
        return;
    enabled_ = e;
    touched();
    window_.focusMayHaveGone();
}

void Control::setCaptionImpl(const std::string& c)
{
    if (caption_ == c)
        return;
    caption_ = c;
    touched();
    // What a label names is told another name.
    if (kind() == Kind::Label)
        for (const NamingRow& n : window_.form().naming)
            if (n.label && name_ == n.label)
                if (Control* named = window_.find(n.control))
                    named->touched();
}

// Sets only this button. It does not run Click and does not clear the other buttons in its group;
// Window::click does the grouping.
void OptionButton::setValue(bool v)
{
    if (value_ == v)
        return;
    value_ = v;
    touched();
}

// ---- TextBox -------------------------------------------------------------

std::string OptionButton::captionLines(double room, double height, double lineHeight,
                                       const std::function<double(const std::string&)>& width) const
{
    const std::string& caption = Caption();
    const auto fits = [&](const std::string& line) { return width(line) <= room; };
    // When the whole caption fits, or there is room for fewer than two lines, the caption comes
    // back unchanged.
    if (fits(caption) || height < 2 * lineHeight)
        return caption;
    // Tries spaces from the rightmost one leftward and breaks once, at the first space where both
    // halves fit. For "a b c", it tries "a b"/"c" first, then "a"/"b c". A space at position 0 is
    // never used.
    for (std::size_t i = caption.rfind(' '); i != std::string::npos && i > 0; i = caption.rfind(' ', i - 1))
        if (fits(caption.substr(0, i)) && fits(caption.substr(i + 1)))
            return caption.substr(0, i) + '\n' + caption.substr(i + 1);
    return caption;
}

TextBox::TextBox(Window& window, const char* name) : Control(window, name, kindOf)
{
    // The caption, made valid UTF-8, becomes the initial text; length_ counts code points.
    text_ = utf8Valid(Caption());
    length_ = utf8Length(text_);
}

void TextBox::setText(const std::string& t)
{
    // The comparison is made after validation, so setting an equal text does nothing, not even
    // Change. A real change puts the caret at 0.
    if (utf8Valid(t) == text_)
        return;
    replaceText(t, 0);
}

void TextBox::replaceText(const std::string& t, int caret)
{
    std::string valid = utf8Valid(t);
    const bool changed = valid != text_;
    text_ = std::move(valid);
    length_ = utf8Length(text_);
    // Any selection collapses to the clamped caret.
    caret_ = anchor_ = std::clamp(caret, 0, length_);
    touched();
    // Change runs after the text, length and caret are updated, so the handler sees the new text.
    // If it calls setText again, the call nests inside this one.
    if (changed && Change)
        Change();
}

void TextBox::setSelStart(int pos)
{
    caret_ = anchor_ = std::clamp(pos, 0, length_);
    touched();
}

void TextBox::setFocus() { window().giveFocus(*this); }

void TextBox::select(int anchor, int caret)
{
    anchor_ = std::clamp(anchor, 0, length_);
    caret_ = std::clamp(caret, 0, length_);
    touched();
}

std::string TextBox::selectedText() const
{
    // The selection is kept in code points; utf8Offset turns it into byte offsets for substr.
    const std::size_t a = utf8Offset(text_, selStart());
    const std::size_t z = utf8Offset(text_, selStart() + selLength());
    return text_.substr(a, z - a);
}

// A code point above 0xFFFF counts as two UTF-16 units. For "a😀b", toUtf16(2) is 3.
int TextBox::toUtf16(int chars) const
{
    int units = 0;
    auto it = text_.begin();
    for (int n = 0; n < chars && it != text_.end(); ++n)
        units += utf8::next(it, text_.end()) > 0xFFFF ? 2 : 1;
    return units;
}

// Inverse of toUtf16. For "a😀b", 2 units point inside the pair and give 1, and 3 units give 2. Any
// count past the end gives the number of code points.
int TextBox::fromUtf16(int units) const
{
    int chars = 0, at = 0;
    for (auto it = text_.begin(); it != text_.end(); ++chars) {
        at += utf8::next(it, text_.end()) > 0xFFFF ? 2 : 1;
        if (at > units)
            break; // a position inside a pair counts as before it
    }
    return chars;
}

TextBox::Shown TextBox::shownUtf16() const
{
    // A disabled box shows an empty selection at the end of its text.
    if (!Enabled()) {
        const int end = toUtf16(length_);
        return {end, end};
    }
    const int caret = toUtf16(caret_);
    // Without focus, only the caret is shown, not the selection.
    return {hasFocus() ? toUtf16(anchor_) : caret, caret};
}

// Replaces the selection. If the result equals the current text, only the caret moves, and Change
// does not run.
void TextBox::insertText(const std::string& utf8)
{
    const int start = selStart();
    const std::size_t from = utf8Offset(text_, start);
    const std::size_t to = utf8Offset(text_, start + selLength());
    std::string t = text_.substr(0, from) + utf8 + text_.substr(to);
    const int caret = start + utf8Length(utf8);
    if (t == text_) {
        caret_ = anchor_ = caret;
        touched();
        return;
    }
    replaceText(t, caret);
}

// Direction 0 deletes only a selection, which is how cut uses it. With no selection, -1 removes
// the code point before the caret and +1 the one after it. At either edge nothing happens and
// Change does not run.
void TextBox::deleteSelectionOr(int direction)
{
    int from = selStart(), count = selLength();
    if (count == 0) {
        if (direction < 0 && caret_ > 0) {
            from = caret_ - 1;
            count = 1;
        } else if (direction > 0 && caret_ < length_) {
            count = 1;
        }
    }
    if (count == 0)
        return;
    const std::size_t a = utf8Offset(text_, from);
    const std::size_t b = utf8Offset(text_, from + count);
    replaceText(text_.substr(0, a) + text_.substr(b), from);
}

// ---- Timer ---------------------------------------------------------------

void Timer::setInterval(int ms)
{
    if (interval_ == ms)
        return;
    // A negative interval is stored as 0, and tick skips timers whose interval is 0.
    interval_ = ms < 0 ? 0 : ms;
    touched();
}

// ---- Window --------------------------------------------------------------

Window::Window(const Form& form)
    : form_(form), caption_(form.caption), width_(form.clientWidth), height_(form.clientHeight),
      tabSlots_(form.tabOrder.size(), nullptr)
{
}

// Each move or resize bumps geometryRevision_, separately from the controls' redraw revisions.
void Window::setLeft(int v) { left_ = v; ++geometryRevision_; }
void Window::setTop(int v) { top_ = v; ++geometryRevision_; }
void Window::setWidth(int v) { width_ = v; ++geometryRevision_; }
void Window::setHeight(int v) { height_ = v; ++geometryRevision_; }

// load runs Load at most once. show then gives the first focusable control in tab order the focus
// if none has it, and the window is drawn before and after that.
void Window::start(const std::function<void()>& draw)
{
    load();
    draw();
    show();
    draw();
}

// Windowed controls add n, so every one of them ranks above every windowless control. Within each
// group, earlier-registered controls rank higher. With [Frame A, Label B, Button C], A gets 6, C
// gets 4 and B gets 2.
int Window::stackLevel(const Control& c) const
{
    const int n = static_cast<int>(controls_.size());
    const auto at = std::find(controls_.begin(), controls_.end(), &c);
    return (isWindowed(c.kind()) ? n : 0) + static_cast<int>(controls_.end() - at);
}

void Window::load()
{
    if (loaded_)
        return;
    loaded_ = true;
    if (Load)
        Load();
}

// Runs once. It clears every focus and drag pointer, so no later event can reach a control through
// them.
void Window::unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    focus_ = nullptr;
    dragged_ = nullptr;
    menuFocus_ = nullptr;
    beforeMenu_ = nullptr;
    if (Unloaded)
        Unloaded();
}

// A container must be constructed before the controls it holds, and each name may register only
// once. tabSlots_ follows the form's order whatever the construction order, and tabOrder() skips
// names never constructed.
void Window::registerControl(Control& c)
{
    if (c.row().container) {
        c.container_ = find(c.row().container);
        if (!c.container_)
            throw std::logic_error("container built after its control");
    }
    if (find(c.name()))
        throw std::logic_error("control " + c.name() + " is declared twice");
    c.touched();
    controls_.push_back(&c);
    for (std::size_t i = 0; i < form_.tabOrder.size(); ++i)
        if (form_.tabOrder[i] == c.name())
            tabSlots_[i] = &c;
}

std::vector<Control*> Window::tabOrder() const
{
    std::vector<Control*> order;
    for (Control* c : tabSlots_)
        if (c)
            order.push_back(c);
    return order;
}

Control* Window::find(const std::string& name) const
{
    for (Control* c : controls_)
        if (name == c->row().name)
            return c;
    return nullptr;
}

// Does nothing if the control cannot take focus. While the menu bar holds focus, the request is
// kept in beforeMenu_, and leaveMenuBar honours it.
void Window::giveFocus(Control& c)
{
    if (!c.canFocus() || focus_ == &c)
        return;
    if (menuFocus_) {
        beforeMenu_ = &c; // the bar keeps the focus; this control has it after
        return;
    }
    Control* old = focus_;
    focus_ = &c;
    c.touched();
    if (old)
        old->touched();
}

// With from null or absent, the search runs forward from index 0 or backward from n-1. Otherwise
// it starts at from's neighbour and wraps, and it may come back to from itself. For example, with
// n = 4, backward from 0 checks index 3 first.
Control* Window::nextFocusable(Control* from, bool backwards) const
{
    const std::vector<Control*> order = tabOrder();
    const int n = static_cast<int>(order.size());
    if (n == 0)
        return nullptr;
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (order[i] == from)
            start = i;
    for (int step = 1; step <= n; ++step) {
        int i;
        if (start < 0)
            i = backwards ? n - step : step - 1;
        else
            i = ((start + (backwards ? -step : step)) % n + n) % n;
        if (order[i]->canFocus())
            return order[i];
    }
    return nullptr;
}

// While the menu bar is active, focus stays on the bar. Otherwise it passes to the next control
// after the old one that can take it, or to none.
void Window::focusMayHaveGone()
{
    if (!focus_ || focus_->canFocus() || menuFocus_)
        return;
    Control* old = focus_;
    focus_ = nextFocusable(old, false);
    old->touched();
    if (focus_)
        focus_->touched();
}

TextBox* Window::focusedBox() const
{
    if (focus_ && focus_->takesInput())
        return as<TextBox>(focus_);
    return nullptr;
}

void Window::show()
{
    if (!focus_)
        if (Control* c = nextFocusable(nullptr, false))
            giveFocus(*c);
}

std::vector<MenuEntry*> Window::menuEntries() const
{
    std::vector<MenuEntry*> entries;
    for (const MenuRow& m : form_.menu)
        if (auto* e = as<MenuEntry>(find(m.name)); e && e->takesInput())
            entries.push_back(e);
    return entries;
}

// Needs at least one usable entry. The current focus is kept to be restored later.
void Window::enterMenuBar()
{
    const std::vector<MenuEntry*> entries = menuEntries();
    if (entries.empty())
        return;
    beforeMenu_ = focus_;
    if (focus_)
        focus_->touched();
    focus_ = menuFocus_ = entries.front();
    menuFocus_->touched();
}

// Focus goes back to the control held before the bar if it can still take focus, otherwise to the
// first focusable control.
void Window::leaveMenuBar()
{
    if (!menuFocus_)
        return;
    menuFocus_->touched();
    Control* back = beforeMenu_ && beforeMenu_->canFocus() ? beforeMenu_ : nextFocusable(nullptr, false);
    menuFocus_ = nullptr;
    beforeMenu_ = nullptr;
    focus_ = back;
    if (back)
        back->touched();
}

Request Window::menuBarKey(Key k, Modifiers m)
{
    const bool plain = !m.ctrl && !m.alt && !m.altGr;
    const std::vector<MenuEntry*> entries = menuEntries();
    const int n = static_cast<int>(entries.size());
    // Arrows wrap around. With three entries and the first focused, Left gives (0+3-1)%3 = 2, the
    // last entry.
    int at = static_cast<int>(std::find(entries.begin(), entries.end(), menuFocus_) - entries.begin());
    switch (k) {
    case Key::Left: at = (at + n - 1) % n; break;
    case Key::Right: at = (at + 1) % n; break;
    case Key::Home: at = 0; break;
    case Key::End: at = n - 1; break;
    case Key::Enter:
        if (!m.alt)
            click(*menuFocus_);
        return Request::None;
    case Key::Escape:
        if (!m.alt)
            leaveMenuBar();
        return Request::None;
    case Key::F10:
        if (plain && !m.shift)
            leaveMenuBar();
        return Request::None;
    default: return Request::None; // nothing else reaches past the bar
    }
    // Only an unmodified key moves along the bar.
    if (plain && entries[at] != menuFocus_) {
        menuFocus_->touched();
        focus_ = menuFocus_ = entries[at];
        menuFocus_->touched();
    }
    return Request::None;
}

// Alt pressed and released with no other key, click or modifier in between toggles the menu bar.
void Window::keyUp(Key k)
{
    if (k != Key::Alt)
        return;
    const bool alone = altAlone_;
    altDown_ = altAlone_ = false;
    if (!alone || unloaded_)
        return;
    if (menuFocus_)
        leaveMenuBar();
    else
        enterMenuBar();
}

void Window::keyboardLost() { altDown_ = altAlone_ = false; }

// An option button clears the others in the same container before it sets itself. Menu entries
// take no focus. Click runs last, after any focus change.
void Window::click(Control& c)
{
    altAlone_ = false;
    if (!c.takesInput())
        return;
    leaveMenuBar(); // a click of an entry, or of anything, leaves the bar first
    switch (c.kind()) {
    case Kind::Label:
    case Kind::Frame:
    case Kind::Timer:
        return; // clicks on labels and frames do nothing
    case Kind::OptionButton:
        for (Control* other : controls_)
            if (auto* option = as<OptionButton>(other); option && other != &c && other->container_ == c.container_)
                option->setValue(false);
        as<OptionButton>(&c)->setValue(true);
        giveFocus(c);
        break;
    case Kind::MenuEntry:
        break;
    default:
        giveFocus(c);
        break;
    }
    if (c.Click)
        c.Click();
}

void Window::type(char32_t codePoint)
{
    altAlone_ = false;
    if (unloaded_ || !focus_ || !focus_->takesInput())
        return;
    const char32_t typed = isCharacter(codePoint) ? codePoint : replacementCharacter;
    // On the bar, space or Enter clicks the focused entry and Escape leaves the bar.
    if (menuFocus_) {
        if (typed == 32 || typed == 13)
            click(*menuFocus_);
        else if (typed == 27)
            leaveMenuBar();
        return; // no character reaches past the bar
    }
    if (focus_->kind() == Kind::CommandButton || focus_->kind() == Kind::OptionButton) {
        if (typed == 32 || typed == 13)
            click(*focus_);
        return;
    }
    TextBox* box = focusedBox();
    if (!box)
        return;
    // KeyPress takes a 16-bit code; beyond 16 bits it sees the replacement
    // character, which no filter takes for a digit.
    const auto code = static_cast<std::uint16_t>(typed <= 0xFFFF ? typed : replacementCharacter);
    std::int16_t key = static_cast<std::int16_t>(code);
    if (box->KeyPress)
        box->KeyPress(key);
    // The handler may have moved things; the box acts only if it still can.
    if (!box->takesInput())
        return;
    // Code 8 deletes backward, as the drill's filter arranges for a comma or full stop. An
    // unchanged key inserts what was typed. A changed key inserts its own character if printable;
    // any other changed code inserts nothing.
    const auto left = static_cast<std::uint16_t>(key);
    if (left == 8)
        box->deleteSelectionOr(-1);
    else if (left == code && printableCode(typed))
        box->insertText(utf8Encode(typed));
    else if (printableCode(left))
        box->insertText(utf8Encode(left));
}

void Window::typeText(const std::string& utf8)
{
    for (char32_t cp : utf8Decode(utf8))
        type(cp);
}

void Window::typeText(const std::u16string& utf16)
{
    for (char32_t cp : utf16Decode(utf16))
        type(cp);
}

// Ignored while the menu bar is active.
void Window::tab(bool backwards)
{
    altAlone_ = false;
    if (unloaded_ || menuFocus_)
        return;
    if (Control* next = nextFocusable(focus_, backwards))
        giveFocus(*next);
}

// The whole text is inserted as one edit: Change runs once, and no KeyPress filter sees it.
void Window::paste(const std::string& utf8)
{
    altAlone_ = false;
    const std::string text = pastedText(utf8);
    if (TextBox* box = focusedBox(); box && !text.empty())
        box->insertText(text);
}

void Window::deleteForward()
{
    if (TextBox* box = focusedBox())
        box->deleteSelectionOr(+1);
}

std::string Window::copy() const
{
    const TextBox* box = focusedBox();
    return box ? copy(*box) : std::string();
}

std::string Window::copy(const TextBox& box) const { return box.selectedText(); }

std::string Window::cut()
{
    TextBox* box = focusedBox();
    if (!box || box->selLength() == 0)
        return {};
    std::string text = box->selectedText();
    // Direction 0 removes only the selection, which is known to be non-empty here.
    box->deleteSelectionOr(0);
    return text;
}

// Extending keeps the anchor, so the selection grows from it.
void Window::moveCaret(int pos, bool extend)
{
    if (TextBox* box = focusedBox())
        box->select(extend ? box->anchor_ : pos, pos);
}

void Window::caretKey(CaretKey key, bool extend)
{
    TextBox* box = focusedBox();
    if (!box)
        return;
    const int start = box->selStart(), end = start + box->selLength();
    const bool collapse = !extend && box->selLength() > 0;
    int to = box->caret_;
    switch (key) {
    // Without Shift, an existing selection collapses to its edge instead of moving the caret.
    case CaretKey::Left: to = collapse ? start : to - 1; break;
    case CaretKey::Right: to = collapse ? end : to + 1; break;
    case CaretKey::Home: to = 0; break;
    case CaretKey::End: to = box->length_; break;
    }
    // The clamp keeps Left at 0 and Right at the end in place.
    moveCaret(std::clamp(to, 0, box->length_), extend);
}

void Window::selectAll()
{
    if (TextBox* box = focusedBox())
        box->select(0, box->length_);
}

void Window::focusFromOutside(Control& c)
{
    altAlone_ = false;
    if (unloaded_)
        return;
    // While the bar is active, choosing another usable entry just moves the bar's focus.
    if (auto* entry = as<MenuEntry>(&c); entry && menuFocus_ && entry->takesInput()) {
        menuFocus_->touched();
        focus_ = menuFocus_ = entry;
        entry->touched();
        return;
    }
    if (c.canFocus())
        leaveMenuBar();
    giveFocus(c);
}

void Window::tick()
{
    if (unloaded_)
        return;
    // Every call ticks each enabled timer with a positive interval; how long the interval is plays
    // no part here.
    for (Control* c : controls_)
        if (auto* t = as<Timer>(c); t && t->Enabled() && t->Interval() > 0 && t->Tick)
            t->Tick();
}

void Window::close() { unload(); }

Request Window::press(Control& c, int clickCount, MouseButton button, int caretUtf16)
{
    dragged_ = nullptr; // a press ends any drag, whatever it lands on
    altAlone_ = false;
    leaveMenuBar();     // and leaves the menu bar, wherever it lands
    if (unloaded_ || !c.takesInput())
        return Request::None;
    auto* box = as<TextBox>(&c);
    // The right button asks for the edit menu only on a text box.
    if (button == MouseButton::Right)
        return box ? Request::EditMenu : Request::None;
    if (button == MouseButton::Middle)
        return Request::None;
    // The second press of a double click is no new click; a command button
    // has no double click of its own, so for it every press is one.
    if (clickCount % 2 != 0 || c.kind() == Kind::CommandButton) {
        click(c);
        // The caret is placed only once the click has given this box the focus.
        if (box && focus_ == box && caretUtf16 >= 0 && box->takesInput())
            moveCaret(box->fromUtf16(caretUtf16), false);
    }
    // A press in the box with the focus may go on as a drag that selects.
    if (box && focus_ == box && box->takesInput())
        dragged_ = box;
    return Request::None;
}

void Window::pressElsewhere()
{
    dragged_ = nullptr;
    altAlone_ = false;
    leaveMenuBar();
}

void Window::drag(int caretUtf16)
{
    if (unloaded_ || !dragged_ || focus_ != dragged_ || !dragged_->takesInput())
        return;
    // A negative position counts as the start. Extending keeps the anchor from the press.
    moveCaret(dragged_->fromUtf16(std::max(caretUtf16, 0)), true);
}

void Window::release() { dragged_ = nullptr; }

bool Window::takesDrop(const Control&) const { return false; }

bool Window::drop(Control& c, const std::string&)
{
    // A box's text comes from its keys, the clipboard and input methods, each
    // judged by its key filter or its Change; a dropped text is none of them.
    return takesDrop(c);
}

Request Window::key(Key k, Modifiers m, char32_t letter, char32_t character)
{
    if (unloaded_)
        return Request::None;
    if (k == Key::Alt) {
        // Alt alone so far, unless another modifier is held with it; a press
        // repeated while it is held changes nothing.
        if (!altDown_)
            altAlone_ = !m.shift && !m.ctrl && !m.altGr;
        altDown_ = true;
        return Request::None;
    }
    altAlone_ = false;
    // F2 asks for the clock even while the menu bar is active.
    if (k == Key::F2)
        return Request::Clock;
    if (menuFocus_)
        return menuBarKey(k, m);
    if (k == Key::F10 && !m.shift && !m.ctrl && !m.alt && !m.altGr) {
        enterMenuBar();
        return Request::None;
    }
    if (m.altGr) {
        // No shortcut: the key's character is typed, as a key alone types it.
        if (k == Key::Letter) {
            if (printableCode(character))
                type(character);
            return Request::None;
        }
        m.alt = true; // a key that types nothing: as with Alt
    }
    const bool box = focusedBox() != nullptr;
    // A clipboard shortcut counts only when a text box has the focus.
    if (const Request r = clipboardKey(k, m, letter); r != Request::None)
        return box ? r : Request::None;
    const bool plain = !m.ctrl && !m.alt;
    switch (k) {
    case Key::Tab:
        if (plain)
            tab(m.shift);
        return Request::None;
    case Key::Left:
    case Key::Right:
    case Key::Home:
    case Key::End:
        if (plain)
            caretKey(k == Key::Left ? CaretKey::Left : k == Key::Right ? CaretKey::Right
                     : k == Key::Home                 ? CaretKey::Home
                                                      : CaretKey::End,
                     m.shift);
        return Request::None;
    case Key::Backspace:
        if (!m.alt)
            type(8);
        return Request::None;
    case Key::Delete:
        if (plain && !m.shift)
            deleteForward();
        return Request::None;
    case Key::Insert:
        return Request::None;
    case Key::Enter:
        if (!m.alt)
            type(13);
        return Request::None;
    case Key::Escape:
        if (!m.alt)
            type(27);
        return Request::None;
    case Key::Menu:
        return box ? Request::EditMenu : Request::None;
    case Key::F10:
        return plain && m.shift && box ? Request::EditMenu : Request::None;
    case Key::F2:
    case Key::Alt:
    case Key::Letter:
        break;
    }
    if (m.alt || !m.ctrl)
        return Request::None; // plain letters come as typed text
    // Ctrl with a letter: Ctrl+A selects all, and any other letter types its control code. For
    // example, Ctrl+H types 8, which deletes backward.
    const char32_t l = letter >= U'A' && letter <= U'Z' ? letter - U'A' + U'a' : letter;
    if (l < U'a' || l > U'z')
        return Request::None;
    // C, X and V were the clipboard's (clipboardKey, above).
    if (l == U'a')
        selectAll();
    else
        type(l - U'a' + 1); // its control character, as the keyboard sends it
    return Request::None;
}

EditMenu Window::editMenu(const TextBox& box, Clipboard clipboard) const
{
    const bool focused = focus_ == &box && box.takesInput();
    // Copy needs only a selection, while cut also needs the focus and paste needs the focus and a
    // non-empty clipboard.
    return {focused && box.selLength() > 0, box.selLength() > 0, focused && clipboard != Clipboard::Empty};
}

Role Window::accessibleRole(const Control& c) const
{
    switch (c.kind()) {
    case Kind::Frame:
        // A frame that holds an option button reads as a radio group.
        for (const Control* other : controls_)
            if (other->container_ == &c && other->kind() == Kind::OptionButton)
                return Role::RadioGroup;
        return Role::Group;
    case Kind::CommandButton: return Role::PushButton;
    case Kind::OptionButton: return Role::RadioButton;
    case Kind::TextBox: return Role::Entry;
    case Kind::Label: return Role::Label;
    case Kind::Picture: return Role::Image;
    case Kind::MenuEntry: return Role::MenuItem;
    case Kind::Timer: return Role::None;
    }
    return Role::None;
}

const Control* Window::labelOf(const Control& c) const
{
    const NamingRow* n = form_.namingOf(c.name());
    return n && n->label ? find(n->label) : nullptr;
}

const Control* Window::namingLabel(const Control& c) const
{
    const Control* label = labelOf(c);
    return label && !blank(label->Caption()) ? label : nullptr;
}

// The name is chosen in this order: a name from the naming row, then a labelling label with a
// non-blank caption, then the control's own caption (not for boxes, pictures or timers), then
// ownName, which gives empty here.
std::string Window::accessibleName(const Control& c) const
{
    if (const NamingRow* n = form_.namingOf(c.name()); n && n->name)
        return n->name;
    if (const Control* label = namingLabel(c))
        return trimBlanks(label->Caption());
    const bool captioned = c.kind() != Kind::TextBox && c.kind() != Kind::Picture && c.kind() != Kind::Timer;
    if (captioned && !blank(c.Caption()))
        return trimBlanks(c.Caption());
    return trimBlanks(ownName(c));
}

std::string Window::ownName(const Control&) const { return {}; }

// Touches every control, so each one is marked as changed.
void Window::ownNamesChanged()
{
    for (Control* c : controls_)
        c->touched();
}

bool Window::shows(const Control& c) const
{
    if (unloaded_ || c.kind() == Kind::Timer)
        return false;
    // Only visibility up the container chain counts here, not the enabled state.
    for (const Control* k = &c; k; k = k->container_)
        if (!k->visible_)
            return false;
    return true;
}

bool Window::needsName(const Control& c) const
{
    const Role role = accessibleRole(c);
    if (role == Role::Label || role == Role::Group || role == Role::None)
        return false;
    // A control that is hidden and cannot take focus needs no name.
    return shows(c) || c.canFocus();
}

} // namespace forms
