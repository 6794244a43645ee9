/*
 * Checks the bet stages against their rules: enumerating five-number bets from a pick with
 * bankers, writing them into 日志表, reducing them so no two kept bets share N numbers, picking a
 * final K by score, and counting each bet's hits against a stored draw. The in-memory variants run
 * on Bet vectors from makeBets, whose seq values 101, 102… show which rows were renumbered. The
 * database variants run on a TempDb seeded with addBet and addDraw. StopAfter drives the stop
 * paths, and ints flattens query results so a whole table compares at once.
 */
#include "engine/stages.h"
#include "support/betrows.h"
#include "support/scriptedprompt.h"
#include "support/testdb.h"

#include <QRandomGenerator>
#include <QSqlRecord>
#include <QTest>
#include <bit>
#include <functional>

using namespace pk;
using pk::test::addBet;
using pk::test::TempDb;
using pk::test::toBet;

namespace {

using Numbers = QList<int>;

// Ids run from 1 and each seq is 100 + id, so a bet left unrenumbered keeps 101, 102… and stands
// apart from the 1, 2… a stage assigns.
std::vector<Bet> makeBets(const QList<Numbers>& rows) {
    std::vector<Bet> bets;
    int id = 0;
    for (const Numbers& r : rows) {
        Bet b;
        b.id = ++id;
        b.seq = 100 + id;  // distinct from any renumbering
        b.n = toBet(r);
        bets.push_back(b);
    }
    return bets;
}

// Counts equal pairs across the two bets, which is their overlap while neither repeats a number;
// {1,2,3,4,5} and {1,2,3,6,7} give 3.
int shared(const BetNumbers& a, const BetNumbers& b) {
    int s = 0;
    for (int x : a)
        for (int y : b) s += x == y;
    return s;
}

// One field of every bet, in vector order.
QList<int> field(const std::vector<Bet>& bets, int Bet::*f) {
    QList<int> out;
    for (const Bet& b : bets) out << b.*f;
    return out;
}

// Every column of every row of a query, row after row.
QList<int> ints(Db& db, const QString& sql) {
    Query q = db.exec(sql);
    QList<int> out;
    while (q.next())
        for (int c = 0; c < q.record().count(); ++c) out << q.value(c).toInt();
    return out;
}

// Counts step calls and asks to stop once the count reaches limit; a negative limit never stops,
// which the finalPick table writes as -1.
class StopAfter : public Progress {
public:
    explicit StopAfter(qint64 n) : limit(n) {}
    void step(qint64, qint64) override { ++steps; }
    bool stopRequested() const override { return limit >= 0 && steps >= limit; }
    qint64 limit;
    qint64 steps = 0;
};

} // namespace

class StagesTest : public QObject {
    Q_OBJECT
private slots:
    void enumeration_data();
    void enumeration();
    void enumerationStops();
    void writeKeepsOrDeletesEarlierRows_data();
    void writeKeepsOrDeletesEarlierRows();
    void reductionCases_data();
    void reductionCases();
    void reductionGuaranteeOnRandomPicks_data();
    void reductionGuaranteeOnRandomPicks();
    void reductionStop();
    void reductionWritesOneTransaction();
    void finalPick_data();
    void finalPick();
    void finalPickOnDatabase();
    void drawCheck();
    void drawCheckRefusals_data();
    void drawCheckRefusals();
    void drawCheckStop();
    void drawCheckReadError();
};

void StagesTest::enumeration_data() {
    QTest::addColumn<Numbers>("picked");
    QTest::addColumn<Numbers>("bankers");
    QTest::addColumn<int>("count");
    QTest::addColumn<Numbers>("first");
    QTest::addColumn<Numbers>("last");
    // A set holds five numbers, sorted ascending whatever the input order; five picked give
    // exactly one.
    QTest::newRow("five picked") << Numbers{3, 9, 1, 22, 14} << Numbers{} << 1 << Numbers{1, 3, 9, 14, 22}
                                 << Numbers{1, 3, 9, 14, 22};
    // Six free numbers fill the three places left by two bankers: C(6,3) = 20, with both bankers
    // sorted into every set.
    QTest::newRow("eight with two bankers") << Numbers{1, 2, 3, 4, 5, 6} << Numbers{20, 10} << 20
                                            << Numbers{1, 2, 3, 10, 20} << Numbers{4, 5, 6, 10, 20};
    // More than five bankers, or fewer than five numbers in all, give no set.
    QTest::newRow("six bankers") << Numbers{1, 2} << Numbers{3, 4, 5, 6, 7, 8} << 0 << Numbers{} << Numbers{};
    QTest::newRow("four picked") << Numbers{1, 2, 3, 4} << Numbers{} << 0 << Numbers{} << Numbers{};
    QTest::newRow("all 22") << Numbers{} << Numbers{} << 26334 << Numbers{1, 2, 3, 4, 5} << Numbers{18, 19, 20, 21, 22};
    QTest::newRow("five bankers") << Numbers{7, 8} << Numbers{1, 2, 3, 4, 5} << 1 << Numbers{1, 2, 3, 4, 5}
                                  << Numbers{1, 2, 3, 4, 5};
}

