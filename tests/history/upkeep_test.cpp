/*
 * Checks start-up upkeep of the history database. The tests cover CompactDatabaseFile with and
 * without a backup, its refusal of damaged files, what remains when single file steps fail, the
 * lock limit setting, and the distribution database that CreateDistributionDatabase makes and
 * RebuildNumberDistribution fills. Each test builds its own UpkeepFolder, so paths, settings and
 * the private temporary folder point into a fresh root. FaultyOps is installed through
 * setUpkeepFileOps and taken out again before it leaves scope. leftovers names every temporary
 * file that must never remain after a run.
 */
#include "history/upkeep.h"
#include "platform/settings.h"
#include "core/scramble.h"
#include "support/testdb.h"
#include "support/upkeepfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>
#include <QTest>

#include <sys/stat.h>

using namespace pk;
using namespace pk::test;

namespace {

// Fails one file step, chosen by its kind and the end of its target path, the
// way a full disk or an unwritable folder would: a copy or compaction leaves a
// partial file behind before it fails.
class FaultyOps : public UpkeepFileOps {
public:
    FaultyOps(QString kind, QString targetEnd) : kind_(std::move(kind)), end_(std::move(targetEnd)) {}
    // Set by the first matching step. The test asserts it, so a row whose step never ran cannot
    // pass unnoticed.
    bool fired = false;

    void copy(const QString& from, const QString& to) override {
        if (hit(QStringLiteral("copy"), to)) {
            // Writes the first 1000 bytes of the source before failing, so the target is left as a
            // partial copy the upkeep must clean away.
            writeBytes(to, fileBytes(from).left(1000));
            throw UpkeepError(QStringLiteral("磁盘已满"));
        }
        // Every non-matching call goes to the real operation, so the rest of the upkeep runs as
        // usual.
        UpkeepFileOps::copy(from, to);
    }
    void replace(const QString& from, const QString& to) override {
        if (hit(QStringLiteral("replace"), to)) throw UpkeepError(QStringLiteral("文件夹只读"));
        UpkeepFileOps::replace(from, to);
    }
    void remove(const QString& path) override {
        if (hit(QStringLiteral("remove"), path)) throw UpkeepError(QStringLiteral("文件夹只读"));
        UpkeepFileOps::remove(path);
    }
    void compactInto(Db& db, const QString& to) override {
        if (hit(QStringLiteral("compact"), to)) {
            // Leaves a 3000-byte file of junk where the compacted copy was to go.
            writeBytes(to, QByteArray(3000, 'x'));
            throw UpkeepError(QStringLiteral("磁盘已满"));
        }
        UpkeepFileOps::compactInto(db, to);
    }

private:
    // Fires at most once, and only on the first call whose kind matches and whose target ends in
    // end_. Later matches go through. For kind "replace" and end ".bak", a replace into x.bak
    // fires, but one into x.bak.part does not match.
    bool hit(const QString& kind, const QString& path) {
        if (fired || kind != kind_ || !path.endsWith(end_)) return false;
        fired = true;
        return true;
    }
    QString kind_, end_;
};

QStringList leftovers(const UpkeepFolder& f) {
    QStringList out;
    // Hidden entries are included, so a dot-named part file would also be caught.
    for (const QString& n : QDir(f.program()).entryList({QStringLiteral("*.part")}, QDir::AllEntries | QDir::Hidden))
        out << n;
    if (QFileInfo::exists(f.temp() + QStringLiteral("Temp_fu.mdb"))) out << QStringLiteral("Temp_fu.mdb");
    return out;
}

// The path CreateDistributionDatabase is expected to return for this folder.
QString distributionPathIn(const UpkeepFolder& f) { return f.temp() + QStringLiteral("pelorapkFenBu.tmp"); }

} // namespace

