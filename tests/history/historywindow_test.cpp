/*
 * Exercises the history-window queries LoadPreviousDraws, CountNumberHits, ComputeOmissions and
 * GetLatestIssue against a temporary database filled by local helpers. yearChange builds issues
 * that run from 2017358 straight into 2018001, so each test also checks that the year change
 * counts as consecutive draws. addRun and previousDraws give the draw at position p the numbers
 * p+1..p+5 wrapped into 1..22, so a row's 号码1 tells which draw landed there.
 */
#include "history/historywindow.h"
#include "support/testdb.h"

#include <QTest>

using namespace pk;
using pk::test::TempDb;

namespace {

// Draw k (k = 1..count) of a history whose issues start at `start` and cross into
// the next year after 2017358: numbers k, k+1, ... wrapped into 1..22.
void addRun(TempDb& t, const QList<int>& issues) {
    // Position k gets k+1..k+5 wrapped past 22. For example, k=11 (2018004 in yearChange(8, 4))
    // holds 12..16, and k=20 would hold 21, 22, 1, 2, 3; the five numbers of one draw are always
    // distinct.
    for (int k = 0; k < issues.size(); ++k) {
        const auto n = [k](int o) { return (k + o) % 22 + 1; };
        t.addDraw(issues[k], {n(0), n(1), n(2), n(3), n(4)});
    }
}

// Returns issues in ascending order: `before` issues ending at 2017358, then 2018001 upward. For
// example, yearChange(3, 0) gives 2017356, 2017357, 2017358.
QList<int> yearChange(int before, int after) {
    QList<int> out;
    for (int i = before - 1; i >= 0; --i) out << 2017358 - i;
    for (int i = 1; i <= after; ++i) out << 2018000 + i;
    return out;
}

// Reads only 号码1 of rows 1 through 10; row 0 is left out because the test checks separately that
// it keeps the caller's value.
QList<int> firstColumn(const HistoryWindow& w) {
    QList<int> out;
    for (int r = 1; r <= 10; ++r) out << w.rows[static_cast<size_t>(r)][0];
    return out;
}

} // namespace

class HistoryWindowTest : public QObject {
    Q_OBJECT
private slots:
    void previousDraws_data() {
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<int>("issue");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("rows");  // 号码1 of rows 1..10
        const QList<int> twelve = yearChange(8, 4);  // 2017351..2017358, 2018001..2018004; 号码1 = 1..12
        // Row 1 holds the nearest earlier draw and later rows go further back; rows past the
        // filled ones are expected to read zero.
        QTest::newRow("target not stored: ten draws across the year change")
            << twelve << 2018005 << 10 << QList<int>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3};
        QTest::newRow("target stored: nine draws")
            << twelve << 2018004 << 9 << QList<int>{11, 10, 9, 8, 7, 6, 5, 4, 3, 0};
        QTest::newRow("first of the new year reaches back into the old")
            << twelve << 2018001 << 8 << QList<int>{8, 7, 6, 5, 4, 3, 2, 1, 0, 0};
        QTest::newRow("start of the history, target stored")
            << twelve << 2017351 << 0 << QList<int>(10, 0);
        QTest::newRow("start of the history, target not stored, one draw before")
            << twelve << 2017352 << 1 << QList<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("before the history") << twelve << 2017001 << 0 << QList<int>(10, 0);
        QTest::newRow("three draws, all below the target")
            << yearChange(3, 0) << 2018001 << 3 << QList<int>{3, 2, 1, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("empty history") << QList<int>{} << 2018001 << 0 << QList<int>(10, 0);
    }
    void previousDraws() {
        QFETCH(QList<int>, stored);
        QFETCH(int, issue);
        TempDb t = TempDb::make();
        // Store in descending order: the window must not follow storage order.
        QList<int> reversed(stored.rbegin(), stored.rend());
        for (int k = 0; k < reversed.size(); ++k) {
            // 号码1 comes from the position in `stored`, not from the insertion order, so the
            // expected rows stay the same however the draws were written.
            const int pos = static_cast<int>(stored.indexOf(reversed[k]));
            const auto n = [pos](int o) { return (pos + o) % 22 + 1; };
            t.addDraw(reversed[k], {n(0), n(1), n(2), n(3), n(4)});
        }
        HistoryWindow w;
        // Pre-filling every row with 21 lets the checks tell rows the call set to zero apart from
        // rows it never touched.
        for (auto& row : w.rows) row.fill(21);  // stale content of an earlier call
        QTEST(LoadPreviousDraws(t.db, w, issue), "count");
        QTEST(firstColumn(w), "rows");
        QCOMPARE(w.rows[0][0], std::int16_t(21));  // row 0 belongs to the caller
    }