void StagesTest::enumeration() {
    QFETCH(Numbers, picked);
    QFETCH(Numbers, bankers);
    QFETCH(int, count);
    std::vector<int> p(picked.begin(), picked.end()), k(bankers.begin(), bankers.end());
    // This row's table list is empty; all 22 numbers are added here, for C(22,5) = 26334 sets.
    if (QTest::currentDataTag() == QByteArray("all 22"))
        for (int n = 1; n <= 22; ++n) p.push_back(n);
    const NumberPick pick = NumberPick::from(p, k);
    QCOMPARE(pick.combinationCount(), count);
    bool stopped = true;
    const std::vector<BetNumbers> bets = EnumerateBets(pick, noProgress(), 0, count + 1, &stopped);
    QVERIFY(!stopped);
    QCOMPARE(static_cast<int>(bets.size()), count);
    if (count == 0) return;
    QFETCH(Numbers, first);
    QFETCH(Numbers, last);
    QCOMPARE(bets.front(), toBet(first));
    QCOMPARE(bets.back(), toBet(last));
    // Each set must be strictly ascending, hold every banker and sort strictly after the one
    // before, so no set repeats.
    for (size_t i = 0; i < bets.size(); ++i) {
        const BetNumbers& b = bets[i];
        for (int j = 0; j < 4; ++j) QVERIFY(b[size_t(j)] < b[size_t(j + 1)]);
        for (int bk : bankers) QVERIFY(std::find(b.begin(), b.end(), bk) != b.end());
        if (i) QVERIFY(bets[i - 1] < b);  // strictly lexicographic
    }
}

void StagesTest::enumerationStops() {
    std::vector<int> all;
    for (int n = 1; n <= 22; ++n) all.push_back(n);
    StopAfter stop(100);
    bool stopped = false;
    const auto bets = EnumerateBets(NumberPick::from(all, {}), stop, 0, 26335, &stopped);
    QVERIFY(stopped);
    QCOMPARE(bets.size(), size_t(100));
    // Sets starting 1,2,3 with fourth numbers 4..9 number 18+17+16+15+14+13 = 93; then 1,2,3,10
    // with fifth 11..17 adds seven, ending on 17.
    QCOMPARE(bets.back(), (BetNumbers{1, 2, 3, 10, 17}));  // the 100th set in order
}

void StagesTest::writeKeepsOrDeletesEarlierRows_data() {
    QTest::addColumn<bool>("deleteEarlier");
    QTest::addColumn<int>("present");
    QTest::newRow("keep") << false << 50;
    QTest::newRow("delete") << true << 20;
}

void StagesTest::writeKeepsOrDeletesEarlierRows() {
    QFETCH(bool, deleteEarlier);
    QFETCH(int, present);
    TempDb t = TempDb::make();
    for (int i = 0; i < 30; ++i) addBet(t.db, 2026100, {1, 2, 3, 4, 5}, i + 1);
    const int otherId = addBet(t.db, 2026099, {6, 7, 8, 9, 10});  // largest ID, another issue
    const auto bets = EnumerateBets(NumberPick::from({1, 2, 3, 4, 5, 6}, {7, 8}), noProgress(), 0, 0);
    QCOMPARE(bets.size(), size_t(20));
    // Keeping earlier rows leaves 30 + 20 = 50 for the issue; deleting them leaves the 20 new
    // ones. The other issue's row survives either way.
    QCOMPARE(WriteGeneratedBets(t.db, 2026100, bets, deleteEarlier), present);

    Query q = t.db.exec(QStringLiteral("SELECT ID,序号,号码1,号码2,号码3,号码4,号码5,过滤标记 FROM 日志表 "
                                       "WHERE 总期数=2026100 AND ID>? ORDER BY ID"), {otherId});
    int i = 0;
    while (q.next()) {
        QCOMPARE(q.value(0).toInt(), otherId + i + 1);  // IDs continue after the largest ever stored
        QCOMPARE(q.value(1).toInt(), i + 1);
        for (int c = 0; c < 5; ++c) QCOMPARE(q.value(2 + c).toInt(), bets[size_t(i)][size_t(c)]);
        QCOMPARE(q.value(7).toInt(), 0);
        ++i;
    }
    QCOMPARE(i, 20);
    QCOMPARE(CountIssueBets(t.db, 2026099), 1);
}

