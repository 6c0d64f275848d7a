#include "app/view.h"

#include "app/edits.h"
#include "app/keys.h"
#include "app/look.h"
#include "app/widgets/accessible_role.h"
#include "app/widgets/announcer.h"
#include "app/widgets/button.h"
#include "app/widgets/caption_label.h"
#include "app/widgets/frame.h"
#include "app/widgets/option.h"
#include "app/widgets/picture.h"
#include "window/pictures.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

int px(int twips) { return twips / forms::twipsPerPixel; }

// A caption for a button or frame: an ampersand is a letter, not a mnemonic.
QString buttonCaption(const std::string& s) { return asLetters(qs(s)); }

// A caption for a label: a carriage return starts a new line.
QString labelCaption(const std::string& s) { return qs(forms::captionLines(s)); }

} // namespace

QAccessible::Role accessibleRoleOf(forms::Role r)
{
    switch (r) {
    case forms::Role::Group:
    case forms::Role::RadioGroup: return QAccessible::Grouping; // Qt has no role of its own for a group of options
    case forms::Role::PushButton: return QAccessible::Button;
    case forms::Role::RadioButton: return QAccessible::RadioButton;
    case forms::Role::Entry: return QAccessible::EditableText;
    case forms::Role::Label: return QAccessible::StaticText;
    case forms::Role::Image: return QAccessible::Graphic;
    case forms::Role::MenuItem: return QAccessible::MenuItem;
    case forms::Role::None: break;
    }
    return QAccessible::NoRole;
}

namespace {

forms::MouseButton buttonOf(Qt::MouseButton b)
{
    return b == Qt::RightButton    ? forms::MouseButton::Right
           : b == Qt::MiddleButton ? forms::MouseButton::Middle
                                   : forms::MouseButton::Left;
}

} // namespace

View::View(sottrazione& core, QWidget* parent) : QMainWindow(parent), core_(core)
{
    setWindowTitle(qs(core_.Caption()));
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(imageOf(icon32())));
    icon.addPixmap(QPixmap::fromImage(imageOf(icon16())));
    setWindowIcon(icon);
    build();
    qApp->installEventFilter(this);
    connect(&timer_, &QTimer::timeout, this, &View::tick);
    core_.Unloaded = [] { QApplication::quit(); };
}

View::~View()
{
    qApp->removeEventFilter(this);
    core_.Unloaded = nullptr;
}

void View::build()
{
    face_ = new QWidget(this);
    face_->setObjectName(QStringLiteral("face"));
    face_->setAutoFillBackground(true);
    setCentralWidget(face_);
    announcer_ = new Announcer(face_);
    resize(px(core_.Width()), px(core_.Height()));

    // Every frame comes before its controls in the table: build in table order.
    std::unordered_map<const forms::Control*, QWidget*> frames;
    const auto& controls = core_.controls();
    for (forms::Control* c : controls) {
        QWidget* parent = c->container() ? frames.at(c->container()) : face_;
        QWidget* w = makeWidget(*c, parent);
        if (c->kind() == forms::Kind::Frame)
            frames[c] = w;
    }
    // Stacking, as the window orders it: raise() puts a widget on top of its
    // siblings, so each is raised after every one at a lower level.
    std::vector<forms::Control*> stacked(controls.begin(), controls.end());
    std::sort(stacked.begin(), stacked.end(), [this](const forms::Control* a, const forms::Control* b) {
        return core_.stackLevel(*a) < core_.stackLevel(*b);
    });
    for (forms::Control* c : stacked)
        if (QWidget* w = widgetFor(*c))
            w->raise();

    for (forms::Control* c : controls)
        if (const forms::Control* label = core_.labelOf(*c))
            if (auto* l = qobject_cast<QLabel*>(widgetFor(*label)))
                l->setBuddy(widgetFor(*c));

    for (const forms::MenuRow& m : core_.form().menu) {
        forms::Control* c = core_.find(m.name);
        QAction* a = menuBar()->addAction(asLetters(qs(m.caption)));
        a->setObjectName(qs(m.name));
        for (Binding& b : bindings_)
            if (b.control == c)
                b.action = a;
        connect(a, &QAction::triggered, this, [this, c] {
            core_.click(*c);
            act();
        });
    }
}

