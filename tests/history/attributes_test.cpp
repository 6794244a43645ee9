/*
 * Tests ComputeDrawStatistics, RecountCustomZones and the loading and saving of number attributes
 * against a temporary database. statsOf reads the fifteen statistic columns of 历史记录 back in
 * kColumns order. Fixtures store draws out of issue order and across a change of year, and the
 * expected values are traced through the previous draws in issue order. One test checks the stored
 * 邻号, 重号 and 温度值 against CaiPiao run over the window that LoadPreviousDraws returns. The failure
 * cases check that nothing is written.
 */
#include "history/attributes.h"
#include "history/caipiao.h"
#include "history/window.h"
#include "support/testdb.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <random>

using namespace pk;
using pk::test::LoadedAttributes;
using pk::test::TempDb;

namespace {

// This order is shared by statsOf's SELECT, the expected lists in drawStatistics_data and the view
// and trigger built in unreadableDrawFailsTheStatistics.
const QStringList kColumns{QStringLiteral("和值"), QStringLiteral("跨度"), QStringLiteral("奇数"), QStringLiteral("AC值"),
                           QStringLiteral("邻号"), QStringLiteral("重号"), QStringLiteral("温度值"), QStringLiteral("连号"),
                           QStringLiteral("区间A"), QStringLiteral("区间B"), QStringLiteral("区间C"), QStringLiteral("区间D"),
                           QStringLiteral("自定义区间I"), QStringLiteral("自定义区间II"), QStringLiteral("自定义区间III")};

QList<int> statsOf(Db& db, int issue) {
    Query q = db.exec(QStringLiteral("SELECT ") + kColumns.join(QLatin1Char(',')) +
                          QStringLiteral(",已完成 FROM 历史记录 WHERE 总期数=?"),
                      {issue});
    if (!q.next()) return {};
    QList<int> out;
    // NULL maps to -99 so that an unwritten column cannot pass for a computed 0.
    for (int i = 0; i < kColumns.size(); ++i) out << (q.value(i).isNull() ? -99 : q.value(i).toInt());
    // The extra -1 makes a row whose 已完成 is not "Y" fail any comparison with a fifteen-value list.
    if (q.value(kColumns.size()).toString() != QStringLiteral("Y")) out << -1;
    return out;
}

// Five draws across a change of year, stored out of ascending order; 01 and 09 in
// custom zone I, 22 in custom zone III.
TempDb yearChangeHistory(NumberAttributes& a) {
    TempDb t = TempDb::make();
    t.addDraw(2018001, {22, 15, 12, 6, 1});
    t.addDraw(2017357, {6, 7, 8, 9, 10});
    t.addDraw(2018002, {1, 5, 9, 16, 22});
    t.addDraw(2017356, {1, 2, 3, 4, 5});
    t.addDraw(2017358, {5, 11, 12, 13, 14});
    // The attributes come from the database, and the custom zones below are changed only in
    // memory, so 号码特性 keeps its stored values.
    a = LoadedAttributes(t.db);
    a.customZone[1] = a.customZone[9] = QStringLiteral("A");
    a.customZone[22] = QStringLiteral("C");
    return t;
}

} // namespace

class AttributesTest : public QObject {
    Q_OBJECT
private slots:
    void drawStatistics_data() {
        QTest::addColumn<int>("issue");
        QTest::addColumn<QList<int>>("expected");
        // sum span odd AC neighbour repeat temperature consecutive A B C D I II III
        QTest::newRow("first draw: no predecessor, holds 01")
            << 2017356 << QList<int>{15, 4, 3, 4, 0, 0, 0, 4, 5, 0, 0, 0, 1, 0, 0};
        // 06..10 after 01..05: sum 40, 07 and 09 odd, no repeat, only 06 next to 05, and 09 in
        // custom zone I.
        QTest::newRow("second draw") << 2017357 << QList<int>{40, 4, 2, 4, 1, 0, 0, 4, 2, 3, 0, 0, 1, 0, 0};
        // 05 11 12 13 14: 05 and 11 sit next to 06 and 10 of 2017357, and 05 is also in 2017356,
        // so the temperature is 1.
        QTest::newRow("last of the year") << 2017358 << QList<int>{55, 9, 3, 7, 2, 0, 1, 3, 1, 4, 0, 0, 0, 0, 0};
        QTest::newRow("first of the new year, against the old year")
            << 2018001 << QList<int>{56, 21, 2, 10, 3, 1, 3, 0, 2, 1, 2, 0, 1, 0, 1};
        QTest::newRow("custom zones of the example draw")
            << 2018002 << QList<int>{53, 21, 3, 9, 2, 2, 6, 0, 2, 1, 2, 0, 2, 0, 1};
    }
    void drawStatistics() {
        QFETCH(int, issue);
        QFETCH(QList<int>, expected);
        NumberAttributes a;
        TempDb t = yearChangeHistory(a);
        ComputeDrawStatistics(t.db, a, 0, 9999999);
        QCOMPARE(statsOf(t.db, issue), expected);
    }

