/*
 * Tests CaiPiao. Statistics compare row 0 of a HistoryWindow with row 1, and temperature uses rows
 * 1..10. The number predictors get an injected generator whose seed depends only on the method
 * plus the issue. KillCOUNT and KillCOUNTblue score tables are built once per window for curQS.
 * The tests also check the range and determinism of DefaultSeededRandom. withWindow sets curQS and
 * beginBit before assigning the window, and the score tests rely on that order.
 */
#include "history/caipiao.h"

#include <QTest>
#include <cmath>

using namespace pk;

namespace {

// Rows fill from index 0, so an empty first list leaves row 0 as constructed and the latest draw
// sits in row 1.
HistoryWindow windowOf(std::initializer_list<std::initializer_list<int>> rows) {
    HistoryWindow w;
    size_t r = 0;
    for (const auto& row : rows) {
        size_t c = 0;
        for (int v : row) w.rows[r][c++] = static_cast<std::int16_t>(v);
        ++r;
    }
    return w;
}

CaiPiao withWindow(const HistoryWindow& w, SeededRandom rng = DefaultSeededRandom) {
    CaiPiao c(std::move(rng));
    c.curQS = 2018005;
    c.beginBit = 1;
    c.setHistoryRcord(w);
    return c;
}

// A generator whose numbers are easy to follow: the value depends on the seed mod 22.
float steps(std::int32_t seed) { return static_cast<float>((-static_cast<long long>(seed)) % 22) / 22.0f; }

} // namespace

class CaiPiaoTest : public QObject {
    Q_OBJECT
private slots:
    void statistics_data() {
        QTest::addColumn<QList<int>>("row0");
        QTest::addColumn<QList<int>>("row1");
        QTest::addColumn<QList<int>>("expected");  // sum span odd ac consecutive repeat neighbour
        QTest::newRow("low run against 03 05 09 12 20")
            << QList<int>{1, 2, 3, 4, 5} << QList<int>{3, 5, 9, 12, 20} << QList<int>{15, 4, 3, 4, 4, 2, 2};
        QTest::newRow("four neighbours, no repeat")
            << QList<int>{5, 7, 10, 11, 20} << QList<int>{6, 12, 15, 19, 22} << QList<int>{53, 15, 3, 10, 1, 0, 4};
        QTest::newRow("07 between 06 and 08 counts once")
            << QList<int>{7, 14, 17, 19, 21} << QList<int>{6, 8, 1, 2, 3} << QList<int>{78, 14, 4, 8, 0, 0, 1};
        QTest::newRow("no previous draw: 01 is no neighbour of an empty cell")
            << QList<int>{1, 2, 3, 4, 5} << QList<int>{0, 0, 0, 0, 0} << QList<int>{15, 4, 3, 4, 4, 0, 0};
        QTest::newRow("stored out of order") << QList<int>{22, 1, 2, 15, 9} << QList<int>{21, 3, 16, 8, 10}
                                             << QList<int>{49, 21, 3, 8, 1, 0, 4};
    }
    void statistics() {
        QFETCH(QList<int>, row0);
        QFETCH(QList<int>, row1);
        HistoryWindow w;
        for (int c = 0; c < 5; ++c) {
            w.rows[0][static_cast<size_t>(c)] = static_cast<std::int16_t>(row0[c]);
            w.rows[1][static_cast<size_t>(c)] = static_cast<std::int16_t>(row1[c]);
        }
        CaiPiao p;
        p.setHistoryRcord(w);
        const QList<int> got{p.HeZhi(), p.KuaDu(), p.JiShu(), p.ac(), p.LianHaoGeSu(), p.ChongHaoGeSu(), p.LinHaoGeSu()};
        QTEST(got, "expected");
    }

