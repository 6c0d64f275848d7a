#include "view.h"

#include "window/layout.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>
#include <qdrawutil.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

int px(int twips) { return twips / forms::twipsPerPixel; }

QColor rgb(std::int32_t c) { return QColor::fromRgb(static_cast<QRgb>(c) | 0xFF000000u); }

QString qs(const std::string& s) { return QString::fromStdString(s); }

// A caption for a button or frame: an ampersand is a letter, not a mnemonic.
QString buttonCaption(const std::string& s) { return qs(s).replace('&', QStringLiteral("&&")); }

// A caption for a label: a carriage return starts a new line.
QString labelCaption(const std::string& s)
{
    return qs(s).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
}

// The prompt label beside each number box: it names the box.
struct Prompt {
    const char* box;
    const char* label;
};
constexpr Prompt prompts[] = {{"Text1", "primoaddendo"}, {"Text2", "secondoaddendo"}, {"Text3", "risultato"}};

// Disabled text of labels and frames: the greyed look, readable on any of
// the layout's backgrounds.
const QColor greyedText(0x80, 0x80, 0x80);

QImage imageOf(const forms::PixelArt& art)
{
    QImage img(art.width, art.height, QImage::Format_ARGB32);
    for (int y = 0; y < art.height; ++y)
        for (int x = 0; x < art.width; ++x) {
            const char c = art.rows[y][x];
            img.setPixel(x, y, c == '.' ? 0u : (0xFF000000u | art.colourOf(c)));
        }
    return img;
}

// A command button. With a face colour of its own, the face is drawn flat in
// that colour inside the classic raised bevel; otherwise the style draws it.
class ButtonWidget : public QPushButton {
public:
    ButtonWidget(QColor face, QWidget* parent) : QPushButton(parent), face_(face) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!face_.isValid()) {
            QPushButton::paintEvent(event);
            return;
        }
        QStylePainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        const QBrush fill(face_);
        qDrawWinButton(&p, rect(), palette(), isDown(), &fill);
        opt.palette.setColor(QPalette::Button, face_);
        p.drawControl(QStyle::CE_PushButtonLabel, opt);
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = rect().adjusted(4, 4, -4, -4);
            focus.backgroundColor = face_;
            p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }

private:
    QColor face_;
};

// An option button: the whole control takes the click, as it covers its
// area, and only the core sets its checked state. A double click is one
// click.
class OptionWidget : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void nextCheckState() override {}
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
};

// A frame: an etched border with the caption at the top left breaking it,
// drawn in the frame's text colour and font; an empty caption leaves the
// border unbroken.
class FrameWidget : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QFontMetrics fm(font());
        const QString caption = title();
        const int top = caption.isEmpty() ? 0 : fm.height() / 2;
        qDrawShadeRect(&p, rect().adjusted(0, top, 0, 0), palette(), true, 1, 0);
        if (caption.isEmpty())
            return;
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine;
        QRect text = fm.boundingRect(QRect(0, 0, width(), fm.height()), flags, caption);
        text.moveTopLeft(QPoint(8, 0));
        p.fillRect(text.adjusted(-2, 0, 2, 0), palette().color(QPalette::Window));
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(text, flags, caption);
    }
};

// A label that lays out each line of its caption once, when the line
// changes, and draws it from that layout. A line that stays as it was is
// kept drawn, on the label's background, in an image that later paints copy.
// Every second the clock sets two labels: only the lines that changed are
// laid out and drawn. A caption that must wrap is QLabel's to draw.
class CaptionLabel : public QLabel {
public:
    using QLabel::QLabel;