    void rangeWritesOnlyItsDraws() {
        NumberAttributes a;
        TempDb t = yearChangeHistory(a);
        ComputeDrawStatistics(t.db, a, 2018001, 2018001);
        // The single draw gets the same values as in a full run, so its predecessors are read even
        // though they lie outside the range.
        QCOMPARE(statsOf(t.db, 2018001), (QList<int>{56, 21, 2, 10, 3, 1, 3, 0, 2, 1, 2, 0, 1, 0, 1}));
        QCOMPARE(statsOf(t.db, 2017358).first(), -99);
        QCOMPARE(statsOf(t.db, 2018002).first(), -99);
        // A range without a stored draw writes nothing.
        ComputeDrawStatistics(t.db, a, 2017001, 2017300);
        // A range whose first issue is after its last also writes nothing.
        ComputeDrawStatistics(t.db, a, 2018002, 2018001);
        QCOMPARE(statsOf(t.db, 2018002).first(), -99);
    }

    void temperatureCoversNineStoredDraws() {
        TempDb t = TempDb::make();
        for (int i = 0; i < 12; ++i) t.addDraw(2017350 + i, {1, 2, 3, 4, 5});
        NumberAttributes a = LoadedAttributes(t.db);
        ComputeDrawStatistics(t.db, a, 0, 9999999);
        // 2017361 has eleven earlier draws, but only nine count.
        QCOMPARE(statsOf(t.db, 2017361)[6], 45);  // 5 numbers x 9 draws
        QCOMPARE(statsOf(t.db, 2017353)[6], 15);  // 3 draws before it
        QCOMPARE(statsOf(t.db, 2017350)[6], 0);
    }

    // The in-memory windows must be exactly those LoadPreviousDraws reads, gaps and all.
    void windowsMatchLoadPreviousDraws() {
        TempDb t = TempDb::make();
        QRandomGenerator rng(7);
        QList<int> issues;
        int issue = 2016340;
        for (int i = 0; i < 40; ++i) {
            // Steps of 1 or 2 leave gaps, and every thirteenth step jumps 650 issues; both
            // generators are seeded, so the data repeats on every run.
            issue += (i % 13 == 12) ? 1000 - 350 : 1 + static_cast<int>(rng.bounded(2));
            issues << issue;
        }
        // Inserting in shuffled order checks that the windows follow the issue order and not the
        // storage order.
        std::shuffle(issues.begin(), issues.end(), std::mt19937(3));
        for (int is : issues) {
            QList<int> pool;
            for (int n = 1; n <= 22; ++n) pool << n;
            // Seeding the shuffle with the issue gives five distinct numbers per draw that are the
            // same on every run.
            std::shuffle(pool.begin(), pool.end(), std::mt19937(static_cast<unsigned>(is)));
            t.addDraw(is, {pool[0], pool[1], pool[2], pool[3], pool[4]});
        }
        NumberAttributes a = LoadedAttributes(t.db);
        ComputeDrawStatistics(t.db, a, 0, 9999999);
        Query q = t.db.exec(QStringLiteral("SELECT 总期数,号码1,号码2,号码3,号码4,号码5,邻号,重号,温度值 FROM 历史记录"));
        int checked = 0;
        while (q.next()) {
            HistoryWindow w;
            // r is the number of earlier draws loaded; with none, 邻号 and 重号 are expected to be 0,
            // and TemperatureN with r of 0 gives 0.
            const int r = LoadPreviousDraws(t.db, w, q.value(0).toInt());
            CaiPiao c;
            // Row 0 is the draw itself, so CaiPiao measures it against the loaded window.
            w.setRow0({q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(), q.value(4).toInt(), q.value(5).toInt()});
            c.setHistoryRcord(w);
            QCOMPARE(q.value(6).toInt(), r > 0 ? c.LinHaoGeSu() : 0);
            QCOMPARE(q.value(7).toInt(), r > 0 ? c.ChongHaoGeSu() : 0);
            QCOMPARE(q.value(8).toInt(), c.TemperatureN(r));
            ++checked;
        }
        QCOMPARE(checked, 40);
    }

