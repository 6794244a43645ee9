#include "engine/conditiontable.h"
#include "engine/filters.h"
#include "support/betrows.h"
#include "support/testdb.h"

#include <QTest>
#include <functional>

using namespace pk;
using pk::test::addBet;
using pk::test::TempDb;
using pk::test::toBet;

namespace {

// Exactly these values of condition k allowed (codes that exist).
void allowOnly(Db& db, int k, const QList<int>& values) {
    db.exec(QStringLiteral("UPDATE 参数表 SET 值=0 WHERE 参数>=? AND 参数<?"), {k * 1000, k * 1000 + 1000});
    for (int v : values) db.exec(QStringLiteral("UPDATE 参数表 SET 值=1 WHERE 参数=?"), {k * 1000 + v});
}

// Number attributes written in descending 号码 order, so storage order is not number order.
// Fixed zones: as shipped, except 03 lower case and 08 NULL. Custom zones: 01 A, 03 A,
// 08 B, 14 lower-case b, 22 C, 05 NULL, the rest N.
void writeZoneFixture(Db& db) {
    db.exec(QStringLiteral("DELETE FROM 号码特性"));
    for (int n = 22; n >= 1; --n) {
        QVariant fixed = QString(n <= 7 ? QStringLiteral("A") : n <= 14 ? QStringLiteral("B") : QStringLiteral("C"));
        if (n == 3) fixed = QStringLiteral("a");
        if (n == 8) fixed = QVariant();
        QVariant custom = QStringLiteral("N");
        if (n == 1 || n == 3) custom = QStringLiteral("A");
        if (n == 8) custom = QStringLiteral("B");
        if (n == 14) custom = QStringLiteral("b");
        if (n == 22) custom = QStringLiteral("C");
        if (n == 5) custom = QVariant();
        db.exec(QStringLiteral("INSERT INTO 号码特性 (号码,所属区间,所属自定义区间) VALUES (?,?,?)"), {n, fixed, custom});
    }
}

struct Row {
    int seq;
    int mark;
};
QList<Row> rows(Db& db, int issue) {
    QList<Row> out;
    Query q = db.exec(QStringLiteral("SELECT 序号,过滤标记 FROM 日志表 WHERE 总期数=? ORDER BY ID"), {issue});
    while (q.next()) out.push_back({q.value(0).toInt(), q.value(1).toInt()});
    return out;
}
QList<int> marks(Db& db, int issue) {
    QList<int> m;
    for (const Row& r : rows(db, issue)) m << r.mark;
    return m;
}
QList<int> seqs(Db& db, int issue) {
    QList<int> s;
    for (const Row& r : rows(db, issue)) s << r.seq;
    return s;
}

class ScriptedProgress : public Progress {
public:
    std::function<void(qint64)> onStep;
    qint64 stopAfter = -1;
    qint64 steps = 0;
    void step(qint64 done, qint64) override {
        steps = done;
        if (onStep) onStep(done);
    }
    bool stopRequested() const override { return stopAfter >= 0 && steps >= stopAfter; }
};

// Target issue 1003; stored draws 1001 and 1002 (the latest before it).
constexpr int kIssue = 1003;
void writeHistoryFixture(TempDb& t) {
    t.addDraw(1001, {3, 9, 12, 15, 21});
    t.addDraw(1002, {6, 12, 15, 19, 22});
}

} // namespace

