#pragma once
// Page navigation helpers that do not need the window: page indexes, the
// unlikely-number hints of the condition page.

#include "platform/db.h"
#include "platform/progress.h"

#include <QString>
#include <array>
#include <cstdint>

namespace pk {

// PageIndex: shared by the page options, the page frames and the navigation buttons.
namespace page {
enum PageIndex : std::int16_t {
    NewsPage = 0,
    HistoryPage = 1,
    ChartPage = 2,
    ConditionPage = 3,
    BetPage = 4,
    ToolsPage = 5,
    AboutPage = 6,
};
} // namespace page
inline constexpr int kPageCount = 7;

// Option caption and button tooltip of page i.
QString pageCaption(int page);
QString pageTooltip(int page);

// Back colours of a number button (raw &H00BBGGRR& values; the face is the system colour).
inline constexpr std::uint32_t NumberColorFree = 0x8000000Fu;
inline constexpr std::uint32_t NumberColorPicked = 0x0000C000u;
inline constexpr std::uint32_t NumberColorBanker = 0x000000C0u;
inline constexpr std::uint32_t NumberColorUnlikely = 0x00808080u;

// Tag and back colour of the 22 number buttons (index 0 = number 01).
struct NumberMark {
    QString tag = QStringLiteral("OK");
    std::uint32_t color = NumberColorFree;
};
using NumberMarks = std::array<NumberMark, 22>;

inline const QString kBusyWarning =
    QStringLiteral("号码正在处理中！为保证运算的准确性,请不要更改各项条件的设置(可以查看)！");

// Steps 4 to 6 of the condition-page entry: every tag "OK", then "Kill" for the two
// numbers with the lowest 开出机率 and the one with the highest, then the grey of free
// numbers follows the tags. A missing second or last row ends the work at once, as
// does a database error (thrown): the colours then stay. Progress steps once per number.
void MarkUnlikelyNumbers(Db& db, NumberMarks& marks, Progress& progress = noProgress());

} // namespace pk
