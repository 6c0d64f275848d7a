/*
 * Turns Qt key and input-method events into calls on the forms window. Keys known to named() go to
 * key() as forms keys. Other keys held with Control, Alt or AltGr go to key() as a letter and a
 * character, and the rest are typed as their UTF-16 text.
 */
#include "app/keys.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

#include <string>

namespace {

// Copies the QString's UTF-16 code units as they are; size() counts units, so a character outside
// the basic plane takes two.
std::u16string utf16(const QString& s) { return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), s.size()); }

// Returns false for any key not listed and then leaves key untouched. Tab and Backtab share one
// key, as do Return and keypad Enter.
bool named(int qtKey, forms::Key& key)
{
    switch (qtKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: key = forms::Key::Tab; return true;
    case Qt::Key_Left: key = forms::Key::Left; return true;
    case Qt::Key_Right: key = forms::Key::Right; return true;
    case Qt::Key_Home: key = forms::Key::Home; return true;
    case Qt::Key_End: key = forms::Key::End; return true;
    case Qt::Key_Backspace: key = forms::Key::Backspace; return true;
    case Qt::Key_Delete: key = forms::Key::Delete; return true;
    case Qt::Key_Insert: key = forms::Key::Insert; return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: key = forms::Key::Enter; return true;
    case Qt::Key_Escape: key = forms::Key::Escape; return true;
    case Qt::Key_Menu: key = forms::Key::Menu; return true;
    case Qt::Key_F10: key = forms::Key::F10; return true;
    case Qt::Key_F2: key = forms::Key::F2; return true;
    case Qt::Key_Alt: key = forms::Key::Alt; return true; // Alt itself; AltGr is Key_AltGr, no Alt
    default: return false;
    }
}

} // namespace

forms::Request forwardKey(forms::Window& core, const QKeyEvent& e)
{
    forms::Modifiers m;
    m.shift = e.modifiers() & Qt::ShiftModifier;
    m.ctrl = e.modifiers() & Qt::ControlModifier;
    // Meta counts as Alt.
    m.alt = e.modifiers() & (Qt::AltModifier | Qt::MetaModifier);
    m.altGr = e.modifiers() & Qt::GroupSwitchModifier; // X11's third level (ISO_Level3_Shift)
    forms::Key key;
    if (named(e.key(), key)) {
        if (e.key() == Qt::Key_Backtab) // some platforms send Shift+Tab as Backtab, Shift dropped
            m.shift = true;
        return core.key(key, m);
    }
    if (m.ctrl || m.alt || m.altGr) {
        // The key's own letter whatever the keyboard's layout (another key:
        // its character), and the character it types.
        const std::u32string text = forms::utf16Decode(utf16(e.text()));
        const char32_t character = text.size() == 1 ? text[0] : 0;
        // Example: Ctrl held on the key Qt reports as Key_C gives 'a' + 2 = 'c'. On a key outside
        // A to Z the letter is the character, which is 0 when the text is not exactly one code
        // point.
        const char32_t letter = e.key() >= Qt::Key_A && e.key() <= Qt::Key_Z
                                    ? static_cast<char32_t>(U'a' + (e.key() - Qt::Key_A))
                                    : character;
        return core.key(forms::Key::Letter, m, letter, character);
    }
    core.typeText(utf16(e.text()));
    return forms::Request::None;
}

bool forwardRelease(forms::Window& core, const QKeyEvent& e)
{
    forms::Key key;
    // Auto-repeated releases are skipped, so a held Alt reaches keyUp only once.
    if (e.isAutoRepeat() || !named(e.key(), key) || key != forms::Key::Alt)
        return false;
    core.keyUp(key);
    return true;
}

void forwardCommit(forms::Window& core, const QInputMethodEvent& e) { core.typeText(utf16(e.commitString())); }
