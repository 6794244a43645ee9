/*
 * Checks EnsureDatabaseFile on a temporary folder: the main database is restored from the backup
 * when it is missing, replaced by the backup when it is larger than kMaxDatabaseBytes, and kept
 * when no fit backup exists. Each test lays out files with the helpers below, runs the check, then
 * inspects both the returned DatabaseFileCheck and the folder. That includes the files kept aside
 * under ".oversized-" names and the "*.part" names a copy is written under first. Journal files
 * beside the main database must follow it: dropped on a restore, moved aside with an oversized
 * file.
 */
#include "core/dbfiles.h"
#include "core/scramble.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace pk;

namespace {
QString mainPath(const QTemporaryDir& d) { return d.filePath(stored::mainDatabaseName()); }
QString backupPath(const QTemporaryDir& d) { return d.filePath(stored::backupDatabaseName()); }

// Gives the file its size through resize and writes only its first byte, so a file past
// kMaxDatabaseBytes needs no buffer of that size; a failing QVERIFY returns from this helper and
// fails the calling test.
void writeSized(const QString& path, qint64 size, char fill) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.resize(size));
    f.seek(0);
    f.write(QByteArray(1, fill));
}
QStringList asideFiles(const QTemporaryDir& d) {
    // Files kept aside are matched by the main database name followed by ".oversized-" and any
    // ending.
    return QDir(d.path()).entryList({stored::mainDatabaseName() + QStringLiteral(".oversized-*")}, QDir::Files);
}
// A copy is written under a temporary name first; none may stay behind.
QStringList partFiles(const QTemporaryDir& d) {
    // Entries the system counts as hidden are listed too, so a leftover copy is caught whatever
    // its name starts with.
    return QDir(d.path()).entryList({QStringLiteral("*.part")}, QDir::AllEntries | QDir::Hidden);
}
// The endings of the files a database keeps beside itself: the rollback journal, the write-ahead
// log and its shared-memory index.
const QStringList kJournalEnds{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
} // namespace

class DbFilesTest : public QObject {
    Q_OBJECT
private slots:
    void mainMissingIsRestoredFromTheBackup() {
        QTemporaryDir d;
        test::writeBytes(backupPath(d), "backup bytes");
        // Only the backup exists: it is copied to the main name and also stays in place, with
        // restored set and replaced clear.
        const DatabaseFileCheck r = EnsureDatabaseFile(d.path());
        QVERIFY(r.restored);
        QVERIFY(!r.replaced);
        QCOMPARE(test::fileBytes(mainPath(d)), QByteArray("backup bytes"));
        QCOMPARE(test::fileBytes(backupPath(d)), QByteArray("backup bytes"));
        QCOMPARE(partFiles(d), QStringList());
    }

    void bothMissing() {
        QTemporaryDir d;
        // With neither file present the check throws BothDatabasesMissing and creates nothing in
        // the folder.
        QVERIFY_THROWS_EXCEPTION(BothDatabasesMissing, EnsureDatabaseFile(d.path()));
        QVERIFY(QDir(d.path()).isEmpty());
    }

