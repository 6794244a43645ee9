/*
 * Checks how chart data is built from draw history, both by BuildChartData over an in-memory list
 * of ChartDraw and by DrawChart reading a temporary database, along with the option captions and
 * visibility. Options 0 and 1 are bar charts over the 22 numbers (counts in the ten latest draws,
 * omissions); the others are line charts over the latest 50 draws, padded on the left when fewer
 * exist. The database tests run ComputeDrawStatistics first so the stored columns the charts read
 * are filled. They then check that reading only the latest draws gives the same chart as the whole
 * history.
 */
#include "history/chartdata.h"
#include "support/testdb.h"

#include <QTest>

using namespace pk;
using pk::test::LoadedAttributes;
using pk::test::TempDb;

namespace {

// `count` draws ending at the change of year: ..., 2017358, 2018001, ...; draw k holds
// k..k+4 wrapped into 1..22, so its 和值 differs from its neighbours'.
std::vector<ChartDraw> run(int count, int inNewYear) {
    std::vector<ChartDraw> out;
    for (int k = 0; k < count; ++k) {
        ChartDraw d;
        // Number of draws before the year change: with run(60, 3) it is 57, so k = 56 gets 2017358
        // and k = 57..59 get 2018001..2018003.
        const int old = count - inNewYear;
        d.issue = k < old ? 2017358 - (old - 1 - k) : 2018001 + (k - old);
        // Draw k holds k+1..k+5 wrapped at 22: k = 20 gives 21, 22, 1, 2, 3, five different
        // numbers since the span stays under 22.
        for (int c = 0; c < 5; ++c) d.numbers[static_cast<size_t>(c)] = (k + c) % 22 + 1;
        // Column 0 carries the sum, the value the option 2 line chart plots, as
        // lineChartOfThirtyDraws checks.
        d.columns[0] = ComputeSum(d.numbers);
        // Column 12 gets a cycling 0, 1, 2 so it holds a value too.
        d.columns[12] = k % 3;
        out.push_back(d);
    }
    return out;
}

} // namespace

class ChartDataTest : public QObject {
    Q_OBJECT
private slots:
    void emptyHistoryGivesEmptyCharts() {
        // A history with no draws: every option must still give a titled, empty chart of the right
        // type.
        TempDb t = TempDb::make();
        const NumberAttributes a = LoadedAttributes(t.db);
        for (int option = 0; option < kChartOptionCount; ++option) {
            const ChartData c = DrawChart(t.db, a, option);
            QVERIFY(c.empty());
            QCOMPARE(c.chartType, option < 2 ? kChartBars : kChartLines);
            QVERIFY(!c.title.isEmpty());
        }
        // With no draws the omission title names issue 1, the issue after an empty history.
        QCOMPARE(DrawChart(t.db, a, 1).title, QStringLiteral("第 1 期号码遗漏分析"));
        // Option 17, past the last caption shown here, still gives chart type 0.
        QCOMPARE(DrawChart(t.db, a, 17).chartType, 0);
    }

    void optionsAndTitles() {
        QCOMPARE(ChartOptionCaption(0), QStringLiteral("号码冷热度"));
        QCOMPARE(ChartOptionCaption(8), QStringLiteral("温度值(整体)"));
        QCOMPARE(ChartOptionCaption(16), QStringLiteral("自定义区间III"));
        QVERIFY(!ChartOptionVisible(13));
        QVERIFY(ChartOptionVisible(12));
        NumberAttributes a;
        const auto h = run(60, 3);
        // Option 0 counts over the ten latest draws, while options 2, 4 and 15 span the latest 50.
        QCOMPARE(BuildChartData(0, h, a).title, QStringLiteral("[01->22]在近10期内开出次数统计"));
        // The omission title names the issue after the latest: run(60, 3) ends at 2018003, so
        // 2018004.
        QCOMPARE(BuildChartData(1, h, a).title, QStringLiteral("第 2018004 期号码遗漏分析"));
        QCOMPARE(BuildChartData(2, h, a).title, QStringLiteral("最近50期和值统计"));
        QCOMPARE(BuildChartData(4, h, a).title, QStringLiteral("最近50期奇数个数统计"));
        QCOMPARE(BuildChartData(15, h, a).title, QStringLiteral("最近50期自定义区间II统计"));
    }

