#include "support/faultstage.h"

#include "support/testdb.h"

#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace pk::test {

namespace {

const QString kReader = QStringLiteral("fault-reader");
const QString kStage = QStringLiteral("fault-stage");

QString cellText(const QVariant& v) { return v.isNull() ? QStringLiteral("∅") : v.toString(); }

void removeFile(const QString& path) {
    for (const char* end : {"", "-journal", "-wal", "-shm"}) QFile::remove(path + QLatin1String(end));
}

// One run; false when a QTest check failed.
bool runOnce(const QByteArray& fixture, const QString& path, const FaultStage& stage, int n, Fault fault,
             int cachePages, StageOutcome& out) {
    removeFile(path);
    writeBytes(path, fixture);
    {
        // Closed before disarming, also when the stage throws: a full disk stays
        // full while the connection goes, and no later test meets an armed layer.
        struct Closing {
            std::optional<Db> db;
            ~Closing() {
                db.reset();
                Db::closeConnection(kStage);
                FaultyFiles::disarm();
            }
        } c;
        if (stage.connect) c.db = Db::openExisting(path, kStage, stage.requiredTables);
        if (c.db && cachePages > 0) c.db->exec(QStringLiteral("PRAGMA cache_size=%1").arg(cachePages));
        FaultyFiles::arm(n, fault);
        out = stage.run(c.db, path);
    }
    if (n > 0 && !FaultyFiles::fired()) {
        QTest::qFail(qPrintable(QStringLiteral("write %1 was never reached").arg(n)), __FILE__, __LINE__);
        return false;
    }
    if (stage.alsoCheck) stage.alsoCheck(path);
    return !QTest::currentTestFailed();
}

} // namespace

QStringList TableLines(const QString& path) {
    QStringList lines;
    try {
        Db db = Db::openExisting(path, kReader);
        QStringList tables;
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
        lines = QStringList{QStringLiteral("unreadable: ") + e.message()};
    }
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
    if (!runOnce(fixture, path, stage, 0, fault, cachePages, clean)) return;
    report.points = FaultyFiles::calls();
    QVERIFY2(clean.succeeded, qPrintable(clean.message));
    QCOMPARE(IntegrityOf(path), QStringLiteral("ok"));
    const QStringList after = TableLines(path);
    if (stage.changesTables) QVERIFY(after != before);
    QVERIFY(report.points > 0);

    for (int n = 1; n <= report.points; ++n) {
        StageOutcome out;
        if (!runOnce(fixture, path, stage, n, fault, cachePages, out)) return;
        const QString where = QStringLiteral("fault at write %1 of %2: %3").arg(n).arg(report.points).arg(out.message);
        QVERIFY2(IntegrityOf(path) == QStringLiteral("ok"), qPrintable(where));
        const QStringList now = TableLines(path);
        if (out.succeeded) {
            QVERIFY2(now == after, qPrintable(where + QStringLiteral(": reported success without storing everything")));
        } else {
            ++report.failed;
            QVERIFY2(now == before, qPrintable(where + QStringLiteral(": a failure left part of the stage")));
            QVERIFY2(stage.saysNothingStored(out.message), qPrintable(where));
        }
    }
}

} // namespace pk::test
