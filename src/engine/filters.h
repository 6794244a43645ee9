#pragma once
// The fourteen filter conditions. Each filter run takes a snapshot of its inputs
// at its start (allowed values of its block of 参数表, zone letters, history
// window), so nothing that happens while events are pumped can change them.
// FilterResult: `visited` was added; `kept` of a skipped run is the live count,
// so a driver can carry it on as the remaining count; `stopped` is set whenever
// the stop flag was seen, also after the last row.

#include "engine/bets.h"
#include "history/historywindow.h"
#include "platform/progress.h"

#include <array>
#include <utility>
#include <vector>

namespace pk {

struct ConditionInputs {
    int condition = 0;                 // 1..14
    int issue = 0;
    std::array<bool, 1000> allowed{};  // value v allowed when 参数表 has code k*1000+v with 值 > 0
    std::array<char, 23> letter{};     // zone letter of each number for conditions 9..14 (0: none)
    HistoryWindow window{};            // conditions 5..7
    int previousDraws = 0;             // R from LoadPreviousDraws
};

// Throws DbError when a row cannot be read: part of the inputs would judge wrongly.
ConditionInputs SnapshotCondition(Db& db, int condition, int issue);

struct FilterResult {
    int kept = 0;          // bets kept by this run; when skipped, the live bets (all unchanged)
    int visited = 0;       // live bets the run judged (all of them unless stopped)
    bool skipped = false;  // a history condition with no draw before the issue: nothing changed
    bool stopped = false;  // the stop flag was seen after a row; the rest keep their marks
};

// The statistic of condition k for one bet (the value looked up as k*1000+value).
int ConditionStatistic(const ConditionInputs& in, const BetNumbers& bet);

// Filters the bets with filterMark >= 0 in vector order (stored order): kept bets
// get mark 1 and 序号 1..n in visiting order, failed bets -1 and keep their 序号.
FilterResult ApplyConditionInMemory(const ConditionInputs& in, std::vector<Bet>& bets, Progress& progress);

// The same on the database: loads the issue's live bets, filters, writes the marks
// back in one transaction. k outside 1..14 returns a zero result and touches nothing.
FilterResult ApplyCondition(Db& db, int condition, int issue, Progress& progress = noProgress());

// A whole condition loop on one load and one write: the issue's live bets are
// loaded once, each apply() takes its own snapshot at its start and filters in
// memory, and write() stores the changed 序号 and 过滤标记 in one transaction.
// Results are those of ApplyCondition run condition after condition. This is the
// driver's path: over 26,334 bets the fourteen conditions cost one load and one
// write in all, where ApplyCondition pays a load and a write per condition.
class FilterRun {
public:
    FilterRun(Db& db, int issue);
    // The same over the issue's bets as already loaded (every row, in stored order):
    // the live ones take part.
    FilterRun(Db& db, int issue, const std::vector<Bet>& issueBets);
    FilterResult apply(int condition, Progress& progress = noProgress());
    // Writes the changed marks; progress.step after every few hundred rows (a write is
    // never stopped: the stop flag is not read).
    void write(Progress& progress = noProgress());
    int liveCount() const;  // bets with 过滤标记 >= 0 now
    const std::vector<Bet>& bets() const { return bets_; }  // the bets live at the start, marks as filtered

private:
    Db& db_;
    int issue_ = 0;
    std::vector<Bet> bets_;
    std::vector<std::pair<int, int>> stored_;  // 序号 and 过滤标记 as last written
};

} // namespace pk