    void hotNumbersOverLastTenDraws() {
        // 60 draws, three of them in the new year: the bars count the ten latest draws.
        const auto h = run(60, 3);
        const ChartData c = BuildChartData(0, h, NumberAttributes{});
        QCOMPARE(c.points.size(), size_t(22));
        QCOMPARE(c.points[0].label, QStringLiteral("<01>"));
        QCOMPARE(c.points[21].label, QStringLiteral("<22>"));
        int total = 0;
        for (const auto& p : c.points) total += *p.value;
        // Ten draws of five numbers each give 50 in all.
        QCOMPARE(total, 50);
        // Draws 50..59 start at (k % 22) + 1 = 7..16; 16 is in draws 55..59.
        QCOMPARE(*c.points[15].value, 5);
        // Number 01 is absent, because draws 50..59 cover only 07..20.
        QCOMPARE(*c.points[0].value, 0);
    }

    void omissionBars() {
        const auto h = run(5, 2);  // numbers 1..9 drawn, the latest draw holds 5..9
        const ChartData c = BuildChartData(1, h, NumberAttributes{});
        // Omission counts draws since the number last came up: 09 is in the latest draw (0), 04
        // last in draw 3 (1), 01 only in draw 0 (4), and 10 never, which gives -1.
        QCOMPARE(*c.points[8].value, 0);
        QCOMPARE(*c.points[3].value, 1);
        QCOMPARE(*c.points[0].value, 4);
        QCOMPARE(*c.points[9].value, -1);
    }

    void lineChartOfThirtyDraws() {
        const auto h = run(30, 4);
        const ChartData c = BuildChartData(2, h, NumberAttributes{});
        // Thirty draws still fill 50 slots: the first 20 have no label and no value, and the draws
        // take slots 20..49 oldest first.
        QCOMPARE(c.points.size(), size_t(50));
        for (int i = 0; i < 20; ++i) {
            QVERIFY(c.points[static_cast<size_t>(i)].label.isEmpty());
            QVERIFY(!c.points[static_cast<size_t>(i)].value);
        }
        QCOMPARE(c.points[49].label, QStringLiteral("2018004期"));
        // run(30, 4) puts 2018001..2018004 at k = 26..29, so slot 45 holds k = 25 (2017358) and
        // slot 20 holds k = 0 (2017333).
        QCOMPARE(c.points[45].label, QStringLiteral("2017358期"));
        QCOMPARE(c.points[20].label, QStringLiteral("2017333期"));
        // The plotted value is the draw's stored column 0.
        QCOMPARE(*c.points[49].value, *h.back().columns[0]);
    }

    void lineChartTakesFiftyLatest() {
        const auto h = run(70, 0);
        const ChartData c = BuildChartData(2, h, NumberAttributes{});
        QCOMPARE(c.points.size(), size_t(50));
        // Of 70 draws only the latest 50 show, so slot 0 holds h[20].
        QCOMPARE(c.points[0].label, QStringLiteral("%1期").arg(h[20].issue));
        QCOMPARE(*c.points[0].value, *h[20].columns[0]);
    }

