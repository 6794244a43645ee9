/*
 * Loads one issue's bets from 日志表 into `Bet` records in ascending ID order, optionally only the
 * rows whose 过滤标记 is not negative. Writes 序号 and the four marks back by ID through one prepared
 * statement, and counts an issue's rows.
 */
#include "engine/bets.h"

namespace pk {

std::vector<Bet> LoadIssueBets(Db& db, int issue, bool liveOnly) {
    // Both queries share one column order, so the reads below take 号码1..号码5 from indices 3..7 and
    // the marks from 8..11. The only difference is the 过滤标记>=0 test.
    const QString sql = liveOnly
        ? QStringLiteral("SELECT ID,序号,总期数,号码1,号码2,号码3,号码4,号码5,过滤标记,缩水标记,精选标记,买中号码个数 "
                         "FROM 日志表 WHERE 总期数=? AND 过滤标记>=0 ORDER BY ID")
        : QStringLiteral("SELECT ID,序号,总期数,号码1,号码2,号码3,号码4,号码5,过滤标记,缩水标记,精选标记,买中号码个数 "
                         "FROM 日志表 WHERE 总期数=? ORDER BY ID");
    Query q = db.exec(sql, {issue});
    std::vector<Bet> out;
    while (q.next()) {
        Bet b;
        b.id = q.value(0).toInt();
        b.seq = q.value(1).toInt();
        b.issue = q.value(2).toInt();
        for (int c = 0; c < 5; ++c) b.n[static_cast<size_t>(c)] = q.value(3 + c).toInt();
        b.filterMark = q.value(8).toInt();
        b.reduceMark = q.value(9).toInt();
        b.pickMark = q.value(10).toInt();
        b.hits = q.value(11).toInt();
        out.push_back(b);
    }
    return out;
}

void WriteBetMarks(Db& db, const std::vector<Bet>& bets) {
    // The statement is prepared once and rebound for each bet. It opens no transaction, so the
    // caller wraps the loop in its stage's transaction.
    Query q = db.prepare(QStringLiteral(
        "UPDATE 日志表 SET 序号=?,过滤标记=?,缩水标记=?,精选标记=?,买中号码个数=? WHERE ID=?"));
    for (const Bet& b : bets) {
        q.bindValue(0, b.seq);
        q.bindValue(1, b.filterMark);
        q.bindValue(2, b.reduceMark);
        q.bindValue(3, b.pickMark);
        q.bindValue(4, b.hits);
        q.bindValue(5, b.id);
        q.run();
    }
}

int CountIssueBets(Db& db, int issue) {
    // This counts every row of the issue, filtered ones included. The scalar's fallback of 0 is
    // the result when nothing comes back.
    return db.scalar(QStringLiteral("SELECT count(*) FROM 日志表 WHERE 总期数=?"), {issue}, 0).toInt();
}

} // namespace pk