void StagesTest::reductionCases_data() {
    QTest::addColumn<QList<Numbers>>("rows");
    QTest::addColumn<int>("n");
    QTest::addColumn<QList<int>>("marks");
    QTest::addColumn<QList<int>>("seqs");
    const QList<Numbers> four{{1, 2, 3, 4, 5}, {1, 2, 3, 4, 6}, {1, 2, 3, 7, 8}, {1, 2, 3, 4, 9}};
    QTest::newRow("one row") << QList<Numbers>{{2, 4, 6, 8, 10}} << 4 << QList<int>{4} << QList<int>{1};
    // With N 4, {1,2,3,4,5} is kept; {1,2,3,4,6} and {1,2,3,4,9} share four with it and go,
    // keeping seq 102 and 104; {1,2,3,7,8} shares three and is kept as seq 2.
    QTest::newRow("guarantee 4") << four << 4 << QList<int>{4, -1, 4, -1} << QList<int>{1, 102, 2, 104};
    // Every later row shares 1,2,3 with the first, so with N 3 only the first survives.
    QTest::newRow("guarantee 3") << four << 3 << QList<int>{3, -1, -1, -1} << QList<int>{1, 102, 103, 104};
    // No two distinct rows share all five numbers, so with N 5 all stay, renumbered 1..4.
    QTest::newRow("guarantee 5") << four << 5 << QList<int>{5, 5, 5, 5} << QList<int>{1, 2, 3, 4};
    QTest::newRow("repeat, guarantee 5") << QList<Numbers>{{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}} << 5 << QList<int>{5, -1}
                                         << QList<int>{1, 102};
    // The third row would be covered by the second, but the second was removed: it stays.
    QTest::newRow("removed bets cover nothing")
        << QList<Numbers>{{1, 2, 3, 4, 5}, {1, 2, 3, 4, 6}, {1, 2, 3, 6, 7}} << 4 << QList<int>{4, -1, 4}
        << QList<int>{1, 102, 2};
}

void StagesTest::reductionCases() {
    QFETCH(QList<Numbers>, rows);
    QFETCH(int, n);
    QFETCH(QList<int>, marks);
    QFETCH(QList<int>, seqs);
    std::vector<Bet> bets = makeBets(rows);
    for (Bet& b : bets) b.reduceMark = 7;  // stale marks from an earlier call are reset
    const ReduceResult r = ReduceBetsInMemory(n, bets, noProgress());
    QVERIFY(!r.stopped);
    QCOMPARE(field(bets, &Bet::reduceMark), marks);
    QCOMPARE(field(bets, &Bet::seq), seqs);
    QCOMPARE(r.kept, static_cast<int>(std::count_if(marks.begin(), marks.end(), [](int m) { return m > 0; })));
}

void StagesTest::reductionGuaranteeOnRandomPicks_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<quint32>("seed");
    for (int n : {3, 4, 5})
        for (quint32 seed : {11u, 29u, 47u}) QTest::addRow("N=%d seed %u", n, seed) << n << seed;
}

