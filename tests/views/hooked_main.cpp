// A test build of the Qt program: the same view and window as the installed
// program (app/), with the views' comparison's way in (testhook.h) on its
// standard input and output. Only the tests build and run it.
#include "app/startup.h"
#include "tests/views/testhook.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    return runProgram(app, [](sottrazione& core, View& view) -> std::unique_ptr<QObject> {
        return std::make_unique<TestHook>(core, view);
    });
}
