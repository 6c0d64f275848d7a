#pragma once
// What a key press or an input method's commit asks of the window. Every
// key goes to the control that has the window's focus; the window decides
// what it does.
#include "forms/controls.h"

class QInputMethodEvent;
class QKeyEvent;

enum class KeyOutcome { Done, ContextMenu }; // the box's context menu was asked for by key

KeyOutcome forwardKey(forms::Window& core, const QKeyEvent& e);
void forwardCommit(forms::Window& core, const QInputMethodEvent& e);
