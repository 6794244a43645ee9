/*
 * Builds the data of the chart page's options from stored draws. DrawChart picks how many of the
 * latest draws each option needs, and loadLatest reads them newest first from the history table
 * and returns them ascending. BuildChartData then turns them into a title, a chart type and
 * points. Option 0 counts hits of each number 1..22 over the last kHotDraws draws, and option 1
 * gives each number's distance back to its latest draw. Options 2..16 plot one stored statistic
 * column over the last kChartDraws draws; for 14..16 DrawChart first recomputes the stored
 * statistics of the chart window with the current zones, so the columns read afterwards match
 * them.
 */
#include "history/chartdata.h"

#include <algorithm>

namespace pk {

namespace {

// Text pair of one line-chart option: the caption shown in the option list and the title part
// appended after the draw-count prefix.
struct LineOption {
    const char* caption;
    const char* titleText;  // after "最近50期"
};

// Options 2..16 in order; column index = option - 2.
constexpr LineOption kLines[] = {
    {"和值", "和值统计"},          {"跨度", "跨度统计"},         {"奇偶比", "奇数个数统计"},
    {"AC值", "AC值统计"},          {"邻号", "邻号统计"},         {"重号", "重号统计"},
    {"温度值(整体)", "温度值统计"}, {"连号个数", "连号统计"},     {"区间(01-07)", "区间A统计"},
    {"区间(08-14)", "区间B统计"},  {"区间(15-22)", "区间C统计"}, {"区间(28-36)", "区间D统计"},
    {"自定义区间I", "自定义区间I统计"}, {"自定义区间II", "自定义区间II统计"}, {"自定义区间III", "自定义区间III统计"},
};

// Suffixes of the three custom zones, indexed by zone 0..2 as EmptyZoneNotice receives it.
const char* const kZoneNames[] = {"I", "II", "III"};

// Zero-padded to two digits, so number 5 is labelled <05> and 17 is labelled <17>.
QString numberLabel(int n) { return QStringLiteral("<%1>").arg(n, 2, 10, QLatin1Char('0')); }

// One bar per number 1..22, in number order; index 0 of values is never read, since the arrays are
// sized 23 so they can be indexed by the number itself.
std::vector<ChartPoint> numberBars(const std::array<int, 23>& values) {
    std::vector<ChartPoint> out;
    for (int n = 1; n <= 22; ++n) out.push_back({numberLabel(n), values[static_cast<size_t>(n)]});
    return out;
}

} // namespace

QString ChartOptionCaption(int option) {
    if (option == 0) return QStringLiteral("号码冷热度");
    if (option == 1) return QStringLiteral("遗漏分析");
    // Options 2..16 map to kLines[option - 2], so option 2 is the first entry and option 16 the
    // fifteenth.
    if (option >= 2 && option < kChartOptionCount) return QString::fromUtf8(kLines[option - 2].caption);
    return {};
}

QString EmptyZoneNotice(int zone) {
    // Zones outside 0..2 would index past kZoneNames, so they get an empty notice.
    if (zone < 0 || zone > 2) return {};
    return QStringLiteral("没有号码属于'自定义区间%1'!可以在'过滤条件'中设定自定义区间！")
        .arg(QString::fromLatin1(kZoneNames[zone]));
}

// Option 13 has a caption and chart data but is kept out of the visible options.
bool ChartOptionVisible(int option) { return option >= 0 && option < kChartOptionCount && option != 13; }

ChartData BuildChartData(int option, const std::vector<ChartDraw>& history, const NumberAttributes& attributes) {
    ChartData c;
    c.option = option;
    // The issue after the latest entry of the history; with no history the title names issue 1.
    const int next = history.empty() ? 1 : history.back().issue + 1;
    const size_t size = history.size();

    if (option == 0) {
        c.chartType = kChartBars;
        c.title = QStringLiteral("[%1->%2]在近%3期内开出次数统计")
                      .arg(1, 2, 10, QLatin1Char('0'))
                      .arg(22, 2, 10, QLatin1Char('0'))
                      .arg(kHotDraws);
        if (history.empty()) return c;
        // The last ten stored draws, however their issue numbers run.
        std::array<int, 23> hits{};
        // Starts at size - kHotDraws when there are more than ten draws: with 25 draws it reads
        // entries 15..24, and with 6 it reads all six. Values outside 1..22 are not counted.
        for (size_t i = size > kHotDraws ? size - kHotDraws : 0; i < size; ++i)
            for (int v : history[i].numbers)
                if (v >= 1 && v <= 22) ++hits[static_cast<size_t>(v)];
        c.points = numberBars(hits);
        return c;
    }
    if (option == 1) {
        c.chartType = kChartBars;
        c.title = QStringLiteral("第 %1 期号码遗漏分析").arg(next);
        if (history.empty()) return c;
        // omissions[n] is how many draws back number n last appeared: 0 when it is in the latest
        // draw, 2 when it was last drawn three draws ago. A number not seen in the history stays
        // -1.
        std::array<int, 23> omissions;
        omissions.fill(-1);
        int open = 22;
        // Walks from the latest draw backwards and stops once all 22 numbers have a distance; only
        // the most recent sighting of each number is recorded.
        for (size_t k = 0; k < size && open > 0; ++k)
            for (int v : history[size - 1 - k].numbers)
                if (v >= 1 && v <= 22 && omissions[static_cast<size_t>(v)] < 0) {
                    omissions[static_cast<size_t>(v)] = static_cast<int>(k);
                    --open;
                }
        c.points = numberBars(omissions);
        return c;
    }
    // An unknown option returns the chart with only option set and chartType 0.
    if (option < 2 || option >= kChartOptionCount) return c;

    c.chartType = kChartLines;
    c.title = QStringLiteral("最近%1期").arg(kChartDraws) + QString::fromUtf8(kLines[option - 2].titleText);
    if (option >= 14) {
        const int zone = option - 14;
        int members = 0;
        for (int n = 1; n <= 22; ++n)
            members += attributes.customZone[static_cast<size_t>(n)] == QChar(QLatin1Char(static_cast<char>('A' + zone)));
        if (members < 1) c.notice = EmptyZoneNotice(zone);
    }
    if (history.empty()) return c;
    // Row 50 is the latest draw; rows without a draw stay empty.
    c.points.resize(kChartDraws);
    const size_t column = static_cast<size_t>(option - 2);
    // k counts back from the latest draw, which fills the last point. With 30 draws, points 20..49
    // get draws and points 0..19 keep an empty label and no value.
    for (size_t k = 0; k < kChartDraws && k < size; ++k) {
        const ChartDraw& d = history[size - 1 - k];
        ChartPoint& p = c.points[kChartDraws - 1 - k];
        p.label = QStringLiteral("%1期").arg(d.issue);
        p.value = d.columns[column];
    }
    return c;
}

namespace {

// The draws latest first, read until `enough` says the chart has what it needs (or
// the history ends), returned ascending by issue. Only that window is read.
template <class Enough>
std::vector<ChartDraw> loadLatest(Db& db, Enough enough) {
    std::vector<ChartDraw> out;
    Query q = db.exec(QStringLiteral(
        "SELECT 总期数,号码1,号码2,号码3,号码4,号码5,和值,跨度,奇数,AC值,邻号,重号,温度值,连号,"
        "区间A,区间B,区间C,区间D,自定义区间I,自定义区间II,自定义区间III FROM 历史记录 ORDER BY 总期数 DESC"));
    // enough is asked before each row is fetched, so reading stops at the first row not needed; a
    // predicate that never holds reads the whole table.
    while (!enough(out) && q.next()) {
        ChartDraw d;
        d.issue = q.value(0).toInt();
        for (int c = 0; c < 5; ++c) d.numbers[static_cast<size_t>(c)] = q.value(1 + c).toInt();
        for (int c = 0; c < 15; ++c) {
            const QVariant v = q.value(6 + c);
            // A NULL column stays without a value, which the line chart shows as a missing point.
            if (!v.isNull()) d.columns[static_cast<size_t>(c)] = v.toInt();
        }
        out.push_back(d);
    }
    // The query yields rows newest first; reversing gives the ascending order BuildChartData
    // expects.
    std::reverse(out.begin(), out.end());
    return out;
}

// The draws back to the one in which the last of the 22 numbers was drawn: all the omission bars need.
std::vector<ChartDraw> loadUntilEveryNumberDrawn(Db& db) {
    std::array<bool, 23> seen{};
    int open = 22;
    // The lambda looks only at the draw just appended, since it runs once after every push. seen
    // and open persist across the calls through the reference capture.
    return loadLatest(db, [&](const std::vector<ChartDraw>& read) {
        if (!read.empty())
            for (int v : read.back().numbers)
                if (v >= 1 && v <= 22 && !seen[static_cast<size_t>(v)]) {
                    seen[static_cast<size_t>(v)] = true;
                    --open;
                }
        return open == 0;
    });
}

} // namespace

std::vector<ChartDraw> LoadChartHistory(Db& db, int count) {
    // A negative count never satisfies the predicate, so every draw is read; a count of 0 reads
    // none.
    return loadLatest(db, [count](const std::vector<ChartDraw>& read) { return count >= 0 && int(read.size()) >= count; });
}

ChartData DrawChart(Db& db, const NumberAttributes& attributes, int option) {
    if (option >= 14 && option <= 16) {
        // The 51 latest draws: the window the line charts take their 50 draws from.
        int start = 0, latest = 0;  // NULL (no draw) reads 0
        {
            // The inner query keeps the kChartDraws + 1 latest issues; MIN and MAX give the range
            // whose statistics are recomputed.
            Query q = db.exec(QStringLiteral("SELECT MIN(总期数),MAX(总期数) FROM "
                                             "(SELECT 总期数 FROM 历史记录 ORDER BY 总期数 DESC LIMIT ?)"),
                              {kChartDraws + 1});
            if (q.next()) {
                start = q.value(0).toInt();
                latest = q.value(1).toInt();
            }
        }
        // An empty table yields NULL for both values, which read as 0, so nothing is recomputed.
        if (latest > 0) ComputeDrawStatistics(db, attributes, start, latest);
    }
    // Each chart reads only the latest draws it shows.
    std::vector<ChartDraw> history;
    // Option 1 needs an open-ended read, because how far back the last of the 22 numbers was drawn
    // is not known in advance.
    if (option == 0)
        history = LoadChartHistory(db, kHotDraws);
    else if (option == 1)
        history = loadUntilEveryNumberDrawn(db);
    else if (option >= 2 && option < kChartOptionCount)
        history = LoadChartHistory(db, kChartDraws);
    return BuildChartData(option, history, attributes);
}

} // namespace pk
