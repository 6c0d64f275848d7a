#pragma once
// Cut, copy and paste between a box of the window and the desktop's
// clipboard, by keys or by the box's context menu. Each edit of the box goes
// through the window as its key does.
#include "forms/controls.h"

class sottrazione;

class QPoint;
class QWidget;

// Does what the window asked for after a key or a press: the clipboard, or
// the focused box's edit menu (at `at`, over `edit`).
void serveRequest(sottrazione& core, forms::Request request, QWidget* edit, const QPoint& at);

// The box's context menu with Cut, Copy and Paste in the window's words, in
// the language of its texts (languages/texts.h). Returns once the chosen edit
// has gone to the window.
void boxContextMenu(sottrazione& core, const forms::TextBox& box, QWidget* edit, const QPoint& at);
