/*
 * Reads stored draws of 历史记录 relative to a target issue: the rows of the history window,
 * per-number hit counts and omissions over earlier draws, and the latest issue. Each function runs
 * its own query on the given connection and keeps no state between calls.
 */
#include "history/window.h"

namespace pk {

int LoadPreviousDraws(Db& db, HistoryWindow& window, int issue) {
    Query q = db.exec(QStringLiteral("SELECT 总期数,号码1,号码2,号码3,号码4,号码5 FROM 历史记录 "
                                     "WHERE 总期数<=? ORDER BY 总期数 DESC LIMIT 10"),
                      {issue});
    // Rows 1..10 are cleared first, so rows left by an earlier call never survive; row 0 is left
    // alone.
    for (int r = 1; r <= 10; ++r) window.rows[static_cast<size_t>(r)].fill(0);
    int r = 0;
    while (q.next()) {
        // Example: issue 50 is stored, so the query returns 50 down to 41; 50 is skipped, rows
        // 1..9 get 49..41, and 9 is returned.
        if (q.value(0).toInt() == issue) continue;  // the target itself takes a place but no row
        ++r;
        for (int c = 0; c < 5; ++c)
            window.rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = static_cast<std::int16_t>(q.value(c + 1).toInt());
    }
    return r;
}

NumberValues CountNumberHits(Db& db, int issue, int draws) {
    NumberValues hits{};
    if (draws <= 0) return hits;
    Query q = db.exec(QStringLiteral("SELECT 号码1,号码2,号码3,号码4,号码5 FROM 历史记录 "
                                     "WHERE 总期数<? ORDER BY 总期数 DESC LIMIT ?"),
                      {issue, draws});
    while (q.next())
        for (int c = 0; c < 5; ++c) {
            const int v = q.value(c).toInt();
            // Only values 1..22 are counted, so a stray value is ignored.
            if (v >= 1 && v <= 22) ++hits[static_cast<size_t>(v)];
        }
    return hits;
}

NumberValues ComputeOmissions(Db& db, int issue) {
    NumberValues omissions;
    // -1 marks a number not yet seen; a number that never appears before the issue keeps -1.
    omissions.fill(-1);
    omissions[0] = 0;
    Query q = db.exec(QStringLiteral("SELECT 号码1,号码2,号码3,号码4,号码5 FROM 历史记录 "
                                     "WHERE 总期数<? ORDER BY 总期数 DESC"),
                      {issue});
    int open = 22;
    // i is 0 for the latest draw below the issue. The loop stops once all 22 numbers are found.
    for (int i = 0; open > 0 && q.next(); ++i)
        for (int c = 0; c < 5; ++c) {
            const int v = q.value(c).toInt();
            if (v >= 1 && v <= 22 && omissions[static_cast<size_t>(v)] < 0) {
                omissions[static_cast<size_t>(v)] = i;
                --open;
            }
        }
    return omissions;
}

int GetLatestIssue(Db& db) {
    // MAX over an empty table gives NULL, which scalar turns into the fallback 0.
    return db.scalar(QStringLiteral("SELECT MAX(总期数) FROM 历史记录"), {}, 0).toInt();
}

} // namespace pk
