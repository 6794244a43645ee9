/*
 * Tests the condition table engine against a temporary database, where condition k owns codes
 * k*1000 to k*1000+999 in 参数表. A code's offset in that block is its value index, and the index is
 * allowed when its 值 is above zero. DescribeConditionValues turns the allowed indexes into runs
 * and single values joined by 或, and SetConditionRange replaces or extends them.
 * EditConditionRange wraps that for the editor buttons and shows one message box per handled
 * click. Every test builds its own TempDb, and table() snapshots taken before and after an edit
 * show that refused or unrelated edits leave other rows as they were.
 */
#include "engine/conditiontable.h"
#include "support/scriptedprompt.h"
#include "support/testdb.h"

#include <QTest>

using namespace pk;
using pk::test::TempDb;

namespace {

// The allowed values of condition k as stored.
QList<int> allowedValues(Db& db, int k) {
    QList<int> v;
    // Reads only codes in condition k's block whose 值 is positive, so both NULL and 0 count as not
    // allowed. Subtracting k*1000 gives the index: for k=1, code 1035 becomes 35.
    Query q = db.exec(QStringLiteral("SELECT 参数 FROM 参数表 WHERE 参数>=? AND 参数<? AND 值>0 ORDER BY 参数"),
                      {k * 1000, k * 1000 + 1000});
    while (q.next()) v << q.value(0).toInt() - k * 1000;
    return v;
}

// Inclusive at both ends: range(30, 80) yields 51 values, and a > b yields an empty list.
QList<int> range(int a, int b) {
    QList<int> v;
    for (int i = a; i <= b; ++i) v << i;
    return v;
}

// The whole table, to show that nothing changed.
QList<QPair<int, QVariant>> table(Db& db) {
    QList<QPair<int, QVariant>> t;
    // Ordered by code so two snapshots compare element by element, NULL values included through
    // the QVariant.
    Query q = db.exec(QStringLiteral("SELECT 参数,值 FROM 参数表 ORDER BY 参数"));
    while (q.next()) t.push_back({q.value(0).toInt(), q.value(1)});
    return t;
}

} // namespace

// Each *_data slot feeds its same-named slot one row at a time.
class ConditionTableTest : public QObject {
    Q_OBJECT
private slots:
    // The text of the allowed values, from what the block holds.
    void describe_data() {
        QTest::addColumn<int>("k");
        QTest::addColumn<QList<int>>("allowed");
        QTest::addColumn<QList<int>>("nullValues");   // codes whose 值 is NULL
        QTest::addColumn<QList<int>>("missing");      // codes deleted from the block
        QTest::addColumn<QString>("text");
        // A run of adjacent indexes prints as low≤值≤high.
        QTest::newRow("one run") << 1 << range(30, 80) << QList<int>{} << QList<int>{} << QStringLiteral("30≤值≤80");
        QTest::newRow("run and single") << 3 << QList<int>{0, 1, 2, 3, 5} << QList<int>{} << QList<int>{}
                                        << QStringLiteral("0≤值≤3 或 5");
        // With no allowed value the expected text is empty.
        QTest::newRow("nothing allowed") << 2 << QList<int>{} << QList<int>{} << QList<int>{} << QString();
        QTest::newRow("single value") << 8 << QList<int>{2} << QList<int>{} << QList<int>{} << QStringLiteral("2");
        QTest::newRow("run to the last row") << 3 << QList<int>{4, 5} << QList<int>{} << QList<int>{}
                                             << QStringLiteral("4≤值≤5");
        // Indexes 0 and 50 are not adjacent, so each prints alone, joined by 或.
        QTest::newRow("first and last rows") << 7 << QList<int>{0, 50} << QList<int>{} << QList<int>{}
                                             << QStringLiteral("0 或 50");
        // 1035 is set to NULL after the allowed values are written, so index 35 drops out and
        // splits the run.
        QTest::newRow("NULL ends a run") << 1 << range(30, 40) << QList<int>{1035} << QList<int>{}
                                         << QStringLiteral("30≤值≤34 或 36≤值≤40");
        // A deleted row breaks the run the same way a NULL value does.
        QTest::newRow("missing code ends a run") << 1 << range(30, 40) << QList<int>{} << QList<int>{1033}
                                                 << QStringLiteral("30≤值≤32 或 34≤值≤40");
        QTest::newRow("empty block") << 4 << QList<int>{} << QList<int>{} << range(4004, 4010) << QString();
        // Condition 15 is also refused by conditionOutsideTable; here its UPDATE is expected to
        // touch nothing, so the text is empty.
        QTest::newRow("no condition 15") << 15 << QList<int>{} << QList<int>{} << QList<int>{} << QString();
    }
    void describe() {
        QFETCH(int, k);
        QFETCH(QList<int>, allowed);
        QFETCH(QList<int>, nullValues);
        QFETCH(QList<int>, missing);
        TempDb t = TempDb::make();
        // Zeroes the whole block first so only the row's allowed list decides the text. The NULL
        // and DELETE steps run after the writes of 1, so they override values just set.
        t.db.exec(QStringLiteral("UPDATE 参数表 SET 值=0 WHERE 参数>=? AND 参数<?"), {k * 1000, k * 1000 + 1000});
        for (int v : allowed) t.db.exec(QStringLiteral("UPDATE 参数表 SET 值=1 WHERE 参数=?"), {k * 1000 + v});
        for (int c : nullValues) t.db.exec(QStringLiteral("UPDATE 参数表 SET 值=NULL WHERE 参数=?"), {c});
        for (int c : missing) t.db.exec(QStringLiteral("DELETE FROM 参数表 WHERE 参数=?"), {c});
        QTEST(DescribeConditionValues(t.db, k), "text");
    }

