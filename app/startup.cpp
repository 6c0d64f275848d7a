#include "app/startup.h"

#include "app/look.h"
#include "app/view.h"
#include "window/layout.h"
#include "window/sottrazione.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>

void prepareApplication(QApplication&)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(QApplication::style()->standardPalette());
    QApplication::setFont(fontFor(sottrazioneForm(), sottrazioneForm().defaultFont));
}

Environment withScreenSize(Environment env)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        env.screenWidth = screen->geometry().width() * forms::twipsPerPixel;
        env.screenHeight = screen->geometry().height() * forms::twipsPerPixel;
    }
    return env;
}

void startWindow(sottrazione& core, View& view)
{
    core.load();
    view.sync();
    view.show();
    core.show();
    view.sync();
}
