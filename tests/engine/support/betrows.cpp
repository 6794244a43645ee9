/*
 * Test helpers that build bet rows: toBet reads a list's first five entries, and addBet inserts
 * one 日志表 row and returns its new ID.
 */
#include "betrows.h"

namespace pk::test {

BetNumbers toBet(const QList<int>& v) { return {v[0], v[1], v[2], v[3], v[4]}; }

int addBet(Db& db, int issue, const QList<int>& n, int seq, int filterMark) {
    Query q = db.exec(QStringLiteral("INSERT INTO 日志表 (序号,总期数,号码1,号码2,号码3,号码4,号码5,过滤标记) "
                                     "VALUES (?,?,?,?,?,?,?,?)"),
                      {seq, issue, n[0], n[1], n[2], n[3], n[4], filterMark});
    return q.lastInsertId().toInt();
}

} // namespace pk::test
