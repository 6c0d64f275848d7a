// The subtraction drill: one full-screen window.
#include "startup.h"
#include "view.h"

#include "window/sottrazione.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("sottrazione"));
    QGuiApplication::setDesktopFileName(QStringLiteral("it.selvanto.Sottrazione")); // data/*.desktop
    prepareApplication(app);

    sottrazione core(withScreenSize(Environment::standard()));
    View view(core);
    startWindow(core, view);
    return QApplication::exec();
}
