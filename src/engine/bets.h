#pragma once
// The bets of 日志表 in memory: every stage loads an issue's bets once,
// works on them and writes its marks back in one transaction.

#include "history/betstats.h"
#include "platform/db.h"

#include <vector>

namespace pk {

struct Bet {
    int id = 0;
    int seq = 0;        // 序号
    int issue = 0;      // 总期数
    BetNumbers n{};     // 号码1..号码5, ascending
    int filterMark = 0; // 过滤标记
    int reduceMark = 0; // 缩水标记
    int pickMark = 0;   // 精选标记
    int hits = 0;       // 买中号码个数
};

// The issue's bets in stored order (ascending ID); liveOnly keeps 过滤标记 >= 0.
// A bet that cannot be read throws DbError.
std::vector<Bet> LoadIssueBets(Db& db, int issue, bool liveOnly = false);

// Writes 序号 and the four marks of each bet back by ID (no transaction of its own).
void WriteBetMarks(Db& db, const std::vector<Bet>& bets);

int CountIssueBets(Db& db, int issue);

// Rows travel to SQLite as one JSON array of integers per statement (read there with
// json_each), so nothing is bound or parsed per row: `value(i)` for i in [first, end).
template <class Value>
QString JsonIntegers(size_t first, size_t end, Value value) {
    QByteArray list;
    list.reserve(static_cast<qsizetype>(end - first) * 14 + 2);
    list += '[';
    for (size_t i = first; i < end; ++i) {
        if (i > first) list += ',';
        list += QByteArray::number(static_cast<qint64>(value(i)));
    }
    list += ']';
    return QString::fromLatin1(list);
}

// The rows one such array carries at most.
inline constexpr size_t kJsonRowsPerStatement = 4000;

} // namespace pk
