/*
 * Checks that LeadingNumber and LeadingNumber32 read each text alike; every row gives the expected
 * 64-bit and 32-bit results. The 64-bit reader stops at the qint64 limits, while the 32-bit reader
 * gives 0 for any value outside int.
 */
#include "platform/numbertext.h"

#include <QTest>
#include <limits>

using namespace pk;

class NumberTextTest : public QObject {
    Q_OBJECT
private slots:
    // The same text reads the same everywhere: condition bounds keep 64 bits, boxes,
    // answers and cells take 32 bits and count a number that does not fit as 0.
    void leadingNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<int>("value32");
        constexpr qint64 kMax = std::numeric_limits<qint64>::max();
        QTest::newRow("empty") << QString() << qint64(0) << 0;
        QTest::newRow("no number") << QStringLiteral("abc") << qint64(0) << 0;
        QTest::newRow("plain") << QStringLiteral("42") << qint64(42) << 42;
        QTest::newRow("leading zero") << QStringLiteral("05") << qint64(5) << 5;
        QTest::newRow("blanks before") << QStringLiteral("  7") << qint64(7) << 7;
        QTest::newRow("blanks around") << QStringLiteral("  42 ") << qint64(42) << 42;
        // Blanks and line breaks between digits are skipped, so "4 2" reads as 42 and "1\r\n9"
        // reads as 19.
        QTest::newRow("blank inside") << QStringLiteral("4 2") << qint64(42) << 42;
        QTest::newRow("line break inside") << QStringLiteral("1\r\n9") << qint64(19) << 19;
        QTest::newRow("trailing text") << QStringLiteral("12abc") << qint64(12) << 12;
        QTest::newRow("negative") << QStringLiteral("-3") << qint64(-3) << -3;
        QTest::newRow("negative seven") << QStringLiteral("-7") << qint64(-7) << -7;
        QTest::newRow("plus") << QStringLiteral("+8") << qint64(8) << 8;
        QTest::newRow("sign alone") << QStringLiteral("-") << qint64(0) << 0;
        // A fraction rounds half to even: 2.5 gives 2 and 3.5 gives 4, while .7 rounds up to 1.
        QTest::newRow("half to even down") << QStringLiteral("2.5") << qint64(2) << 2;
        QTest::newRow("half to even up") << QStringLiteral("3.5") << qint64(4) << 4;
        QTest::newRow("fraction only") << QStringLiteral(".7") << qint64(1) << 1;
        QTest::newRow("exponent") << QStringLiteral("1e3") << qint64(1000) << 1000;
        // A trailing e with no digits after it is ignored, which leaves 5.
        QTest::newRow("exponent without digits") << QStringLiteral("5e") << qint64(5) << 5;
        QTest::newRow("largest 32-bit") << QStringLiteral("2147483647") << qint64(2147483647) << 2147483647;
        QTest::newRow("smallest 32-bit") << QStringLiteral("-2147483648") << qint64(-2147483648LL)
                                         << std::numeric_limits<int>::min();
        // 2147483648 is one more than the largest int, so the 32-bit reader gives 0; the smallest
        // int at the earlier row still fits.
        QTest::newRow("just past 32 bits") << QStringLiteral("2147483648") << qint64(2147483648LL) << 0;
        QTest::newRow("beyond 32 bits") << QStringLiteral("4294967376") << qint64(4294967376) << 0;
        QTest::newRow("beyond 64 bits") << QStringLiteral("99999999999999999999") << kMax << 0;
        QTest::newRow("below 64 bits") << QStringLiteral("-99999999999999999999") << std::numeric_limits<qint64>::min() << 0;
        // 1e999 is too large for qint64, so it stops at the maximum, the same as twenty nines.
        QTest::newRow("overflowing exponent") << QStringLiteral("1e999") << kMax << 0;
    }
    void leadingNumber() {
        QFETCH(QString, text);
        // QTEST compares the result with the named column of the current row.
        QTEST(LeadingNumber(text), "value");
        QTEST(LeadingNumber32(text), "value32");
    }
};

QTEST_GUILESS_MAIN(NumberTextTest)
#include "numbertext_test.moc"
