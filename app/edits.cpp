/*
 * Carries out the window's clipboard and edit-menu requests on the desktop. serveRequest moves
 * text between the core's copy, cut and paste and Qt's clipboard, and for EditMenu opens
 * boxContextMenu on the focused text box. The menu asks the core which of its three entries to
 * enable, given whether the clipboard holds text. The chosen entry goes back through the same core
 * calls once the menu has closed.
 */
#include "app/edits.h"

#include "app/look.h"
#include "languages/texts.h"
#include "window/sottrazione.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>

void serveRequest(sottrazione& core, forms::Request request, QWidget* edit, const QPoint& at)
{
    QClipboard* clipboard = QApplication::clipboard();
    switch (request) {
    case forms::Request::None:
    case forms::Request::Clock: // the view speaks it
        break;
    case forms::Request::Copy:
        // An empty result leaves whatever the clipboard already held.
        if (const std::string text = core.copy(); !text.empty())
            clipboard->setText(qs(text));
        break;
    case forms::Request::Cut:
        if (const std::string text = core.cut(); !text.empty())
            clipboard->setText(qs(text));
        break;
    case forms::Request::Paste:
        core.paste(clipboard->text().toStdString());
        break;
    case forms::Request::EditMenu:
        // Only a focused text box gets the menu; with any other focus the request is ignored.
        if (auto* box = forms::as<forms::TextBox>(core.focus()))
            boxContextMenu(core, *box, edit, at);
        break;
    }
}

void boxContextMenu(sottrazione& core, const forms::TextBox& box, QWidget* edit, const QPoint& at)
{
    QMenu menu(edit);
    const forms::EditMenu offers = core.editMenu(box, QApplication::clipboard()->text().isEmpty() ? forms::Clipboard::Empty
                                                                                                 : forms::Clipboard::Text);
    const EditMenuWords words = editMenuWords(core);
    // The window's words: an ampersand in them is a letter, not a mnemonic.
    const auto entry = [](const char* word) { return asLetters(qs(word)); };
    QAction* cut = menu.addAction(entry(words.cut));
    QAction* copy = menu.addAction(entry(words.copy));
    QAction* paste = menu.addAction(entry(words.paste));
    cut->setShortcut(QKeySequence::Cut);
    copy->setShortcut(QKeySequence::Copy);
    paste->setShortcut(QKeySequence::Paste);
    for (QAction* a : {cut, copy, paste}) {
        a->setShortcutVisibleInContextMenu(true);
        a->setShortcutContext(Qt::WidgetShortcut); // the keys themselves go to the window
    }
    cut->setEnabled(offers.cut);
    copy->setEnabled(offers.copy);
    paste->setEnabled(offers.paste);
    // exec() runs its own event loop until the menu closes, and the window may be unloaded
    // meanwhile. A dismissed menu returns null and matches no entry below.
    QAction* chosen = menu.exec(at);
    if (core.unloaded())
        return;
    QClipboard* clipboard = QApplication::clipboard();
    if (chosen == paste)
        core.paste(clipboard->text().toStdString());
    else if (chosen == copy && !core.copy(box).empty())
        clipboard->setText(qs(core.copy(box)));
    else if (chosen == cut)
        serveRequest(core, forms::Request::Cut, edit, at);
}
