// The window exposed to the page (embind). The page reads the layout once,
// forwards every input to the window's user's side, and after each input asks
// which controls' revisions moved and shows their state. Nothing here decides
// anything about the drill.
//
// Controls are addressed by their index in the window's stacking order
// (Window::controls()); caret positions cross this boundary in UTF-16 units,
// as the page's text fields count them.
#include "forms/controls.h"
#include "languages/texts.h"
#include "window/narration.h"
#include "window/pictures.h"
#include "window/sottrazione.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <memory>
#include <string>

using emscripten::val;

namespace {

val colour(std::int32_t c) { return c < 0 ? val::null() : val(c); }

val strings(const std::vector<std::string>& list)
{
    val a = val::array();
    for (const std::string& s : list)
        a.call<void>("push", s);
    return a;
}

// One of the pictures of the layout: its size, its rows of palette letters
// ('.' transparent) and the palette as { letter: 0xRRGGBB }.
val pixelArt(const std::string& name)
{
    const PixelArt* art = pictureNamed(name);
    if (!art)
        return val::null();
    val o = val::object();
    o.set("width", art->width);
    o.set("height", art->height);
    o.set("rows", strings(art->rows));
    val palette = val::object();
    for (const auto& [letter, rgb] : art->palette)
        palette.set(std::string(1, letter), rgb);
    o.set("palette", palette);
    return o;
}

const char* roleName(forms::Role r)
{
    switch (r) {
    case forms::Role::Group: return "group";
    case forms::Role::RadioGroup: return "radiogroup";
    case forms::Role::PushButton: return "button";
    case forms::Role::RadioButton: return "radio";
    case forms::Role::Entry: return "textbox";
    case forms::Role::Label: return "label";
    case forms::Role::Image: return "img";
    case forms::Role::MenuItem: return "menuitem";
    case forms::Role::None: break;
    }
    return "";
}

class WebWindow {
public:
    // The screen's size in CSS pixels: the window fills it, as on the desktop.
    WebWindow(int screenWidth, int screenHeight)
    {
        Environment env = Environment::standard();
        env.screenWidth = screenWidth * forms::twipsPerPixel;
        env.screenHeight = screenHeight * forms::twipsPerPixel;
        core_ = std::make_unique<sottrazione>(env);
        narration_ = std::make_unique<Narration>(*core_);
    }

    int count() const { return static_cast<int>(core_->controls().size()); }