void StagesTest::reductionGuaranteeOnRandomPicks() {
    QFETCH(int, n);
    QFETCH(quint32, seed);
    QRandomGenerator rng(seed);
    // A random pick of 9..16 numbers with up to one banker, rows in a shuffled order with some repeats.
    std::vector<int> picked;
    for (int v = 1; v <= 22; ++v)
        if (rng.bounded(100) < 60) picked.push_back(v);
    std::vector<int> bankers;
    if (picked.size() > 9 && rng.bounded(2)) bankers.push_back(picked[0]);
    auto all = EnumerateBets(NumberPick::from(picked, bankers), noProgress(), 0, 0);
    // A Fisher–Yates shuffle, so the greedy pass meets rows in an order unrelated to enumeration.
    for (size_t i = all.size(); i > 1; --i) std::swap(all[i - 1], all[rng.bounded(static_cast<quint32>(i))]);
    // Copies of the first twentieth of rows are appended; a copy has its original's numbers, so
    // whatever covers the original, or the original itself, covers it for any N up to 5.
    for (size_t i = 0; i < all.size() / 20; ++i) all.push_back(all[i]);
    std::vector<Bet> bets;
    for (const BetNumbers& b : all) {
        Bet x;
        x.id = static_cast<int>(bets.size()) + 1;
        x.n = b;
        bets.push_back(x);
    }
    ReduceBetsInMemory(n, bets, noProgress());

    std::vector<const Bet*> kept;
    for (const Bet& b : bets) {
        // In stored order, a kept row must share fewer than N numbers with each earlier kept row
        // and carry seq equal to its place among kept rows.
        if (b.reduceMark == n) {
            for (const Bet* k : kept) QVERIFY2(shared(k->n, b.n) < n, "two kept bets share N numbers");
            kept.push_back(&b);
            QCOMPARE(b.seq, static_cast<int>(kept.size()));
        } else {
            QCOMPARE(b.reduceMark, -1);
            // Removed only for an earlier kept bet.
            QVERIFY2(std::any_of(kept.begin(), kept.end(), [&](const Bet* k) { return shared(k->n, b.n) >= n; }),
                     "a removed bet shares fewer than N numbers with every earlier kept bet");
        }
    }
    QVERIFY(!kept.empty());
}

void StagesTest::reductionStop() {
    // Stop after the first row: it is kept, rows it covers are removed, the rest undecided.
    std::vector<Bet> bets = makeBets({{1, 2, 3, 4, 5}, {1, 2, 3, 4, 6}, {1, 2, 3, 7, 8}, {1, 2, 3, 4, 9}, {10, 11, 12, 13, 14}});
    StopAfter stop(1);
    const ReduceResult r = ReduceBetsInMemory(4, bets, stop);
    QVERIFY(r.stopped);
    QCOMPARE(r.kept, 1);
    // Row 1 is kept with mark 4; rows 2 and 4 share 1,2,3,4 with it and are marked -1 in that same
    // step; rows 3 and 5 were never reached and keep 0.
    QCOMPARE(field(bets, &Bet::reduceMark), (QList<int>{4, -1, 0, -1, 0}));
}

void StagesTest::reductionWritesOneTransaction() {
    TempDb t = TempDb::make();
    for (const Numbers& r : QList<Numbers>{{1, 2, 3, 4, 5}, {1, 2, 3, 4, 6}, {1, 2, 3, 7, 8}, {1, 2, 3, 4, 9}})
        addBet(t.db, 2026001, r, 9);
    QCOMPARE(ReduceBets(t.db, 4, 2026001).kept, 2);
    QCOMPARE(ints(t.db, QStringLiteral("SELECT 缩水标记,序号 FROM 日志表 ORDER BY ID")),
             (QList<int>{4, 1, -1, 9, 4, 2, -1, 9}));
    QCOMPARE(ReduceBets(t.db, 4, 2026002).kept, 0);  // no rows
}

