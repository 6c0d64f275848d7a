/*
 * Builds and runs the program. The application's style, palette and font are set first. Then the
 * core is made with the screen's size, the view is built over it and the window started, and Qt's
 * loop runs until it quits.
 */
#include "app/startup.h"

#include "app/look.h"
#include "app/view.h"
#include "window/layout.h"
#include "window/sottrazione.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>

#include <cstdio>
#include <stdexcept>

void prepareApplication(QApplication&)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The palette is taken from the Fusion style just set, not from the desktop's theme.
    QApplication::setPalette(QApplication::style()->standardPalette());
    QApplication::setFont(fontFor(sottrazioneForm(), sottrazioneForm().defaultFont));
}

Environment withScreenSize(Environment env)
{
    // Without a primary screen the environment keeps its standard size.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        env.screenWidth = screen->geometry().width() * forms::twipsPerPixel;
        env.screenHeight = screen->geometry().height() * forms::twipsPerPixel;
    }
    return env;
}

void startWindow(sottrazione& core, View& view)
{
    core.start([&view] {
        // sync() comes before show(), so the window first appears already showing the core's
        // state.
        view.sync();
        view.show();
    });
}

int runProgram(QApplication& app, const std::function<std::unique_ptr<QObject>(sottrazione&, View&)>& started)
{
    QApplication::setApplicationName(QStringLiteral("sottrazione"));
    QGuiApplication::setDesktopFileName(QStringLiteral("it.selvanto.Sottrazione")); // data/*.desktop
    prepareApplication(app);
    try {
        sottrazione core(withScreenSize(Environment::standard()));
        View view(core);
        startWindow(core, view);
        // Declared after view and core, so what started makes is destroyed before them.
        const std::unique_ptr<QObject> extra = started ? started(core, view) : nullptr;
        return QApplication::exec();
    } catch (const std::logic_error& e) {
        std::fprintf(stderr, "sottrazione: %s\n", e.what());
        return 70;
    }
}
