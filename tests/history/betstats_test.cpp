/*
 * Checks the bet statistic functions on five-number bets, given in any order, along with
 * combination counts with bankers and the max lookups over an index range whose index 0 is unused.
 */
#include "history/betstats.h"

#include <QTest>

using namespace pk;

class BetStatsTest : public QObject {
    Q_OBJECT
private slots:
    void arrayStatistics_data() {
        QTest::addColumn<QList<int>>("bet");
        QTest::addColumn<int>("sum");
        QTest::addColumn<int>("span");
        QTest::addColumn<int>("odd");
        QTest::addColumn<int>("ac");
        QTest::addColumn<int>("consecutive");
        QTest::newRow("lowest run") << QList<int>{1, 2, 3, 4, 5} << 15 << 4 << 3 << 4 << 4;
        QTest::newRow("highest run") << QList<int>{18, 19, 20, 21, 22} << 100 << 4 << 2 << 4 << 4;
        // All ten pairwise differences of 1 2 4 8 16 differ, which gives an AC value of 10.
        QTest::newRow("all differences differ") << QList<int>{1, 2, 4, 8, 16} << 31 << 15 << 1 << 10 << 1;
        QTest::newRow("all odd") << QList<int>{1, 3, 5, 7, 9} << 25 << 8 << 5 << 4 << 0;
        // 3-4, 4-5 and 10-11 make three consecutive pairs.
        QTest::newRow("two runs") << QList<int>{3, 4, 5, 10, 11} << 33 << 8 << 3 << 6 << 3;
        // Unsorted input: the span is 22 - 1 = 21, and 01 with 02 is the only consecutive pair.
        QTest::newRow("stored out of order") << QList<int>{22, 1, 2, 15, 9} << 49 << 21 << 3 << 8 << 1;
    }
    void arrayStatistics() {
        QFETCH(QList<int>, bet);
        BetNumbers b{bet[0], bet[1], bet[2], bet[3], bet[4]};
        QTEST(ComputeSum(b), "sum");
        QTEST(ComputeSpan(b), "span");
        QTEST(CountOddNumbers(b), "odd");
        QTEST(CountDistinctDifferences(b), "ac");
        QTEST(CountConsecutivePairs(b), "consecutive");
    }

    void combinations_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("count");
        QTest::newRow("too few") << 4 << 5 << 0 << 0;
        QTest::newRow("exactly five") << 5 << 5 << 0 << 1;
        QTest::newRow("seven") << 7 << 5 << 0 << 21;
        // Two bankers leave 3 picks out of 8 other numbers: C(8,3) = 56.
        QTest::newRow("two bankers") << 10 << 5 << 2 << 56;
        QTest::newRow("five bankers") << 8 << 5 << 5 << 1;
        // More bankers than picks yields 0 and not a negative count.
        QTest::newRow("six bankers generate nothing") << 8 << 5 << 6 << 0;
        QTest::newRow("all 22") << 22 << 5 << 0 << 26334;
        // Four bankers leave 1 pick out of 18.
        QTest::newRow("22 with four bankers") << 22 << 5 << 4 << 18;
    }
    void combinations() {
        QFETCH(int, n);
        QFETCH(int, k);
        QFETCH(int, r);
        QTEST(CountCombinationsWithBankers(n, k, r), "count");
    }

    void ranges() {
        const int v[] = {0, 3, 7, 7, 1};  // index 0 unused
        // 7 appears at indexes 2 and 3, and the first one wins the tie.
        QCOMPARE(IndexOfMax(v, 4, 1), 2);
        QCOMPARE(MaxOfRange(v, 4, 1), 7);
        // A last index of 0 gives index 0 and a max of 0.
        QCOMPARE(IndexOfMax(v, 0, 1), 0);
        QCOMPARE(MaxOfRange(v, 0, 1), 0);
        QCOMPARE(IndexOfMax(v, 2, 3), 3);  // first > last: first
    }
};

QTEST_GUILESS_MAIN(BetStatsTest)
#include "betstats_test.moc"
