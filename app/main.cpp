// The subtraction drill: one full-screen window.
#include "view.h"

#include "window/layout.h"
#include "window/sottrazione.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("sottrazione"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(QApplication::style()->standardPalette());
    QFont font(familyFor(nullptr));
    font.setPixelSize(11);
    QApplication::setFont(font);

    Environment env = Environment::standard();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    env.screenWidth = screen.width() * forms::twipsPerPixel;
    env.screenHeight = screen.height() * forms::twipsPerPixel;

    sottrazione core(env);
    View view(core);
    core.load();
    view.sync();
    view.show();
    core.show();
    view.sync();
    return QApplication::exec();
}
