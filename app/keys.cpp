#include "app/keys.h"

#include "app/edits.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

#include <string>

namespace {

std::u16string utf16(const QString& s) { return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), s.size()); }

} // namespace

KeyOutcome forwardKey(forms::Window& core, const QKeyEvent& e)
{
    const auto mods = e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool shift = e.modifiers() & Qt::ShiftModifier;
    const forms::TextBox* box = forms::as<forms::TextBox>(core.focus());

    if (e.matches(QKeySequence::Paste)) {
        pasteClipboard(core);
        return KeyOutcome::Done;
    }
    if (e.matches(QKeySequence::Copy) || e.matches(QKeySequence::Cut)) {
        if (box && e.matches(QKeySequence::Cut))
            cutSelection(core, *box);
        else if (box)
            copySelection(*box);
        return KeyOutcome::Done;
    }
    if (e.matches(QKeySequence::SelectAll)) {
        core.selectAll();
        return KeyOutcome::Done;
    }
    if (e.key() == Qt::Key_Menu || (e.key() == Qt::Key_F10 && e.modifiers() == Qt::ShiftModifier))
        return box ? KeyOutcome::ContextMenu : KeyOutcome::Done;
    switch (e.key()) {
    case Qt::Key_Tab: // some platforms send Shift+Tab as Tab with Shift held
        core.tab(shift);
        return KeyOutcome::Done;
    case Qt::Key_Backtab:
        core.tab(true);
        return KeyOutcome::Done;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (!mods) {
            const forms::CaretKey key = e.key() == Qt::Key_Left    ? forms::CaretKey::Left
                                        : e.key() == Qt::Key_Right ? forms::CaretKey::Right
                                        : e.key() == Qt::Key_Home  ? forms::CaretKey::Home
                                                                   : forms::CaretKey::End;
            core.caretKey(key, shift);
        }
        return KeyOutcome::Done;
    case Qt::Key_Delete:
        if (!mods)
            core.deleteForward();
        return KeyOutcome::Done;
    case Qt::Key_Backspace:
        core.type(8);
        return KeyOutcome::Done;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        core.type(13);
        return KeyOutcome::Done;
    case Qt::Key_Escape:
        core.type(27);
        return KeyOutcome::Done;
    default:
        break;
    }
    if (!(mods & (Qt::AltModifier | Qt::MetaModifier)))
        core.typeText(utf16(e.text()));
    return KeyOutcome::Done;
}

void forwardCommit(forms::Window& core, const QInputMethodEvent& e) { core.typeText(utf16(e.commitString())); }
