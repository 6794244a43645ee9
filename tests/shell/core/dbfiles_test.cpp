/*
 * Checks EnsureDatabaseFile on the main database and its backup inside a temporary folder. A
 * missing main file is copied back from the backup, while both missing throws and leaves the
 * folder empty. A main file above kMaxDatabaseBytes is moved aside under an ".oversized-" name and
 * replaced from the backup, and without a backup the call throws and the file stays. The helpers
 * build files of given content or size and read back what is left.
 */
#include "shell/core/dbfiles.h"
#include "shell/core/scramble.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace pk;

namespace {
QString mainPath(const QTemporaryDir& d) { return d.filePath(stored::mainDatabaseName()); }
QString backupPath(const QTemporaryDir& d) { return d.filePath(stored::backupDatabaseName()); }

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}
// Resizes first so the file reaches the wanted size without writing all its bytes; writing one
// byte at the start then leaves the size unchanged.
void writeSized(const QString& path, qint64 size, char fill) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.resize(size));
    f.seek(0);
    f.write(QByteArray(1, fill));
}
// Returns an empty array when the file cannot be opened, so a missing file never equals the
// content given.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// Lists the files named after the main database plus ".oversized-" and any suffix, the copies
// moved aside.
QStringList asideFiles(const QTemporaryDir& d) {
    return QDir(d.path()).entryList({stored::mainDatabaseName() + QStringLiteral(".oversized-*")}, QDir::Files);
}
} // namespace

class DbFilesTest : public QObject {
    Q_OBJECT
private slots:
    void mainMissingIsRestoredFromTheBackup() {
        QTemporaryDir d;
        writeFile(backupPath(d), "backup bytes");
        const DatabaseFileCheck r = EnsureDatabaseFile(d.path());
        QVERIFY(r.restored);
        QVERIFY(!r.replaced);
        QCOMPARE(readFile(mainPath(d)), QByteArray("backup bytes"));
        QCOMPARE(readFile(backupPath(d)), QByteArray("backup bytes"));
    }

    void bothMissing() {
        QTemporaryDir d;
        QVERIFY_THROWS_EXCEPTION(BothDatabasesMissing, EnsureDatabaseFile(d.path()));
        QVERIFY(QDir(d.path()).isEmpty());
    }

    void size_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("replaced");
        // Boundary rows: a file exactly at the limit stays, one byte more is replaced.
        QTest::newRow("exactly the limit stays") << kMaxDatabaseBytes << false;
        QTest::newRow("one byte more is replaced") << kMaxDatabaseBytes + 1 << true;
        QTest::newRow("small stays") << qint64(40960) << false;
    }
    void size() {
        QFETCH(qint64, size);
        QFETCH(bool, replaced);
        QTemporaryDir d;
        writeSized(mainPath(d), size, 'M');
        writeFile(backupPath(d), "backup bytes");
        const DatabaseFileCheck r = EnsureDatabaseFile(d.path());
        QCOMPARE(r.replaced, replaced);
        QVERIFY(!r.restored);
        if (replaced) {
            QCOMPARE(readFile(mainPath(d)), QByteArray("backup bytes"));
            // The oversized file is kept aside, whole.
            QCOMPARE(asideFiles(d).size(), 1);
            // movedAside names the single aside file, which keeps the oversized file's whole size.
            QCOMPARE(QFileInfo(r.movedAside).fileName(), asideFiles(d).first());
            QCOMPARE(QFileInfo(r.movedAside).size(), size);
        } else {
            QCOMPARE(QFileInfo(mainPath(d)).size(), size);
            QVERIFY(asideFiles(d).isEmpty());
        }
    }

    void oversizedWithoutBackupIsKept() {
        QTemporaryDir d;
        writeSized(mainPath(d), kMaxDatabaseBytes + 1, 'M');
        QVERIFY_THROWS_EXCEPTION(DatabaseFileError, EnsureDatabaseFile(d.path()));
        QCOMPARE(QFileInfo(mainPath(d)).size(), kMaxDatabaseBytes + 1);
    }

    // Each replacement gets its own aside name, so a second oversized file does not overwrite the
    // first and two aside files remain.
    void secondOversizedKeepsTheFirstAside() {
        QTemporaryDir d;
        writeFile(backupPath(d), "backup bytes");
        writeSized(mainPath(d), kMaxDatabaseBytes + 1, '1');
        EnsureDatabaseFile(d.path());
        writeSized(mainPath(d), kMaxDatabaseBytes + 2, '2');
        EnsureDatabaseFile(d.path());
        QCOMPARE(asideFiles(d).size(), 2);
    }
};

QTEST_GUILESS_MAIN(DbFilesTest)
#include "dbfiles_test.moc"