    void numberOutsideRangeWritesNothing() {
        TempDb t = TempDb::make();
        t.addDraw(2017001, {1, 2, 3, 4, 5});
        t.addDraw(2017002, {1, 2, 3, 4, 23});
        NumberAttributes a = LoadedAttributes(t.db);
        // 23 lies outside 1..22, and the whole run fails, so the valid draw 2017001 stays
        // unwritten.
        QVERIFY_THROWS_EXCEPTION(DbError, ComputeDrawStatistics(t.db, a, 0, 9999999));
        QCOMPARE(statsOf(t.db, 2017001).first(), -99);
        QVERIFY_THROWS_EXCEPTION(DbError, RecountCustomZones(t.db, a));
    }

    // A draw that cannot be read part-way through the history fails the run; it is
    // never taken for the end of the draws, which would leave the later draws without
    // their statistics while the run reports success. Nothing is written.
    void unreadableDrawFailsTheStatistics() {
        TempDb t = TempDb::make();
        for (int i = 1; i <= 5; ++i) t.addDraw(2017000 + i, {i, i + 1, i + 2, i + 3, i + 4});
        NumberAttributes a = LoadedAttributes(t.db);
        // abs() of the smallest 64-bit integer fails while the row is read, as a damaged page would.
        t.db.exec(QStringLiteral("ALTER TABLE 历史记录 RENAME TO 历史记录_存"));
        // The view serves 历史记录 with the value that fails to read on 2017003, and the trigger
        // forwards writes of the statistic columns to the renamed table, so any write that did
        // happen would show there.
        t.db.exec(QStringLiteral("CREATE VIEW 历史记录 AS SELECT 总期数, CASE WHEN 总期数=2017003 "
                                 "THEN abs(-9223372036854775808) ELSE 号码1 END AS 号码1, 号码2, 号码3, 号码4, 号码5, ") +
                  kColumns.join(QLatin1Char(',')) + QStringLiteral(", 已完成 FROM 历史记录_存"));
        QStringList sets;
        for (const QString& c : kColumns) sets << QStringLiteral("%1=NEW.%1").arg(c);
        t.db.exec(QStringLiteral("CREATE TRIGGER 历史记录_写 INSTEAD OF UPDATE ON 历史记录 BEGIN UPDATE 历史记录_存 SET ") +
                  sets.join(QLatin1Char(',')) + QStringLiteral(" WHERE 总期数=OLD.总期数; END"));
        QVERIFY_THROWS_EXCEPTION(DbError, ComputeDrawStatistics(t.db, a, 0, 9999999));
        // This range still contains 2017003.
        QVERIFY_THROWS_EXCEPTION(DbError, ComputeDrawStatistics(t.db, a, 2017002, 2017005));
        QVERIFY_THROWS_EXCEPTION(DbError, RecountCustomZones(t.db, a));
        // Checking both a general and a custom-zone column covers the writes of
        // ComputeDrawStatistics and of RecountCustomZones.
        QCOMPARE(t.db.scalar(QStringLiteral("SELECT COUNT(*) FROM 历史记录_存 WHERE 和值 IS NOT NULL OR "
                                            "自定义区间I IS NOT NULL")).toInt(), 0);
    }

    void recountCustomZones() {
        NumberAttributes a;
        TempDb t = yearChangeHistory(a);
        ComputeDrawStatistics(t.db, a, 0, 9999999);
        a.customZone[1] = QStringLiteral("B");
        a.customZone[22] = QStringLiteral("N");
        a.customZone[5] = QStringLiteral("C");
        RecountCustomZones(t.db, a);
        // 01 05 09 16 22: 09 in I, 01 in II, 05 in III; the other columns stay.
        QCOMPARE(statsOf(t.db, 2018002), (QList<int>{53, 21, 3, 9, 2, 2, 6, 0, 2, 1, 2, 0, 1, 1, 1}));
        // 2017357 (06..10) still has only 09 in zone I.
        QCOMPARE(statsOf(t.db, 2017357).mid(12), (QList<int>{1, 0, 0}));
        // The attributes went to 号码特性 as well.
        NumberAttributes back = LoadedAttributes(t.db);
        QCOMPARE(back.customZone[1], QStringLiteral("B"));
        QCOMPARE(back.customZone[5], QStringLiteral("C"));
        QCOMPARE(back.customZone[22], QStringLiteral("N"));
    }