    void temperature() {
        // 01 in rows 1 and 3, 02 in row 2, the other three nowhere.
        CaiPiao p;
        p.setHistoryRcord(windowOf({{1, 2, 20, 21, 22}, {1, 5, 6, 7, 8}, {2, 9, 10, 11, 12}, {1, 13, 14, 15, 16}}));
        // 01 is in rows 1 and 3, and 02 is in row 2, within the three rows counted.
        QCOMPARE(p.TemperatureN(3), 3);
        QCOMPARE(p.TemperatureN(1), 1);
        QCOMPARE(p.TemperatureN(0), 0);
        // A non-positive count gives 0.
        QCOMPARE(p.TemperatureN(-3), 0);
        HistoryWindow full = windowOf({{1, 2, 3, 4, 5}});
        for (size_t r = 1; r <= 10; ++r) full.rows[r] = {1, 2, 3, 4, 5};
        p.setHistoryRcord(full);
        // Only rows 1..10 count, so 15 is capped at 10 rows of five hits.
        QCOMPARE(p.TemperatureN(15), 50);  // rows 1..10 only
        QCOMPARE(p.TemperatureN(9), 45);
    }

    void predictorsRoundHalvesToEven_data() {
        QTest::addColumn<float>("x");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        // A: x*12345+1, B: x*45678+1, nearest (halves to even), mod 22, + 1.
        QTest::newRow("zero") << 0.0f << 2 << 2;
        QTest::newRow("quarter: B 11420.5 goes down to even") << 0.25f << 8 << 3;
        QTest::newRow("half: A 6173.5 goes up to even") << 0.5f << 15 << 5;
        QTest::newRow("three quarters: A 9259.75 rounds, not truncates") << 0.75f << 21 << 7;
    }
    void predictorsRoundHalvesToEven() {
        QFETCH(float, x);
        // The generator ignores the seed, so x alone decides the predictions; for 0.25, A gives
        // 3087.25 + 1, rounded 3087, which is 7 mod 22, plus 1 = 8.
        CaiPiao p([x](std::int32_t) { return x; });
        QTEST(p.PredictNumberA(2, 2018005), "a");
        QTEST(p.PredictNumberB(2, 2018005), "b");
    }

    void predictorsDependOnSumOnly() {
        QList<std::int32_t> seeds;
        CaiPiao p([&seeds](std::int32_t s) {
            seeds << s;
            return 0.5f;
        });
        p.PredictNumberA(7, 2018004);
        p.PredictNumberB(6, 2018005);
        // Both seeds are -(7 + 2018004) = -(6 + 2018005), so the predictions depend only on the
        // sum.
        QCOMPARE(seeds, (QList<std::int32_t>{-2018011, -2018011}));
    }

    void killCountsWithConstantGenerator() {
        // Every method names 02 for every issue: all hit when 02 is in the latest draw.
        CaiPiao p = withWindow(windowOf({{}, {2, 5, 9, 12, 20}, {1, 3, 4, 6, 7}, {8, 10, 11, 13, 2}}),
                               [](std::int32_t) { return 0.0f; });
        // All 8988 methods 2..8989 name 02 and hit it in row 1, and table B has 2518 methods
        // 2..2519; no vote is left for 03.
        QCOMPARE(p.KillCOUNT(2), 8988);
        QCOMPARE(p.KillCOUNTblue(2), 2518);  // column 5 of the third draw is 02
        QCOMPARE(p.KillCOUNT(3), 0);
        QVERIFY(p.Ready());
        // No hit anywhere: 02 neither in the latest draw nor in column 5 of rows 1..3.
        p.setHistoryRcord(windowOf({{}, {1, 5, 9, 12, 20}, {1, 3, 4, 6, 7}, {8, 10, 11, 13, 14}}));
        QVERIFY(!p.Ready());
        QCOMPARE(p.KillCOUNT(2), 0);
        QCOMPARE(p.KillCOUNTblue(2), 0);
    }

