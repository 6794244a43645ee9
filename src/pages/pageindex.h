#pragma once
// The seven pages of the main window, by the index their option, navigation
// button and frame share.

#include <cstdint>

namespace pk {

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

} // namespace pk
