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
#include "app/testhook.h"
#include "app/view.h"

#include "window/sottrazione.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("sottrazione"));
    QGuiApplication::setDesktopFileName(QStringLiteral("it.selvanto.Sottrazione")); // data/*.desktop
    prepareApplication(app);

    // A control declared with the wrong kind stops the program here, by name.
    try {
        sottrazione core(withScreenSize(Environment::standard()));
        View view(core);
        startWindow(core, view);
        std::unique_ptr<TestHook> hook; // the views' comparison drives and reads the window (app/testhook.h)
        if (std::getenv("SOTTRAZIONE_TEST_HOOK"))
            hook = std::make_unique<TestHook>(core, view);
        return QApplication::exec();
    } catch (const std::logic_error& e) {
        std::fprintf(stderr, "sottrazione: %s\n", e.what());
        return 70;
    }
}