    // Each chart reads only the latest draws it needs from the database, with the same result
    // as over the whole history: 22 is never drawn, 21 only in the earliest draw.
    void chartsFromTheDatabaseMatchTheWholeHistory() {
        TempDb t = TempDb::make();
        t.addDraw(2017300, {21, 1, 2, 3, 4});
        // The offsets 0, 4, 8, 12, 16 taken mod 20 keep every later draw's numbers distinct and
        // inside 1..20.
        for (int k = 1; k < 70; ++k) t.addDraw(2017300 + k, {(k % 20) + 1, ((k + 4) % 20) + 1, ((k + 8) % 20) + 1, ((k + 12) % 20) + 1, ((k + 16) % 20) + 1});
        NumberAttributes a = LoadedAttributes(t.db);
        // Fills the statistics columns of every stored draw, which LoadChartHistory reads back as
        // columns.
        ComputeDrawStatistics(t.db, a, 0, 9999999);
        const std::vector<ChartDraw> all = LoadChartHistory(t.db);
        QCOMPARE(all.size(), size_t(70));
        QCOMPARE(all.front().issue, 2017300);
        // With a limit of 50 the latest draws come back in ascending issue order,
        // 2017320..2017369.
        const std::vector<ChartDraw> latest = LoadChartHistory(t.db, 50);
        QCOMPARE(latest.size(), size_t(50));
        QCOMPARE(latest.front().issue, 2017320);
        QCOMPARE(latest.back().issue, 2017369);
        QCOMPARE(*latest.back().columns[0], *all.back().columns[0]);
        // Every option must give the same title, labels and values whether DrawChart reads it or
        // it is built from all 70 draws.
        for (int option = 0; option < kChartOptionCount; ++option) {
            const ChartData read = DrawChart(t.db, a, option);
            const ChartData whole = BuildChartData(option, all, a);
            QCOMPARE(read.title, whole.title);
            QCOMPARE(read.points.size(), whole.points.size());
            for (size_t i = 0; i < read.points.size(); ++i) {
                QCOMPARE(read.points[i].label, whole.points[i].label);
                QCOMPARE(read.points[i].value, whole.points[i].value);
            }
        }
        const ChartData omissions = DrawChart(t.db, a, 1);
        // 21 was last drawn in issue 2017300, and 69 draws followed it.
        QCOMPARE(*omissions.points[20].value, 69);
        QCOMPARE(*omissions.points[21].value, -1);
    }

    // The custom-zone charts first recompute the statistics of the window with the zones
    // as now assigned; an empty zone brings its notice and a chart all the same.
    void customZoneChart() {
        TempDb t = TempDb::make();
        for (int k = 0; k < 60; ++k) t.addDraw(2017300 + k, {(k % 22) + 1, ((k + 5) % 22) + 1, ((k + 10) % 22) + 1, ((k + 15) % 22) + 1, ((k + 20) % 22) + 1});
        NumberAttributes a = LoadedAttributes(t.db);
        ComputeDrawStatistics(t.db, a, 0, 9999999);
        // No number is assigned to 自定义区间I yet, so a notice comes with a 50-slot chart of zeros.
        ChartData c = DrawChart(t.db, a, 14);
        QCOMPARE(c.notice, QStringLiteral("没有号码属于'自定义区间I'!可以在'过滤条件'中设定自定义区间！"));
        QCOMPARE(c.points.size(), size_t(50));
        QCOMPARE(*c.points[10].value, 0);

        // Every draw holds at least one of 01..05 (its numbers are five apart).
        for (int n = 1; n <= 5; ++n) a.customZone[static_cast<size_t>(n)] = QStringLiteral("A");
        c = DrawChart(t.db, a, 14);
        QVERIFY(c.notice.isEmpty());
        for (const auto& p : c.points) {
            // The label starts with the seven issue digits, so k comes back from the issue:
            // 2017359期 gives k = 59.
            const int k = p.label.left(7).toInt() - 2017300;
            int inZone = 0;
            // Expected count: how many of the draw's five numbers (k + o) % 22 + 1 fall in 1..5.
            for (int o = 0; o <= 20; o += 5) inZone += ((k + o) % 22) + 1 <= 5;
            QCOMPARE(*p.value, inZone);
        }
        // Only the chart window (the 51 latest) was recomputed.
        QCOMPARE(t.db.scalar(QStringLiteral("SELECT COUNT(*) FROM 历史记录 WHERE 自定义区间I>0")).toInt(), 51);
        // Zone III is still empty, so its chart brings its own notice.
        QCOMPARE(DrawChart(t.db, a, 16).notice,
                 QStringLiteral("没有号码属于'自定义区间III'!可以在'过滤条件'中设定自定义区间！"));
    }
};

QTEST_GUILESS_MAIN(ChartDataTest)
#include "chartdata_test.moc"
