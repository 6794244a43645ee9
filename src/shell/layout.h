#pragma once
// Geometry of the main window as a pure function of its outer size, in twips
// (single precision, as the window keeps them); conversion to pixels happens only
// when a rectangle is applied. The window's frames come first (ShellLayout), then
// each page's own layout group, in a fixed order.

#include "pages/shelllayout.h"

#include <QRect>
#include <array>

namespace pk {

// The order the pages run their layout groups in: the news frame with the page
// frames, then the About, history, chart, condition, bet and tools pages. Later
// rules may read what earlier ones set.
inline constexpr std::array<page::PageIndex, kPageCount> kLayoutOrder{
    page::NewsPage, page::AboutPage,  page::HistoryPage, page::ChartPage,
    page::ConditionPage, page::BetPage, page::ToolsPage};

// The main window's normal bounds in pixels: 0.78 × and 0.63 × the screen width,
// centred on the screen, then clamped into the available area when they do not fit.
QRect NormalBounds(const QRect& screen, const QRect& available);

} // namespace pk
