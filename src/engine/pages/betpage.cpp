#include "engine/pages/betpage.h"

#include "history/analysis.h"

namespace pk {

void BetPage::Layout::arrange(const ShellLayout& shell) { Q_UNUSED(shell); }

BetPage::BetPage(PageContext& context, QWidget* parent) : Page(context, page::BetPage, parent) {}

void BetPage::arrange(const ShellLayout& shell) { layout_.arrange(shell); }

void BetPage::enter() {
    // Writes 分析表 for the next issue; its outcome is not looked at here.
    AnalyseNumbers(context().dbs.main, 0);
}

} // namespace pk