    // Lays out the lines that changed. An AutoSize label then takes their
    // size: as wide as the longest line, blanks included, and as tall as the
    // lines, from its fixed top-left corner.
    void captionChanged(bool autoSize)
    {
        if (font() != font_) {
            lines_.clear();
            font_ = font();
        }
        const QStringList texts = text().split('\n');
        lines_.resize(static_cast<std::size_t>(texts.size()));
        int width = 0;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            Line& line = lines_[i];
            if (!line.layout || line.text != texts[static_cast<qsizetype>(i)]) {
                line.text = texts[static_cast<qsizetype>(i)];
                line.layout = std::make_unique<QTextLayout>(line.text, font_, this);
                line.layout->setCacheEnabled(true);
                line.layout->beginLayout();
                line.layout->createLine();
                line.layout->endLayout();
                line.width = qRound(line.layout->lineAt(0).horizontalAdvance());
                line.drawn = false;
                line.image = QImage();
            }
            width = std::max(width, line.width);
        }
        if (autoSize) {
            const QFontMetrics fm(font_);
            resize(std::max(width, 4), fm.lineSpacing() * (static_cast<int>(lines_.size()) - 1) + fm.height());
        }
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // A mnemonic (a label with a buddy) and a line to wrap are QLabel's.
        bool own = !lines_.empty() && font() == font_ && !(buddy() && text().contains('&'));
        for (const Line& line : lines_)
            own = own && !(wordWrap() && line.width > width());
        if (!own) {
            QLabel::paintEvent(event);
            return;
        }
        const QPalette::ColorGroup group = !isEnabled() ? QPalette::Disabled
                                           : isActiveWindow() ? QPalette::Active
                                                              : QPalette::Inactive;
        const QColor back = palette().color(group, backgroundRole());
        const QColor fore = palette().color(group, foregroundRole());
        const qreal dpr = devicePixelRatioF();
        if (back != back_ || fore != fore_ || dpr != dpr_) {
            for (Line& line : lines_)
                line.image = QImage();
            back_ = back;
            fore_ = fore;
            dpr_ = dpr;
        }
        // Each line on the first whole pixel below the one before, as
        // QPainter::drawText places them.
        const QFontMetricsF fm(font_);
        QPainter p(this);
        p.setPen(fore);
        qreal y = 0;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (i > 0)
                y = std::ceil(y + fm.height() + fm.leading());
            Line& line = lines_[i];
            const QRect area(0, static_cast<int>(y), line.width, qCeil(fm.height()));
            if (line.width <= 0 || !event->rect().intersects(area))
                continue;
            if (line.drawn && line.image.isNull()) {
                line.image = QImage(area.size() * dpr, QImage::Format_ARGB32_Premultiplied);
                line.image.setDevicePixelRatio(dpr);
                line.image.fill(back);
                QPainter ip(&line.image);
                ip.setPen(fore);
                line.layout->draw(&ip, QPointF(0, 0));
            }
            if (line.image.isNull())
                line.layout->draw(&p, area.topLeft());
            else
                p.drawImage(area.topLeft(), line.image);
            line.drawn = true;
        }
    }

private:
    struct Line {
        QString text;
        int width = 0;
        std::unique_ptr<QTextLayout> layout;
        bool drawn = false; // drawn once as it is: the next paint keeps it in the image
        QImage image;
    };
    std::vector<Line> lines_;
    QFont font_;
    QColor back_, fore_;
    qreal dpr_ = 0;
};

// A picture: the image drawn pixel for pixel, scaled without smoothing.
class PictureWidget : public QWidget {
public:
    PictureWidget(const QImage& image, QWidget* parent) : QWidget(parent), image_(image) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        const qreal dpr = devicePixelRatioF();
        const QSize device(qRound(image_.width() * dpr), qRound(image_.height() * dpr));
        if (scaled_.size() != device) {
            scaled_ = image_.scaled(device, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            scaled_.setDevicePixelRatio(dpr);
        }
        QPainter p(this);
        p.drawImage(QPoint(0, 0), scaled_);
        if (hasFocus()) {
            p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }

private:
    QImage image_;
    QImage scaled_;
};

// Pictures are images to assistive tools, not blank panes.
QAccessibleInterface* pictureAccessible(const QString&, QObject* object)
{
    if (auto* picture = dynamic_cast<PictureWidget*>(object))
        return new QAccessibleWidget(picture, QAccessible::Graphic);
    return nullptr;
}

// Every colour role that a widget draws with is set on the widget itself,
// from the application's palette where the layout gives none, so that no
// control takes its colours from the frame it lies in.
void setColours(QWidget* w, QPalette::ColorRole backRole, QColor back, QPalette::ColorRole foreRole, QColor fore)
{
    QPalette pal = QApplication::palette();
    const auto groups = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};
    for (auto group : groups)
        for (auto role : {QPalette::Window, QPalette::WindowText, QPalette::Button, QPalette::ButtonText,
                          QPalette::Base, QPalette::Text})
            pal.setColor(group, role, pal.color(group, role));
    for (auto group : groups) {
        if (back.isValid())
            pal.setColor(group, backRole, back);
        if (fore.isValid() && group != QPalette::Disabled)
            pal.setColor(group, foreRole, fore);
    }
    w->setPalette(pal);
}

