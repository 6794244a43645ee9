#pragma once
// The history window: row 0 the bet or draw under test, rows 1..R the stored
// draws before the target issue, latest first.

#include "history/betstats.h"
#include "platform/db.h"

#include <array>
#include <cstdint>

namespace pk {

struct HistoryWindow {
    // rows[r][c]: row r (0..10), column c (0..4) = 号码(c+1).
    std::array<std::array<std::int16_t, 5>, 11> rows{};

    void setRow0(const BetNumbers& b) {
        for (int c = 0; c < 5; ++c) rows[0][static_cast<size_t>(c)] = static_cast<std::int16_t>(b[static_cast<size_t>(c)]);
    }
};

// Fills rows 1..R with the stored draws below `issue` that are among the ten
// latest stored draws up to and including it (10 when the issue is not stored,
// 9 when it is), latest first, and returns R. Rows above R are cleared, so the
// result never depends on an earlier call. No stored draw at or below the issue gives 0;
// a draw that cannot be read throws DbError.
int LoadPreviousDraws(Db& db, HistoryWindow& window, int issue);

// Per-number values, index 1..22 (index 0 unused).
using NumberValues = std::array<int, 23>;

// For each number, how many of the last `draws` stored draws below `issue` hold it.
// The window is counted in stored draws, not issue numbers, so a change of year
// (2017358 -> 2018001) does not shorten it. A stored number outside 1..22 is skipped.
NumberValues CountNumberHits(Db& db, int issue, int draws);

// For each number, the stored draws below `issue` since it was last drawn: 0 when the
// latest draw below the issue holds it, k when it was last drawn k + 1 draws back,
// -1 when no draw below the issue holds it.
NumberValues ComputeOmissions(Db& db, int issue);

// The largest stored 总期数, 0 for an empty history.
int GetLatestIssue(Db& db);

} // namespace pk