class FiltersTest : public QObject {
    Q_OBJECT
private slots:
    // Each statistic of each condition, on the history and zone fixtures.
    void statistic_data() {
        QTest::addColumn<int>("k");
        QTest::addColumn<QList<int>>("bet");
        QTest::addColumn<int>("value");
        const QList<int> low{1, 2, 3, 4, 5}, spread{1, 3, 8, 14, 22}, neighbours{5, 7, 11, 20, 21},
            latest{6, 12, 15, 19, 22}, high{18, 19, 20, 21, 22};
        QTest::newRow("1 sum low") << 1 << low << 15;
        QTest::newRow("1 sum high") << 1 << high << 100;
        QTest::newRow("2 span") << 2 << spread << 21;
        QTest::newRow("2 span run") << 2 << high << 4;
        QTest::newRow("3 odd") << 3 << low << 3;
        QTest::newRow("3 odd spread") << 3 << spread << 2;
        QTest::newRow("4 AC run") << 4 << low << 4;
        QTest::newRow("4 AC all differ") << 4 << spread << 10;
        QTest::newRow("5 neighbours all") << 5 << neighbours << 5;
        QTest::newRow("5 neighbours of the draw itself") << 5 << latest << 0;
        QTest::newRow("5 neighbour once") << 5 << low << 1;
        QTest::newRow("6 repeats none") << 6 << neighbours << 0;
        QTest::newRow("6 repeats all") << 6 << latest << 5;
        QTest::newRow("7 temperature over two draws") << 7 << latest << 7;
        QTest::newRow("7 temperature older draw") << 7 << neighbours << 1;
        QTest::newRow("8 consecutive") << 8 << low << 4;
        QTest::newRow("8 consecutive none") << 8 << spread << 0;
        QTest::newRow("9 A, lower case not counted") << 9 << spread << 1;
        QTest::newRow("9 A all") << 9 << low << 4;
        QTest::newRow("10 B, NULL not counted") << 10 << spread << 1;
        QTest::newRow("11 C") << 11 << spread << 1;
        QTest::newRow("11 C all") << 11 << high << 5;
        QTest::newRow("12 custom A") << 12 << spread << 2;
        QTest::newRow("12 custom A, NULL not counted") << 12 << low << 2;
        QTest::newRow("13 custom B, lower case not counted") << 13 << spread << 1;
        QTest::newRow("14 custom C") << 14 << spread << 1;
        QTest::newRow("14 custom C none") << 14 << low << 0;
    }
    void statistic() {
        QFETCH(int, k);
        QFETCH(QList<int>, bet);
        TempDb t = TempDb::make();
        writeHistoryFixture(t);
        writeZoneFixture(t.db);
        const ConditionInputs in = SnapshotCondition(t.db, k, kIssue);
        QTEST(ConditionStatistic(in, toBet(bet)), "value");
    }

    // The code lookup: a bet passes only when the code of its value exists with 值 > 0.
    void lookup_data() {
        QTest::addColumn<int>("k");
        QTest::addColumn<QList<int>>("allowed");
        QTest::addColumn<int>("droppedCode");  // deleted from 参数表 (0: none)
        QTest::addColumn<QList<int>>("expected");
        // Bets: {1,2,3,4,5}, {1,3,8,14,22}, {5,7,11,20,21}, {6,12,15,19,22}.
        QTest::newRow("1 sum 15 allowed") << 1 << QList<int>{15} << 0 << QList<int>{1, -1, -1, -1};
        QTest::newRow("1 missing code fails") << 1 << QList<int>{15, 48} << 1048 << QList<int>{1, -1, -1, -1};
        QTest::newRow("2 span 21 and 15") << 2 << QList<int>{21, 16} << 0 << QList<int>{-1, 1, 1, 1};
        QTest::newRow("3 odd 2") << 3 << QList<int>{2} << 0 << QList<int>{-1, 1, -1, 1};
        QTest::newRow("4 AC 10") << 4 << QList<int>{10} << 0 << QList<int>{-1, 1, 1, -1};
        QTest::newRow("5 neighbours 0..1") << 5 << QList<int>{0, 1} << 0 << QList<int>{1, 1, -1, 1};
        QTest::newRow("6 repeats 5, code missing") << 6 << QList<int>{0, 5} << 6005 << QList<int>{1, -1, 1, -1};
        QTest::newRow("7 temperature 7") << 7 << QList<int>{7} << 0 << QList<int>{-1, -1, -1, 1};
        QTest::newRow("8 consecutive 0") << 8 << QList<int>{0} << 0 << QList<int>{-1, 1, -1, 1};
        QTest::newRow("9 zone A 1") << 9 << QList<int>{1} << 0 << QList<int>{-1, 1, -1, 1};
        QTest::newRow("12 custom A 2") << 12 << QList<int>{2} << 0 << QList<int>{1, 1, -1, -1};
        QTest::newRow("14 custom C 0 missing") << 14 << QList<int>{0, 1} << 14000 << QList<int>{-1, 1, -1, 1};
    }
    void lookup() {
        QFETCH(int, k);
        QFETCH(QList<int>, allowed);
        QFETCH(int, droppedCode);
        TempDb t = TempDb::make();
        writeHistoryFixture(t);
        writeZoneFixture(t.db);
        for (const auto& b : {QList<int>{1, 2, 3, 4, 5}, QList<int>{1, 3, 8, 14, 22}, QList<int>{5, 7, 11, 20, 21},
                              QList<int>{6, 12, 15, 19, 22}})
            addBet(t.db, kIssue, b, 0);
        allowOnly(t.db, k, allowed);
        if (droppedCode) t.db.exec(QStringLiteral("DELETE FROM 参数表 WHERE 参数=?"), {droppedCode});
        const FilterResult r = ApplyCondition(t.db, k, kIssue);
        QFETCH(QList<int>, expected);
        QCOMPARE(marks(t.db, kIssue), expected);
        QCOMPARE(r.kept, int(expected.count(1)));
        QVERIFY(!r.skipped && !r.stopped);
    }

