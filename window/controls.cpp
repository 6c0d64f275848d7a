/*
 * Implements the controls and their window: code-point helpers over UTF-8, setters that record a
 * change and recheck the focus, text-box editing, and the window's dispatch of user-side events.
 * Every change takes its revision from the window's one counter, so revisions across controls form
 * a single order. A text box keeps its text, a cached code-point length, a caret and an anchor,
 * and funnels each content edit through replaceText, which raises Change.
 */
#include "controls.h"

#include "layout.h"

#include <algorithm>
#include <stdexcept>

namespace forms {

// ---- UTF-8 ---------------------------------------------------------------

int utf8Length(const std::string& s)
{
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

std::size_t utf8Offset(const std::string& s, int index)
{
    if (index <= 0)
        return 0;
    int n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Returns the byte offset of the index-th lead byte. In "aéb" the leads sit at 0, 1
            // and 3, so index 2 gives 3. An index at or past the end gives the string's size.
            if (n == index)
                return i;
            ++n;
        }
    }
    return s.size();
}

std::string utf8Encode(std::uint32_t cp)
{
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

bool printableCode(std::uint16_t code)
{
    if (code < 32 || code == 127)
        return false;
    if (code >= 0x80 && code < 0xA0)
        return false;
    // UTF-16 surrogate halves are not characters on their own and UTF-8 may not encode them, so a
    // lone one typed is ignored.
    if (code >= 0xD800 && code <= 0xDFFF)
        return false;
    return true;
}

// ---- Control -------------------------------------------------------------

Control::Control(Window& window, const char* name)
    : window_(window), row_(layoutRow(name)), name_(name)
{
    // Every control has a layout row from here on; kind(), row() and the initial state all read
    // it.
    if (!row_)
        throw std::logic_error(std::string("no layout row for ") + name);
    visible_ = !row_->hidden;
    enabled_ = !row_->disabled;
    caption_ = row_->caption ? row_->caption : "";
    window.registerControl(*this);
}

Kind Control::kind() const { return row_->kind; }

bool Control::takesInput() const
{
    if (window_.unloaded() || !visible_ || !enabled_)
        return false;
    // A hidden or disabled frame blocks every control inside it, at any depth of nesting.
    for (Control* c = container_; c; c = c->container_)
        if (!c->visible_ || !c->enabled_)
            return false;
    return true;
}

bool Control::canFocus() const
{
    switch (kind()) {
    case Kind::CommandButton:
    case Kind::TextBox:
    case Kind::OptionButton:
    case Kind::Picture:
        return takesInput();
    default:
        return false;
    }
}

bool Control::hasFocus() const { return window_.focus() == this; }

void Control::touched() { revision_ = window_.nextRevision(); }

void Control::setVisibleImpl(bool v)
{
    if (visible_ == v)
        return;
    visible_ = v;
    touched();
    // Hiding or disabling may strip the focus from this control or from one inside it, so the
    // window moves the focus on.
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
}

void OptionButton::setValue(bool v)
{
    if (value_ == v)
        return;
    value_ = v;
    touched();
}

// ---- TextBox -------------------------------------------------------------

TextBox::TextBox(Window& window, const char* name) : Control(window, name)
{
    text_ = Caption();
    length_ = utf8Length(text_);
}

void TextBox::setText(const std::string& t)
{
    if (t == text_)
        return;
    replaceText(t, 0);
}

void TextBox::replaceText(const std::string& t, int caret)
{
    const bool changed = t != text_;
    text_ = t;
    length_ = utf8Length(text_);
    // Caret and anchor both land on the clamped position, so any selection collapses.
    caret_ = anchor_ = std::clamp(caret, 0, length_);
    touched();
    // Change runs only after the text, length and caret are updated, so a handler that reads or
    // sets the text sees the new state.
    if (changed && Change)
        Change();
}

void TextBox::setSelStart(int pos)
{
    caret_ = anchor_ = std::clamp(pos, 0, length_);
    touched();
}

void TextBox::setFocus() { window().giveFocus(*this); }

void TextBox::insertText(const std::string& utf8)
{
    const int start = selStart();
    // The selection's code-point bounds become byte offsets for the splice. Text "abcd" with
    // selection 1..3 and "XY" gives "aXYd" with the caret at 3.
    const std::size_t from = utf8Offset(text_, start);
    const std::size_t to = utf8Offset(text_, start + selLength());
    std::string t = text_.substr(0, from) + utf8 + text_.substr(to);
    const int caret = start + utf8Length(utf8);
    // Typing a character over the same selected character leaves the text as it was: the caret
    // moves and Change stays silent.
    if (t == text_) {
        caret_ = anchor_ = caret;
        touched();
        return;
    }
    replaceText(t, caret);
}

void TextBox::deleteSelectionOr(int direction)
{
    int from = selStart(), count = selLength();
    // With a selection, direction is ignored and the selection goes. Without one, -1 takes the
    // character before the caret, +1 takes the one after, and 0 (a cut) takes nothing.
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
    interval_ = ms < 0 ? 0 : ms;
    touched();
}

// ---- Window --------------------------------------------------------------

Window::Window(const char* caption) : caption_(caption) {}

// Geometry has its own counter, bumped on every set even when the value is unchanged.
void Window::setLeft(int v) { left_ = v; ++geometryRevision_; }
void Window::setTop(int v) { top_ = v; ++geometryRevision_; }
void Window::setWidth(int v) { width_ = v; ++geometryRevision_; }
void Window::setHeight(int v) { height_ = v; ++geometryRevision_; }

void Window::load()
{
    if (loaded_)
        return;
    loaded_ = true;
    if (Load)
        Load();
}

void Window::unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    focus_ = nullptr;
    if (Unloaded)
        Unloaded();
}

