/*
 * Tests ScrambleText in both directions. Text encoded with mode 1 comes back unchanged when
 * decoded with mode 0 and an eight-character key, whatever those characters are. The encoded form
 * reverses the characters and shifts each one by kScrambleShift. Keys of seven or nine characters
 * decode to an empty string. The stored:: constants must decode to non-empty, printable text.
 */
#include "core/scramble.h"

#include <QTest>

using namespace pk;

class ScrambleTest : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data() {
        QTest::addColumn<QString>("plain");
        QTest::newRow("empty") << QString();
        QTest::newRow("ascii") << QStringLiteral("abc");
        QTest::newRow("chinese") << QStringLiteral("文件已损坏无法加载,即将退出！");
        // A character outside the basic plane takes two UTF-16 units, and the encoded text must
        // keep the length in units.
        QTest::newRow("outside the basic plane") << QString::fromUcs4(U"\U0001F600x");
    }
    void roundTrip() {
        QFETCH(QString, plain);
        const QString s = ScrambleText(plain, 1, QStringLiteral("anything"));
        QCOMPARE(s.size(), plain.size());
        QCOMPARE(ScrambleText(s, 0, QStringLiteral("12345678")), plain);
        QCOMPARE(ScrambleText(s, 0, QStringLiteral("abcdefgh")), plain);
    }
    void scrambledForm() {
        const QString s = ScrambleText(QStringLiteral("abc"), 7, QString());
        QCOMPARE(s.size(), 3);
        // With "abc", position 2 holds the shifted 'a' and position 0 the shifted 'c', so the
        // order is reversed; encoding ignores the key, here empty.
        QCOMPARE(s.at(2).unicode(), char16_t(u'a' + kScrambleShift));
        QCOMPARE(s.at(0).unicode(), char16_t(u'c' + kScrambleShift));
    }
    void wrongKeyLength() {
        const QString s = ScrambleText(QStringLiteral("abc"), 1, QString());
        QCOMPARE(ScrambleText(s, 0, QStringLiteral("1234567")), QString());
        QCOMPARE(ScrambleText(s, 0, QStringLiteral("123456789")), QString());
        // A mode of 0x10000 acts as mode 0, so with a seven-character key it decodes to empty as
        // well.
        QCOMPARE(ScrambleText(s, 0x10000, QStringLiteral("1234567")), QString());  // only the low 16 bits count
    }
    void storedConstantsDecode() {
        const QStringList all{stored::mainDatabaseName(), stored::backupDatabaseName(), stored::connectionPrefix(),
                              stored::connectionSuffix(), stored::lockLimitKey(), stored::captionSuffix(),
                              stored::singleInstanceMessage(), stored::bothMissingMessage(), stored::shellVerb(),
                              stored::newsTarget(), stored::contactAccount()};
        for (const QString& s : all) {
            QVERIFY(!s.isEmpty());
            for (QChar c : s) QVERIFY2(c.isPrint(), qPrintable(s));
        }
        QCOMPARE(stored::mainDatabaseName(), QStringLiteral("pelorapkData.db"));
        QVERIFY(stored::mainDatabaseName() != stored::backupDatabaseName());
    }
};

QTEST_GUILESS_MAIN(ScrambleTest)
#include "scramble_test.moc"
