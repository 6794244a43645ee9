/*
 * Checks AnalyseNumbers against a temporary database filled by history(), with a generator that
 * ignores its seed so every prediction method's pick is fixed. Each test builds a fresh TempDb,
 * runs the analysis either for issue 0, which yields the issue after the latest stored draw, or
 * for a given issue. It then reads the 分析表 rows back through rowOf and compares them with the
 * returned NumberAnalysis. The failure cases check the outcome and that no row gets a non-zero 期数.
 */
#include "history/analysis.h"
#include "support/testdb.h"

#include <QTest>

using namespace pk;
using pk::test::TempDb;

namespace {

float zero(std::int32_t) { return 0.0f; }  // every method names 02 for every issue

// One 分析表 row, with its fields in the column order of rowOf's SELECT.
struct Row {
    int issue, five, ten, omission;
    double chance;
};

Row rowOf(Db& db, int number) {
    Query q = db.exec(QStringLiteral("SELECT 期数,最近五期开出次数,最近十期开出次数,遗漏期数,开出机率 FROM 分析表 WHERE 号码=?"),
                      {number});
    // A number without a row yields a value-initialised Row, so every field reads as zero.
    if (!q.next()) return {};
    return {q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(), q.value(4).toDouble()};
}

// Eight draws of 2017 and four of 2018; 07 in each of the last five, 22 never,
// 02 in the latest draw, 21 only in the draw before the year change window.
TempDb history() {
    TempDb t = TempDb::make();
    const QList<int> issues{2017351, 2017352, 2017353, 2017354, 2017355, 2017356, 2017357, 2017358,
                            2018001, 2018002, 2018003, 2018004};
    for (int k = 0; k < issues.size(); ++k) {
        // The k == 11 branch must come before k >= 7, or the latest draw 2018004 would get 07 14
        // 15 16 17 and lose 02; 07 then falls in k = 7..11, the last five draws.
        if (k == 11) t.addDraw(issues[k], {7, 2, 10, 12, 13});
        else if (k >= 7) t.addDraw(issues[k], {7, 14, 15, 16, 17});
        else if (k == 1) t.addDraw(issues[k], {21, 3, 4, 5, 6});
        else t.addDraw(issues[k], {1, 3, 4, 5, 6});
    }
    return t;
}

// Builds the expected report text: the title, two CRLFs, then each number zero-padded to two
// digits and followed by two spaces, so 1 becomes "01  ", with the spaces kept after the last
// number too.
QString listText(const QString& title, const QList<int>& numbers) {
    QString s = title + QStringLiteral("\r\n\r\n");
    for (int n : numbers) s += QStringLiteral("%1  ").arg(n, 2, 10, QLatin1Char('0'));
    return s;
}

} // namespace

class AnalysisTest : public QObject {
    Q_OBJECT
private slots:
    void analysesTheNextIssue() {
        TempDb t = history();
        const NumberAnalysis a = AnalyseNumbers(t.db, 0, zero);
        QCOMPARE(a.outcome, NumberAnalysis::Outcome::Done);
        QCOMPARE(a.issue, 2018005);
        QCOMPARE(a.issueCaption, QStringLiteral("第2018005期"));
        // One row per number 1..22 is expected for the new issue.
        QCOMPARE(t.db.scalar(QStringLiteral("SELECT COUNT(*) FROM 分析表 WHERE 期数=2018005")).toInt(), 22);
    }

