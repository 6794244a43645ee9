// The database the build ships holds the real history, stored the way the program stores draws.

#include "history/attributes.h"
#include "history/window.h"
#include "support/testdb.h"

#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using namespace pk;

class ShippedHistoryTest : public QObject {
    Q_OBJECT
private slots:
    // Works on a copy in a temporary folder. The statistics recount below writes to the database
    // it is given, and the built file must stay as it is.
    void realHistoryWithItsStatistics() {
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("shipped.db"));
        QVERIFY(QFile::copy(QStringLiteral(PK_BINARY_DIR "/bin/pelorapkData.db"), copy));
        {
            Db db = Db::openExisting(copy, QStringLiteral("shipped"), mainTables());
            // This total and the count of rows with 已完成='Y' must both be 3319, so every stored
            // draw is a completed one.
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 历史记录")).toInt(), 3319);
            QCOMPARE(GetLatestIssue(db), 2026311);
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 历史记录 WHERE 已完成='Y'")).toInt(), 3319);

            // Every line of the data file, numbers in the file's order.
            QStringList stored;
            // Each row is printed the way the data file writes a line: the issue, then five
            // two-digit numbers in stored column order. A draw stored as 3 prints as 03.
            Query q = db.exec(QStringLiteral("SELECT 总期数,号码1,号码2,号码3,号码4,号码5 FROM 历史记录 ORDER BY 总期数"));
            while (q.next())
                stored << QString::asprintf("%d %02d %02d %02d %02d %02d", q.value(0).toInt(), q.value(1).toInt(),
                                            q.value(2).toInt(), q.value(3).toInt(), q.value(4).toInt(), q.value(5).toInt());
            // SkipEmptyParts drops the empty piece after the file's final newline. The lists must
            // then match line for line, which also checks the order by 总期数.
            QCOMPARE(stored, test::readSource(QStringLiteral("data/history-22x5.txt")).split(QLatin1Char('\n'), Qt::SkipEmptyParts));

            auto rows = [&db] {
                QList<QVariantList> out;
                Query all = db.exec(QStringLiteral("SELECT * FROM 历史记录 ORDER BY 总期数"));
                while (all.next()) {
                    QVariantList row;
                    for (int c = 0; c < all.record().count(); ++c) row << all.value(c);
                    out << row;
                }
                return out;
            };
            const QList<QVariantList> shipped = rows();
            QVERIFY(!shipped.front()[8].isNull());  // statistics are there, from the first draw on
            NumberAttributes a;
            QVERIFY(LoadNumberAttributes(db, a));
            // The range 0..9999999 takes in every seven-digit issue, so all rows are recomputed.
            // rows() must then give back exactly what was read before, statistics columns
            // included.
            ComputeDrawStatistics(db, a, 0, 9999999);
            QCOMPARE(shipped, rows());
        }
        // Called only after the block has destroyed db, so nothing still uses the named
        // connection.
        Db::closeConnection(QStringLiteral("shipped"));
    }
};

QTEST_GUILESS_MAIN(ShippedHistoryTest)
#include "shippedhistory_test.moc"
