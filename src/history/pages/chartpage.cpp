#include "history/pages/chartpage.h"

#include "platform/runstate.h"

namespace pk {

void ChartPage::Layout::arrange(const ShellLayout& shell) { Q_UNUSED(shell); }

ChartPage::ChartPage(PageContext& context, QWidget* parent) : Page(context, page::ChartPage, parent) {}

void ChartPage::arrange(const ShellLayout& shell) { layout_.arrange(shell); }

void ChartPage::enter() {
    // The chart of the selected option is redrawn here, before the recount.
    runstate::PumpingProgress progress;
    RecountCustomZones(context().dbs.main, context().attributes, progress);
}

} // namespace pk
