// pelorapk-bench import, run as the program: a pass that stored nothing because a
// read failed is a failure, told on stderr and in the exit status.

#include "platform/db.h"
#include "support/testdb.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace pk;
using namespace pk::test;

namespace {

constexpr int kLatest = 2017127;

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the bench program's import on a database and a text file. A timeout after 120 s or a crash
// returns the default Run, whose exit code is −1 and whose output is empty, so every later
// comparison fails.
Run import(const QString& db, const QString& text) {
    QProcess p;
    p.start(QStringLiteral(PK_BENCH), {QStringLiteral("import"), QStringLiteral("--db"), db, QStringLiteral("--text"), text});
    Run r;
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Overwrites page `page` of a database file with bytes no page holds, as a damaged sector reads.
void damagePage(const QString& path, int page, int pageSize) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    // Pages are numbered from 1, so page n starts at (n − 1) × pageSize. For example, page 3 with
    // 4096-byte pages starts at byte 8192.
    QVERIFY(f.seek(qint64(page - 1) * pageSize));
    QCOMPARE(f.write(QByteArray(pageSize, '\xff')), qint64(pageSize));
}

} // namespace

class BenchDrawEntryTest : public QObject {
    Q_OBJECT
private slots:
    // Two identical copies of a database holding one draw are imported from the same two-line text
    // file. The sound copy stores both lines. The copy whose index page is overwritten must abort,
    // store nothing, and exit with 1.
    void importUnreadableHistory() {
        QTemporaryDir dir;
        const QString text = dir.filePath(QStringLiteral("history.txt"));
        {
            QFile f(text);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("2017128 02 06 10 13 18\r\n2017129 01 04 06 17 18\r\n");
        }
        int indexPage = 0, pageSize = 0;
        QString sound, damaged;
        {
            TempDb t = TempDb::make();
            // The stored issue comes before both issues in the text file, so both lines are new to
            // the sound copy.
            t.addDraw(kLatest, {3, 8, 12, 19, 21});
            // The latest issue is read through the index of 总期数.
            indexPage = t.db.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type='index' AND tbl_name=?"),
                                    {QStringLiteral("历史记录")}).toInt();
            pageSize = t.db.scalar(QStringLiteral("PRAGMA page_size")).toInt();
            // Both copies are taken from the same bytes, so the damaged page is the only
            // difference between them.
            const QByteArray bytes = fileBytes(t.path);
            sound = dir.filePath(QStringLiteral("sound.db"));
            damaged = dir.filePath(QStringLiteral("damaged.db"));
            writeBytes(sound, bytes);
            writeBytes(damaged, bytes);
        }
        // Page 1 holds the SQLite file header and schema. Requiring a later page means only the
        // index is damaged, and the file still opens.
        QVERIFY(indexPage > 1);
        damagePage(damaged, indexPage, pageSize);
        // A failed QVERIFY inside damagePage returns only from that helper, so the test has to
        // stop here itself.
        if (QTest::currentTestFailed()) return;

        const Run ok = import(sound, text);
        QCOMPARE(ok.exitCode, 0);
        QVERIFY2(ok.out.contains(QStringLiteral("stored=2\n")), qPrintable(ok.out));
        // A clean pass writes nothing to stderr, so any stderr text in the damaged run comes from
        // the failure.
        QVERIFY2(ok.err.isEmpty(), qPrintable(ok.err));

        const Run aborted = import(damaged, text);
        QCOMPARE(aborted.exitCode, 1);
        QVERIFY2(aborted.out.contains(QStringLiteral("stored=0\n")), qPrintable(aborted.out));
        // stored=0 on stdout must come with both exit status 1 and the message, so a failed pass
        // cannot look like an empty successful one.
        QVERIFY2(aborted.err.startsWith(QStringLiteral("import: the pass was aborted and nothing was stored: ")),
                 qPrintable(aborted.err));
    }
};

QTEST_GUILESS_MAIN(BenchDrawEntryTest)
#include "drawentry_test.moc"
