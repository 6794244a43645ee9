#include "engine/pages/conditionpage.h"

#include "history/analysis.h"
#include "platform/runstate.h"

namespace pk {

void ConditionPage::Layout::arrange(const ShellLayout& shell) { Q_UNUSED(shell); }

ConditionPage::ConditionPage(PageContext& context, QWidget* parent) : Page(context, page::ConditionPage, parent) {}

void ConditionPage::initControls() {
    for (NumberMark& m : marks_) {
        m.tag = QStringLiteral("OK");
        m.color = NumberColorFree;
    }
}

void ConditionPage::arrange(const ShellLayout& shell) { layout_.arrange(shell); }

void ConditionPage::enter() {
    if (runstate::busy()) context().prompt.message(kBusyWarning, BoxIcon::Exclamation);
    // The history grid hands a pending edit to its model here once the history page has its grid.
    runstate::PumpingProgress progress;
    // Writes 分析表 for the next issue; its outcome is not looked at here.
    AnalyseNumbers(context().dbs.main, 0);
    MarkUnlikelyNumbers(context().dbs.main, marks_, progress);
}

} // namespace pk