    int indexOf(const forms::Control* c) const
    {
        const auto& all = core_->controls();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i] == c)
                return static_cast<int>(i);
        return -1;
    }

    // What the layout says of control i; it never changes.
    val layout(int i) const
    {
        const forms::Control& c = at(i);
        const forms::LayoutRow& r = c.row();
        val o = val::object();
        o.set("index", i);
        o.set("name", c.name());
        o.set("kind", std::string(forms::kindName(c.kind())));
        o.set("container", indexOf(c.container()));
        o.set("windowed", forms::isWindowed(c.kind()));
        o.set("left", r.left);
        o.set("top", r.top);
        o.set("width", r.width);
        o.set("height", r.height);
        o.set("background", colour(r.background));
        o.set("foreground", colour(r.foreground));
        const forms::Font& standard = core_->form().defaultFont;
        const char* family = r.font.family ? r.font.family : standard.family;
        o.set("family", family ? val(std::string(family)) : val::null());
        o.set("points", r.font.points > 0 ? r.font.points : standard.points);
        o.set("bold", r.font.bold);
        o.set("italic", r.font.italic);
        o.set("underline", r.font.underline);
        o.set("autoSize", r.autoSize());
        o.set("rightAligned", r.rightAligned());
        o.set("numeric", r.numeric());
        o.set("picture", pictureOf(c.name()));
        o.set("role", std::string(roleName(core_->accessibleRole(c))));
        o.set("label", indexOf(core_->labelOf(c)));
        return o;
    }

    // The window's own rows: caption, tab order, menu bar.
    val form() const
    {
        val o = val::object();
        o.set("caption", core_->Caption());
        o.set("twipsPerPixel", forms::twipsPerPixel);
        const forms::Font& standard = core_->form().defaultFont;
        o.set("defaultFamily", standard.family ? val(std::string(standard.family)) : val::null());
        o.set("defaultPoints", standard.points);
        o.set("tabOrder", strings(core_->form().tabOrder));
        val menu = val::array();
        for (const forms::MenuRow& m : core_->form().menu) {
            val e = val::object();
            e.set("name", std::string(m.name));
            e.set("caption", std::string(m.caption));
            e.set("index", indexOf(core_->find(m.name)));
            menu.call<void>("push", e);
        }
        o.set("menu", menu);
        val fonts = val::array();
        for (const forms::FontStandIn& f : core_->form().fonts) {
            val e = val::object();
            e.set("family", std::string(f.family));
            e.set("standIn", std::string(f.standIn));
            fonts.call<void>("push", e);
        }
        o.set("fonts", fonts);
        return o;
    }

    // Revisions fit a double exactly well past any session's length.
    double redrawRevision(int i) const { return static_cast<double>(at(i).redrawRevision()); }

    // What control i shows now.
    val state(int i) const
    {
        const forms::Control& c = at(i);
        val o = val::object();
        o.set("visible", c.Visible());
        o.set("enabled", c.Enabled());
        o.set("takesInput", c.takesInput());
        o.set("canFocus", c.canFocus());
        o.set("caption", c.Caption());
        o.set("accessibleName", core_->accessibleName(c));
        o.set("namedBy", indexOf(core_->namingLabel(c))); // the label whose caption is its name now, or -1
        o.set("needsName", core_->needsName(c));
        switch (c.kind()) {
        case forms::Kind::OptionButton:
            o.set("value", forms::as<forms::OptionButton>(&c)->Value());
            break;
        case forms::Kind::TextBox: {
            const auto& box = *forms::as<forms::TextBox>(&c);
            o.set("text", box.Text());
            o.set("anchor", box.toUtf16(box.anchor()));
            o.set("caret", box.toUtf16(box.caret()));
            const forms::TextBox::Shown shown = box.shownUtf16();
            o.set("shownAnchor", shown.anchor);
            o.set("shownCaret", shown.caret);
            break;
        }
        case forms::Kind::Timer:
            o.set("interval", forms::as<forms::Timer>(&c)->Interval());
            break;
        default:
            break;
        }
        return o;
    }

    int focus() const { return indexOf(core_->focus()); }

    // For screen readers: what appeared since the last call, as one text to
    // speak after an input ("" for nothing); a number box's description (its
    // subtraction); the clock, on request.
    std::string narration() { return narration_->said(); }
    std::string description(int i) const
    {
        const auto* box = forms::as<forms::TextBox>(&at(i));
        return box ? narration_->description(*box) : std::string();
    }
    std::string clock() const { return narration_->clock(); }
    // The chosen language's code ("it", "fr", "en", "es"), or "" before one is chosen.
    std::string language() const { return core_->languageCode(); }
    bool unloaded() const { return core_->unloaded(); }

    // The user's side, one call for each kind of input.
    void load() { core_->load(); }
    void show() { core_->show(); }
    void click(int i) { core_->click(at(i)); }
    void type(int codePoint) { core_->type(static_cast<char32_t>(codePoint)); }
    // Text from the page comes as UTF-16, lone surrogates and all.
    void typeText(const std::u16string& text) { core_->typeText(text); }
    void paste(const std::u16string& text) { core_->paste(forms::utf16ToUtf8(text)); }
    void deleteForward() { core_->deleteForward(); }
    std::string cut() { return core_->cut(); }
    std::string copy() const { return core_->copy(); }
    // The selection of box i, focused or not: its edit menu's Copy.
    std::string copyFrom(int i) const
    {
        const auto* box = forms::as<forms::TextBox>(&at(i));
        return box ? core_->copy(*box) : std::string();
    }
    // A press released on control i (button: 0 left, 1 middle, 2 right), and a
    // key (see forms::Key; letter: the key's own letter or its character,
    // character: what it types, as code points); each returns what the window
    // asks of the page (forms::Request: 0 nothing, 1 copy, 2 cut, 3 paste,
    // 4 edit menu, 5 the clock spoken).
    int press(int i, int count, int button, int caretUnits)
    {
        return static_cast<int>(core_->press(at(i), count, static_cast<forms::MouseButton>(button), caretUnits));
    }
    int key(int k, bool shift, bool ctrl, bool alt, bool altGr, int letter, int character)
    {
        if (k < 0 || k > static_cast<int>(forms::Key::Alt))
            return 0;
        forms::Modifiers m;
        m.shift = shift;
        m.ctrl = ctrl;
        m.alt = alt;
        m.altGr = altGr;
        return static_cast<int>(core_->key(static_cast<forms::Key>(k), m, static_cast<char32_t>(letter),
                                           static_cast<char32_t>(character)));
    }
    // A key let go (only Alt's means anything), and the keyboard gone to
    // another window (the page's window lost it).
    void keyUp(int k)
    {
        if (k >= 0 && k <= static_cast<int>(forms::Key::Alt))
            core_->keyUp(static_cast<forms::Key>(k));
    }
    void keyboardLost() { core_->keyboardLost(); }
    void pressElsewhere() { core_->pressElsewhere(); }
    // The pointer dragged with the left button held, over UTF-16 position
    // `units` of the box the drag selects in (dragged(): its index, or -1);
    // the button let go.
    void drag(int units) { core_->drag(units); }
    void release() { core_->release(); }
    int dragged() const { return indexOf(core_->dragged()); }
    // A text dragged over control i, and let go on it.
    bool takesDrop(int i) const { return core_->takesDrop(at(i)); }
    bool drop(int i, const std::u16string& text) { return core_->drop(at(i), forms::utf16ToUtf8(text)); }
    // What the edit menu of box i offers, { cut, copy, paste }, and its
    // words, { cutWord, copyWord, pasteWord }, for a clipboard the page has
    // not read (it reads it when Paste is chosen).
    val editMenu(int i) const
    {
        val o = val::object();
        if (const auto* box = forms::as<forms::TextBox>(&at(i))) {
            const forms::EditMenu m = core_->editMenu(*box, forms::Clipboard::Unknown);
            o.set("cut", m.cut);
            o.set("copy", m.copy);
            o.set("paste", m.paste);
            const EditMenuWords words = editMenuWords(*core_);
            o.set("cutWord", std::string(words.cut));
            o.set("copyWord", std::string(words.copy));
            o.set("pasteWord", std::string(words.paste));
        }
        return o;
    }
    void focusFromOutside(int i) { core_->focusFromOutside(at(i)); }
    void tick() { core_->tick(); }

