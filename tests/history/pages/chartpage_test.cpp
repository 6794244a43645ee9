// The chart page: the seventeen charts with their titles and types, the toggle,
// the empty-zone message, the empty history, readable labels.

#include "history/pages/chartpage.h"
#include "history/pages/chartview.h"
#include "support/pagesfixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QBarSeries>
#include <QBarSet>
#include <QLineSeries>
#include <QRadioButton>
#include <QTest>

using namespace pk;
using namespace pk::test;

namespace {

// Pixels of a window of that many pixels, as the shell arranges it.
ShellLayout shellFor(int w, int h) {
    ShellLayout s;
    s.arrange(double(w) * kTwipsPerPixel, double(h) * kTwipsPerPixel);
    return s;
}

struct Shown {
    PagesFixture f;
    ChartPage* page = nullptr;

    explicit Shown(int draws, QSize window = {1600, 1000}) : f(draws) {
        page = new ChartPage(f.context, f.host.get());
        arrange(window);
        f.host->show();
        // Zones hold numbers unless a test empties them.
        f.context.zoneCount = {1, 1, 1};
    }
    void arrange(QSize window) {
        const ShellLayout shell = shellFor(window.width(), window.height());
        f.host->resize(window);
        place(page, shell.FrameSub[page::ChartPage]);
        page->arrange(shell);
        QCoreApplication::processEvents();
    }
    // What the chart control shows: its title and the kind of its one series.
    QString shownTitle() const { return page->chart()->title(); }
    QString seriesKind() const {
        QList<QAbstractSeries*> shown;
        for (QAbstractSeries* s : page->chart()->chart()->series())
            if (s->isVisible()) shown << s;
        if (shown.size() != 1) return QStringLiteral("%1 series").arg(shown.size());
        if (auto* bars = qobject_cast<QBarSeries*>(shown[0]))
            return bars->barSets().value(0) && bars->barSets()[0]->count() > 0 ? QStringLiteral("bars") : QStringLiteral("no bars");
        if (auto* line = qobject_cast<QLineSeries*>(shown[0]))
            return line->count() > 0 ? QStringLiteral("line") : QStringLiteral("no points");
        return QStringLiteral("other");
    }
    int latestValue(const QString& column) {
        Query q = f.dbs.main.exec(QStringLiteral("SELECT %1 FROM 历史记录 ORDER BY 总期数 DESC LIMIT 1").arg(column));
        return q.next() ? q.value(0).toInt() : -1;
    }
};

// Records what the chart showed when a message came up.
struct WatchingPrompt : ScriptedPrompt {
    std::function<QString()> watch;
    QStringList seen;
    BoxAnswer message(const QString& text, BoxIcon icon, BoxButtons buttons, const QString& title) override {
        if (watch) seen << watch();
        return ScriptedPrompt::message(text, icon, buttons, title);
    }
};

} // namespace