void StagesTest::finalPick_data() {
    QTest::addColumn<QList<int>>("third");  // 号码3 of each row, stored order
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("stopAfter");
    QTest::addColumn<QList<int>>("marks");  // 精选标记 after the pick
    QTest::addColumn<QList<int>>("seqs");
    QTest::addColumn<int>("result");
    // The rows differ only in 号码3, and the expected marks rank them by it ascending, 1 for the
    // smallest, equal values ranked in stored order.
    const QList<int> ten{3, 5, 5, 6, 7, 8, 9, 10, 11, 12};
    // Ten rows rank 1..10; keeping three keeps ranks 8, 9, 10, renumbered 3, 2, 1 from the
    // highest, and the other seven get -1 with seq 101..107.
    QTest::newRow("ten, keep 3") << ten << 3 << -1 << QList<int>{-1, -1, -1, -1, -1, -1, -1, 8, 9, 10}
                                 << QList<int>{101, 102, 103, 104, 105, 106, 107, 3, 2, 1} << 3;
    // Ranks run 4→1, first 5→2, second 5→3, 7→4; keeping two keeps the 7 and the later 5.
    QTest::newRow("tie at the cut: later stored kept")
        << QList<int>{5, 7, 5, 4} << 2 << -1 << QList<int>{-1, 4, 3, -1} << QList<int>{101, 1, 2, 104} << 2;
    // When k is at least the row count, every row gets mark 1 and keeps its seq, with no ranking
    // or renumbering.
    QTest::newRow("k equal to rows") << QList<int>{5, 7, 5} << 3 << -1 << QList<int>{1, 1, 1} << QList<int>{101, 102, 103}
                                     << 3;
    QTest::newRow("k above rows") << QList<int>{5, 7} << 9 << -1 << QList<int>{1, 1} << QList<int>{101, 102} << 2;
    // The two 4s rank 1 and 2, the 6 ranks 3; keeping two keeps the 6 as seq 1 and the later 4 as
    // seq 2.
    QTest::newRow("k one less: smallest, earliest dropped")
        << QList<int>{6, 4, 4} << 2 << -1 << QList<int>{3, -1, 2} << QList<int>{1, 102, 2} << 2;
    // Scoring stops after four rows (号码3 3,5,5,6 get 1..4): rows scored 4,3,2 kept.
    QTest::newRow("stop after four") << ten << 3 << 4 << QList<int>{-1, 2, 3, 4, -1, -1, -1, -1, -1, -1}
                                     << QList<int>{101, 3, 2, 1, 105, 106, 107, 108, 109, 110} << 3;
    // Stop after one row, k 3: the scored row, then unscored rows in stored order.
    QTest::newRow("stop after one, ties in stored order")
        << QList<int>{9, 3, 8, 7} << 3 << 1 << QList<int>{0, 1, 0, -1} << QList<int>{2, 1, 3, 104} << 3;
}

void StagesTest::finalPick() {
    QFETCH(QList<int>, third);
    QFETCH(int, k);
    QFETCH(int, stopAfter);
    QFETCH(QList<int>, marks);
    QFETCH(QList<int>, seqs);
    QFETCH(int, result);
    QList<Numbers> rows;
    // With 1, 2, 20 and 21 fixed, each row stays ascending for every third value the table uses, 3
    // to 12.
    for (int c : third) rows << Numbers{1, 2, c, 20, 21};
    std::vector<Bet> bets = makeBets(rows);
    StopAfter stop(stopAfter);
    const PickResult r = PickFinalBetsInMemory(k, bets, stop);
    QCOMPARE(r.picked, result);
    // A stopAfter of -1 never stops, so stopped is expected just for rows that set a limit.
    QCOMPARE(r.stopped, stopAfter >= 0);
    QCOMPARE(field(bets, &Bet::pickMark), marks);
    QCOMPARE(field(bets, &Bet::seq), seqs);
}

void StagesTest::finalPickOnDatabase() {
    TempDb t = TempDb::make();
    for (int c : {9, 4, 12, 4}) addBet(t.db, 2026001, {1, 2, c, 20, 21}, 7);
    addBet(t.db, 2026002, {1, 2, 3, 20, 21}, 7);  // another issue is left alone
    QCOMPARE(PickFinalBets(t.db, 2, 2026001).picked, 2);
    QCOMPARE(ints(t.db, QStringLiteral("SELECT 精选标记,序号 FROM 日志表 ORDER BY ID")),
             (QList<int>{3, 2, -1, 7, 4, 1, -1, 7, 0, 7}));
    QCOMPARE(PickFinalBets(t.db, 2, 2026003).picked, 0);  // no rows
}

void StagesTest::drawCheck() {
    TempDb t = TempDb::make();
    // The draw is stored out of order; a bet's hits count shared numbers, not positions.
    t.addDraw(2026005, {5, 1, 3, 2, 4});
    addBet(t.db, 2026005, {1, 2, 3, 4, 5});
    addBet(t.db, 2026005, {1, 2, 3, 6, 7});
    addBet(t.db, 2026005, {8, 9, 10, 11, 12});
    addBet(t.db, 2026006, {1, 2, 3, 4, 5});
    ScriptedPrompt prompt;
    QList<qint64> values;
    struct Bar : Progress {
        QList<qint64>* v;
        void step(qint64 done, qint64 total) override {
            // Only the three bets of issue 2026005 make up the total; the 2026006 row is outside
            // it.
            QCOMPARE(total, qint64(3));
            *v << done;
        }
    } bar;
    bar.v = &values;
    const DrawCheckResult r = CheckBetsAgainstDraw(t.db, prompt, 2026005, bar);
    QVERIFY(r.ran);
    QCOMPARE(r.best, 5);
    QCOMPARE(values, (QList<qint64>{1, 2, 3, 3}));
    QVERIFY(prompt.shown.empty());
    // Hits by ID: 5 for the exact set, 3 for the one sharing 1,2,3, 0 for the disjoint set, and 0
    // on the other issue's row.
    QCOMPARE(ints(t.db, QStringLiteral("SELECT 买中号码个数 FROM 日志表 ORDER BY ID")), (QList<int>{5, 3, 0, 0}));
}