class UpkeepTest : public QObject {
    Q_OBJECT
private slots:
    void compactionRefreshesBackupAndShrinksMain() {
        UpkeepFolder f;
        // 40 draws and 3000 bets with every other bet deleted, so compaction has free space to
        // reclaim and the file must shrink.
        UpkeepFolder::writeDatabase(f.main(), 40, 3000, true);
        // Something other than the main file, so the comparison below proves the backup was
        // rewritten.
        writeBytes(f.backup(), "an old backup");
        const QByteArray before = fileBytes(f.main());
        const QString content = contentOf(f.main());

        CompactDatabaseFile(f.main(), true);

        // The backup equals the main file's bytes from before compaction, so it was taken before
        // compacting.
        QCOMPARE(fileBytes(f.backup()), before);  // the backup is the file as it was
        QCOMPARE(contentOf(f.main()), content);
        // Only the size changes. The rows are proven the same by contentOf above.
        QVERIFY(QFileInfo(f.main()).size() < before.size());
        QCOMPARE(leftovers(f), QStringList());

        // The temporary files live in a folder nobody else may enter.
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(f.temp()).constData(), &st), 0);
        // Masking with 0777 keeps just the permission bits. Only the owner may read, write or
        // enter.
        QCOMPARE(st.st_mode & 0777, 0700u);
        QCOMPARE(GetTempDirectory(), f.temp());
    }

    void compactionWithoutBackupLeavesBackupAlone() {
        UpkeepFolder f;
        UpkeepFolder::writeDatabase(f.main(), 5, 10);
        CompactDatabaseFile(f.main(), false);
        // With the flag false no backup is made, and compaction still leaves a database that
        // opens.
        QVERIFY(!QFileInfo::exists(f.backup()));
        QVERIFY(!contentOf(f.main()).isEmpty());
    }

    void missingFileIsLeftToStartUp() {
        UpkeepFolder f;
        // A missing main file is neither an error here nor created. Both paths stay absent.
        CompactDatabaseFile(f.main(), true);
        QVERIFY(!QFileInfo::exists(f.main()));
        QVERIFY(!QFileInfo::exists(f.backup()));
    }

    void damagedMainNeverReplacesTheBackup_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("not a database") << "text";
        QTest::newRow("a table missing") << "drop";
        QTest::newRow("damaged pages") << "pages";
    }
    void damagedMainNeverReplacesTheBackup() {
        QFETCH(QString, damage);
        UpkeepFolder f;
        // A sound backup, whose bytes must survive every kind of damage to the main file.
        UpkeepFolder::writeDatabase(f.backup(), 10, 20);
        const QByteArray goodBackup = fileBytes(f.backup());
        if (damage == QLatin1String("text")) {
            // 500 copies of one text line, so the file is neither empty nor a database.
            writeBytes(f.main(), QByteArray("this is not a database\n").repeated(500));
        } else {
            // 200 draws and 4000 bets make the file large enough for the size check below, so the
            // overwritten range lies inside it.
            UpkeepFolder::writeDatabase(f.main(), 200, 4000);
            if (damage == QLatin1String("drop")) {
                Db db = Db::openExisting(f.main(), QStringLiteral("damage"));
                db.exec(QStringLiteral("DROP TABLE 参数表"));
                db = Db();
                Db::closeConnection(QStringLiteral("damage"));
            } else {
                QByteArray b = fileBytes(f.main());
                QVERIFY(b.size() > 20 * 4096);
                // Overwrites bytes 32768 up to 65535 with one repeated byte value, leaving the
                // start of the file intact.
                for (qsizetype i = 8 * 4096; i < 16 * 4096; ++i) b[i] = char(0xA5);
                writeBytes(f.main(), b);
            }
        }
        const QByteArray damaged = fileBytes(f.main());

        try {
            CompactDatabaseFile(f.main(), true);
            QFAIL("a damaged database passed the check");
        } catch (const UpkeepError& e) {
            // The check must fail with a message containing 检查未通过, before any file is touched.
            QVERIFY(e.message().contains(QStringLiteral("检查未通过")));
        }
        QCOMPARE(fileBytes(f.backup()), goodBackup);
        // Neither file changes and no part file remains, so the refusal happens before the backup
        // step.
        QCOMPARE(fileBytes(f.main()), damaged);
        QCOMPARE(leftovers(f), QStringList());
    }

    // Whatever step fails, a sound main database remains and the backup is
    // either the old one or a full new copy; no temporary file remains.
    void faultsNeverLoseTheLastGoodCopy_data() {
        // backupRenewed tells whether the failing step comes after the new backup is in place. The
        // three backup steps keep the old backup. The compaction and copy-back steps leave a
        // backup equal to the main file.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("backupRenewed");
        QTest::newRow("disk full writing the backup") << "copy" << ".bak.part" << false;
        QTest::newRow("program folder read-only: backup") << "replace" << ".bak" << false;
        QTest::newRow("program folder read-only: stale part") << "remove" << ".bak.part" << false;
        QTest::newRow("stale compaction file stays") << "remove" << "Temp_fu.mdb" << true;
        QTest::newRow("disk full during compaction") << "compact" << "Temp_fu.mdb" << true;
        QTest::newRow("disk full copying back") << "copy" << ".db.part" << true;
        QTest::newRow("program folder read-only: main") << "replace" << ".db" << true;
    }
    void faultsNeverLoseTheLastGoodCopy() {
        QFETCH(QString, kind);
        QFETCH(QString, target);
        QFETCH(bool, backupRenewed);
        UpkeepFolder f;
        // Three draws and no bets, so the old backup differs from the main file, and a renewed
        // backup can be told from a kept one.
        UpkeepFolder::writeDatabase(f.backup(), 3, 0);
        UpkeepFolder::writeDatabase(f.main(), 30, 500, true);
        const QByteArray oldBackup = fileBytes(f.backup());
        const QByteArray main = fileBytes(f.main());

        FaultyOps ops(kind, target);
        // ops is a local object, so it is installed only around the one call and removed before
        // the checks.
        setUpkeepFileOps(&ops);
        QVERIFY_THROWS_EXCEPTION(UpkeepError, CompactDatabaseFile(f.main(), true));
        setUpkeepFileOps(nullptr);

        QVERIFY(ops.fired);
        // In every row the main file keeps its exact bytes, even when the compacted copy was
        // already complete.
        QCOMPARE(fileBytes(f.main()), main);
        QCOMPARE(fileBytes(f.backup()), backupRenewed ? main : oldBackup);
        QCOMPARE(leftovers(f), QStringList());
    }

    // The same faults on the real file system: a directory standing where a
    // file has to go cannot be written over, even by root.
    void unwritableTargetsOnDisk_data() {
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<bool>("backupRenewed");
        QTest::newRow("backup") << "backup" << false;
        QTest::newRow("compaction file") << "temp" << true;
        QTest::newRow("part beside main") << "mainpart" << true;
    }
    void unwritableTargetsOnDisk() {
        QFETCH(QString, blocked);
        QFETCH(bool, backupRenewed);
        UpkeepFolder f;
        UpkeepFolder::writeDatabase(f.main(), 10, 100, true);
        const QByteArray main = fileBytes(f.main());
        // The blocked path is the backup itself, the compaction file in the private temporary
        // folder, or the part file beside the main database.
        QString dir = blocked == QLatin1String("backup") ? f.backup()
                    : blocked == QLatin1String("temp")   ? GetTempDirectory() + QStringLiteral("Temp_fu.mdb")
                                                         : f.main() + QStringLiteral(".part");
        // The child keeps the blocking directory non-empty, so an empty-folder removal cannot
        // clear it.
        QVERIFY(QDir().mkpath(dir + QStringLiteral("/inside")));

        try {
            CompactDatabaseFile(f.main(), true);
            QFAIL("an unwritable target went unnoticed");
        } catch (const UpkeepError& e) {
            QVERIFY(!e.message().isEmpty());
        }
        QCOMPARE(fileBytes(f.main()), main);
        // When the backup path is blocked it is a directory, so its bytes are compared only when a
        // renewed backup is expected.
        if (backupRenewed) QCOMPARE(fileBytes(f.backup()), main);
        // The upkeep must report the blocked path, not remove it.
        QVERIFY(QFileInfo(dir).isDir());
        QVERIFY(!QFileInfo::exists(f.backup() + QStringLiteral(".part")));
    }

    void lockLimitGoesToTheUserSettings() {
        UpkeepFolder f;
        // The setting must be written to the folder's own settings file, proven by the location
        // check below.
        SetJetMaxLocksPerFile(143165576);
        QCOMPARE(settings::value(stored::lockLimitKey()).toInt(), 143165576);
        QVERIFY(settings::location().startsWith(f.root->path()));
    }

    void staleDistributionDatabaseIsReplaced() {
        UpkeepFolder f;
        // The private temporary folder may not exist yet, and writeBytes needs it.
        QDir().mkpath(f.temp());
        const QString stale = distributionPathIn(f);
        writeBytes(stale, QByteArray("left by an earlier run").repeated(300));
        // SQLite treats a -journal file beside a database as its rollback journal, so a leftover
        // one must not survive next to the new file.
        writeBytes(stale + QStringLiteral("-journal"), QByteArray(2048, 'j'));

        // The same path comes back, so the stale file is replaced in place rather than beside it.
        QCOMPARE(CreateDistributionDatabase(), stale);
        QVERIFY(!QFileInfo::exists(stale + QStringLiteral("-journal")));
        Db db = Db::openExisting(stale, QStringLiteral("fenbu"), {QStringLiteral("号码分布")});
        QStringList expected{QStringLiteral("总期数")};
        // arg(n, 2, 10, '0') names the number columns 01 to 22.
        for (int n = 1; n <= 22; ++n) expected << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        expected << QStringLiteral("已完成") << QStringLiteral("ID");
        QCOMPARE(db.columns(QStringLiteral("号码分布")), expected);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM 号码分布")).toInt(), 0);
        db = Db();
        Db::closeConnection(QStringLiteral("fenbu"));
    }

    void distributionRows() {
        UpkeepFolder f;
        TempDb t = TempDb::make();
        // Draws are added out of issue order. The rows below must still come out sorted by issue.
        t.addDraw(2020002, {3, 8, 15, 19, 22});
        t.addDraw(2020001, {5, 12, 1, 2, 3});
        t.addDraw(2020005, {7, 9, 7, 10, 11});  // a number twice
        // 2020003, marked 'N', and 2020004, with no 已完成 value, must both be left out.
        t.db.exec(QStringLiteral("INSERT INTO 历史记录 (总期数,号码1,号码2,号码3,号码4,号码5,已完成) VALUES (2020003,1,2,3,4,5,'N')"));
        t.db.exec(QStringLiteral("INSERT INTO 历史记录 (总期数,号码1,号码2,号码3,号码4,号码5) VALUES (2020004,1,2,3,4,5)"));
        Db dist = Db::openExisting(CreateDistributionDatabase(), QStringLiteral("fenbu"));

        QVERIFY(RebuildNumberDistribution(t.db, dist));
        // A second rebuild gives the same rows, so the table is emptied before it is filled.
        QVERIFY(RebuildNumberDistribution(t.db, dist));  // replaces, never adds up

        // rowid order is the order rows were written, so the issue list checks that the rebuild
        // writes in issue order.
        Query q = dist.exec(QStringLiteral("SELECT * FROM 号码分布 ORDER BY rowid"));
        QList<QStringList> filled;
        QStringList issues;
        while (q.next()) {
            const QSqlRecord r = q.record();
            issues << r.value(QStringLiteral("总期数")).toString();
            QCOMPARE(r.value(QStringLiteral("ID")).toInt(), r.value(QStringLiteral("总期数")).toInt());
            // The rebuild leaves 已完成 unset and copies the issue into ID.
            QVERIFY(r.value(QStringLiteral("已完成")).isNull());
            QStringList cells;
            for (int n = 1; n <= 22; ++n) {
                const QVariant v = r.value(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
                if (v.isNull()) continue;
                // Column 05 holds 5, for example.
                QCOMPARE(v.toString(), QString::number(n));  // the number without a leading zero
                cells << v.toString();
            }
            filled << cells;
        }
        QCOMPARE(issues, (QStringList{"2020001", "2020002", "2020005"}));
        // Draw 2020001 was stored as 5,12,1,2,3. Cells are read in column order, so the row shows
        // 1,2,3,5,12.
        QCOMPARE(filled[0], (QStringList{"1", "2", "3", "5", "12"}));
        QCOMPARE(filled[1], (QStringList{"3", "8", "15", "19", "22"}));
        // 7 appears twice in draw 2020005 but fills one cell, so that row has four.
        QCOMPARE(filled[2], (QStringList{"7", "9", "10", "11"}));
        // Released so no open statement remains when the trigger is added.
        q = Query();

        // A failing rebuild keeps the table as it was.
        dist.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON 号码分布 WHEN NEW.ID = 2020009 "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        t.addDraw(2020009, {1, 2, 3, 4, 6});
        QVERIFY(!RebuildNumberDistribution(t.db, dist));
        // The three rows from before remain, so the failed rebuild was undone as a whole.
        QCOMPARE(dist.scalar(QStringLiteral("SELECT group_concat(ID) FROM 号码分布")).toString(),
                 QStringLiteral("2020001,2020002,2020005"));

        dist = Db();
        Db::closeConnection(QStringLiteral("fenbu"));
    }

    // A stored number that names no column (empty, 0, 23, not a number) fills none; the
    // others of its draw still show.
    void distributionSkipsNumbersWithoutColumn() {
        UpkeepFolder f;
        TempDb t = TempDb::make();
        // Draw 2020001 keeps only 4 and 22, dropping NULL, 23 and 0. Draw 2020002 keeps 1, 2 and
        // 3, dropping 'x' and -1.
        t.db.exec(QStringLiteral("INSERT INTO 历史记录 (总期数,号码1,号码2,号码3,号码4,号码5,已完成) "
                                 "VALUES (2020001,4,NULL,23,0,22,'Y'), (2020002,'x',1,2,3,-1,'Y')"));
        Db dist = Db::openExisting(CreateDistributionDatabase(), QStringLiteral("fenbu"));
        QVERIFY(RebuildNumberDistribution(t.db, dist));
        QStringList rows;
        Query q = dist.exec(QStringLiteral("SELECT * FROM 号码分布 ORDER BY ID"));
        while (q.next()) {
            QStringList cells;
            for (int n = 1; n <= 22; ++n)
                if (!q.value(n).isNull()) cells << q.value(n).toString();
            rows << q.value(0).toString() + QLatin1Char(':') + cells.join(QLatin1Char(','));
        }
        QCOMPARE(rows, (QStringList{"2020001:4,22", "2020002:1,2,3"}));
        q = Query();
        dist = Db();
        Db::closeConnection(QStringLiteral("fenbu"));
    }

    // A draw that cannot be read part-way through the history is a failed
    // rebuild, not the end of the draws: the table keeps every row it had.
    void distributionReadErrorKeepsTheTable() {
        UpkeepFolder f;
        TempDb t = TempDb::make();
        t.addDraw(2020001, {1, 2, 3, 4, 5});
        t.addDraw(2020002, {6, 7, 8, 9, 10});
        t.addDraw(2020003, {11, 12, 13, 14, 15});
        Db dist = Db::openExisting(CreateDistributionDatabase(), QStringLiteral("fenbu"));
        // A first good rebuild leaves three rows the failing one must not touch.
        QVERIFY(RebuildNumberDistribution(t.db, dist));

        // abs() of the smallest 64-bit integer fails while the row is read, as a damaged page would.
        t.db.exec(QStringLiteral("ALTER TABLE 历史记录 RENAME TO 历史记录_存"));
        // The view keeps the table's name and columns, so the rebuild reads it like the stored
        // table until it reaches 2020003.
        t.db.exec(QStringLiteral("CREATE VIEW 历史记录 AS SELECT 总期数, CASE WHEN 总期数=2020003 "
                                 "THEN abs(-9223372036854775808) ELSE 号码1 END AS 号码1, 号码2, 号码3, 号码4, 号码5, "
                                 "已完成 FROM 历史记录_存"));
        QVERIFY(!RebuildNumberDistribution(t.db, dist));
        // The table still lists all three issues, including the one that could not be read.
        QCOMPARE(dist.scalar(QStringLiteral("SELECT group_concat(ID) FROM 号码分布")).toString(),
                 QStringLiteral("2020001,2020002,2020003"));

        dist = Db();
        Db::closeConnection(QStringLiteral("fenbu"));
    }
};

QTEST_GUILESS_MAIN(UpkeepTest)
#include "upkeep_test.moc"
