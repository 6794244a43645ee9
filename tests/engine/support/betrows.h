#pragma once
// Bets written straight into 日志表, as the stages under test find them.

#include "history/betstats.h"
#include "platform/db.h"

#include <QList>

namespace pk::test {

// The five numbers of a list, in its order.
BetNumbers toBet(const QList<int>& numbers);

// Inserts one bet of the issue with its 序号 and 过滤标记; returns its ID.
int addBet(Db& db, int issue, const QList<int>& numbers, int seq = 1, int filterMark = 0);

} // namespace pk::test