class ChartPageTest : public QObject {
    Q_OBJECT
private slots:
    // 60 draws from 2020001 on: the next issue is 2020061, the line charts show 2020011..2020060.
    void seventeenCharts_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("column");  // the statistic a line chart shows
        QTest::newRow("0 hit counts") << 0 << "[01->22]在近10期内开出次数统计" << "bars" << "";
        QTest::newRow("1 omissions") << 1 << "第 2020061 期号码遗漏分析" << "bars" << "";
        const char* const lines[][3] = {
            {"和值统计", "和值", "2"}, {"跨度统计", "跨度", "3"}, {"奇数个数统计", "奇数", "4"}, {"AC值统计", "AC值", "5"},
            {"邻号统计", "邻号", "6"}, {"重号统计", "重号", "7"}, {"温度值统计", "温度值", "8"}, {"连号统计", "连号", "9"},
            {"区间A统计", "区间A", "10"}, {"区间B统计", "区间B", "11"}, {"区间C统计", "区间C", "12"},
            {"区间D统计", "区间D", "13"}, {"自定义区间I统计", "自定义区间I", "14"},
            {"自定义区间II统计", "自定义区间II", "15"}, {"自定义区间III统计", "自定义区间III", "16"}};
        for (const auto& l : lines) {
            const int option = QString::fromLatin1(l[2]).toInt();
            QTest::addRow("%d %s", option, l[1]) << option << QStringLiteral("最近50期") + QString::fromUtf8(l[0]) << "line"
                                                 << QString::fromUtf8(l[1]);
        }
    }
    void seventeenCharts() {
        QFETCH(int, option);
        QFETCH(QString, title);
        QFETCH(QString, kind);
        QFETCH(QString, column);
        Shown s(60);
        s.page->OptionTuli_Click(option);
        QCOMPARE(s.page->chartTitle(), title);
        QCOMPARE(s.shownTitle(), title);
        QCOMPARE(s.seriesKind(), kind);
        QCOMPARE(s.page->chartType(), kind == QLatin1String("bars") ? kChartBars : kChartLines);
        QVERIFY(s.f.prompt.shown.empty());
        const auto& points = s.page->chartData().points;
        if (kind == QLatin1String("bars")) {
            QCOMPARE(int(points.size()), 22);
            QCOMPARE(points.front().label, QStringLiteral("<01>"));
            QCOMPARE(points.back().label, QStringLiteral("<22>"));
            if (option == 0) {
                int sum = 0;
                for (const ChartPoint& p : points) sum += p.value.value_or(0);
                QCOMPARE(sum, 50);  // ten draws of five numbers
            }
        } else {
            QCOMPARE(int(points.size()), 50);
            QCOMPARE(points.front().label, QStringLiteral("2020011期"));
            QCOMPARE(points.back().label, QStringLiteral("2020060期"));
            QCOMPARE(points.back().value.value_or(-1), s.latestValue(column));
        }
    }

    // The toggle: a double-click on the chart (or Space while it has the focus) turns
    // bars into lines and back; the data and the title stay.
    void toggleSwitchesBarsAndLines() {
        Shown s(60);
        s.page->option(0)->click();
        QCOMPARE(s.seriesKind(), QStringLiteral("bars"));
        const QString title = s.shownTitle();
        const size_t points = s.page->chartData().points.size();
        QVERIFY(s.page->chart()->toolTip().contains(QStringLiteral("双击")));

        QWidget* surface = s.page->chart()->viewport();
        QTest::mouseDClick(surface, Qt::LeftButton, {}, surface->rect().center());
        QCOMPARE(s.page->chartType(), kChartLines);
        QCOMPARE(s.seriesKind(), QStringLiteral("line"));
        QCOMPARE(s.shownTitle(), title);
        QCOMPARE(s.page->chartData().points.size(), points);

        QTest::keyClick(s.page->chart(), Qt::Key_Space);
        QCOMPARE(s.page->chartType(), kChartBars);
        QCOMPARE(s.seriesKind(), QStringLiteral("bars"));

        // A line chart becomes bars, and back.
        s.page->option(5)->click();
        QCOMPARE(s.seriesKind(), QStringLiteral("line"));
        s.page->MSChartOstraPic_ToggleChartType();
        QCOMPARE(s.seriesKind(), QStringLiteral("bars"));
        s.page->MSChartOstraPic_ToggleChartType();
        QCOMPARE(s.seriesKind(), QStringLiteral("line"));
        QCOMPARE(s.shownTitle(), QStringLiteral("最近50期AC值统计"));
    }

    // A custom zone without numbers is told before its chart is drawn; the chart follows.
    void emptyZoneIsToldFirst_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("message");
        QTest::newRow("I empty") << 14 << 0 << "没有号码属于'自定义区间I'!可以在'过滤条件'中设定自定义区间！";
        QTest::newRow("II empty") << 15 << 0 << "没有号码属于'自定义区间II'!可以在'过滤条件'中设定自定义区间！";
        QTest::newRow("III empty") << 16 << 0 << "没有号码属于'自定义区间III'!可以在'过滤条件'中设定自定义区间！";
        QTest::newRow("I holds numbers") << 14 << 3 << "";
        QTest::newRow("III holds one") << 16 << 1 << "";
    }
    void emptyZoneIsToldFirst() {
        QFETCH(int, option);
        QFETCH(int, count);
        QFETCH(QString, message);
        PagesFixture f(60);
        WatchingPrompt prompt;
        PageContext context{f.dbs, f.attributes, prompt, [](const QUrl&) {}, [](page::PageIndex) {}};
        context.zoneCount = {1, 1, 1};
        context.zoneCount[static_cast<size_t>(option - 14)] = count;
        ChartPage page(context, f.host.get());
        page.OptionTuli_Click(1);
        const QString before = page.chart()->title();
        prompt.watch = [&page] { return page.chart()->title(); };

        page.OptionTuli_Click(option);
        if (message.isEmpty()) {
            QVERIFY(prompt.shown.empty());
        } else {
            QCOMPARE(prompt.texts(), QStringList{message});
            QCOMPARE(prompt.shown[0].icon, BoxIcon::Information);
            QCOMPARE(prompt.seen, QStringList{before});  // the old chart was still up
        }
        QCOMPARE(page.chart()->title(), page.chartTitle());
        QVERIFY(page.chartTitle().startsWith(QStringLiteral("最近50期自定义区间")));
        QCOMPARE(int(page.chartData().points.size()), 50);
    }

    // Without any draw every chart is empty under its title, and nothing is told.
    void emptyHistoryShowsEmptyCharts_data() {
        QTest::addColumn<int>("option");
        for (int i = 0; i < kChartOptionCount; ++i) QTest::addRow("%d", i) << i;
    }
    void emptyHistoryShowsEmptyCharts() {
        QFETCH(int, option);
        Shown s(0);
        s.f.context.zoneCount = {0, 0, 0};
        s.page->OptionTuli_Click(option);
        QVERIFY(s.f.prompt.shown.empty());
        QVERIFY(s.page->chartData().points.empty());
        QVERIFY(!s.shownTitle().isEmpty());
        QCOMPARE(s.shownTitle(), s.page->chartTitle());
        QCOMPARE(s.seriesKind(), QStringLiteral("0 series"));
    }

    // Entering the page draws the selected option (遗漏分析 at first), then brings the
    // custom-zone counts up to date.
    void enteringDrawsTheSelectedChart() {
        Shown s(12);
        QVERIFY(s.page->option(1)->isChecked());
        QVERIFY(s.shownTitle().isEmpty());  // nothing drawn before the first entry
        s.f.attributes.customZone[1] = QStringLiteral("A");
        s.f.attributes.customZone[8] = QStringLiteral("A");
        s.page->enter();
        QCOMPARE(s.shownTitle(), QStringLiteral("第 2020013 期号码遗漏分析"));
        QCOMPARE(s.seriesKind(), QStringLiteral("bars"));
        // Every draw holding 1 or 8 now counts them in custom zone I.
        const int counted = s.f.dbs.main.scalar(QStringLiteral("SELECT SUM(自定义区间I) FROM 历史记录"), {}, 0).toInt();
        int expected = 0;
        for (int k = 0; k < 12; ++k)
            for (int n : madeUpDraw(k)) expected += (n == 1 || n == 8);
        QCOMPARE(counted, expected);

        s.page->option(9)->setChecked(true);
        s.page->enter();
        QCOMPARE(s.shownTitle(), QStringLiteral("最近50期连号统计"));
    }

    // The entry's recount keeps its transaction to itself: what waits runs after it.
    void enteringRecountsWithoutHandlingEvents() {
        Shown s(12);
        QCOMPARE(s.f.zoneCountSeenByQueuedCall([&] { s.page->enter(); }), 1);
    }

    // The options are there for a screen reader, option 13 is never shown, and an option
    // toggled through the accessibility interface draws its chart.
    void optionsThroughAccessibility() {
        Shown s(60);
        for (int i = 0; i < kChartOptionCount; ++i) {
            QRadioButton* o = s.page->option(i);
            QCOMPARE(o->isHidden(), i == 13);
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o);
            QCOMPARE(a->role(), QAccessible::RadioButton);
            QCOMPARE(a->text(QAccessible::Name), ChartOptionCaption(i));
            // White captions on the dark strip.
            QCOMPARE(o->palette().color(o->foregroundRole()), colorFromRaw(0x00FFFFFF));
            QCOMPARE(o->palette().color(o->backgroundRole()), colorFromRaw(0x00404040));
        }
        QCOMPARE(s.page->strip()->palette().color(QPalette::Window), colorFromRaw(0x00404040));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(s.page->option(3));
        a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QTRY_COMPARE(s.shownTitle(), QStringLiteral("最近50期跨度统计"));
        QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(s.page->chart());
        QCOMPARE(chart->role(), QAccessible::Chart);
        QCOMPARE(chart->text(QAccessible::Name), QStringLiteral("最近50期跨度统计"));
        QVERIFY(chart->text(QAccessible::Description).startsWith(QStringLiteral("2020011期 ")));
    }

    // The 50 issue labels stand upright and all show on a wide window; on the smallest
    // window every other one shows, the latest always. The 22 number labels lie level.
    void labelsStayReadable() {
        Shown s(60, {1600, 1000});
        s.page->OptionTuli_Click(2);
        QCoreApplication::processEvents();
        ChartView* c = s.page->chart();
        QCOMPARE(c->labelAngle(), -90);
        QStringList shown = c->shownLabels();
        QCOMPARE(shown.size(), 50);
        QVERIFY(!shown.contains(QString()));

        s.arrange({800, 600});
        shown = c->shownLabels();
        QCOMPARE(shown.size(), 50);
        QVERIFY(shown.contains(QString()));
        QCOMPARE(shown.last(), QStringLiteral("2020060期"));
        QVERIFY(shown.count(QString()) <= 25);

        s.arrange({1600, 1000});
        s.page->OptionTuli_Click(0);
        QCOMPARE(c->labelAngle(), 0);
        QVERIFY(!c->shownLabels().contains(QString()));
    }

    // The chart's layout group is applied, the strip lies over the chart's bottom.
    void controlsStandWhereTheGroupPutsThem() {
        Shown s(0);
        const ChartPage::Layout& l = s.page->layout();
        QCOMPARE(s.page->chart()->geometry(), toPixels(l.MSChartOstraPic));
        QCOMPARE(s.page->strip()->geometry(), toPixels(l.PicTubiaoxiangmu));
        QCOMPARE(s.page->option(16)->geometry(), toPixels(l.OptionTuli[16]));
        QVERIFY(s.page->chart()->geometry().contains(s.page->strip()->geometry()));
        // The strip is drawn over the chart, and the plot keeps clear of it.
        QVERIFY(s.page->children().indexOf(s.page->strip()) > s.page->children().indexOf(s.page->chart()));
        s.f.addDraws(3);
        s.page->OptionTuli_Click(0);
        QCoreApplication::processEvents();
        const QRectF plot = s.page->chart()->chart()->plotArea();
        QVERIFY(plot.bottom() + 10 < s.page->strip()->y() - s.page->chart()->y());
    }
};

QTEST_MAIN(ChartPageTest)
#include "chartpage_test.moc"