    void valueNullOrZeroFails() {
        TempDb t = TempDb::make();
        addBet(t.db, 7, {1, 2, 3, 4, 5}, 0);    // sum 15
        addBet(t.db, 7, {1, 2, 3, 4, 6}, 0);    // sum 16
        addBet(t.db, 7, {1, 2, 3, 4, 7}, 0);    // sum 17
        t.db.exec(QStringLiteral("UPDATE 参数表 SET 值=NULL WHERE 参数=1015"));
        t.db.exec(QStringLiteral("UPDATE 参数表 SET 值=-1 WHERE 参数=1016"));
        t.db.exec(QStringLiteral("UPDATE 参数表 SET 值=2 WHERE 参数=1017"));
        QCOMPARE(ApplyCondition(t.db, 1, 7).kept, 1);
        QCOMPARE(marks(t.db, 7), (QList<int>{-1, -1, 1}));
    }

    // Kept bets are renumbered 1..n in ID order; failed bets keep their 序号; other issues untouched.
    void marksAndRenumbering() {
        TempDb t = TempDb::make();
        allowOnly(t.db, 1, {30, 40});
        addBet(t.db, 5, {1, 2, 3, 4, 30}, 50);   // 40
        addBet(t.db, 5, {1, 2, 3, 4, 20}, 40);   // 30
        addBet(t.db, 5, {1, 2, 3, 4, 21}, 30);   // 31: fails
        addBet(t.db, 6, {1, 2, 3, 4, 20}, 7);    // another issue
        addBet(t.db, 5, {2, 3, 4, 5, 16}, 20);   // 30
        // The largest 序号 the packed write carries, and one past it.
        addBet(t.db, 5, {1, 2, 3, 4, 22}, 16777215);  // 32: fails
        addBet(t.db, 5, {1, 2, 3, 5, 22}, 16777216);  // 33: fails
        addBet(t.db, 5, {5, 6, 7, 10, 12}, 16777300);  // 40
        const FilterResult r = ApplyCondition(t.db, 1, 5);
        QCOMPARE(r.kept, 4);
        QCOMPARE(r.visited, 7);
        QCOMPARE(marks(t.db, 5), (QList<int>{1, 1, -1, 1, -1, -1, 1}));
        QCOMPARE(seqs(t.db, 5), (QList<int>{1, 2, 30, 3, 16777215, 16777216, 4}));
        QCOMPARE(rows(t.db, 6).front().mark, 0);
        QCOMPARE(rows(t.db, 6).front().seq, 7);
    }

