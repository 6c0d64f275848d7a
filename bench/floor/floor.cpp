// The floor: about the least a Qt Widgets window of this kind can cost. One
// window the size of the screen, a menu bar of four entries, a blue panel
// with four buttons, a few buttons, boxes, options and labels, and a label
// that a one-second timer sets to the time of day. A click on the panel's
// third button hides the panel.
//
//   qtfloor --panel=X,Y,W,H --button=X,Y,W,H (four times) --clock=X,Y,W,H
// The panel and the clock label are placed in the client area, the buttons
// in the panel, in pixels: the benchmark puts them where the drill has its
// own, so that one detector reads both windows.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTime>
#include <QTimer>

#include <vector>

namespace {

QRect rectArg(const QString& arg)
{
    const QStringList v = arg.section('=', 1).split(',');
    return v.size() == 4 ? QRect(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt()) : QRect();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QRect panelAt(0, 0, 593, 505), clockAt(600, 32, 153, 17);
    std::vector<QRect> buttonsAt;
    for (const QString& a : QApplication::arguments()) {
        if (a.startsWith(QLatin1String("--panel=")))
            panelAt = rectArg(a);
        else if (a.startsWith(QLatin1String("--button=")))
            buttonsAt.push_back(rectArg(a));
        else if (a.startsWith(QLatin1String("--clock=")))
            clockAt = rectArg(a);
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("floor"));
    for (const char* entry : {"Italiano", "English", "Francais", "Español"})
        window.menuBar()->addAction(QString::fromUtf8(entry));
    auto* face = new QWidget;
    window.setCentralWidget(face);

    auto* panel = new QGroupBox(face);
    panel->setGeometry(panelAt);
    panel->setAutoFillBackground(true);
    QPalette blue = panel->palette();
    blue.setColor(QPalette::Window, QColor(0, 0, 255));
    panel->setPalette(blue);
    QFont big = face->font();
    big.setPixelSize(16);
    big.setBold(true);
    const char* captions[] = {"Italiano", "Français", "English", "Español"};
    for (std::size_t i = 0; i < buttonsAt.size() && i < 4; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(captions[i]), panel);
        b->setGeometry(buttonsAt[i]);
        b->setFont(big);
        if (i == 2)
            QObject::connect(b, &QPushButton::clicked, panel, &QWidget::hide);
    }

    // The rest of the dozen controls, right of the panel.
    auto* clock = new QLabel(face);
    clock->setGeometry(clockAt);
    int y = panelAt.bottom() - 260;
    auto place = [&](QWidget* w) {
        w->setGeometry(640, y, 200, 30);
        y += 40;
    };
    place(new QLabel(QStringLiteral("Numbers"), face));
    // Like the drill's boxes at rest, the boxes hold no blinking caret.
    for (int i = 0; i < 2; ++i) {
        auto* box = new QLineEdit(face);
        box->setFocusPolicy(Qt::ClickFocus);
        place(box);
    }
    place(new QRadioButton(QStringLiteral("Mine"), face));
    place(new QRadioButton(QStringLiteral("Yours"), face));
    place(new QPushButton(QStringLiteral("Check"), face));
    place(new QPushButton(QStringLiteral("Quit"), face));

    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, clock,
                     [clock] { clock->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))); });
    timer.start(1000);

    window.resize(QGuiApplication::primaryScreen()->geometry().size());
    window.show();
    return QApplication::exec();
}