    // Table A counts methods 2..8989 whose number for the previous issue was drawn last
    // time, at their number for the target; table B methods 2..2519 against column 5 of
    // the three latest draws.
    void killCountsFollowTheMethods() {
        const HistoryWindow w = windowOf({{}, {3, 8, 9, 14, 20}, {1, 5, 6, 7, 22}, {2, 10, 11, 12, 13}});
        CaiPiao p = withWindow(w, steps);
        CaiPiao ref(steps);
        std::array<int, 23> a{}, b{};
        const int q = 2018005;
        for (int m = 2; m <= 8989; ++m) {
            const int before = ref.PredictNumberA(m, q - 1);
            bool hit = false;
            // A method hits when its pick for the previous issue appears anywhere in row 1.
            for (auto v : w.rows[1]) hit = hit || v == before;
            if (hit) ++a[static_cast<size_t>(ref.PredictNumberA(m, q))];
            if (m <= 2519) {
                bool hitB = false;
                // A B method hits when its pick for issue q - j equals column 5 of row j, for j =
                // 1..3.
                for (int j = 1; j <= 3; ++j) hitB = hitB || ref.PredictNumberB(m, q - j) == w.rows[static_cast<size_t>(j)][4];
                if (hitB) ++b[static_cast<size_t>(ref.PredictNumberB(m, q))];
            }
        }
        int totalA = 0, totalB = 0;
        for (int n = 1; n <= 22; ++n) {
            QCOMPARE(p.KillCOUNT(n), a[static_cast<size_t>(n)]);
            QCOMPARE(p.KillCOUNTblue(n), b[static_cast<size_t>(n)]);
            totalA += a[static_cast<size_t>(n)];
            totalB += b[static_cast<size_t>(n)];
        }
        // Non-zero totals make sure the comparison is not one of empty tables.
        QVERIFY(totalA > 0 && totalA <= 8988);
        QVERIFY(totalB > 0 && totalB <= 2518);
    }

    void scoresComputedOncePerWindow() {
        int calls = 0;
        CaiPiao p = withWindow(windowOf({{}, {1, 2, 3, 4, 5}}), [&calls](std::int32_t s) {
            ++calls;
            return DefaultSeededRandom(s);
        });
        // Numbers outside 1..22 return -1, yet the first call still builds the tables; each method
        // A needs at least one generator call.
        QCOMPARE(p.KillCOUNT(0), -1);  // computes first
        const int once = calls;
        QVERIFY(once >= 8988);
        QCOMPARE(p.KillCOUNT(23), -1);
        p.KillCOUNT(5);
        p.KillCOUNTblue(5);
        // Changing curQS alone does not rebuild the scores; only a new window does.
        p.curQS = 2018006;  // no recomputation without a new window
        p.KillCOUNT(5);
        QCOMPARE(calls, once);
        p.setHistoryRcord(windowOf({{}, {1, 2, 3, 4, 6}}));
        p.KillCOUNT(5);
        QVERIFY(calls >= 2 * 8988);
    }

    void noScoresWithoutIssueOrWindow() {
        int calls = 0;
        CaiPiao fresh([&calls](std::int32_t) { return ++calls, 0.0f; });
        fresh.curQS = 2018005;
        // With no window, or with curQS at 0, KillCOUNT returns 0 without calling the generator.
        QCOMPARE(fresh.KillCOUNT(2), 0);  // no window assigned yet
        fresh.setHistoryRcord(windowOf({{}, {2, 3, 4, 5, 6}}));
        fresh.curQS = 0;
        QCOMPARE(fresh.KillCOUNT(2), 0);
        QVERIFY(!fresh.Ready());
        QCOMPARE(calls, 0);
    }

    void defaultGeneratorIsPureAndInRange() {
        double sum = 0;
        // Twenty thousand negative seeds, like those the predictors pass, must each give a
        // repeatable value in [0, 1) with a mean within 0.02 of 0.5.
        for (std::int32_t s = -2027000; s > -2027000 - 20000; --s) {
            const float x = DefaultSeededRandom(s);
            QVERIFY(x >= 0.0f && x < 1.0f);
            QCOMPARE(DefaultSeededRandom(s), x);
            sum += x;
        }
        QVERIFY(std::abs(sum / 20000 - 0.5) < 0.02);
        // Neighbouring seeds must give different values.
        QVERIFY(DefaultSeededRandom(-2018007) != DefaultSeededRandom(-2018008));
    }
};

QTEST_GUILESS_MAIN(CaiPiaoTest)
#include "caipiao_test.moc"
