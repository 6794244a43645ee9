#pragma once
// The stages of the bet pipeline after the filters: generation, guarantee
// reduction, final pick and draw check. Each works on the issue's bets in
// memory and writes its result in one transaction; rows are visited in stored
// order (ascending ID) wherever the order is otherwise tied.

#include "engine/bets.h"
#include "engine/filters.h"
#include "platform/prompt.h"
#include "platform/progress.h"

#include <array>
#include <vector>

namespace pk {

// The player's selection: candidates (picked or banker) and bankers, by number 1..22.
struct NumberPick {
    std::array<bool, 23> candidate{};
    std::array<bool, 23> banker{};

    // Bankers are candidates too; numbers outside 1..22 are ignored.
    static NumberPick from(const std::vector<int>& picked, const std::vector<int>& bankers);
    int candidates() const;
    int bankers() const;
    // The bets the selection gives (the combination count of the number picker).
    int combinationCount() const;
};

// Every five-number set of the candidates that holds every banker, in
// lexicographic order. progress.step(base + found, total) after every visited
// set; a stop ends the enumeration and sets *stopped.
std::vector<BetNumbers> EnumerateBets(const NumberPick& pick, Progress& progress, qint64 base, qint64 total,
                                      bool* stopped = nullptr);

// Adds the bets for the issue, 序号 1.. in order, IDs after the largest stored
// ID (taken before any deletion), 过滤标记 0; with deleteEarlier the issue's
// earlier rows go first. One transaction. Returns the rows the issue holds.
// progress.step after every few thousand rows (a write is never stopped).
int WriteGeneratedBets(Db& db, int issue, const std::vector<BetNumbers>& bets, bool deleteEarlier,
                       Progress& progress = noProgress());

struct ReduceResult {
    int kept = 0;
    bool stopped = false;
};

// Walking the bets in order, a bet is kept (缩水标记 n, 序号 1.. in keeping
// order) unless it shares at least n numbers with a bet kept before it (-1, its
// 序号 unchanged). The stop flag is read after every row; after a stop the rest
// are marked -1 when an already kept bet covers them and stay 0 (undecided) otherwise.
ReduceResult ReduceBetsInMemory(int n, std::vector<Bet>& bets, Progress& progress = noProgress());
// The same over every row of the issue, marks written in one transaction.
ReduceResult ReduceBets(Db& db, int n, int issue, Progress& progress = noProgress());

struct PickResult {
    int picked = 0;  // k when ranked, the row count when k is not below it
    bool stopped = false;
};

// Final pick of k bets: with k below the row count every bet is scored by its
// position in the order 号码3 ascending (ties in stored order); the k highest
// scores are kept with 序号 1..k, the rest get 精选标记 -1. A stop ends the
// scoring and the ranking runs on the scores given so far (unscored rows 0, ties
// in stored order). With k not below the row count every bet gets 1.
PickResult PickFinalBetsInMemory(int k, std::vector<Bet>& bets, Progress& progress = noProgress());
PickResult PickFinalBets(Db& db, int k, int issue, Progress& progress = noProgress());

// The closing write of filter and reduce, one transaction for the whole operation:
// the filter marks of `filters` (when the loop ran), the deletion of the rows that
// failed a filter (with `deleteFailed`: not after a stop), the reduction marks of
// `reduced` (every row the filters left, when the reduction ran; rows it removed
// are marked -1) and the deletion of the issue's rows marked removed. A failure
// leaves the issue's rows as they were. progress.step between the statements and
// every few hundred rows (a write is never stopped).
void StoreFilterAndReduction(Db& db, int issue, FilterRun* filters, bool deleteFailed, const std::vector<Bet>& reduced,
                             Progress& progress = noProgress());

// The closing write of the final pick, one transaction: the marks and 序号 that
// changed from `before`, then the deletion of the issue's rows not picked.
void StoreFinalPick(Db& db, int issue, const std::vector<Bet>& before, const std::vector<Bet>& after);

struct DrawCheckResult {
    int best = 0;        // best hit count among the checked bets
    bool ran = false;    // false: no bets or no stored draw (the stage showed its message)
    bool stopped = false;
    int checked = 0;
};

// Writes 买中号码个数 of the issue's bets against its stored draw (one
// transaction). progress.step(value, count) follows the bar of the bet page:
// value 1 at the start, one more per checked bet up to the count.
DrawCheckResult CheckBetsAgainstDraw(Db& db, Prompt& prompt, int issue, Progress& progress = noProgress());

// Writes back 序号 and the marks of the bets that differ from `before` (same order, same IDs).
void WriteChangedBetMarks(Db& db, const std::vector<Bet>& before, const std::vector<Bet>& after);

} // namespace pk
