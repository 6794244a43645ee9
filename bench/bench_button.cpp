// The program's button, offscreen: one full redraw of a 100 by 30 button in
// each style and look, the 44 number and zone buttons repainted after a
// colour change, the program's buttons created and loaded from their
// property bags, and the hover timer's events with the cursor away from and
// over a button.

#include "bench.h"

#include "controls/button/formdescription.h"
#include "controls/button/qxbutton.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <vector>

using pk::PropertyBag;
using pk::QxButton;

namespace {

void settle(int ms = 0) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

QString us(double v) { return QString::number(v, 'f', 1); }

void moveOver(QxButton* b, QPoint at, Qt::MouseButtons held = Qt::NoButton) {
    const QPoint g = b->mapToGlobal(at);
    QCursor::setPos(g);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(g), Qt::NoButton, held, {});
    QApplication::sendEvent(b, &move);
}

void cursorAway() { QCursor::setPos(QPoint(5000, 5000)); }

// Counts the timer events that reach the buttons' hover timers.
struct TimerCount : QObject {
    int n = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Timer && o->parent() && qobject_cast<QxButton*>(o->parent())) ++n;
        return false;
    }
};

PropertyBag captioned(const QString& caption, int style = 2) {
    PropertyBag b = QxButton::standardBag();
    b.writeInt(QStringLiteral("BackStyle"), style);
    if (!caption.isEmpty()) b.writeString(QStringLiteral("Caption"), caption);
    return b;
}

// The buttons of the program: the seven picture buttons from the main
// window's description, the 22 number and 22 custom-zone buttons with their
// 14 hidden leftovers each, the six operations and the stop button, the four
// condition editor buttons, 重设, 分析... and the overview's close button.
std::vector<std::pair<PropertyBag, bool>> programBags() {
    std::vector<std::pair<PropertyBag, bool>> bags;
    const pk::FormDescription& main = pk::FormDescription::named(QStringLiteral("frmMain"));
    for (int i = 0; i < 7; ++i) bags.emplace_back(main.bag(QStringLiteral("qxButtons_Hmain(%1)").arg(i)), true);
    for (int array = 0; array < 2; ++array)
        for (int i = 0; i < 36; ++i) {
            const QString n = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            bags.emplace_back(i < 22 ? captioned(n) : captioned(QStringLiteral("01"), 0), i < 22);
        }
    for (const char* c : {"生成号码", "过滤缩水", "精选号码", "对奖", "导出", "删除", "停止", "修改条件", "增加条件", "自动设置", "全部自动", "重设", "分析..."})
        bags.emplace_back(captioned(QString::fromUtf8(c)), true);
    PropertyBag close = captioned(QStringLiteral("关 闭"));
    close.writeColor(QStringLiteral("cFore"), 192);
    close.writeColor(QStringLiteral("cFHover"), 192);
    bags.emplace_back(close, true);
    return bags;
}

