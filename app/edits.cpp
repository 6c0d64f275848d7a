#include "app/edits.h"

#include "app/look.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>

void copySelection(const forms::TextBox& box)
{
    if (box.selLength() > 0)
        QApplication::clipboard()->setText(qs(box.selectedText()));
}

void cutSelection(forms::Window& core, const forms::TextBox& box)
{
    if (box.selLength() == 0)
        return;
    copySelection(box);
    core.cut();
}

void pasteClipboard(forms::Window& core) { core.paste(QApplication::clipboard()->text().toStdString()); }

void boxContextMenu(forms::Window& core, const forms::TextBox& box, QWidget* edit, const QPoint& at)
{
    QMenu menu(edit);
    const bool focused = core.focus() == &box && box.takesInput();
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
    cut->setEnabled(focused && box.selLength() > 0);
    copy->setEnabled(box.selLength() > 0);
    paste->setEnabled(focused && !QApplication::clipboard()->text().isEmpty());
    QAction* chosen = menu.exec(at);
    if (core.unloaded())
        return;
    if (chosen == paste)
        pasteClipboard(core);
    else if (chosen == copy)
        copySelection(box);
    else if (chosen == cut)
        cutSelection(core, box);
}