QColor colourOf(std::int32_t c) { return c == forms::noColour ? QColor() : rgb(c); }

} // namespace

QString familyFor(const char* layoutFamily)
{
    // DejaVu Sans is close in width and look to both families the layout
    // names: it comes from the same design family as Verdana, and at the
    // default size it keeps the captions of "MS Sans Serif" on their lines.
    (void)layoutFamily;
    return QStringLiteral("DejaVu Sans");
}

View::View(sottrazione& core, QWidget* parent) : QMainWindow(parent), core_(core)
{
    static const bool accessibleFactory = (QAccessible::installFactory(pictureAccessible), true);
    (void)accessibleFactory;
    setWindowTitle(qs(core_.Caption()));
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(imageOf(forms::icon32())));
    icon.addPixmap(QPixmap::fromImage(imageOf(forms::icon16())));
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
    // Stacking: raise() puts a widget on top of its siblings. Labels first, so
    // that every windowed control lies above them, each earlier row over the
    // later ones; then the windowed controls, the first row raised last.
    for (int pass = 0; pass < 2; ++pass)
        for (auto it = controls.rbegin(); it != controls.rend(); ++it)
            if (QWidget* w = widgetFor(**it); w && ((*it)->kind() == forms::Kind::Label) == (pass == 0))
                w->raise();

    for (const Prompt& p : prompts)
        if (auto* label = qobject_cast<QLabel*>(widgetFor(*core_.find(p.label))))
            label->setBuddy(widgetFor(*core_.find(p.box)));

    for (const forms::MenuRow& m : forms::menuRows()) {
        forms::Control* c = core_.find(m.name);
        QAction* a = menuBar()->addAction(qs(m.caption).replace('&', QStringLiteral("&&")));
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
        pal.setColor(QPalette::Disabled, QPalette::WindowText, greyedText);
        g->setPalette(pal);
        w = g;
        break;
    }
    case forms::Kind::CommandButton: {
        auto* b = new ButtonWidget(back, parent);
        b->setAutoDefault(false);
        setColours(b, QPalette::Button, back, QPalette::ButtonText, fore);
        connect(b, &QPushButton::clicked, this, [this, &c] {
            core_.click(c);
            act();
        });
        w = b;
        break;
    }
    case forms::Kind::OptionButton: {
        auto* o = new OptionWidget(parent);
        o->setAutoExclusive(true); // one of a group: what assistive tools call a radio button
        o->setAutoFillBackground(true);
        o->setBackgroundRole(QPalette::Window); // a button's own role is the face colour
        setColours(o, QPalette::Window, back, QPalette::WindowText, fore);
        connect(o, &QRadioButton::clicked, this, [this, &c] {
            core_.click(c);
            act();
        });
        w = o;
        break;
    }
    case forms::Kind::TextBox: {
        auto* e = new QLineEdit(parent);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setDragEnabled(false);
        e->setAcceptDrops(false);
        e->setContextMenuPolicy(Qt::PreventContextMenu);
        e->setMaxLength(std::numeric_limits<int>::max());
        // White whether enabled or not; only the text greys.
        setColours(e, QPalette::Base, back.isValid() ? back : QColor(Qt::white), QPalette::Text, fore);
        connect(e, &QLineEdit::textChanged, this, [this, &c](const QString& text) {
            if (syncing_ || text == qs(static_cast<forms::TextBox&>(c).Text()))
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
            core_.moveCaret(static_cast<int>(e->text().left(units).toUcs4().size()), false);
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
        l->setWordWrap(!r.autoSize);
        setColours(l, QPalette::Window, back, QPalette::WindowText, fore);
        QPalette pal = l->palette();
        pal.setColor(QPalette::Disabled, QPalette::WindowText, greyedText);
        l->setPalette(pal);
        w = l;
        break;
    }
    case forms::Kind::Picture: {
        w = new PictureWidget(imageOf(forms::arrow32()), parent);
        setColours(w, QPalette::Window, back, QPalette::WindowText, fore);
        w->setAccessibleName(QStringLiteral("\u2190"));
        break;
    }
    case forms::Kind::Timer:
    case forms::Kind::MenuEntry:
        break;
    }
    if (w) {
        w->setGeometry(px(r.left), px(r.top), px(r.width), px(r.height));
        QFont f(familyFor(r.font.family));
        const double points = r.font.points > 0 ? r.font.points : forms::defaultFontPoints;
        f.setPixelSize(qRound(points * 4.0 / 3.0)); // 96 pixels to the inch
        f.setBold(r.font.bold);
        f.setItalic(r.font.italic);
        f.setUnderline(r.font.underline);
        w->setFont(f);
        w->setFocusPolicy(c.kind() == forms::Kind::Label || c.kind() == forms::Kind::Frame ? Qt::NoFocus
                                                                                            : Qt::ClickFocus);
        w->setObjectName(qs(c.name()));
        byWidget_[w] = &c;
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
        static_cast<QGroupBox*>(w)->setTitle(buttonCaption(c.Caption()));
        break;
    case forms::Kind::CommandButton:
        static_cast<QPushButton*>(w)->setText(buttonCaption(c.Caption()));
        break;
    case forms::Kind::OptionButton: {
        auto* o = static_cast<QRadioButton*>(w);
        o->setText(buttonCaption(c.Caption()));
        if (const bool value = static_cast<forms::OptionButton&>(c).Value(); o->isChecked() != value) {
            // An exclusive button cannot be cleared; the window clears them all.
            o->setAutoExclusive(false);
            o->setChecked(value);
            o->setAutoExclusive(true);
        }
        break;
    }
    case forms::Kind::TextBox: {
        auto& box = static_cast<forms::TextBox&>(c);
        auto* e = static_cast<QLineEdit*>(w);
        const QString text = qs(box.Text());
        if (e->text() != text)
            e->setText(text);
        // The core counts characters; the line edit counts UTF-16 units.
        auto unitsBefore = [&](int chars) {
            return static_cast<int>(qs(box.Text().substr(0, forms::utf8Offset(box.Text(), chars))).size());
        };
        if (box.selLength() > 0) {
            const int anchor = box.caret() == box.selStart() ? box.selStart() + box.selLength() : box.selStart();
            e->setSelection(unitsBefore(anchor), unitsBefore(box.caret()) - unitsBefore(anchor));
        } else {
            e->setCursorPosition(unitsBefore(box.caret()));
        }
        break;
    }
    case forms::Kind::Label: {
        auto* l = static_cast<QLabel*>(w);
        l->setText(labelCaption(c.Caption()));
        static_cast<CaptionLabel*>(l)->captionChanged(c.row().autoSize);
        if (QWidget* box = l->buddy())
            box->setAccessibleName(l->text());
        break;
    }
    default:
        break;
    }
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
    const bool newGeometry = core_.revision() != windowShown_;
    const bool decorated = frameShown_.isNull() && !frame.isNull() && windowState() == Qt::WindowNoState;
    if (!newGeometry && !decorated)
        return;
    windowShown_ = core_.revision();
    frameShown_ = frame;
    move(px(core_.Left()), px(core_.Top()));
    resize(QSize(px(core_.Width()), px(core_.Height())) - frame);
}

