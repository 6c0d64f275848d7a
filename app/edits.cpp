#include "app/edits.h"

#include "app/look.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>

void serveRequest(forms::Window& core, forms::Request request, QWidget* edit, const QPoint& at)
{
    QClipboard* clipboard = QApplication::clipboard();
    switch (request) {
    case forms::Request::None:
        break;
    case forms::Request::Copy:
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
        if (auto* box = forms::as<forms::TextBox>(core.focus()))
            boxContextMenu(core, *box, edit, at);
        break;
    }
}

void boxContextMenu(forms::Window& core, const forms::TextBox& box, QWidget* edit, const QPoint& at)
{
    QMenu menu(edit);
    const forms::EditMenu offers = core.editMenu(box, !QApplication::clipboard()->text().isEmpty());
    QAction* cut = menu.addAction(QCoreApplication::translate("QLineEdit", "Cu&t"));
    QAction* copy = menu.addAction(QCoreApplication::translate("QLineEdit", "&Copy"));
    QAction* paste = menu.addAction(QCoreApplication::translate("QLineEdit", "&Paste"));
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