    // A bet failed earlier (or already -1) is not visited again; kept bets are read again.
    void failedBetsNotVisited() {
        TempDb t = TempDb::make();
        allowOnly(t.db, 1, {15, 16});
        allowOnly(t.db, 3, {0, 1, 2, 3, 4, 5});
        addBet(t.db, 5, {1, 2, 3, 4, 5}, 1);         // sum 15
        addBet(t.db, 5, {1, 2, 3, 4, 8}, 2);         // sum 18: fails condition 1
        addBet(t.db, 5, {1, 2, 3, 4, 6}, 3);         // sum 16
        addBet(t.db, 5, {1, 2, 3, 4, 6}, 9, -1);     // failed before this run
        QCOMPARE(ApplyCondition(t.db, 1, 5).kept, 2);
        const FilterResult r = ApplyCondition(t.db, 3, 5);
        QCOMPARE(r.kept, 2);
        QCOMPARE(r.visited, 2);
        QCOMPARE(marks(t.db, 5), (QList<int>{1, -1, 1, -1}));
        QCOMPARE(seqs(t.db, 5), (QList<int>{1, 2, 2, 9}));
    }

    // A stop after the second row: two bets judged, the rest keep marks and 序号.
    void stopPartWay() {
        TempDb t = TempDb::make();
        allowOnly(t.db, 1, {16});
        for (int i = 0; i < 5; ++i) addBet(t.db, 5, {1, 2, 3, 4, 5 + (i % 2)}, 10 + i, 1);  // sums 15,16,15,16,15
        ScriptedProgress p;
        p.stopAfter = 2;
        const FilterResult r = ApplyCondition(t.db, 1, 5, p);
        QVERIFY(r.stopped);
        QCOMPARE(r.visited, 2);
        QCOMPARE(r.kept, 1);
        QCOMPARE(marks(t.db, 5), (QList<int>{-1, 1, 1, 1, 1}));
        QCOMPARE(seqs(t.db, 5), (QList<int>{10, 1, 12, 13, 14}));
    }

    // A history condition with no draw before the issue changes nothing; with no live bet nothing is loaded.
    void historyAtStart_data() {
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("issue");
        QTest::newRow("5 first stored draw") << 5 << 1001;
        QTest::newRow("6 first stored draw") << 6 << 1001;
        QTest::newRow("7 first stored draw") << 7 << 1001;
        QTest::newRow("5 before any draw") << 5 << 900;
        QTest::newRow("7 before any draw") << 7 << 900;
    }
    void historyAtStart() {
        QFETCH(int, k);
        QFETCH(int, issue);
        TempDb t = TempDb::make();
        writeHistoryFixture(t);
        addBet(t.db, issue, {1, 2, 3, 4, 5}, 4);
        addBet(t.db, issue, {6, 12, 15, 19, 22}, 8, 1);
        addBet(t.db, issue, {6, 12, 15, 19, 21}, 9, -1);
        const FilterResult r = ApplyCondition(t.db, k, issue);
        QVERIFY(r.skipped);
        QCOMPARE(r.kept, 2);  // the live bets, unchanged
        QCOMPARE(marks(t.db, issue), (QList<int>{0, 1, -1}));
        QCOMPARE(seqs(t.db, issue), (QList<int>{4, 8, 9}));

        const FilterResult none = ApplyCondition(t.db, k, issue + 7);  // no bet for that issue
        QVERIFY(!none.skipped);
        QCOMPARE(none.kept, 0);
    }

    // The window holds nine previous draws when the issue is stored, ten when it is not.
    void historyWindowSize_data() {
        QTest::addColumn<int>("issue");
        QTest::addColumn<int>("draws");
        QTest::addColumn<int>("temperature");
        QTest::newRow("issue stored") << 12 << 9 << 2;
        QTest::newRow("issue not stored") << 13 << 10 << 3;
    }
    void historyWindowSize() {
        QFETCH(int, issue);
        TempDb t = TempDb::make();
        // Draws 1..12; 20 is drawn in 2 (outside both windows), 3 and 12; 21 in 4 only.
        for (int i = 1; i <= 12; ++i) {
            if (i == 2 || i == 3 || i == 12) t.addDraw(i, {1, 2, 3, 4, 20});
            else if (i == 4) t.addDraw(i, {1, 2, 3, 4, 21});
            else t.addDraw(i, {1, 2, 3, 4, 5});
        }
        const ConditionInputs in = SnapshotCondition(t.db, 7, issue);
        QTEST(in.previousDraws, "draws");
        // 20 in draw 3 (and 12 when the window reaches it), 21 in draw 4.
        QTEST(ConditionStatistic(in, {8, 9, 10, 20, 21}), "temperature");
    }