void View::sync()
{
    syncing_ = true;
    placeWindow();
    for (Binding& b : bindings_) {
        if (b.control->kind() == forms::Kind::Timer && b.control->revision() > b.shown) {
            const int interval = static_cast<forms::Timer*>(b.control)->Interval();
            if (interval > 0)
                timer_.start(interval);
            else
                timer_.stop();
        }
        if (b.control->revision() > b.shown) {
            b.shown = b.control->revision();
            showControl(b);
        }
    }
    if (forms::Control* f = core_.focus()) {
        if (QWidget* w = widgetFor(*f); w && !w->hasFocus())
            w->setFocus(Qt::OtherFocusReason);
    } else if (QWidget* w = QApplication::focusWidget(); w && isAncestorOf(w)) {
        w->clearFocus();
    }
    syncing_ = false;
}

void View::act()
{
    if (!core_.unloaded())
        sync();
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

void View::copySelection(const forms::TextBox& box)
{
    const std::string& t = box.Text();
    const auto a = forms::utf8Offset(t, box.selStart());
    const auto z = forms::utf8Offset(t, box.selStart() + box.selLength());
    QApplication::clipboard()->setText(qs(t.substr(a, z - a)));
}

bool View::handleKey(QKeyEvent* e)
{
    const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    forms::TextBox* box = nullptr;
    if (forms::Control* f = core_.focus(); f && f->kind() == forms::Kind::TextBox)
        box = static_cast<forms::TextBox*>(f);

    if (e == QKeySequence::Paste) {
        core_.paste(QApplication::clipboard()->text().toStdString());
        return true;
    }
    if (e == QKeySequence::Copy || e == QKeySequence::Cut) {
        if (box && box->selLength() > 0) {
            copySelection(*box);
            if (e == QKeySequence::Cut)
                core_.cut();
        }
        return true;
    }
    if (e == QKeySequence::SelectAll) {
        if (box) {
            core_.moveCaret(0, false);
            core_.moveCaret(box->length(), true);
        }
        return true;
    }
    if (e->key() == Qt::Key_Menu || (e->key() == Qt::Key_F10 && e->modifiers() == Qt::ShiftModifier)) {
        if (box) {
            auto* edit = static_cast<QLineEdit*>(widgetFor(*box));
            contextMenuFor(*box, edit, edit->mapToGlobal(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center()));
        }
        return true;
    }
    switch (e->key()) {
    case Qt::Key_Tab: // some platforms send Shift+Tab as Tab with Shift held
        core_.tab(shift);
        return true;
    case Qt::Key_Backtab:
        core_.tab(true);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (box && !mods) {
            int to = box->caret();
            if (e->key() == Qt::Key_Left)
                to = (box->selLength() > 0 && !shift) ? box->selStart() : to - 1;
            else if (e->key() == Qt::Key_Right)
                to = (box->selLength() > 0 && !shift) ? box->selStart() + box->selLength() : to + 1;
            else if (e->key() == Qt::Key_Home)
                to = 0;
            else
                to = box->length();
            core_.moveCaret(to, shift);
        }
        return true;
    case Qt::Key_Delete:
        if (!mods)
            core_.deleteForward();
        return true;
    case Qt::Key_Backspace:
        core_.type(8);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        core_.type(13);
        return true;
    case Qt::Key_Escape:
        core_.type(27);
        return true;
    default:
        break;
    }
    const QString text = e->text();
    if (text.isEmpty() || (mods & (Qt::AltModifier | Qt::MetaModifier)))
        return true;
    // Characters beyond 16 bits have no key code: they arrive as a paste.
    for (int i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size()) {
            core_.paste(text.mid(i, 2).toStdString());
            ++i;
        } else {
            core_.type(text[i].unicode());
        }
    }
    return true;
}

