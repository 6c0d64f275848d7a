// Writes the program's icon as PNG files for the install tree: the window's
// own icon, taken from a window built off screen, at each of its sizes.
//   iconpng DIR   writes DIR/16x16.png, DIR/32x32.png, and 64, 128 and 256
//                 pixels scaled up from 32
#include "app/view.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QPixmap>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: iconpng DIR\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Warnings about the session this tool runs in (no runtime folder, no
    // fonts configured) say nothing about the icon: only errors are shown.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "iconpng: %s\n", qPrintable(text));
    });
    QApplication app(argc, argv);
    sottrazione core(Environment::standard());
    View view(core);
    const QIcon icon = view.windowIcon();
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (icon.availableSizes().isEmpty()) {
        std::fprintf(stderr, "iconpng: the window has no icon\n");
        return 1;
    }
    auto save = [&dir](const QImage& image) {
        const QString file = dir.filePath(QStringLiteral("%1x%2.png").arg(image.width()).arg(image.height()));
        if (image.save(file, "PNG"))
            return true;
        std::fprintf(stderr, "iconpng: cannot write %s\n", qPrintable(file));
        return false;
    };
    for (const QSize& size : icon.availableSizes())
        if (!save(icon.pixmap(size).toImage()))
            return 1;
    // Software centres want 64 pixels or more: the 32-pixel icon, each of its
    // pixels a whole square of pixels (nearest neighbour, no smoothing).
    const QImage base = icon.pixmap(QSize(32, 32)).toImage();
    for (int size : {64, 128, 256})
        if (!save(base.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation)))
            return 1;
    return 0;
}
