/*
 * Checks OpenDatabases and CloseDatabases on folders built by UpkeepFolder. One call opens the
 * main database under kMainConnection, sets up the history and analysis models, and builds the
 * distribution database under the temporary folder. A main file that is missing, is not a database
 * or lacks a table makes the call throw DbError, leaving no connection open and no model set. The
 * last test follows start-up: EnsureDatabaseFile brings the main file back from its backup, it is
 * compacted, and the opened data matches what was first written.
 */
#include "history/opendb.h"
#include "history/upkeep.h"
#include "core/dbfiles.h"
#include "support/testdb.h"
#include "support/upkeepfolder.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>
#include <QTest>

using namespace pk;
using namespace pk::test;

class OpenDbTest : public QObject {
    Q_OBJECT
private slots:
    void opensEverythingOnOneConnection() {
        UpkeepFolder f;
        // More rows than a query model fetches in one go.
        UpkeepFolder::writeDatabase(f.main(), 600, 700);
        {
            // The extra draw gets the smallest issue and a NULL 已完成, so it sorts first in the
            // history model and gets no row in the distribution table.
            Db db = Db::openExisting(f.main(), QStringLiteral("prep"));
            db.exec(QStringLiteral("INSERT INTO 历史记录 (总期数,号码1,号码2,号码3,号码4,号码5,已完成) VALUES (2000001,1,2,3,4,5,NULL)"));
            // The Db handle is dropped before its named connection is closed, so no open handle
            // still refers to that connection.
            db = Db();
            Db::closeConnection(QStringLiteral("prep"));
        }
        Databases dbs;
        OpenDatabases(dbs, f.program());

        // Only the main connection and one other stay open; the prep connection is gone.
        QCOMPARE(QSqlDatabase::connectionNames().size(), 2);
        QCOMPARE(dbs.main.connectionName(), kMainConnection);
        // A count of 601 shows the model fetched past its first batch of rows.
        QCOMPARE(dbs.history->rowCount(), 601);
        QCOMPARE(dbs.history->record(0).value(QStringLiteral("总期数")).toInt(), 2000001);
        QCOMPARE(dbs.history->record(600).value(QStringLiteral("总期数")).toInt(), 2010600);
        QCOMPARE(dbs.analysis->rowCount(), 22);
        QCOMPARE(dbs.main.scalar(QStringLiteral("SELECT count(*) FROM 日志表")).toInt(), 700);
        QVERIFY(dbs.distributionPath.startsWith(f.temp()));
        // The draw without 已完成 has no distribution row.
        QCOMPARE(dbs.distribution.scalar(QStringLiteral("SELECT count(*) FROM 号码分布")).toInt(), 600);

        // A row written through the main connection shows in a grid after its refresh.
        dbs.main.exec(QStringLiteral("INSERT INTO 历史记录 (总期数,号码1,号码2,号码3,号码4,号码5,已完成) VALUES (2030001,1,2,3,4,5,'Y')"));
        // The model keeps the rows it fetched until refresh, even though the insert went through
        // the same main connection.
        QCOMPARE(dbs.history->rowCount(), 601);
        dbs.history->refresh();
        QCOMPARE(dbs.history->rowCount(), 602);
        QCOMPARE(dbs.history->record(601).value(QStringLiteral("总期数")).toInt(), 2030001);

        CloseDatabases(dbs);
        // After CloseDatabases no named connection remains.
        QVERIFY(QSqlDatabase::connectionNames().isEmpty());
    }

    void emptyTablesOpen() {
        UpkeepFolder f;
        UpkeepFolder::writeDatabase(f.main(), 0, 0);
        Databases dbs;
        OpenDatabases(dbs, f.program());
        QCOMPARE(dbs.history->rowCount(), 0);
        QCOMPARE(dbs.main.scalar(QStringLiteral("SELECT count(*) FROM 日志表")).toInt(), 0);
        QCOMPARE(dbs.distribution.scalar(QStringLiteral("SELECT count(*) FROM 号码分布")).toInt(), 0);
        CloseDatabases(dbs);
    }

    void refusesWhatIsNoHistoryDatabase_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing file") << "missing";
        QTest::newRow("not a database") << "text";
        QTest::newRow("a table missing") << "drop";
    }
    void refusesWhatIsNoHistoryDatabase() {
        QFETCH(QString, kind);
        UpkeepFolder f;
        if (kind == QLatin1String("text")) {
            writeBytes(f.main(), QByteArray("no database here\n").repeated(100));
        } else if (kind == QLatin1String("drop")) {
            UpkeepFolder::writeDatabase(f.main(), 3, 3);
            Db db = Db::openExisting(f.main(), QStringLiteral("prep"));
            db.exec(QStringLiteral("DROP TABLE 日志表"));
            db = Db();
            Db::closeConnection(QStringLiteral("prep"));
        }
        Databases dbs;
        QVERIFY_THROWS_EXCEPTION(DbError, OpenDatabases(dbs, f.program()));
        // In the missing case the file must still be absent, so opening never creates the main
        // file.
        QCOMPARE(QFileInfo::exists(f.main()), kind != QLatin1String("missing"));  // never created
        QVERIFY(QSqlDatabase::connectionNames().isEmpty());
        // On failure dbs is left with neither model set.
        QVERIFY(!dbs.history && !dbs.analysis);
    }

    // The start-up road: a missing main database comes back from the backup,
    // is checked, compacted and opened with everything it held.
    void startUpRestoresTheMainDatabaseFromItsBackup() {
        UpkeepFolder f;
        UpkeepFolder::writeDatabase(f.main(), 25, 40, true);
        // The content is captured before any compaction; both the restored main file and the
        // backup must still match it at the end.
        const QString content = contentOf(f.main());
        CompactDatabaseFile(f.main(), true);
        QVERIFY(QFile::remove(f.main()));

        // restored is set only when the file was brought back from the backup, so this proves the
        // restore path ran.
        QVERIFY(EnsureDatabaseFile(f.program()).restored);
        CompactDatabaseFile(f.main(), true);
        Databases dbs;
        OpenDatabases(dbs, f.program());
        QCOMPARE(dbs.history->rowCount(), 25);
        QCOMPARE(dbs.main.scalar(QStringLiteral("SELECT count(*) FROM 日志表")).toInt(), 20);
        CloseDatabases(dbs);
        QCOMPARE(contentOf(f.main()), content);
        QCOMPARE(contentOf(f.backup()), content);
    }
};

QTEST_GUILESS_MAIN(OpenDbTest)
#include "opendb_test.moc"
