#include "history/pages/historypage.h"

#include "platform/runstate.h"

namespace pk {

void HistoryPage::Layout::arrange(const ShellLayout& shell) { Q_UNUSED(shell); }

HistoryPage::HistoryPage(PageContext& context, QWidget* parent) : Page(context, page::HistoryPage, parent) {}

void HistoryPage::arrange(const ShellLayout& shell) { layout_.arrange(shell); }

void HistoryPage::enter() {
    runstate::PumpingProgress progress;
    RecountCustomZones(context().dbs.main, context().attributes, progress);
}

} // namespace pk