int buttons(const bench::Args& a) {
    const int rounds = std::max(1, a.get(QStringLiteral("rounds"), QStringLiteral("2000")).toInt());
    QElapsedTimer total;
    total.start();
    QWidget form;
    form.resize(1000, 700);
    form.move(0, 0);
    form.show();
    form.activateWindow();
    settle(50);

    // 1. One full redraw in each style and look.
    double worst = 0;
    const char* looks[] = {"normal", "hover", "pressed", "disabled", "focused"};
    for (int style = 0; style < 8; ++style) {
        for (int look = 0; look < 5; ++look) {
            auto* b = new QxButton(captioned(QStringLiteral("确定"), style), &form);
            b->setGeometry(20, 20, 100, 30);
            b->show();
            settle();
            const QPoint c(50, 15);
            if (look == 1 || look == 2) moveOver(b, c);
            if (look == 2) {
                QMouseEvent press(QEvent::MouseButtonPress, QPointF(c), QPointF(b->mapToGlobal(c)), Qt::LeftButton, Qt::LeftButton, {});
                QApplication::sendEvent(b, &press);
            }
            if (look == 3) b->setEnabled(false);
            if (look == 4) {
                b->setFocus();
                settle();
            }
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < rounds; ++i) b->Refresh();
            const double each = double(t.nsecsElapsed()) / 1000.0 / rounds;
            worst = std::max(worst, each);
            bench::print(QStringLiteral("button"), QStringLiteral("style%1-%2 us=%3").arg(style).arg(QLatin1String(looks[look])).arg(us(each)));
            if (look == 2) {
                QMouseEvent release(QEvent::MouseButtonRelease, QPointF(500, 500), QPointF(500, 500), Qt::LeftButton, Qt::NoButton, {});
                QApplication::sendEvent(b, &release);
            }
            cursorAway();
            delete b;
        }
    }
    bench::print(QStringLiteral("button"), QStringLiteral("redraw-worst us=%1").arg(us(worst)));

    // 2. The 44 number and zone buttons repainted after a colour change.
    {
        auto* page = new QWidget(&form);
        page->setGeometry(0, 100, 1000, 200);
        std::vector<QxButton*> b;
        for (int i = 0; i < 44; ++i) {
            auto* x = new QxButton(page);
            x->setCaption(QStringLiteral("%1").arg(i % 22 + 1, 2, 10, QLatin1Char('0')));
            x->setGeometry(10 + (i % 22) * 40, 10 + (i / 22) * 40, 36, 30);
            b.push_back(x);
        }
        page->show();
        settle(20);
        const std::uint32_t colours[] = {0x0000C000, 0x000000C0, 0x008080FF, 0x00FF8080, 0x00C000C0, QxButton::kButtonFace};
        std::vector<double> runs;
        for (int r = 0; r < 30; ++r) {
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < 44; ++i) b[size_t(i)]->setBackColor(colours[size_t((r + i) % 6)]);
            QApplication::processEvents();  // the repaint reaches the window
            runs.push_back(double(t.nsecsElapsed()) / 1000.0);
        }
        bench::print(QStringLiteral("button"), QStringLiteral("recolour44 us=%1").arg(us(median(runs))));
        delete page;
    }

    // 3. The program's buttons created and loaded from their property bags.
    {
        const auto bags = programBags();
        std::vector<double> runs;
        for (int r = 0; r < 7; ++r) {
            auto* page = new QWidget(&form);
            page->setGeometry(0, 300, 1000, 400);
            page->show();
            settle();
            QElapsedTimer t;
            t.start();
            int i = 0;
            for (const auto& [bag, shown] : bags) {
                auto* x = new QxButton(bag, page);
                x->setGeometry(5 + (i % 20) * 48, 5 + (i / 20) * 48, 45, 43);
                x->setVisible(shown);
                ++i;
            }
            QApplication::processEvents();  // shown and painted
            runs.push_back(double(t.nsecsElapsed()) / 1000.0);
            delete page;
        }
        bench::print(QStringLiteral("button"), QStringLiteral("load%1 us=%2").arg(bags.size()).arg(us(median(runs))));
    }

    // 4. Hover timer events per second, the cursor away from every button and over one.
    {
        auto* page = new QWidget(&form);
        page->setGeometry(0, 100, 1000, 200);
        std::vector<QxButton*> b;
        for (int i = 0; i < 44; ++i) {
            auto* x = new QxButton(page);
            x->setGeometry(10 + (i % 22) * 40, 10 + (i / 22) * 40, 36, 30);
            b.push_back(x);
        }
        page->show();
        settle(20);
        for (QxButton* x : b) {  // every button hovered once and left
            moveOver(x, QPoint(5, 5));
            cursorAway();
        }
        settle(200);
        TimerCount count;
        qApp->installEventFilter(&count);
        settle(1000);
        bench::print(QStringLiteral("button"), QStringLiteral("hover-idle timer_events_per_s=%1").arg(count.n));
        count.n = 0;
        moveOver(b[3], QPoint(10, 10));
        settle(1000);
        bench::print(QStringLiteral("button"), QStringLiteral("hover-over timer_events_per_s=%1").arg(count.n));
        qApp->removeEventFilter(&count);
        cursorAway();
        delete page;
    }
    bench::print(QStringLiteral("ms"), QString::number(bench::msSince(total), 'f', 1));
    return 0;
}

const bench::Register r("button", "[--rounds N]   (redraws per style and look, recolouring, loading, hover timer)", buttons,
                        bench::Gui::Widgets);

} // namespace