    // A run works on the inputs it read at its start, whatever changes while it runs.
    void snapshotUnaffectedByLaterChanges() {
        TempDb t = TempDb::make();
        writeZoneFixture(t.db);
        allowOnly(t.db, 1, {15});
        allowOnly(t.db, 9, {1});
        const ConditionInputs sum = SnapshotCondition(t.db, 1, 5);
        const ConditionInputs zone = SnapshotCondition(t.db, 9, 5);
        QVERIFY(SetConditionRange(t.db, 1, 16, 16, false));
        t.db.exec(QStringLiteral("UPDATE 号码特性 SET 所属区间='A' WHERE 号码=3"));
        QVERIFY(sum.allowed[15] && !sum.allowed[16]);
        QCOMPARE(ConditionStatistic(zone, {1, 3, 8, 14, 22}), 1);

        // Changes made while events are pumped mid-run do not reach the running filter.
        for (int i = 0; i < 4; ++i) addBet(t.db, 5, {1, 2, 3, 4, 5 + (i % 2)}, 0);  // sums 15,16,15,16
        ScriptedProgress p;
        p.onStep = [&](qint64 done) {
            if (done == 1) QVERIFY(SetConditionRange(t.db, 1, 15, 15, false));
        };
        QCOMPARE(ApplyCondition(t.db, 1, 5, p).kept, 2);
        QCOMPARE(marks(t.db, 5), (QList<int>{-1, 1, -1, 1}));
    }

    void conditionOutsideRange_data() {
        QTest::addColumn<int>("k");
        QTest::newRow("0") << 0;
        QTest::newRow("15") << 15;
        QTest::newRow("16") << 16;
        QTest::newRow("-1") << -1;
    }
    void conditionOutsideRange() {
        QFETCH(int, k);
        TempDb t = TempDb::make();
        addBet(t.db, 5, {1, 2, 3, 4, 5}, 3);
        const FilterResult r = ApplyCondition(t.db, k, 5);
        QCOMPARE(r.kept, 0);
        QVERIFY(!r.skipped && !r.stopped);
        QCOMPARE(marks(t.db, 5), QList<int>{0});
        QCOMPARE(seqs(t.db, 5), QList<int>{3});
    }

    // A row of its inputs that cannot be read fails the filter with the database's
    // error; it is never taken for the end of the table, which would judge bets on
    // part of the allowed values or part of the window. No mark is written.
    void unreadableInputsFailTheFilter_data() {
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("view");
        // abs() of the smallest 64-bit integer fails while the row is read, as a damaged page would.
        const QString allowedView = QStringLiteral(
            "SELECT 参数, CASE WHEN 参数=1040 THEN abs(-9223372036854775808) ELSE 值 END AS 值 FROM 参数表_存");
        QTest::newRow("allowed values") << 1 << "参数表" << allowedView;
        QTest::newRow("zone letters") << 9 << "号码特性"
                                      << QStringLiteral("SELECT rowid AS rowid, 号码, CASE WHEN 号码=12 "
                                                        "THEN abs(-9223372036854775808) ELSE 所属区间 END AS 所属区间, "
                                                        "所属自定义区间 FROM 号码特性_存");
        QTest::newRow("history window") << 7 << "历史记录"
                                        << QStringLiteral("SELECT 总期数, CASE WHEN 总期数=1001 THEN abs(-9223372036854775808) "
                                                          "ELSE 号码1 END AS 号码1, 号码2, 号码3, 号码4, 号码5, 已完成 "
                                                          "FROM 历史记录_存");
    }
    void unreadableInputsFailTheFilter() {
        QFETCH(int, k);
        QFETCH(QString, table);
        QFETCH(QString, view);
        TempDb t = TempDb::make();
        writeHistoryFixture(t);
        QVERIFY(SetConditionRange(t.db, 1, 15, 100, false));
        QVERIFY(SetConditionRange(t.db, 7, 0, 50, false));
        addBet(t.db, kIssue, {1, 2, 3, 4, 30}, 5);       // sum 40
        addBet(t.db, kIssue, {13, 14, 15, 16, 17}, 6);   // zone C
        t.db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %1_存").arg(table));
        t.db.exec(QStringLiteral("CREATE VIEW %1 AS %2").arg(table, view));
        QVERIFY_THROWS_EXCEPTION(DbError, ApplyCondition(t.db, k, kIssue));
        QCOMPARE(marks(t.db, kIssue), (QList<int>{0, 0}));
        QCOMPARE(seqs(t.db, kIssue), (QList<int>{5, 6}));
    }