void StagesTest::drawCheckRefusals_data() {
    QTest::addColumn<int>("issue");
    QTest::addColumn<QString>("message");
    // Issue 0 gets its own message; an issue lacking either its bets or its draw gets the
    // incomplete-record message.
    QTest::newRow("issue 0") << 0 << QStringLiteral("没有要核对的号码！请先选号！");
    QTest::newRow("bets, no draw") << 2026006
                                   << QStringLiteral("第2026006期的日志记录或历史记录不完整！\r\n\r\n          无法核对哦^_^！！");
    QTest::newRow("draw, no bets") << 2026004
                                   << QStringLiteral("第2026004期的日志记录或历史记录不完整！\r\n\r\n          无法核对哦^_^！！");
}

void StagesTest::drawCheckRefusals() {
    QFETCH(int, issue);
    QFETCH(QString, message);
    TempDb t = TempDb::make();
    t.addDraw(2026004, {1, 2, 3, 4, 5});
    addBet(t.db, 2026006, {1, 2, 3, 4, 5});
    ScriptedPrompt prompt;
    const DrawCheckResult r = CheckBetsAgainstDraw(t.db, prompt, issue);
    QVERIFY(!r.ran);
    QCOMPARE(r.best, 0);
    QCOMPARE(prompt.texts(), QStringList{message});
    QCOMPARE(prompt.shown[0].title, QStringLiteral("出错啦!"));
    QCOMPARE(prompt.shown[0].icon, BoxIcon::Information);
    // A refusal writes no hit counts, so their sum over all rows stays 0.
    QCOMPARE(t.db.scalar(QStringLiteral("SELECT sum(买中号码个数) FROM 日志表")).toInt(), 0);
}

void StagesTest::drawCheckStop() {
    TempDb t = TempDb::make();
    t.addDraw(2026005, {1, 2, 3, 4, 5});
    addBet(t.db, 2026005, {1, 2, 8, 9, 10});
    addBet(t.db, 2026005, {1, 2, 3, 9, 10});
    addBet(t.db, 2026005, {1, 2, 3, 4, 5});
    ScriptedPrompt prompt;
    StopAfter stop(3);  // the first step sets the bar, then one per bet
    const DrawCheckResult r = CheckBetsAgainstDraw(t.db, prompt, 2026005, stop);
    QVERIFY(r.stopped);
    QCOMPARE(r.best, 3);
    // The limit of 3 allows the bar step and two bet steps: the first two bets get 2 and 3 hits,
    // best is 3, and the third row keeps 0 though it matches the draw fully.
    QCOMPARE(r.checked, 2);
    QCOMPARE(ints(t.db, QStringLiteral("SELECT 买中号码个数 FROM 日志表 ORDER BY ID")), (QList<int>{2, 3, 0}));
}

// A draw that cannot be read fails the check; it is never taken for a missing draw.
void StagesTest::drawCheckReadError() {
    TempDb t = TempDb::make();
    t.addDraw(2026005, {1, 2, 3, 4, 5});
    addBet(t.db, 2026005, {1, 2, 3, 4, 5});
    // The real table is kept under another name so a view under the original name can read its
    // rows.
    t.db.exec(QStringLiteral("ALTER TABLE 历史记录 RENAME TO 历史记录_存"));
    // abs() of the smallest 64-bit integer fails while the row is read, as a damaged page would.
    t.db.exec(QStringLiteral("CREATE VIEW 历史记录 AS SELECT 总期数, abs(-9223372036854775808) AS 号码1, 号码2, 号码3, "
                             "号码4, 号码5 FROM 历史记录_存"));
    ScriptedPrompt prompt;
    // The read failure arrives as a DbError, not as the prompt an incomplete record would show.
    QVERIFY_THROWS_EXCEPTION(DbError, CheckBetsAgainstDraw(t.db, prompt, 2026005));
    QVERIFY(prompt.shown.empty());
    QCOMPARE(ints(t.db, QStringLiteral("SELECT 买中号码个数 FROM 日志表")), QList<int>{0});
}

QTEST_GUILESS_MAIN(StagesTest)
#include "stages_test.moc"