void View::contextMenuFor(forms::TextBox& box, QLineEdit* edit, const QPoint& at)
{
    // The desktop's own words for the three edits, in its language when Qt's
    // translations are installed; the drill's four languages have none.
    QMenu menu(edit);
    const bool focused = core_.focus() == &box && box.takesInput();
    QAction* cut = menu.addAction(QCoreApplication::translate("QLineEdit", "Cu&t"));
    QAction* copy = menu.addAction(QCoreApplication::translate("QLineEdit", "&Copy"));
    QAction* paste = menu.addAction(QCoreApplication::translate("QLineEdit", "&Paste"));
    cut->setShortcut(QKeySequence::Cut);
    copy->setShortcut(QKeySequence::Copy);
    paste->setShortcut(QKeySequence::Paste);
    for (QAction* a : {cut, copy, paste}) {
        a->setShortcutVisibleInContextMenu(true);
        a->setShortcutContext(Qt::WidgetShortcut); // the keys themselves go to the core
    }
    cut->setEnabled(focused && box.selLength() > 0);
    copy->setEnabled(box.selLength() > 0);
    paste->setEnabled(focused && !QApplication::clipboard()->text().isEmpty());
    QAction* chosen = menu.exec(at);
    if (core_.unloaded())
        return;
    if (chosen == paste) {
        core_.paste(QApplication::clipboard()->text().toStdString());
    } else if (chosen == copy || chosen == cut) {
        copySelection(box);
        if (chosen == cut)
            core_.cut();
    }
    act();
}