    // A bet that cannot be read fails the load: a run on the bets before it would
    // leave the rest live, as if they had passed every condition.
    void unreadableBetFailsTheFilter() {
        TempDb t = TempDb::make();
        QVERIFY(SetConditionRange(t.db, 1, 40, 40, false));
        for (int i = 0; i < 4; ++i) addBet(t.db, 5, {1, 2, 3, 4, 20 + 10 * (i % 2)}, 10 + i);  // sums 30, 40, 30, 40
        t.db.exec(QStringLiteral("ALTER TABLE 日志表 RENAME TO 日志表_存"));
        t.db.exec(QStringLiteral("CREATE VIEW 日志表 AS SELECT ID, 序号, 总期数, CASE WHEN ID=3 "
                                 "THEN abs(-9223372036854775808) ELSE 号码1 END AS 号码1, 号码2, 号码3, 号码4, 号码5, "
                                 "过滤标记, 缩水标记, 精选标记, 买中号码个数 FROM 日志表_存"));
        t.db.exec(QStringLiteral("CREATE TRIGGER 日志表_写 INSTEAD OF UPDATE ON 日志表 BEGIN UPDATE 日志表_存 "
                                 "SET 序号=NEW.序号, 过滤标记=NEW.过滤标记 WHERE ID=OLD.ID; END"));
        QVERIFY_THROWS_EXCEPTION(DbError, ApplyCondition(t.db, 1, 5));
        Query q = t.db.exec(QStringLiteral("SELECT 过滤标记, 序号 FROM 日志表_存 ORDER BY ID"));
        QList<int> stored;
        while (q.next()) stored << q.value(0).toInt() << q.value(1).toInt();
        QCOMPARE(stored, (QList<int>{0, 10, 0, 11, 0, 12, 0, 13}));
    }

    // The condition loop on one load gives what condition-by-condition runs give.
    void filterRunMatchesApplyCondition() {
        TempDb a = TempDb::make(), b = TempDb::make();
        for (TempDb* t : {&a, &b}) {
            writeHistoryFixture(*t);
            writeZoneFixture(t->db);
            QVERIFY(SetConditionRange(t->db, 7, 0, 50, false));
            int seq = 0;
            for (int x = 1; x <= 18; x += 2)
                for (int y = x + 1; y <= 19; y += 3)
                    addBet(t->db, kIssue, {x, y, 20, 21, 22}, ++seq);
            addBet(t->db, kIssue, {1, 2, 3, 4, 5}, ++seq, -1);
        }
        FilterRun run(a.db, kIssue);
        for (int k = 1; k <= kConditionCount; ++k) {
            const FilterResult x = run.apply(k);
            const FilterResult y = ApplyCondition(b.db, k, kIssue);
            QCOMPARE(x.kept, y.kept);
            QCOMPARE(x.skipped, y.skipped);
            QCOMPARE(run.liveCount(), y.kept);
        }
        run.write();
        QCOMPARE(marks(a.db, kIssue), marks(b.db, kIssue));
        QCOMPARE(seqs(a.db, kIssue), seqs(b.db, kIssue));
        QVERIFY(marks(a.db, kIssue).contains(1));
        QVERIFY(marks(a.db, kIssue).contains(-1));
    }
};

QTEST_GUILESS_MAIN(FiltersTest)
#include "filters_test.moc"
