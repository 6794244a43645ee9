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

// The largest stored 总期数, 0 for an empty history.
int GetLatestIssue(Db& db);

} // namespace pk