    void size_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("replaced");
        // The limit is inclusive: a file of exactly kMaxDatabaseBytes is kept, while one byte more
        // is replaced by the backup.
        QTest::newRow("exactly the limit stays") << kMaxDatabaseBytes << false;
        QTest::newRow("one byte more is replaced") << kMaxDatabaseBytes + 1 << true;
        QTest::newRow("small stays") << qint64(40960) << false;
    }
    void size() {
        QFETCH(qint64, size);
        QFETCH(bool, replaced);
        QTemporaryDir d;
        writeSized(mainPath(d), size, 'M');
        test::writeBytes(backupPath(d), "backup bytes");
        const DatabaseFileCheck r = EnsureDatabaseFile(d.path());
        QCOMPARE(r.replaced, replaced);
        QVERIFY(!r.restored);
        QCOMPARE(test::fileBytes(backupPath(d)), QByteArray("backup bytes"));
        QCOMPARE(partFiles(d), QStringList());
        if (replaced) {
            QCOMPARE(test::fileBytes(mainPath(d)), QByteArray("backup bytes"));
            // The oversized file is kept aside, whole.
            QCOMPARE(asideFiles(d).size(), 1);
            QCOMPARE(QFileInfo(r.movedAside).fileName(), asideFiles(d).first());
            QCOMPARE(QFileInfo(r.movedAside).size(), size);
        } else {
            QCOMPARE(QFileInfo(mainPath(d)).size(), size);
            QVERIFY(asideFiles(d).isEmpty());
        }
    }

    // With no backup fit to replace it, the oversized file is kept and used.
    void oversizedWithoutUsableBackupIsKept_data() {
        QTest::addColumn<qint64>("backupSize");  // 0: no backup
        QTest::newRow("no backup") << qint64(0);
        QTest::newRow("backup oversized too") << kMaxDatabaseBytes + 5;
    }
    void oversizedWithoutUsableBackupIsKept() {
        QFETCH(qint64, backupSize);
        QTemporaryDir d;
        writeSized(mainPath(d), kMaxDatabaseBytes + 1, 'M');
        if (backupSize > 0) writeSized(backupPath(d), backupSize, 'B');
        // Run twice, as on two starts: a later check does not move the oversized file aside
        // either, so it stays the database in use.
        for (int start = 0; start < 2; ++start) {
            const DatabaseFileCheck r = EnsureDatabaseFile(d.path());
            QVERIFY(!r.replaced);
            QVERIFY(!r.restored);
        }
        QCOMPARE(QFileInfo(mainPath(d)).size(), kMaxDatabaseBytes + 1);
        QVERIFY(asideFiles(d).isEmpty());
        QCOMPARE(partFiles(d), QStringList());
    }

    // A journal the lost main database left behind belongs to that file: replayed
    // into the copy of the backup it would damage it, so it goes before the copy.
    void restoredMainDropsTheJournalsOfTheLostFile_data() {
        QTest::addColumn<QString>("end");
        for (const QString& end : kJournalEnds) QTest::newRow(qPrintable(end)) << end;
    }
    void restoredMainDropsTheJournalsOfTheLostFile() {
        QFETCH(QString, end);
        QTemporaryDir d;
        {
            pk::test::TempDb t = pk::test::TempDb::make();
            t.addDraw(2020001, {1, 2, 3, 4, 5});
            t.addDraw(2020002, {6, 7, 8, 9, 10});
            QVERIFY(QFile::copy(t.path, backupPath(d)));
        }
        // After the restore no journal may remain beside the main file, and the restored file must
        // match the backup byte for byte and open with both draws readable.
        test::writeBytes(mainPath(d) + end, QByteArray(4096, 'j'));
        QVERIFY(EnsureDatabaseFile(d.path()).restored);
        QVERIFY(!QFileInfo::exists(mainPath(d) + end));
        QCOMPARE(test::fileBytes(mainPath(d)), test::fileBytes(backupPath(d)));
        {
            // Opened under its own connection name; that connection is closed after the block,
            // once the Db object is gone.
            Db db = Db::openExisting(mainPath(d), QStringLiteral("restored"), mainTables());
            QCOMPARE(db.scalar(QStringLiteral("SELECT group_concat(总期数) FROM 历史记录")).toString(),
                     QStringLiteral("2020001,2020002"));
        }
        Db::closeConnection(QStringLiteral("restored"));
    }

    // The journals of an oversized file go aside with it, under its new name: left
    // behind they would be replayed into the copy of the backup, and the file kept
    // aside would lose what they hold.
    void oversizedMovesAsideWithItsJournals() {
        QTemporaryDir d;
        test::writeBytes(backupPath(d), "backup bytes");
        writeSized(mainPath(d), kMaxDatabaseBytes + 1, 'M');
        test::writeBytes(mainPath(d) + QStringLiteral("-journal"), "journal bytes");
        test::writeBytes(mainPath(d) + QStringLiteral("-wal"), "wal bytes");
        const DatabaseFileCheck r = EnsureDatabaseFile(d.path());
        QVERIFY(r.replaced);
        QCOMPARE(test::fileBytes(mainPath(d)), QByteArray("backup bytes"));
        for (const QString& end : kJournalEnds) QVERIFY2(!QFileInfo::exists(mainPath(d) + end), qPrintable(end));
        QCOMPARE(QFileInfo(r.movedAside).size(), kMaxDatabaseBytes + 1);
        // The journals keep their endings after the new name, so r.movedAside plus an ending finds
        // each of them; no -shm file existed, so none appears aside.
        QCOMPARE(test::fileBytes(r.movedAside + QStringLiteral("-journal")), QByteArray("journal bytes"));
        QCOMPARE(test::fileBytes(r.movedAside + QStringLiteral("-wal")), QByteArray("wal bytes"));
        QVERIFY(!QFileInfo::exists(r.movedAside + QStringLiteral("-shm")));
        QCOMPARE(partFiles(d), QStringList());
    }

    void secondOversizedKeepsTheFirstAside() {
        QTemporaryDir d;
        test::writeBytes(backupPath(d), "backup bytes");
        writeSized(mainPath(d), kMaxDatabaseBytes + 1, '1');
        // Two oversized files in a row: the second move aside takes a new name instead of
        // overwriting the first, so two files are kept.
        EnsureDatabaseFile(d.path());
        writeSized(mainPath(d), kMaxDatabaseBytes + 2, '2');
        EnsureDatabaseFile(d.path());
        QCOMPARE(asideFiles(d).size(), 2);
    }
};

QTEST_GUILESS_MAIN(DbFilesTest)
#include "dbfiles_test.moc"