    void storedOrderOfNumbersKept() {
        TempDb t = TempDb::make();
        t.addDraw(2018001, {22, 3, 15, 1, 9});
        HistoryWindow w;
        QCOMPARE(LoadPreviousDraws(t.db, w, 2018002), 1);
        // The numbers come back in the order given to addDraw, not sorted.
        QCOMPARE(w.rows[1], (std::array<std::int16_t, 5>{22, 3, 15, 1, 9}));
    }

    void hitsCountStoredDraws_data() {
        QTest::addColumn<int>("issue");
        QTest::addColumn<int>("draws");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("hits");
        // Draw k holds k..k+4 (k = 1..12); 2018005 follows all twelve.
        QTest::newRow("last ten across the year change, 12 in draws 8..12") << 2018005 << 10 << 12 << 5;
        QTest::newRow("last ten: 01 only in draw 1, outside") << 2018005 << 10 << 1 << 0;
        QTest::newRow("last ten: 03 in draw 3") << 2018005 << 10 << 3 << 1;
        QTest::newRow("last five: 08 in draws 8") << 2018005 << 5 << 8 << 1;
        QTest::newRow("last five: 16 in draw 12") << 2018005 << 5 << 16 << 1;
        // 2018004 itself holds 16, but the five draws before it are draws 7..11 with numbers only
        // up to 15.
        QTest::newRow("target stored is not counted") << 2018004 << 5 << 16 << 0;
        // Only 2017351 and 2017352 lie below 2017353; they hold 1..5 and 2..6, so number 2 hits
        // twice.
        QTest::newRow("fewer draws than the window") << 2017353 << 10 << 2 << 2;
        QTest::newRow("before the history") << 2017001 << 10 << 5 << 0;
    }
    void hitsCountStoredDraws() {
        QFETCH(int, issue);
        QFETCH(int, draws);
        QFETCH(int, number);
        TempDb t = TempDb::make();
        addRun(t, yearChange(8, 4));
        const NumberValues hits = CountNumberHits(t.db, issue, draws);
        QTEST(hits[static_cast<size_t>(number)], "hits");
        int total = 0;
        for (int v : hits) total += v;
        // Each counted draw adds exactly five hits, so the total must be five times the smaller of
        // the window and the number of issues stored below the target.
        const int stored = static_cast<int>(t.db.scalar(QStringLiteral("SELECT COUNT(*) FROM 历史记录 WHERE 总期数<?"), {issue}).toInt());
        QCOMPARE(total, 5 * std::min(draws, stored));
    }

    void omissions() {
        TempDb t = TempDb::make();
        addRun(t, yearChange(8, 4));  // draw 12 (2018004) holds 12..16, draw 1 holds 1..5
        // The value is how many draws back a number last appeared before the target: 0 for the
        // latest draw, -1 if it never appeared.
        NumberValues o = ComputeOmissions(t.db, 2018005);
        QCOMPARE(o[16], 0);
        QCOMPARE(o[12], 0);
        // 11 is in draw 11 (11..15) but not in draw 12 (12..16), so it lies one draw back.
        QCOMPARE(o[11], 1);
        QCOMPARE(o[1], 11);  // last in draw 1, eleven draws back (the year change is no gap)
        // No draw reaches 17..22, so these numbers never appeared.
        QCOMPARE(o[17], -1);
        QCOMPARE(o[22], -1);
        o = ComputeOmissions(t.db, 2018001);  // below: draws 1..8 (2017351..2017358)
        QCOMPARE(o[12], 0);
        QCOMPARE(o[13], -1);
        // Nothing lies below the first stored issue, so every number reads -1.
        o = ComputeOmissions(t.db, 2017351);
        for (int n = 1; n <= 22; ++n) QCOMPARE(o[static_cast<size_t>(n)], -1);
    }

    void latestIssue() {
        TempDb t = TempDb::make();
        // An empty history gives 0.
        QCOMPARE(GetLatestIssue(t.db), 0);
        t.addDraw(2018002, {1, 2, 3, 4, 5});
        // The older issue is stored last, so a result of 2018002 shows the largest issue is
        // returned, not the last inserted.
        t.addDraw(2017358, {1, 2, 3, 4, 5});
        QCOMPARE(GetLatestIssue(t.db), 2018002);
    }
};

QTEST_GUILESS_MAIN(HistoryWindowTest)
#include "historywindow_test.moc"
