// Another program a text is dragged from, for the views' comparison: a small
// window at X, Y that starts a drag of TEXT (a copy, over the X drag and drop
// protocol) when the left button is pressed on it. It prints "ready" once its
// window is shown, and "done N" when the drag has ended (N: the action the
// target took, 0 for none). A TEXT that is a file: URL is dragged as that
// file, as a file manager drags one.
//   drag_source X Y TEXT
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

class Source : public QWidget {
public:
    explicit Source(const QString& text) : text_(text) { setWindowFlags(Qt::FramelessWindowHint); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::yellow);
        p.drawText(rect(), Qt::AlignCenter, text_);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        mime->setText(text_);
        if (text_.startsWith(QStringLiteral("file://"))) // a file, as a file manager drags it
            mime->setUrls({QUrl(text_)});
        drag->setMimeData(mime);
        const Qt::DropAction taken = drag->exec(Qt::CopyAction);
        std::printf("done %d\n", static_cast<int>(taken));
        std::fflush(stdout);
    }

private:
    QString text_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: drag_source X Y TEXT\n");
        return 2;
    }
    Source source(QString::fromUtf8(argv[3]));
    source.setGeometry(std::atoi(argv[1]), std::atoi(argv[2]), 100, 40);
    source.show();
    QTimer::singleShot(0, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    return app.exec();
}