    void countsOverStoredDraws_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("five");
        QTest::addColumn<int>("ten");
        QTest::addColumn<int>("omission");
        QTest::newRow("07 in each of the last five") << 7 << 5 << 5 << 0;
        QTest::newRow("22 never drawn") << 22 << 0 << 0 << -1;
        // The last ten stored draws reach back to 2017353 across the year change.
        QTest::newRow("03 in the old year only") << 3 << 0 << 5 << 5;
        // 21 is only in k = 1, so the draws k = 2..11 after it give an omission of 10.
        QTest::newRow("21 eleven draws back, outside the ten") << 21 << 0 << 0 << 10;
        QTest::newRow("02 in the latest draw") << 2 << 1 << 1 << 0;
    }
    void countsOverStoredDraws() {
        QFETCH(int, number);
        TempDb t = history();
        const NumberAnalysis a = AnalyseNumbers(t.db, 0, zero);
        const Row r = rowOf(t.db, number);
        QTEST(r.five, "five");
        QTEST(r.ten, "ten");
        QTEST(r.omission, "omission");
        // hitsFive is indexed by the number itself and must agree with the stored five-draw count.
        QCOMPARE(a.hitsFive[static_cast<size_t>(number)], r.five);
    }

    void chanceAndReferenceLists() {
        TempDb t = history();
        // 02 is in the latest draw, so every method hits and names 02: K(02) = 8988, others 0.
        NumberAnalysis a = AnalyseNumbers(t.db, 0, zero);
        // Methods 2..8989 make 8988 votes, all of them for 02.
        QCOMPARE(a.scoreA[2], 8988);
        QCOMPARE(rowOf(t.db, 2).chance, 0.0);
        // 01 and 22 both score 0 and get the same chance.
        QCOMPARE(rowOf(t.db, 1).chance, 89.87);
        QCOMPARE(rowOf(t.db, 22).chance, 89.87);
        const QList<int> withoutTwo{1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        // 02, the only number with a score, is the one left out, and the next fifteen follow in
        // ascending order.
        QCOMPARE(a.listTwoThree, withoutTwo);
        QCOMPARE(a.textTwoThree, listText(QStringLiteral("第2018005期好彩2、好彩3参考"), withoutTwo));
        // Column 5 of the three latest draws is 13, 17, 17: no method B names them, all B equal.
        const QList<int> first15{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
        QCOMPARE(a.listOne, first15);
        QCOMPARE(a.textOne, listText(QStringLiteral("第2018005期好彩1参考"), first15));

        // An issue whose previous draw lacks 02: all scores equal, every chance 0, lists 01..15.
        a = AnalyseNumbers(t.db, 2018004, zero);
        QCOMPARE(a.listTwoThree, first15);
        for (int n = 1; n <= 22; ++n) QCOMPARE(rowOf(t.db, n).chance, 0.0);
        // The second run writes into the same rows, matched by number, so the row for 05 now
        // carries 2018004.
        QCOMPARE(rowOf(t.db, 5).issue, 2018004);
    }

    void rowsKeyedByNumber() {
        TempDb t = history();
        t.db.exec(QStringLiteral("DELETE FROM 分析表"));
        // Rows are inserted from 22 down to 1, so their order in the table no longer follows the
        // number; the analysis must match rows by 号码.
        for (int n = 22; n >= 1; --n)
            t.db.exec(QStringLiteral("INSERT INTO 分析表 (期数,号码,开出机率,最近五期开出次数,最近十期开出次数,遗漏期数) VALUES (0,?,0,0,0,0)"), {n});
        AnalyseNumbers(t.db, 0, zero);
        QCOMPARE(rowOf(t.db, 7).five, 5);
        QCOMPARE(rowOf(t.db, 22).omission, -1);
    }

    void nothingToAnalyse_data() {
        QTest::addColumn<bool>("withDraws");
        QTest::addColumn<int>("issue");
        QTest::newRow("empty history") << false << 0;
        // 2017351 is the earliest stored draw, so it has no draw before it.
        QTest::newRow("issue at the start of the history") << true << 2017351;
    }
    void nothingToAnalyse() {
        QFETCH(bool, withDraws);
        QFETCH(int, issue);
        TempDb t = withDraws ? history() : TempDb::make();
        const NumberAnalysis a = AnalyseNumbers(t.db, issue, zero);
        QCOMPARE(a.outcome, NumberAnalysis::Outcome::NoHistory);
        QVERIFY(!a.message.isEmpty());
        QCOMPARE(t.db.scalar(QStringLiteral("SELECT COUNT(*) FROM 分析表 WHERE 期数<>0")).toInt(), 0);
    }

    void missingRowWritesNothing() {
        TempDb t = history();
        // Leaving 21 rows must block the writes for the 21 numbers still present as well.
        t.db.exec(QStringLiteral("DELETE FROM 分析表 WHERE 号码=17"));
        const NumberAnalysis a = AnalyseNumbers(t.db, 0, zero);
        QCOMPARE(a.outcome, NumberAnalysis::Outcome::BrokenTable);
        QCOMPARE(t.db.scalar(QStringLiteral("SELECT COUNT(*) FROM 分析表 WHERE 期数<>0")).toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(AnalysisTest)
#include "analysis_test.moc"