QWidget* View::makeWidget(forms::Control& c, QWidget* parent)
{
    const forms::LayoutRow& r = c.row();
    const QColor back = colourOf(r.background);
    const QColor fore = colourOf(r.foreground);
    QWidget* w = nullptr;
    switch (c.kind()) {
    case forms::Kind::Frame: {
        auto* g = new FrameWidget(parent);
        g->setAutoFillBackground(true);
        setColours(g, QPalette::Window, back, QPalette::WindowText, fore);
        QPalette pal = g->palette();
        pal.setColor(QPalette::Disabled, QPalette::WindowText, greyedText());
        g->setPalette(pal);
        w = g;
        break;
    }
    case forms::Kind::CommandButton: {
        auto* b = new ButtonWidget(back, parent);
        b->setAutoDefault(false);
        setColours(b, QPalette::Button, back, QPalette::ButtonText, fore);
        connect(b, &QPushButton::clicked, this, [this, &c] { pressed(c); });
        w = b;
        break;
    }
    case forms::Kind::OptionButton: {
        auto* o = new OptionWidget(*forms::as<forms::OptionButton>(&c), parent);
        o->setAutoExclusive(true); // one of a group: what assistive tools call a radio button
        o->setAutoFillBackground(true);
        o->setBackgroundRole(QPalette::Window); // a button's own role is the face colour
        setColours(o, QPalette::Window, back, QPalette::WindowText, fore);
        connect(o, &QRadioButton::clicked, this, [this, &c] { pressed(c); });
        w = o;
        break;
    }
    case forms::Kind::TextBox: {
        auto* e = new QLineEdit(parent);
        e->setAlignment((r.rightAligned() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        if (r.numeric())
            e->setInputMethodHints(Qt::ImhPreferNumbers);
        e->setAcceptDrops(true); // a drop is the window's to take or refuse
        e->setContextMenuPolicy(Qt::PreventContextMenu);
        e->setMaxLength(std::numeric_limits<int>::max());
        e->setText(QString()); // else Orca takes the first caret move for the focus and says nothing
        // White whether enabled or not; only the text greys.
        setColours(e, QPalette::Base, back.isValid() ? back : QColor(Qt::white), QPalette::Text, fore);
        connect(e, &QLineEdit::textChanged, this, [this, &c](const QString& text) {
            if (syncing_ || text == qs(forms::as<forms::TextBox>(&c)->Text()))
                return;
            // Not the core's text: show the core's again, once this edit is over.
            for (Binding& b : bindings_)
                if (b.control == &c)
                    b.shown = 0;
            QMetaObject::invokeMethod(this, &View::act, Qt::QueuedConnection);
        });
        connect(e, &QLineEdit::cursorPositionChanged, this, [this, &c, e](int, int units) {
            // The caret moved from outside (an assistive tool): the window's caret moves.
            if (syncing_ || core_.focus() != &c)
                return;
            core_.moveCaret(forms::as<forms::TextBox>(&c)->fromUtf16(units), false);
            QMetaObject::invokeMethod(this, &View::act, Qt::QueuedConnection);
        });
        w = e;
        break;
    }
    case forms::Kind::Label: {
        auto* l = new CaptionLabel(parent);
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setAutoFillBackground(true);
        l->setWordWrap(!r.autoSize());
        setColours(l, QPalette::Window, back, QPalette::WindowText, fore);
        QPalette pal = l->palette();
        pal.setColor(QPalette::Disabled, QPalette::WindowText, greyedText());
        l->setPalette(pal);
        w = l;
        break;
    }
    case forms::Kind::Picture: {
        const PixelArt* art = pictureNamed(pictureOf(c.name()));
        w = new PictureWidget(art ? imageOf(*art) : QImage(), parent);
        setColours(w, QPalette::Window, back, QPalette::WindowText, fore);
        break;
    }
    case forms::Kind::Timer:
    case forms::Kind::MenuEntry:
        break;
    }
    if (w) {
        w->setGeometry(px(r.left), px(r.top), px(r.width), px(r.height));
        w->setFont(fontFor(core_.form(), r.font));
        // No press takes the focus by itself: the window decides what a
        // press does (a second press of a double click, a right or a middle
        // press, leave it where it is). Tab never reaches the widgets either;
        // TabFocus only keeps them focusable for assistive tools.
        w->setFocusPolicy(forms::holdsFocus(c.kind()) ? Qt::TabFocus : Qt::NoFocus);
        w->setObjectName(qs(c.name()));
        byWidget_[w] = &c;
        // The widgets of the window's own drawing take the window's role;
        // Qt's own widgets have it already (tests/qt checks every one).
        if (c.kind() == forms::Kind::Frame || c.kind() == forms::Kind::Picture)
            giveAccessibleRole(w, accessibleRoleOf(core_.accessibleRole(c)));
    }
    bindings_.push_back(Binding{&c, w, nullptr, 0});
    return w;
}

QWidget* View::widgetFor(const forms::Control& c) const
{
    for (const Binding& b : bindings_)
        if (b.control == &c)
            return b.widget;
    return nullptr;
}

QAction* View::actionFor(const forms::Control& c) const
{
    for (const Binding& b : bindings_)
        if (b.control == &c)
            return b.action;
    return nullptr;
}

forms::Control* View::controlFor(const QObject* widget) const
{
    auto it = byWidget_.find(widget);
    return it == byWidget_.end() ? nullptr : it->second;
}

void View::showControl(Binding& b)
{
    forms::Control& c = *b.control;
    QWidget* w = b.widget;
    if (!w)
        return;
    switch (c.kind()) {
    case forms::Kind::Frame:
        qobject_cast<QGroupBox*>(w)->setTitle(buttonCaption(c.Caption()));
        break;
    case forms::Kind::CommandButton:
        qobject_cast<QPushButton*>(w)->setText(buttonCaption(c.Caption()));
        break;
    case forms::Kind::OptionButton: {
        auto* o = dynamic_cast<OptionWidget*>(w);
        o->showCaption();
        if (const bool value = forms::as<forms::OptionButton>(&c)->Value(); o->isChecked() != value) {
            // An exclusive button cannot be cleared; the window clears them all.
            o->setAutoExclusive(false);
            o->setChecked(value);
            o->setAutoExclusive(true);
        }
        break;
    }
    case forms::Kind::TextBox: {
        auto& box = *forms::as<forms::TextBox>(&c);
        auto* e = qobject_cast<QLineEdit*>(w);
        const QString text = qs(box.Text());
        if (e->text() != text)
            e->setText(text);
        const forms::TextBox::Shown shown = box.shownUtf16();
        if (shown.anchor != shown.caret)
            e->setSelection(shown.anchor, shown.caret - shown.anchor);
        else
            e->setCursorPosition(shown.caret);
        break;
    }
    case forms::Kind::Label: {
        auto* l = dynamic_cast<CaptionLabel*>(w);
        l->setText(labelCaption(c.Caption()));
        l->captionChanged(c.row().autoSize());
        break;
    }
    default:
        break;
    }
    // The name the window gives; a label is read as the text it shows.
    if (c.kind() != forms::Kind::Label)
        if (const QString name = qs(core_.accessibleName(c)); w->accessibleName() != name)
            w->setAccessibleName(name);
    w->setEnabled(c.Enabled());
    w->setVisible(c.Visible());
}

void View::placeWindow()
{
    // The core's Left, Top, Width and Height are the whole window's, title
    // bar and borders included; Qt sizes the client area.
    // Decorations come from the window manager after the window shows: the
    // size is applied again once when they arrive, never after the user has
    // maximised or resized the window.
    const QSize frame = frameGeometry().size() - geometry().size();
    const bool newGeometry = core_.geometryRevision() != windowShown_;
    const bool decorated = frameShown_.isNull() && !frame.isNull() && windowState() == Qt::WindowNoState;
    if (!newGeometry && !decorated)
        return;
    windowShown_ = core_.geometryRevision();
    frameShown_ = frame;
    move(px(core_.Left()), px(core_.Top()));
    resize(QSize(px(core_.Width()), px(core_.Height())) - frame);
}

void View::sync()
{
    syncing_ = true;
    placeWindow();
    for (Binding& b : bindings_) {
        if (b.control->kind() == forms::Kind::Timer && b.control->redrawRevision() > b.shown) {
            const int interval = forms::as<forms::Timer>(b.control)->Interval();
            if (interval > 0 && !clockHeld_)
                timer_.start(interval);
            else
                timer_.stop();
        }
        if (b.control->redrawRevision() > b.shown) {
            b.shown = b.control->redrawRevision();
            showControl(b);
        }
    }
    // Each box's description before the focus may reach it.
    for (const Binding& b : bindings_)
        if (const auto* box = forms::as<forms::TextBox>(b.control))
            if (const QString d = qs(narration_.description(*box)); b.widget->accessibleDescription() != d)
                b.widget->setAccessibleDescription(d);
    // The menu bar's entry with the window's focus: the bar holds the
    // keyboard focus and shows the entry as its active one, highlighted, with
    // the focus event assistive tools follow. Its own keys never reach it.
    QAction* entry = core_.menuFocus() ? actionFor(*core_.menuFocus()) : nullptr;
    if (entry != menuShown_) {
        menuShown_ = entry;
        if (entry && !menuBar()->hasFocus())
            menuBar()->setFocus(Qt::MenuBarFocusReason);
        menuBar()->setActiveAction(entry);
        if (entry) { // Qt tells no focus of its own for an entry made active
            QAccessibleEvent focus(menuBar(), QAccessible::Focus);
            focus.setChild(static_cast<int>(menuBar()->actions().indexOf(entry)));
            QAccessible::updateAccessibility(&focus);
        }
    }
    if (entry) {
        // The bar has it.
    } else if (forms::Control* f = core_.focus()) {
        if (QWidget* w = widgetFor(*f); w && !w->hasFocus())
            w->setFocus(Qt::OtherFocusReason);
    } else if (QWidget* w = QApplication::focusWidget(); w && isAncestorOf(w)) {
        w->clearFocus();
    }
    syncing_ = false;
}

void View::act()
{
    if (core_.unloaded())
        return;
    sync();
    const QString said = qs(narration_.said());
    announcer_->say(said);
    if (spoken)
        spoken(said);
}

void View::holdClock()
{
    clockHeld_ = true;
    timer_.stop();
}

void View::tick()
{
    core_.tick();
    act();
}

void View::closeEvent(QCloseEvent* event)
{
    core_.close();
    event->accept();
}

void View::pressed(forms::Control& c, forms::MouseButton button)
{
    const int count = pressCount_;
    pressCount_ = 1; // a press from elsewhere (an assistive tool) is a single one
    serve(core_.press(c, count, button));
}

void View::serve(forms::Request request, QPoint at)
{
    if (request == forms::Request::Clock) {
        announcer_->say(qs(narration_.clock()));
        return;
    }
    if (request == forms::Request::EditMenu && at.isNull())
        if (auto* box = forms::as<forms::TextBox>(core_.focus())) {
            QWidget* edit = widgetFor(*box);
            at = edit->mapToGlobal(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center());
        }
    QWidget* edit = core_.focus() ? widgetFor(*core_.focus()) : nullptr;
    serveRequest(core_, request, edit ? edit : this, at);
    act();
}

bool View::handleBoxMouse(forms::TextBox& box, QLineEdit* edit, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* m = static_cast<QMouseEvent*>(event);
        const int count = event->type() == QEvent::MouseButtonDblClick ? 2 : 1;
        const forms::Request r = core_.press(box, count, buttonOf(m->button()), edit->cursorPositionAt(m->position().toPoint()));
        if (r == forms::Request::EditMenu) {
            boxContextMenu(core_, box, edit, m->globalPosition().toPoint());
            act();
        } else {
            serve(r);
        }
        return true;
    }
    case QEvent::MouseMove: {
        // Moves come to the pressed widget while a button is held.
        auto* m = static_cast<QMouseEvent*>(event);
        if ((m->buttons() & Qt::LeftButton) && core_.dragged() == &box) {
            core_.drag(edit->cursorPositionAt(m->position().toPoint()));
            act();
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            core_.release();
        return true;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        static_cast<QDropEvent*>(event)->setAccepted(core_.takesDrop(box));
        return true;
    case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(event);
        d->setAccepted(core_.drop(box, d->mimeData()->text().toStdString()));
        act();
        return true;
    }
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

bool View::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != this && !isAncestorOf(widget)))
        return QMainWindow::eventFilter(watched, event);
    if (qobject_cast<QMenu*>(widget)) // a box's edit menu keeps its own keys
        return QMainWindow::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::ShortcutOverride:
        event->accept(); // every key belongs to the focused control
        return true;
    case QEvent::KeyPress:
        serve(forwardKey(core_, *static_cast<QKeyEvent*>(event)));
        return true;
    case QEvent::KeyRelease:
        if (forwardRelease(core_, *static_cast<QKeyEvent*>(event)))
            act();
        return true;
    case QEvent::WindowDeactivate:
        if (widget == this)
            core_.keyboardLost(); // Alt+Tab: the keyboard went to another window
        break;
    case QEvent::InputMethod:
        forwardCommit(core_, *static_cast<QInputMethodEvent*>(event));
        act();
        return true;
    default:
        break;
    }

    if (watched == face_ && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        // A press that no control took (the bare window, a label, a frame,
        // a disabled control: Qt hands each on to the face) only leaves the menu bar.
        core_.pressElsewhere();
        act();
    }
    forms::Control* c = controlFor(watched);
    if (!c || qobject_cast<QMenuBar*>(widget))
        return QMainWindow::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn && !syncing_) {
        // Focus given from outside the core: by an assistive tool, or by the
        // window system. The core decides; sync() shows its answer.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::MouseFocusReason || reason == Qt::OtherFocusReason) {
            if (core_.focus() != c) {
                core_.focusFromOutside(*c);
                QMetaObject::invokeMethod(this, &View::act, Qt::QueuedConnection);
            }
        }
        return QMainWindow::eventFilter(watched, event);
    }
    if (c->kind() == forms::Kind::TextBox)
        if (handleBoxMouse(*forms::as<forms::TextBox>(c), qobject_cast<QLineEdit*>(widget), event))
            return true;
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        // A button, or a picture, clicks when the press is released on it: the count goes with it.
        pressCount_ = event->type() == QEvent::MouseButtonDblClick ? 2 : 1;
        if (c->kind() == forms::Kind::Picture)
            return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && c->kind() == forms::Kind::Picture) {
        const auto* m = static_cast<QMouseEvent*>(event);
        if (widget->rect().contains(m->position().toPoint()))
            pressed(*c, buttonOf(m->button()));
        else
            pressCount_ = 1;
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
