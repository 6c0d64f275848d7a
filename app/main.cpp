// The subtraction drill: one full-screen window.
//
// app/ is the Qt view of the window in window/: it holds drawing, the mapping
// of Qt's events onto the window's vocabulary (a press with its count and
// button, a key with its modifiers, typed and committed text, a paste) and
// the desktop's services (clipboard, timer, the accessibility bridge), and
// nothing else. Every rule about the window (what a press or a key means,
// which label names a box, what the edit menu offers, what is said, which
// font stands in for another) is decided in the core.
#include "app/startup.h"

#include <QApplication>

// It takes no command line (Qt's own options aside) and reads no variable of
// its own from the environment: the tests drive a test build of it
// (tests/views/hooked_main.cpp), never this one.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    return runProgram(app);
}
