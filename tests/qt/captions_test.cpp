// Every caption whole, in every language, at every state a caption reaches:
// measured in the font the window draws it in, against the room its control
// gives it. Run at 1x and, by ctest, at 2x (QT_SCALE_FACTOR=2).
#include "tests/qt/screen.h"

#include <QStyle>

#include <functional>

using qt_support::Screen;

namespace {

constexpr int designWidth = 793; // every control lies within 793 x 505 pixels

QRect placeInFace(Screen& s, const QWidget* w) { return QRect(w->mapTo(s.view.centralWidget(), QPoint(0, 0)), w->size()); }

// The first control whose caption is cut by its edge or hidden under a
// neighbour, described; empty when every caption stands whole.
std::string firstCutCaption(Screen& s)
{
    QStyle* style = QApplication::style();
    for (forms::Control* c : s.core().controls()) {
        QWidget* w = s.widget(*c);
        if (!w || !w->isVisible())
            continue;
        const QFontMetrics fm(w->font());
        const QString text = qt_support::shownText(w);
        const QStringList lines = text.split('\n');
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, fm.horizontalAdvance(line));
        int room = w->width();
        switch (c->kind()) {
        case forms::Kind::CommandButton:
            room -= style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w)
                    + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
            break;
        case forms::Kind::OptionButton:
            room -= style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w)
                    + style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
            if (lines.size() * fm.lineSpacing() > w->height())
                return c->name() + ": " + std::to_string(lines.size()) + " lines do not fit its height";
            break;
        case forms::Kind::Frame:
            room -= 8 + 2 * 2; // the caption from 8 pixels in, 2 of border gap each side
            break;
        case forms::Kind::Label:
            if (!c->row().autoSize() && lines.size() > 1)
                return c->name() + ": more than one line";
            break;
        default:
            continue;
        }
        if (widest > room)
            return c->name() + ": \"" + text.toStdString() + "\" is " + std::to_string(widest) + " px in "
                   + std::to_string(room);
        if (c->kind() != forms::Kind::Label || !c->row().autoSize())
            continue;
        // An AutoSize label stands clear of every control beside it, and of
        // the drill's area.
        const QRect mine = placeInFace(s, w);
        if (mine.right() >= designWidth)
            return c->name() + " reaches " + std::to_string(mine.right()) + " px";
        for (forms::Control* other : s.core().controls()) {
            QWidget* o = s.widget(*other);
            if (other == c || !o || !o->isVisible())
                continue;
            if (mine.intersects(placeInFace(s, o)))
                return c->name() + " \"" + text.toStdString() + "\" runs under " + other->name();
        }
    }
    return {};
}

struct Language {
    const char* name;
    forms::MenuEntry sottrazione::*entry;
};

const Language languages[] = {{"Italian", &sottrazione::italiano}, {"French", &sottrazione::francais},
                              {"English", &sottrazione::English}, {"Spanish", &sottrazione::Spagnolo}};

} // namespace

TEST(Captions, EveryCaptionStandsWholeInEveryLanguageAndState)
{
    for (const Language& l : languages) {
        SCOPED_TRACE(l.name);
        Screen s;
        sottrazione& w = s.core();
        auto state = [&](const char* name, const std::function<void()>& act) {
            SCOPED_TRACE(name);
            act();
            EXPECT_EQ(firstCutCaption(s), "");
        };
        state("language chosen, the mode frame", [&] { s.clickMenu(w.*l.entry); s.view.tick(); });
        state("computer mode with its ranges", [&] { s.click(w.computer); });
        state("a range, the answer's prompt", [&] { s.d.forceDraws(1000, 987, 123); s.click(w.Option3); });
        state("an answer typed", [&] { s.keys("468"); });
        state("a right answer with three-digit numbers", [&] { s.click(w.controlla); });
        state("a wrong answer", [&] {
            s.d.forceDraws(1000, 987, 123);
            s.click(w.Option3);
            s.keys("1");
            s.click(w.controlla);
        });
        state("the result", [&] { s.click(w.esegui); });
        state("counters above 9", [&] {
            for (int i = 0; i < 11; ++i) {
                s.d.forceDraws(20, 17, 5);
                s.click(w.Option2);
                s.keys("1");
                s.click(w.controlla);
            }
            for (int i = 0; i < 600; ++i)
                s.view.tick(); // ten minutes of work
        });
        state("child mode, the first prompt", [&] { s.click(w.sceltamia); });
        state("child mode, the second prompt", [&] { s.keys("25"); });
        state("child mode, a number refused", [&] { s.click(w.Text2); s.keys("30"); });
    }
}
