// Edits of the bet grid handed to 日志表: what is stored, what is refused and why.

#include "engine/betedit.h"
#include "engine/betview.h"
#include "support/betrows.h"
#include "support/testdb.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace pk;
using pk::test::addBet;
using pk::test::TempDb;

// Registers QList<int> with the meta-type system so QFETCH can take the row column of edits_data.
Q_DECLARE_METATYPE(QList<int>)

namespace {
// Reads the bet's eight editable columns in grid column order; returns an empty list when no row
// has that ID.
QList<int> storedRow(Db& db, int id) {
    Query q = db.exec(QStringLiteral("SELECT 序号,总期数,号码1,号码2,号码3,号码4,号码5,买中号码个数 FROM 日志表 WHERE ID=?"), {id});
    QList<int> r;
    if (q.next())
        for (int c = 0; c < 8; ++c) r << q.value(c).toInt();
    return r;
}
} // namespace

class BetEditTest : public QObject {
    Q_OBJECT
private slots:
    void edits_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("row");  // as stored afterwards
        QTest::addColumn<QString>("refusal");  // empty: stored
        // The bet: 序号 3, issue 2026001, 04 09 13 17 21, one hit.
        const QList<int> before{3, 2026001, 4, 9, 13, 17, 21, 1};
        const QString kept = QStringLiteral("修改没有保存。");
        // Columns: 0 序号, 1 总期数, 2 to 6 号码1 to 号码5, 7 买中号码个数. Replacing 09 (column 3) by 10 keeps
        // 04 10 13 17 21 in order; replacing 04 (column 2) by 22 re-sorts the row to 09 13 17 21
        // 22.
        QTest::newRow("number, order kept") << 3 << "10" << QList<int>{3, 2026001, 4, 10, 13, 17, 21, 1} << "";
        QTest::newRow("number, sorted") << 2 << "22" << QList<int>{3, 2026001, 9, 13, 17, 21, 22, 1} << "";
        // " 01 " is trimmed and read as 1, then sorted to the front: 21 in column 6 becomes 1,
        // giving 01 04 09 13 17.
        QTest::newRow("number with blanks and a zero") << 6 << " 01 " << QList<int>{3, 2026001, 1, 4, 9, 13, 17, 1} << "";
        // 9 is already 号码2, so writing it into column 2 as well is refused as a repeat.
        QTest::newRow("number repeated") << 2 << "9" << before << "一注号码中的五个号码不能重复！" + kept;
        QTest::newRow("number 0") << 4 << "0" << before << "号码必须是01到22之间的整数！" + kept;
        QTest::newRow("number 23") << 4 << "23" << before << "号码必须是01到22之间的整数！" + kept;
        QTest::newRow("number text") << 4 << "x" << before << "号码必须是01到22之间的整数！" + kept;
        QTest::newRow("number with a fraction") << 4 << "12.5" << before << "号码必须是01到22之间的整数！" + kept;
        QTest::newRow("number negative") << 4 << "-5" << before << "号码必须是01到22之间的整数！" + kept;
        QTest::newRow("number empty") << 4 << "" << before << "号码必须是01到22之间的整数！" + kept;
        QTest::newRow("issue") << 1 << "2026002" << QList<int>{3, 2026002, 4, 9, 13, 17, 21, 1} << "";
        QTest::newRow("issue of one digit") << 1 << "7" << QList<int>{3, 7, 4, 9, 13, 17, 21, 1} << "";
        // The issue takes at most seven digits: 7 is stored, while the eight-digit 20260011 is
        // refused, as is 0.
        QTest::newRow("issue of eight digits") << 1 << "20260011" << before << "期号必须是不超过七位数字的正整数！" + kept;
        QTest::newRow("issue 0") << 1 << "0" << before << "期号必须是不超过七位数字的正整数！" + kept;
        QTest::newRow("serial") << 0 << "250" << QList<int>{250, 2026001, 4, 9, 13, 17, 21, 1} << "";
        QTest::newRow("serial 0") << 0 << "0" << before << "序号必须是正整数！" + kept;
        // 2147483648 is one past the largest 32-bit int, and it is refused like 0.
        QTest::newRow("serial past 32 bits") << 0 << "2147483648" << before << "序号必须是正整数！" + kept;
        QTest::newRow("hits 0") << 7 << "0" << QList<int>{3, 2026001, 4, 9, 13, 17, 21, 0} << "";
        QTest::newRow("hits 5") << 7 << "5" << QList<int>{3, 2026001, 4, 9, 13, 17, 21, 5} << "";
        QTest::newRow("hits 6") << 7 << "6" << before << "买中号码个数必须是0到5之间的整数！" + kept;
    }
    void edits() {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QList<int>, row);
        QFETCH(QString, refusal);
        TempDb t = TempDb::make();
        // An earlier bet with the default 序号 1 sits in the row before the edited one, so the test
        // can check that an edit touches only its own row.
        addBet(t.db, 2026000, {1, 2, 3, 4, 5});
        const int id = addBet(t.db, 2026001, {4, 9, 13, 17, 21}, 3);
        // The hit count starts at 1, so editing it to 0 or 5 changes a real value.
        t.db.exec(QStringLiteral("UPDATE 日志表 SET 买中号码个数=1 WHERE ID=?"), {id});
        const BetEdit e = StoreBetEdit(t.db, id, column, text);
        QCOMPARE(e.stored, refusal.isEmpty());
        QCOMPARE(e.refusal, refusal);
        QCOMPARE(storedRow(t.db, id), row);
        // The returned row is compared only for a stored edit, where it must equal what the table
        // now holds.
        if (e.stored)
            for (int c = 0; c < 8; ++c) QCOMPARE(e.row[size_t(c)].toInt(), row[c]);
        QCOMPARE(storedRow(t.db, id - 1), (QList<int>{1, 2026000, 1, 2, 3, 4, 5, 0}));  // the other row untouched
    }

    void goneOrFailing() {
        TempDb t = TempDb::make();
        const int id = addBet(t.db, 2026001, {4, 9, 13, 17, 21});
        // One past the only bet's ID names no row, and the edit is refused with its own message.
        QCOMPARE(StoreBetEdit(t.db, id + 1, 2, QStringLiteral("5")).refusal, QStringLiteral("这注号码已不存在！修改没有保存。"));
        // The trigger makes every update of 日志表 abort with "disk full". The refusal carries that
        // text between its fixed start and end, and the row stays as it was added: 序号 1, no hits.
        t.db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON 日志表 BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        const BetEdit e = StoreBetEdit(t.db, id, 2, QStringLiteral("5"));
        QVERIFY(!e.stored);
        QVERIFY(e.refusal.startsWith(QStringLiteral("数据库出错！")));
        QVERIFY(e.refusal.contains(QStringLiteral("disk full")));
        QVERIFY(e.refusal.endsWith(QStringLiteral("修改没有保存。")));
        QCOMPARE(storedRow(t.db, id), (QList<int>{1, 2026001, 4, 9, 13, 17, 21, 0}));
    }

    // The grid's model: a stored edit shows at once and in the row's new order; a
    // refused one keeps the stored value and waits to be shown.
    void model() {
        TempDb t = TempDb::make();
        addBet(t.db, 2026001, {4, 9, 13, 17, 21}, 1);
        addBet(t.db, 2026001, {1, 2, 3, 4, 5}, 2);
        // ShowBetRecords with false lists both bets; their 序号 1 and 2 put the 04 09 13 17 21 bet
        // in row 0.
        BetGridModel m;
        ShowBetRecords(m, t.db, false);
        QVERIFY(m.flags(m.index(0, 2)) & Qt::ItemIsEditable);
        QCOMPARE(m.columnCount(), 8);  // the key is read, not shown
        QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
        QSignalSpy refusedSignal(&m, &BetGridModel::editRefused);

        // Column 6 of row 0 changes 21 to 2: one dataChanged is emitted, and the row both shows
        // and stores 02 04 09 13 17 at once.
        QVERIFY(m.setData(m.index(0, 6), 2));
        QCOMPARE(changed.size(), 1);
        const QList<int> shown{1, 2026001, 2, 4, 9, 13, 17, 0};
        for (int c = 0; c < 8; ++c) QCOMPARE(m.data(m.index(0, c)).toInt(), shown[c]);
        QCOMPARE(storedRow(t.db, 1), shown);

        QVERIFY(!m.setData(m.index(1, 3), 1));  // 1 is in the bet already
        // The refusal is signalled once and kept for takeRefusal, which hands it out a single
        // time; the cell still shows the stored 2.
        QCOMPARE(refusedSignal.size(), 1);
        QCOMPARE(m.takeRefusal(), std::optional<QString>(QStringLiteral("一注号码中的五个号码不能重复！修改没有保存。")));
        QCOMPARE(m.takeRefusal(), std::nullopt);
        QCOMPARE(m.data(m.index(1, 3)).toInt(), 2);

        // The same value again hands nothing on.
        QVERIFY(m.setData(m.index(1, 3), QStringLiteral("2")));
        QCOMPARE(changed.size(), 1);

        // A new load shows the table as stored.
        m.refresh();
        // After the reload, row 0 shows the stored numbers, with 17 last in column 6.
        QCOMPARE(m.data(m.index(0, 6)).toInt(), 17);
        // The empty view has no row to edit.
        ShowBetRecords(m, t.db, true);
        QCOMPARE(m.rowCount(), 0);
    }

    // The model keeps to Qt's model rules through what the bet page does with it: the
    // full view, edits stored and refused, a new load after bets were added and deleted,
    // the empty view and back, and a statement that fails.
    void modelKeepsTheModelRules() {
        TempDb t = TempDb::make();
        QList<int> ids;
        // Four bets of one issue with 序号 1 to 4; bet k holds 1+k, 6+k, 11+k, 16 and 22.
        for (int k = 0; k < 4; ++k) ids << addBet(t.db, 2026001, {1 + k, 6 + k, 11 + k, 16, 22}, k + 1);
        BetGridModel m;
        // The tester checks every signal and answer of the model against Qt's rules while the
        // steps below run, and reports any breach as a test failure.
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        ShowBetRecords(m, t.db, false);
        QCOMPARE(m.rowCount(), 4);
        QVERIFY(m.setData(m.index(1, 7), 3));
        QVERIFY(m.setData(m.index(2, 2), 20));  // 03 08 13 16 22 becomes 08 13 16 20 22
        QCOMPARE(m.data(m.index(2, 5)).toInt(), 20);
        // 13 is already in the re-sorted row, so this edit is refused; its refusal is taken next
        // so none is left over.
        QVERIFY(!m.setData(m.index(2, 2), 13));
        QVERIFY(m.takeRefusal());
        // A write under DisplayRole is refused.
        QVERIFY(!m.setData(m.index(0, 2), 2, Qt::DisplayRole));
        addBet(t.db, 2026002, {2, 4, 6, 8, 10}, 5);
        addBet(t.db, 2026002, {3, 5, 7, 9, 11}, 6);
        t.db.exec(QStringLiteral("DELETE FROM 日志表 WHERE ID=?"), {ids[0]});
        m.refresh();
        // Four bets, minus the deleted one, plus the two added, give 5 rows.
        QCOMPARE(m.rowCount(), 5);
        ShowBetRecords(m, t.db, true);
        QCOMPARE(m.rowCount(), 0);
        ShowBetRecords(m, t.db, false);
        QCOMPARE(m.rowCount(), 5);
        // A statement that selects only 序号 throws DbError, and the model keeps the five rows it
        // showed before.
        QVERIFY_THROWS_EXCEPTION(DbError, m.setSource(t.db, QStringLiteral("SELECT 序号 FROM 日志表")));
        QCOMPARE(m.rowCount(), 5);
        DeleteBetRecords(t.db);
        m.refresh();
        QCOMPARE(m.rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(BetEditTest)
#include "betedit_test.moc"