    // A row of the block that cannot be read fails the description: a text cut
    // short there would show fewer allowed values than the filters use.
    void describeReadError() {
        TempDb t = TempDb::make();
        // The real table is renamed and a view takes its name, so the engine reads through the
        // view without knowing it.
        t.db.exec(QStringLiteral("ALTER TABLE 参数表 RENAME TO 参数表_存"));
        // abs() of the smallest 64-bit integer fails while the row is read, as a damaged page would.
        t.db.exec(QStringLiteral("CREATE VIEW 参数表 AS SELECT 参数, CASE WHEN 参数=1050 "
                                 "THEN abs(-9223372036854775808) ELSE 值 END AS 值 FROM 参数表_存"));
        // The call must throw DbError rather than return the runs it read before code 1050.
        QVERIFY_THROWS_EXCEPTION(DbError, DescribeConditionValues(t.db, 1));
    }

    void shippedTexts() {
        TempDb t = TempDb::make();
        // Texts of a freshly made database, before any edit.
        QCOMPARE(DescribeConditionValues(t.db, 1), QStringLiteral("30≤值≤80"));
        QCOMPARE(DescribeConditionValues(t.db, 7), QStringLiteral("9≤值≤14"));
        QCOMPARE(DescribeConditionValues(t.db, 14), QStringLiteral("0≤值≤5"));
    }