private:
    forms::Control& at(int i) const { return *core_->controls().at(static_cast<std::size_t>(i)); }

    std::unique_ptr<sottrazione> core_;
    std::unique_ptr<Narration> narration_;
};

} // namespace

// The keys that ask for the clipboard (forms::clipboardKey), as
// [key, shift, ctrl, alt, altGr, letter] (key: forms::Key; letter: a-z or 0),
// for the page to let them through before the window has loaded. The build
// writes them into the page (tools/prerender.js).
val clipboardKeys()
{
    val list = val::array();
    for (int k = 0; k <= static_cast<int>(forms::Key::F2); ++k) {
        const auto key = static_cast<forms::Key>(k);
        for (int bits = 0; bits < 16; ++bits)
            for (char32_t letter = key == forms::Key::Letter ? U'a' : 0; letter <= (key == forms::Key::Letter ? U'z' : 0); ++letter) {
                forms::Modifiers m;
                m.shift = bits & 1;
                m.ctrl = bits & 2;
                m.alt = bits & 4;
                m.altGr = bits & 8;
                if (forms::clipboardKey(key, m, letter) == forms::Request::None)
                    continue;
                val chord = val::array();
                for (const int v : {k, int(m.shift), int(m.ctrl), int(m.alt), int(m.altGr), static_cast<int>(letter)})
                    chord.call<void>("push", v);
                list.call<void>("push", chord);
            }
    }
    return list;
}

EMSCRIPTEN_BINDINGS(sottrazione_web)
{
    emscripten::function("pixelArt", &pixelArt);
    emscripten::function("clipboardKeys", &clipboardKeys);
    emscripten::class_<WebWindow>("WebWindow")
        .constructor<int, int>()
        .function("count", &WebWindow::count)
        .function("layout", &WebWindow::layout)
        .function("form", &WebWindow::form)
        .function("redrawRevision", &WebWindow::redrawRevision)
        .function("state", &WebWindow::state)
        .function("focus", &WebWindow::focus)
        .function("narration", &WebWindow::narration)
        .function("description", &WebWindow::description)
        .function("clock", &WebWindow::clock)
        .function("language", &WebWindow::language)
        .function("unloaded", &WebWindow::unloaded)
        .function("load", &WebWindow::load)
        .function("show", &WebWindow::show)
        .function("click", &WebWindow::click)
        .function("type", &WebWindow::type)
        .function("typeText", &WebWindow::typeText)
        .function("paste", &WebWindow::paste)
        .function("deleteForward", &WebWindow::deleteForward)
        .function("cut", &WebWindow::cut)
        .function("copy", &WebWindow::copy)
        .function("copyFrom", &WebWindow::copyFrom)
        .function("press", &WebWindow::press)
        .function("key", &WebWindow::key)
        .function("keyUp", &WebWindow::keyUp)
        .function("keyboardLost", &WebWindow::keyboardLost)
        .function("pressElsewhere", &WebWindow::pressElsewhere)
        .function("editMenu", &WebWindow::editMenu)
        .function("drag", &WebWindow::drag)
        .function("release", &WebWindow::release)
        .function("dragged", &WebWindow::dragged)
        .function("takesDrop", &WebWindow::takesDrop)
        .function("drop", &WebWindow::drop)
        .function("focusFromOutside", &WebWindow::focusFromOutside)
        .function("tick", &WebWindow::tick);
}
