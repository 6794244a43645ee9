/*
 * Runs a stage of work on a fresh copy of a database file, first without a fault and then once for
 * each write, sync or read point of that clean run, with a fault injected at that point. runOnce
 * rewrites the fixture for every run, opens the stage's connection, arms the faulty file layer,
 * runs the stage, and then closes and disarms. TableLines and IntegrityOf read the file through a
 * separate reader connection. The clean run supplies both the number of fault points and the
 * "after" snapshot, and checkFaultyRun compares each faulty run against "before" and "after".
 * Every loop stops at the first failed QTest check.
 */
#include "support/faultstage.h"

#include "support/testdb.h"

#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace pk::test {

namespace {

// Two connection names, so the snapshot reader never shares the stage's connection; each one is
// closed by name after use.
const QString kReader = QStringLiteral("fault-reader");
const QString kStage = QStringLiteral("fault-stage");

// NULL is printed as ∅, so a NULL cell and an empty string give different lines.
QString cellText(const QVariant& v) { return v.isNull() ? QStringLiteral("∅") : v.toString(); }

void removeFile(const QString& path) {
    // The side files are removed too, so no journal or WAL file from the previous run meets the
    // freshly written fixture.
    for (const char* end : {"", "-journal", "-wal", "-shm"}) QFile::remove(path + QLatin1String(end));
}

// One run, with the layer armed by `arm` once the stage's connection is open; false
// when a QTest check failed. `fault` names the fault that must have fired ("" when none).
bool runOnce(const QByteArray& fixture, const QString& path, const FaultStage& stage, int cachePages,
             const std::function<void()>& arm, const QString& fault, StageOutcome& out) {
    removeFile(path);
    writeBytes(path, fixture);
    {
        // Closed before disarming, also when the stage throws: a full disk stays
        // full while the connection goes, and no later test meets an armed layer.
        struct Closing {
            std::optional<Db> db;
            ~Closing() {
                // The Db object is released before its named connection is closed, and disarming
                // comes last, so the close itself still runs under the armed layer.
                db.reset();
                Db::closeConnection(kStage);
                FaultyFiles::disarm();
            }
        } c;
        if (stage.connect) c.db = Db::openExisting(path, kStage, stage.requiredTables);
        // A positive cache_size counts pages, so a small number forces SQLite to spill changed
        // pages to the file mid-stage.
        if (c.db && cachePages > 0) c.db->exec(QStringLiteral("PRAGMA cache_size=%1").arg(cachePages));
        // Arming comes after the open, so the open's own reads and writes are not counted and are
        // never faulted.
        arm();
        out = stage.run(c.db, path);
    }
    // If the numbered fault never fired, the faulty run proved nothing, so the run counts as a
    // failure.
    if (!fault.isEmpty() && !FaultyFiles::fired()) {
        QTest::qFail(qPrintable(fault + QStringLiteral(" was never reached")), __FILE__, __LINE__);
        return false;
    }
    if (stage.alsoCheck) stage.alsoCheck(path);
    // False also when alsoCheck recorded a failed QTest check.
    return !QTest::currentTestFailed();
}

// The page size a database file's header gives.
int pageSizeOf(const QByteArray& file) {
    if (file.size() < 18) return 0;
    // The page size is a big-endian 16-bit value at offset 16 of the SQLite header, for example
    // bytes 0x10 0x00 give 4096; the value 1 encodes 65536.
    const int size = (static_cast<unsigned char>(file[16]) << 8) | static_cast<unsigned char>(file[17]);
    return size == 1 ? 65536 : size;
}

// The outcome of a faulty run against the runs without fault: the file sound, and
// either everything stored or nothing, as the outcome says.
void checkFaultyRun(const QString& path, const FaultStage& stage, const StageOutcome& out, const QString& where,
                    const QStringList& before, const QStringList& after, FaultReport& report) {
    QVERIFY2(IntegrityOf(path) == QStringLiteral("ok"), qPrintable(where));
    const QStringList now = TableLines(path);
    if (out.succeeded) {
        QVERIFY2(now == after, qPrintable(where + QStringLiteral(": reported success without storing everything")));
    } else {
        // The failure is counted before the checks, so report.failed counts it even when a check
        // below fails.
        ++report.failed;
        QVERIFY2(now == before, qPrintable(where + QStringLiteral(": a failure left part of the stage")));
        QVERIFY2(stage.saysNothingStored(out.message), qPrintable(where));
    }
}

} // namespace