bool View::handleBoxMouse(forms::TextBox& box, QLineEdit* edit, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::LeftButton) {
            const int units = edit->cursorPositionAt(m->position().toPoint());
            core_.click(box);
            if (core_.focus() == &box)
                core_.moveCaret(static_cast<int>(edit->text().left(units).toUcs4().size()), false);
            act();
        } else if (m->button() == Qt::RightButton) {
            contextMenuFor(box, edit, m->globalPosition().toPoint());
        }
        return true;
    }
    case QEvent::MouseMove: {
        // Dragging with the button held selects, as far as the pointer goes.
        auto* m = static_cast<QMouseEvent*>(event);
        if ((m->buttons() & Qt::LeftButton) && core_.focus() == &box) {
            const int units = edit->cursorPositionAt(m->position().toPoint());
            core_.moveCaret(static_cast<int>(edit->text().left(units).toUcs4().size()), true);
            act();
        }
        return true;
    }
    case QEvent::MouseButtonDblClick: // the second press of a double click is no new click
    case QEvent::MouseButtonRelease:
    case QEvent::ContextMenu:
    case QEvent::Drop:
    case QEvent::DragEnter:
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
    if (qobject_cast<QMenuBar*>(widget) || qobject_cast<QMenu*>(widget))
        return QMainWindow::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::ShortcutOverride:
        event->accept(); // every key belongs to the focused control
        return true;
    case QEvent::KeyPress:
        handleKey(static_cast<QKeyEvent*>(event));
        act();
        return true;
    case QEvent::KeyRelease:
        return true;
    case QEvent::InputMethod: {
        const QString s = static_cast<QInputMethodEvent*>(event)->commitString();
        for (QChar ch : s)
            core_.type(ch.unicode());
        act();
        return true;
    }
    default:
        break;
    }

    forms::Control* c = controlFor(watched);
    if (!c)
        return QMainWindow::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn && !syncing_) {
        // Focus given from outside the core: by a mouse press on a button, or
        // by an assistive tool. The core decides; sync() shows its answer.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::MouseFocusReason || reason == Qt::OtherFocusReason) {
            if (core_.focus() != c) {
                core_.giveFocus(*c);
                QMetaObject::invokeMethod(this, &View::act, Qt::QueuedConnection);
            }
        }
        return QMainWindow::eventFilter(watched, event);
    }
    if (c->kind() == forms::Kind::TextBox)
        if (handleBoxMouse(static_cast<forms::TextBox&>(*c), static_cast<QLineEdit*>(widget), event))
            return true;
    if (c->kind() == forms::Kind::Picture && event->type() == QEvent::MouseButtonPress) {
        core_.click(*c);
        act();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
