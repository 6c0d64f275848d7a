#pragma once
// What a key press or an input method's commit asks of the window. Every
// key goes to the control that has the window's focus; the window decides
// what it does.
#include "forms/controls.h"

class QInputMethodEvent;
class QKeyEvent;

// A key that is no character, or any key with Control or Alt, goes to the
// window's key(); a character is typed. Returns what the window asks of the
// platform (the clipboard, the edit menu).
forms::Request forwardKey(forms::Window& core, const QKeyEvent& e);
// A key let go: Alt's release goes to the window (the only one it heeds);
// whether it went.
bool forwardRelease(forms::Window& core, const QKeyEvent& e);
void forwardCommit(forms::Window& core, const QInputMethodEvent& e);