void Window::registerControl(Control& c)
{
    if (c.row().container) {
        // The frame is found by name among controls already registered, so it must be built first.
        c.container_ = find(c.row().container);
        if (!c.container_)
            throw std::logic_error("container built after its control");
    }
    c.touched();
    controls_.push_back(&c);
}

Control* Window::find(const std::string& name) const
{
    for (Control* c : controls_)
        if (name == c->row().name)
            return c;
    return nullptr;
}

void Window::giveFocus(Control& c)
{
    if (!c.canFocus() || focus_ == &c)
        return;
    Control* old = focus_;
    focus_ = &c;
    c.touched();
    if (old)
        old->touched();
}

Control* Window::nextFocusable(Control* from, bool backwards) const
{
    const int n = static_cast<int>(tabOrder_.size());
    if (n == 0)
        return nullptr;
    // If from is null or not in the tab order, the scan starts at the first entry, or at the last
    // when going backwards.
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (tabOrder_[i] == from)
            start = i;
    for (int step = 1; step <= n; ++step) {
        int i;
        if (start < 0)
            i = backwards ? n - step : step - 1;
        else
            i = ((start + (backwards ? -step : step)) % n + n) % n;
        if (tabOrder_[i]->canFocus())
            return tabOrder_[i];
    }
    return nullptr;
}

void Window::focusMayHaveGone()
{
    if (!focus_ || focus_->canFocus())
        return;
    Control* old = focus_;
    // The search runs forward from the control that lost the focus; with no focusable control
    // left, focus_ becomes null.
    focus_ = nextFocusable(old, false);
    old->touched();
    if (focus_)
        focus_->touched();
}

TextBox* Window::focusedBox() const
{
    if (focus_ && focus_->kind() == Kind::TextBox && focus_->takesInput())
        return static_cast<TextBox*>(focus_);
    return nullptr;
}

void Window::show()
{
    // A focus already given is kept; otherwise the first focusable control in tab order gets it.
    if (!focus_)
        if (Control* c = nextFocusable(nullptr, false))
            giveFocus(*c);
}

void Window::click(Control& c)
{
    if (!c.takesInput())
        return;
    switch (c.kind()) {
    case Kind::Label:
    case Kind::Frame:
    case Kind::Timer:
        return; // clicks on labels and frames do nothing
    case Kind::OptionButton:
        // Option buttons sharing a container form one group. The others are cleared first, and the
        // clicked one is set even if it already was.
        for (Control* other : controls_)
            if (other != &c && other->kind() == Kind::OptionButton && other->container_ == c.container_)
                static_cast<OptionButton*>(other)->setValue(false);
        static_cast<OptionButton&>(c).setValue(true);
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

void Window::type(std::uint16_t code)
{
    if (unloaded_ || !focus_ || !focus_->takesInput())
        return;
    if (focus_->kind() == Kind::CommandButton || focus_->kind() == Kind::OptionButton) {
        if (code == 32 || code == 13)
            click(*focus_);
        return;
    }
    TextBox* box = focusedBox();
    if (!box)
        return;
    std::int16_t key = static_cast<std::int16_t>(code);
    // KeyPress gets the key by reference and may change it, and the box acts on the changed key.
    // Setting it to 0 cancels the keystroke, since 0 is not printable.
    if (box->KeyPress)
        box->KeyPress(key);
    // The handler may have moved things; the box acts only if it still can.
    if (!box->takesInput())
        return;
    const auto left = static_cast<std::uint16_t>(key);
    if (left == 8)
        box->deleteSelectionOr(-1);
    else if (printableCode(left))
        box->insertText(utf8Encode(left));
}

void Window::tab(bool backwards)
{
    if (unloaded_)
        return;
    if (Control* next = nextFocusable(focus_, backwards))
        giveFocus(*next);
}

void Window::paste(const std::string& utf8)
{
    if (TextBox* box = focusedBox(); box && !utf8.empty())
        box->insertText(utf8);
}

void Window::deleteForward()
{
    if (TextBox* box = focusedBox())
        box->deleteSelectionOr(+1);
}

void Window::cut()
{
    if (TextBox* box = focusedBox(); box && box->selLength() > 0)
        box->deleteSelectionOr(0);
}

void Window::moveCaret(int pos, bool extend)
{
    TextBox* box = focusedBox();
    if (!box)
        return;
    box->caret_ = std::clamp(pos, 0, box->length_);
    if (!extend)
        box->anchor_ = box->caret_;
    box->touched();
}

void Window::tick()
{
    if (unloaded_)
        return;
    // Each tick fires every enabled timer with a positive interval once, whatever its interval; a
    // timer's visibility and frame are not consulted.
    for (Control* c : controls_)
        if (c->kind() == Kind::Timer) {
            auto* t = static_cast<Timer*>(c);
            if (t->Enabled() && t->Interval() > 0 && t->Tick)
                t->Tick();
        }
}

void Window::close() { unload(); }

} // namespace forms