    void recountWithUnloadedAttributesWritesNothing() {
        NumberAttributes a;
        TempDb t = yearChangeHistory(a);
        ComputeDrawStatistics(t.db, a, 0, 9999999);
        const QList<int> before = statsOf(t.db, 2018002);
        QVERIFY(before.mid(12) != (QList<int>{0, 0, 0}));  // zero counts would show
        const QString zone1 = LoadedAttributes(t.db).customZone[1];
        // Default-constructed attributes are not loaded, so neither 历史记录 nor 号码特性 may change.
        RecountCustomZones(t.db, NumberAttributes{});
        QCOMPARE(statsOf(t.db, 2018002), before);
        QCOMPARE(LoadedAttributes(t.db).customZone[1], zone1);
    }

    void attributesKeyedByNumber() {
        TempDb t = TempDb::make();
        // Stored in reverse order: row i of the table is no longer number i.
        t.db.exec(QStringLiteral("DELETE FROM 号码特性"));
        for (int n = 22; n >= 1; --n)
            t.db.exec(QStringLiteral("INSERT INTO 号码特性 (号码,所属区间,所属自定义区间) VALUES (?,?,?)"),
                      {n, n <= 7 ? QStringLiteral("A") : n <= 14 ? QStringLiteral("B") : QStringLiteral("C"),
                       n == 3 ? QStringLiteral("B") : QStringLiteral("N")});
        NumberAttributes a = LoadedAttributes(t.db);
        QCOMPARE(a.zone[1], QStringLiteral("A"));
        QCOMPARE(a.zone[22], QStringLiteral("C"));
        QCOMPARE(a.customZone[3], QStringLiteral("B"));
        QCOMPARE(a.customZone[20], QStringLiteral("N"));
        a.customZone[20] = QStringLiteral("A");
        // The save matches rows by 号码: 20 gets A and 03 keeps B, even though the row order is
        // reversed.
        QVERIFY(SaveNumberAttributes(t.db, a));
        QCOMPARE(t.db.scalar(QStringLiteral("SELECT 所属自定义区间 FROM 号码特性 WHERE 号码=20")).toString(), QStringLiteral("A"));
        QCOMPARE(t.db.scalar(QStringLiteral("SELECT 所属自定义区间 FROM 号码特性 WHERE 号码=3")).toString(), QStringLiteral("B"));
    }

    void incompleteAttributeTable_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("21 rows") << QStringLiteral("DELETE FROM 号码特性 WHERE 号码=22");
        // This case keeps 22 rows, so a plain row count cannot detect the damage: 22 is missing
        // and 01 appears twice.
        QTest::newRow("22 rows, one number twice") << QStringLiteral("UPDATE 号码特性 SET 号码=1 WHERE 号码=22");
    }
    void incompleteAttributeTable() {
        QFETCH(QString, damage);
        TempDb t = TempDb::make();
        NumberAttributes good = LoadedAttributes(t.db);
        t.db.exec(damage);
        NumberAttributes a;
        a.zone[1] = QStringLiteral("X");
        QVERIFY(!LoadNumberAttributes(t.db, a));
        QCOMPARE(a.zone[1], QStringLiteral("X"));  // untouched
        QVERIFY(!a.loaded);
        good.customZone[2] = QStringLiteral("A");
        // Even attributes loaded before the damage are refused, and no 'A' custom zone is written.
        QVERIFY(!SaveNumberAttributes(t.db, good));
        QCOMPARE(t.db.scalar(QStringLiteral("SELECT COUNT(*) FROM 号码特性 WHERE 所属自定义区间='A'")).toInt(), 0);
    }

    void unloadedAttributesAreNotSaved() {
        TempDb t = TempDb::make();
        QVERIFY(!SaveNumberAttributes(t.db, NumberAttributes{}));
        // The table keeps the seven 'A' zone rows that TempDb::make stores.
        QCOMPARE(t.db.scalar(QStringLiteral("SELECT COUNT(*) FROM 号码特性 WHERE 所属区间='A'")).toInt(), 7);
    }
};

QTEST_GUILESS_MAIN(AttributesTest)
#include "attributes_test.moc"