QStringList TableLines(const QString& path) {
    QStringList lines;
    try {
        Db db = Db::openExisting(path, kReader);
        QStringList tables;
        // Ordering by type and name makes the lines of two runs comparable line by line; schema
        // lines come before all rows.
        Query schema = db.exec(QStringLiteral("SELECT type,name,sql FROM sqlite_master ORDER BY type,name"));
        while (schema.next()) {
            lines << QStringLiteral("schema|%1|%2|%3").arg(schema.value(0).toString(), schema.value(1).toString(),
                                                          schema.value(2).toString());
            if (schema.value(0).toString() == QStringLiteral("table")) tables << schema.value(1).toString();
        }
        for (const QString& t : tables) {
            Query q = db.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t));
            const int columns = q.record().count();
            while (q.next()) {
                QStringList cells{t};
                for (int c = 0; c < columns; ++c) cells << cellText(q.value(c));
                lines << cells.join(QLatin1Char('|'));
            }
        }
    } catch (const DbError& e) {
        // A file that cannot be opened or read yields a single line holding the error, which
        // matches no real snapshot.
        lines = QStringList{QStringLiteral("unreadable: ") + e.message()};
    }
    // Closed by name after the Db has left the try scope, also on the error path.
    Db::closeConnection(kReader);
    return lines;
}

QString IntegrityOf(const QString& path) {
    QString verdict;
    try {
        Db db = Db::openExisting(path, kReader);
        Query q = db.exec(QStringLiteral("PRAGMA integrity_check"));
        QStringList all;
        while (q.next()) all << q.value(0).toString();
        verdict = all.join(QLatin1Char('\n'));
    } catch (const DbError& e) {
        verdict = e.message();
    }
    Db::closeConnection(kReader);
    return verdict;
}

QByteArray FixtureBytes(const std::function<void(Db&)>& setUp) {
    TempDb t = TempDb::make();
    setUp(t.db);
    // The handle is dropped and the connection closed, so every change is in the file before its
    // bytes are read.
    t.db = Db();
    Db::closeConnection(t.connection);
    t.connection.clear();
    return fileBytes(t.path);
}

void CheckWriteFaults(const QByteArray& fixture, const FaultStage& stage, Fault fault, FaultReport& report,
                      int cachePages) {
    report = {};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("faults.db"));
    removeFile(path);
    writeBytes(path, fixture);
    const QStringList before = TableLines(path);

    StageOutcome clean;
    // arm with 0 only counts calls and never fails, so this clean run measures how many write and
    // sync points the stage has.
    if (!runOnce(fixture, path, stage, cachePages, [fault] { FaultyFiles::arm(0, fault); }, {}, clean)) return;
    report.points = FaultyFiles::calls();
    QVERIFY2(clean.succeeded, qPrintable(clean.message));
    QCOMPARE(IntegrityOf(path), QStringLiteral("ok"));
    const QStringList after = TableLines(path);
    // Without a change, "before" and "after" would be equal and a failed run could not be told
    // from a successful one.
    if (stage.changesTables) QVERIFY(after != before);
    QVERIFY(report.points > 0);

    for (int n = 1; n <= report.points; ++n) {
        StageOutcome out;
        const QString write = QStringLiteral("write %1").arg(n);
        // The n-th call fails; under Fault::Full every later call fails as well.
        if (!runOnce(fixture, path, stage, cachePages, [n, fault] { FaultyFiles::arm(n, fault); }, write, out)) return;
        checkFaultyRun(path, stage, out,
                       QStringLiteral("fault at write %1 of %2: %3").arg(n).arg(report.points).arg(out.message), before,
                       after, report);
        if (QTest::currentTestFailed()) return;
    }
}

void CheckReadFaults(const QByteArray& fixture, const FaultStage& stage, FaultReport& report) {
    report = {};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("faults.db"));
    removeFile(path);
    writeBytes(path, fixture);
    const QStringList before = TableLines(path);
    // The page size maps read offsets to page numbers; it is taken from the fixture's header.
    const int pageSize = pageSizeOf(fixture);
    QVERIFY(pageSize > 0);

    StageOutcome clean;
    // Failing page 0 never matches, since page numbers start at 1, so this run only records the
    // pages read.
    if (!runOnce(fixture, path, stage, 0, [pageSize] { FaultyFiles::armReads(0, pageSize); }, {}, clean)) return;
    const std::vector<int> pages = FaultyFiles::pagesRead();
    report.points = static_cast<int>(pages.size());
    QVERIFY2(clean.succeeded, qPrintable(clean.message));
    const QStringList after = TableLines(path);
    if (stage.changesTables) QVERIFY(after != before);
    QVERIFY(report.points > 0);

    for (int n = 1; n <= report.points; ++n) {
        // Read n fails, and every later read of its page: the reads before it of that page pass.
        const int page = pages[static_cast<size_t>(n - 1)];
        // Example: pages read 1, 2, 1, 3 and n = 3 give page 1 with one passing read, so the first
        // read of page 1 succeeds and the second fails.
        const int passing = static_cast<int>(std::count(pages.begin(), pages.begin() + (n - 1), page));
        StageOutcome out;
        const QString read = QStringLiteral("read %1 (page %2)").arg(n).arg(page);
        if (!runOnce(fixture, path, stage, 0, [=] { FaultyFiles::armReads(page, pageSize, passing); }, read, out))
            return;
        checkFaultyRun(path, stage, out,
                       QStringLiteral("fault at read %1 of %2 (page %3): %4").arg(n).arg(report.points).arg(page).arg(out.message),
                       before, after, report);
        if (QTest::currentTestFailed()) return;
    }
}

} // namespace pk::test