    // Two edits in a row on a fresh table; the second one's result, values and text.
    void setRange_data() {
        QTest::addColumn<int>("k");
        QTest::addColumn<QList<qint64>>("first");   // low, high, add (replace when 0)
        QTest::addColumn<QList<qint64>>("second");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QString>("text");
        // Each row's first edit must succeed. The second edit's result, the stored values and the
        // text are then checked.
        QTest::newRow("replace then add") << 1 << QList<qint64>{30, 80, 0} << QList<qint64>{90, 95, 1} << true
                                          << range(30, 80) + range(90, 95) << QStringLiteral("30≤值≤80 或 90≤值≤95");
        // 81 follows 80, so the added run joins the stored one into a single run.
        QTest::newRow("adjacent add merges") << 1 << QList<qint64>{30, 80, 0} << QList<qint64>{81, 85, 1} << true
                                             << range(30, 85) << QStringLiteral("30≤值≤85");
        QTest::newRow("replace clears the rest") << 1 << QList<qint64>{30, 80, 0} << QList<qint64>{90, 92, 0} << true
                                                 << range(90, 92) << QStringLiteral("90≤值≤92");
        // A refused edit leaves the first edit's 30 to 80 in place.
        QTest::newRow("lower above upper") << 1 << QList<qint64>{30, 80, 0} << QList<qint64>{60, 50, 0} << false
                                           << range(30, 80) << QStringLiteral("30≤值≤80");
        QTest::newRow("no code in range") << 1 << QList<qint64>{30, 80, 0} << QList<qint64>{0, 10, 0} << false
                                          << range(30, 80) << QStringLiteral("30≤值≤80");
        // Asking for 0 to 20 allows only 15 to 20, so the edit acts on the block's stored codes
        // and succeeds when at least one matches. 0 to 10 matches none and is refused.
        QTest::newRow("partly stored range") << 1 << QList<qint64>{30, 80, 0} << QList<qint64>{0, 20, 0} << true
                                             << range(15, 20) << QStringLiteral("15≤值≤20");
        // 1005 is past 999, the last index of the block, so the whole edit is refused even though
        // 90 lies inside.
        QTest::newRow("upper above the block") << 1 << QList<qint64>{30, 80, 0} << QList<qint64>{90, 1005, 0} << false
                                               << range(30, 80) << QStringLiteral("30≤值≤80");
        // A negative lower bound is refused the same way.
        QTest::newRow("lower below the block") << 2 << QList<qint64>{11, 20, 0} << QList<qint64>{-5, 12, 0} << false
                                               << range(11, 20) << QStringLiteral("11≤值≤20");
        // 4294967376 is 2^32 + 80; cut to 32 bits it would read as 80 and the edit would pass, so
        // false shows the bound is checked at full width.
        QTest::newRow("bound beyond 32 bits") << 1 << QList<qint64>{30, 80, 0} << QList<qint64>{30, 4294967376, 0}
                                              << false << range(30, 80) << QStringLiteral("30≤值≤80");
        // The add asks for 5 to 999, but only index 5 becomes allowed, so above 3 the fresh block
        // stores code 6005 alone in that span.
        QTest::newRow("last value of the block") << 6 << QList<qint64>{0, 3, 0} << QList<qint64>{5, 999, 1} << true
                                                 << QList<int>{0, 1, 2, 3, 5} << QStringLiteral("0≤值≤3 或 5");
    }
    void setRange() {
        QFETCH(int, k);
        QFETCH(QList<qint64>, first);
        QFETCH(QList<qint64>, second);
        TempDb t = TempDb::make();
        QVERIFY(SetConditionRange(t.db, k, first[0], first[1], first[2] != 0));
        // Snapshot of every row outside condition k's block, compared after the second edit so
        // that neither edit may touch another condition.
        const auto others = [&] {
            auto all = table(t.db);
            all.removeIf([&](const auto& r) { return r.first / 1000 == k; });
            return all;
        };
        const auto before = others();
        QTEST(SetConditionRange(t.db, k, second[0], second[1], second[2] != 0), "result");
        QTEST(allowedValues(t.db, k), "values");
        QTEST(DescribeConditionValues(t.db, k), "text");
        QCOMPARE(others(), before);  // no other condition's codes change
    }

    void conditionOutsideTable() {
        TempDb t = TempDb::make();
        const auto before = table(t.db);
        // Conditions 0 and 15 are refused even for a full 0 to 999 span, and the table stays as it
        // was.
        QVERIFY(!SetConditionRange(t.db, 0, 0, 999, false));
        QVERIFY(!SetConditionRange(t.db, 15, 0, 999, false));
        QCOMPARE(table(t.db), before);
    }

