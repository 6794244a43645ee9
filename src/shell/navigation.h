#pragma once
// Page navigation helpers that do not need the window: the captions and tool
// tips of the page options and navigation buttons.

#include "pages/pageindex.h"

#include <QString>

namespace pk {

// Option caption and button tooltip of page i.
QString pageCaption(int page);
QString pageTooltip(int page);

} // namespace pk
