#pragma once
// The data of the seventeen charts of the chart page: title, chart type, category
// labels and values, built from the history alone. The page only draws the result.

#include "history/attributes.h"
#include "history/betstats.h"
#include "platform/db.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace pk {

inline constexpr int kChartOptionCount = 17;
inline constexpr int kChartBars = 1;    // two-dimensional bars
inline constexpr int kChartLines = 3;   // two-dimensional lines
inline constexpr int kChartDraws = 50;  // draws of a line chart
inline constexpr int kHotDraws = 10;    // draws of the hit-count chart

// Caption of option 0..16 ("" outside); option 13 is never shown.
QString ChartOptionCaption(int option);
bool ChartOptionVisible(int option);

// One stored draw with the statistic columns the line charts show (和值 .. 自定义区间III,
// in table order; a column never computed reads as no value).
struct ChartDraw {
    int issue = 0;
    BetNumbers numbers{};
    std::array<std::optional<int>, 15> columns{};
};

struct ChartPoint {
    QString label;              // "<01>" or "2018001期"; "" for a row without a draw
    std::optional<int> value;   // none for a row without a draw
};

struct ChartData {
    int option = -1;
    int chartType = 0;          // kChartBars or kChartLines; 0 for an unknown option
    QString title;
    std::vector<ChartPoint> points;  // empty when the history is empty
    QString notice;             // a message to show before the chart (empty custom zone)
    bool empty() const { return points.empty(); }
};

// Builds the chart of `option` over `history` (ascending by issue). The next issue
// is the latest of the history + 1. The custom-zone options read the stored columns,
// which DrawChart refreshes first; `attributes` only decides the empty-zone notice.
ChartData BuildChartData(int option, const std::vector<ChartDraw>& history, const NumberAttributes& attributes);

// The message shown before the chart of custom zone `zone` (0..2: I..III) when no number belongs to it.
QString EmptyZoneNotice(int zone);

// The latest `count` draws as the charts read them (every draw when count is
// negative), ascending by issue.
std::vector<ChartDraw> LoadChartHistory(Db& db, int count = -1);

// What the page runs on a click: for the custom-zone options it first recomputes the
// statistics of the chart window (the 51 latest draws) with the current zones.
ChartData DrawChart(Db& db, const NumberAttributes& attributes, int option);

} // namespace pk