    // The editor buttons: texts read by the leading-number rule, the message and the new label.
    void editButtons_data() {
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("label");
        // A failure message is the action's name followed by this shared suffix.
        const QString failed = QString::fromUtf16(kConditionEditFailed);
        QTest::newRow("replace") << 1 << 0 << QStringLiteral("40") << QStringLiteral("70") << true
                                 << QStringLiteral("修改条件完成！") << QStringLiteral("40≤值≤70");
        QTest::newRow("add") << 1 << 1 << QStringLiteral("90") << QStringLiteral("91") << true
                             << QStringLiteral("增加条件完成！") << QStringLiteral("30≤值≤80 或 90≤值≤91");
        // Empty boxes parse as 0, so condition 3 is left with index 0 alone.
        QTest::newRow("empty boxes read 0") << 3 << 0 << QString() << QString() << true
                                            << QStringLiteral("修改条件完成！") << QStringLiteral("0");
        // Only the leading digits count: 12abc reads 12 and 15.4 reads 15.
        QTest::newRow("leading number of the text") << 2 << 0 << QStringLiteral("12abc") << QStringLiteral("15.4")
                                                    << true << QStringLiteral("修改条件完成！")
                                                    << QStringLiteral("12≤值≤15");
        // A refused edit returns an empty label.
        QTest::newRow("refused") << 1 << 0 << QStringLiteral("80") << QStringLiteral("30") << false
                                 << QStringLiteral("修改条件") + failed << QString();
        // The text is parsed at full value, not wrapped to 80, so the add fails.
        QTest::newRow("bound wraps in 32 bits") << 1 << 1 << QStringLiteral("30") << QStringLiteral("4294967376")
                                                << false << QStringLiteral("增加条件") + failed << QString();
    }
    void editButtons() {
        QFETCH(int, k);
        QFETCH(int, button);
        QFETCH(QString, low);
        QFETCH(QString, high);
        TempDb t = TempDb::make();
        ScriptedPrompt prompt;
        // Button 0 replaces and button 1 adds; the prompt records each box shown.
        const ConditionEdit e = EditConditionRange(t.db, prompt, k, button, low, high);
        QVERIFY(e.handled);
        QTEST(e.changed, "changed");
        QTEST(e.message, "message");
        QTEST(e.label, "label");
        // Each handled click shows exactly one Information box, and its text is the returned
        // message.
        QCOMPARE(prompt.shown.size(), size_t(1));
        QCOMPARE(prompt.shown[0].text, e.message);
        QCOMPARE(prompt.shown[0].icon, BoxIcon::Information);
    }

    void buttonsWithoutAction() {
        TempDb t = TempDb::make();
        ScriptedPrompt prompt;
        const auto before = table(t.db);
        // The prompt is shared across the loop, so the check after it covers every button.
        for (int button : {2, 3, -1, 4}) {
            const ConditionEdit e = EditConditionRange(t.db, prompt, 1, button, QStringLiteral("40"), QStringLiteral("50"));
            QVERIFY(!e.handled);
            QVERIFY(!e.changed);
        }
        QVERIFY(prompt.shown.empty());
        QCOMPARE(table(t.db), before);
    }

    void labelClick() {
        ScriptedPrompt prompt;
        // The label text is shown under the condition's own prefix, and an empty text shows a
        // no-setting notice instead. The returned string equals the box text.
        QCOMPARE(ShowConditionSetting(prompt, 1, QStringLiteral("30≤值≤80")), QStringLiteral("和值：30≤值≤80"));
        QCOMPARE(ShowConditionSetting(prompt, 7, QString()), QStringLiteral("温度值（整体）：无设置!"));
        QCOMPARE(prompt.texts(), (QStringList{QStringLiteral("和值：30≤值≤80"), QStringLiteral("温度值（整体）：无设置!")}));
        // Label clicks show a box with no icon, unlike the edit messages.
        QCOMPARE(prompt.shown[0].icon, BoxIcon::None);
    }

    void defaultBounds() {
        // Default bound texts for the editor boxes; condition 7's pair matches its shipped text
        // 9≤值≤14.
        QCOMPARE(ShowConditionRange(3).low, QStringLiteral("1"));
        QCOMPARE(ShowConditionRange(3).high, QStringLiteral("5"));
        QCOMPARE(ShowConditionRange(7).low, QStringLiteral("9"));
        QCOMPARE(ShowConditionRange(7).high, QStringLiteral("14"));
    }
};

// Runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(ConditionTableTest)
#include "conditiontable_test.moc"
