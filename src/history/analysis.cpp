/*
 * Analyses one issue from the stored history and saves the result to 分析表. AnalyseNumbers turns a
 * DbError thrown by analyse into Outcome::Failed. analyse stops with NoHistory when no draw lies
 * below the issue. Otherwise it gathers hits and omissions, fills score tables A and B from a
 * CaiPiao, derives the chances and both reference lists from them, and updates the 22 rows in one
 * transaction.
 */
#include "history/analysis.h"

#include "history/betstats.h"

namespace pk {

namespace {

// Takes the 15 largest values in turn, ties to the lower number; a taken entry becomes -1.
QList<int> pickFifteen(NumberValues values) {
    QList<int> out;
    for (int k = 0; k < 15; ++k) {
        // Only a strictly larger value replaces the best, so ties keep the lower number, and index
        // 0 is never looked at. Both inputs are never negative, so an entry set to -1 is not
        // picked again.
        const int n = IndexOfMax(values, 22, 1);
        out << n;
        values[static_cast<size_t>(n)] = -1;
    }
    return out;
}

} // namespace

QString ReferenceListText(const QString& title, const QList<int>& numbers) {
    QString t = title + QStringLiteral("\r\n\r\n");
    for (int n : numbers) t += QStringLiteral("%1  ").arg(n, 2, 10, QLatin1Char('0'));
    return t;
}

namespace {

NumberAnalysis analyse(Db& db, int issue, const SeededRandom& rng) {
    NumberAnalysis a;
    // An issue of 0 becomes the issue after the latest stored one.
    a.issue = issue != 0 ? issue : GetLatestIssue(db) + 1;
    const int n = a.issue;
    a.issueCaption = QStringLiteral("第%1期").arg(n);

    HistoryWindow w;
    if (LoadPreviousDraws(db, w, n) == 0) {  // no stored draw below the issue
        a.outcome = NumberAnalysis::Outcome::NoHistory;
        a.message = QStringLiteral("第%1期之前没有开奖数据,无法分析!").arg(n);
        return a;
    }

    a.hitsTen = CountNumberHits(db, n, 10);
    a.hitsFive = CountNumberHits(db, n, 5);
    a.omissions = ComputeOmissions(db, n);

    CaiPiao stats(rng);
    stats.curQS = n;
    stats.beginBit = 1;
    // KillCOUNT fills both tables on its first call, so curQS and the window must be set before
    // the loops below.
    stats.setHistoryRcord(w);
    for (int i = 1; i <= 22; ++i) a.scoreA[static_cast<size_t>(i)] = stats.KillCOUNT(i);
    for (int i = 1; i <= 22; ++i) a.scoreB[static_cast<size_t>(i)] = stats.KillCOUNTblue(i);

    const int top = MaxOfRange(a.scoreA, 22, 1);
    NumberValues likely{};
    for (int i = 1; i <= 22; ++i) {
        // A higher score A gives a lower chance. With a top score of 40, a number scoring 30 gets
        // 9 and a chance of 0.09. The top scorer gets -1, which is clamped to 0.
        const int v = top - a.scoreA[static_cast<size_t>(i)] - 1;
        likely[static_cast<size_t>(i)] = v < 0 ? 0 : v;
        a.chance[static_cast<size_t>(i)] = likely[static_cast<size_t>(i)] / 100.0;
    }
    const int topB = MaxOfRange(a.scoreB, 22, 1);
    NumberValues low{};
    // This is never negative, because topB is the largest score B; the lowest scorer gets the
    // largest value and heads listOne.
    for (int i = 1; i <= 22; ++i) low[static_cast<size_t>(i)] = topB - a.scoreB[static_cast<size_t>(i)];

    a.listTwoThree = pickFifteen(likely);
    a.listOne = pickFifteen(low);
    a.textTwoThree = ReferenceListText(QStringLiteral("第%1期好彩2、好彩3参考").arg(n), a.listTwoThree);
    a.textOne = ReferenceListText(QStringLiteral("第%1期好彩1参考").arg(n), a.listOne);

    Transaction t(db);
    Query u = db.prepare(QStringLiteral("UPDATE 分析表 SET 期数=?,开出机率=?,最近五期开出次数=?,最近十期开出次数=?,遗漏期数=? "
                                        "WHERE 号码=?"));
    for (int i = 1; i <= 22; ++i) {
        const auto k = static_cast<size_t>(i);
        u.addBindValue(n);
        u.addBindValue(a.chance[k]);
        u.addBindValue(a.hitsFive[k]);
        u.addBindValue(a.hitsTen[k]);
        u.addBindValue(a.omissions[k]);
        u.addBindValue(i);
        u.run();
        if (u.numRowsAffected() < 1) {
            a.outcome = NumberAnalysis::Outcome::BrokenTable;
            a.message = QStringLiteral("分析表中缺少号码%1的记录,无法保存分析结果!").arg(i, 2, 10, QLatin1Char('0'));
            return a;  // the transaction rolls back
        }
    }
    t.commit();
    a.outcome = NumberAnalysis::Outcome::Done;
    return a;
}

} // namespace

NumberAnalysis AnalyseNumbers(Db& db, int issue, const SeededRandom& rng) {
    try {
        return analyse(db, issue, rng);
    } catch (const DbError& e) {
        NumberAnalysis a;
        a.outcome = NumberAnalysis::Outcome::Failed;
        // The issue is kept as it was passed, so 0 stays unresolved here.
        a.issue = issue;
        a.message = QStringLiteral("分析结果未能保存,分析表没有改动!\r\n") + e.message();
        return a;
    }
}

} // namespace pk
