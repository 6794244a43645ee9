// Every history stage under a failing write or sync at each of its writes in turn:
// the database is left as before or as after the stage, never between.

#include "history/analysis.h"
#include "history/attributes.h"
#include "history/download.h"
#include "history/drawentry.h"
#include "history/upkeep.h"
#include "core/scramble.h"
#include "support/faultstage.h"
#include "support/scriptedprompt.h"
#include "support/testdb.h"
#include "support/upkeepfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace pk;
using namespace pk::test;

namespace {

// The cache size, in pages, for the rows whose pages are written out before a stage ends.
constexpr int kFewPages = 2;
// The message the entry stages must show when their write fails. saysNothingStored compares
// against it exactly.
const QString kNothingStored = QStringLiteral("开奖号码未能保存,历史数据没有改动,请稍后重试!");

// Gives a successful answer with the same body to every request, whatever the URL.
class TextFetcher : public Fetcher {
public:
    explicit TextFetcher(QByteArray body) : body_(std::move(body)) {}
    FetchResult get(const QUrl&) override { return {true, body_, {}}; }

private:
    QByteArray body_;
};

// A history of 200 draws with their statistics, spread over several pages of the
// file; numbers 1..4 in custom zone I, 5..8 in II.
constexpr int kFirst = 2020001;
constexpr int kDraws = 200;
// Zones: 1..4 are 'A', 5..8 are 'B', all others 'N'. The draws and their statistics go in one
// transaction, so the fixture has either all or none of them.
void history(Db& db) {
    db.exec(QStringLiteral("UPDATE 号码特性 SET 所属自定义区间=CASE WHEN 号码<=4 THEN 'A' WHEN 号码<=8 THEN 'B' ELSE 'N' END"));
    Transaction t(db);
    for (int i = 0; i < kDraws; ++i) {
        // The five numbers rise strictly and stay within 1..22. Draw i=0 is 1,2,3,4,5 and draw
        // i=41 is 14,17,19,20,22, the largest case.
        const int a = 1 + i % 14, b = a + 1 + i % 3, c = b + 1 + i % 2, d = c + 1, e = d + 1 + i % 2;
        db.exec(QStringLiteral("INSERT INTO 历史记录 (总期数,号码1,号码2,号码3,号码4,号码5,已完成) VALUES (?,?,?,?,?,?,'Y')"),
                {kFirst + i, a, b, c, d, e});
    }
    // Statistics cover every stored issue, 2020001..2020200.
    ComputeDrawStatistics(db, LoadedAttributes(db), kFirst, kFirst + kDraws - 1);
    t.commit();
}

const QByteArray& historyFixture() {
    // Built once per process, so every case starts from the same bytes.
    static const QByteArray bytes = FixtureBytes(history);
    return bytes;
}

// The zones after the player's edit: 1..4 move to zone III, 20..22 join zone I.
NumberAttributes editedZones(Db& db) {
    NumberAttributes a = LoadedAttributes(db);
    for (int n = 1; n <= 4; ++n) a.customZone[size_t(n)] = QStringLiteral("C");
    for (int n = 20; n <= 22; ++n) a.customZone[size_t(n)] = QStringLiteral("A");
    return a;
}

StageOutcome entryOutcome(const EntryOutcome& out, const ScriptedPrompt& prompt) {
    // The outcome's message is the last prompt text shown, or empty when no prompt appeared.
    return {out.succeeded, prompt.shown.empty() ? QString() : prompt.texts().last()};
}

StageOutcome typed(Db& db, const QString& issue, const std::array<QString, 5>& numbers) {
    ScriptedPrompt prompt;
    const EntryOutcome out = EnterDrawByHand(db, LoadedAttributes(db), nullptr, ManualDrawInput{issue, numbers}, prompt);
    return entryOutcome(out, prompt);
}

// Only DbError becomes a failed outcome carrying its message. Any other exception passes through.
template <class F> StageOutcome throwing(F f) {
    try {
        f();
        return {true, {}};
    } catch (const DbError& e) {
        return {false, e.message()};
    }
}

struct Case {
    QByteArray fixture;
    FaultStage stage;
};

// A name matching no branch leaves run unset, and the test checks for that.
Case historyStage(const QString& name) {
    Case c;
    c.fixture = historyFixture();
    FaultStage& s = c.stage;
    const auto nothingStored = [](const QString& m) { return m == kNothingStored; };
    if (name == QLatin1String("import")) {
        // A corrected draw inside the window and thirty new ones after it.
        QByteArray text = "2020195 02 04 09 13 20\n";
        // Line i carries issue 2020200+i, so the new draws are 2020201..2020230. i=1 gives 02 03
        // 05 06 22, and i=17 wraps back to 01 02 04 05 22.
        for (int i = 1; i <= 30; ++i)
            text += QByteArray::number(kFirst + kDraws - 1 + i) + QString::asprintf(" %02d %02d %02d %02d %02d\n", i % 17 + 1,
                                                                                  i % 17 + 2, i % 17 + 4, i % 17 + 5, 22).toLatin1();
        s.run = [text](std::optional<Db>& db, const QString&) {
            TextFetcher fetcher(text);
            ScriptedPrompt prompt;
            const EntryOutcome out = UpdateHistoryByDownload(*db, LoadedAttributes(*db), nullptr, fetcher, prompt,
                                                             noProgress(), QStringLiteral("http://127.0.0.1:9"));
            StageOutcome o = entryOutcome(out, prompt);
            // Success also requires the exact success text, so a run that ends without it counts
            // as failed.
            o.succeeded = o.succeeded && o.message == QStringLiteral("已成功更新!");
            return o;
        };
        s.saysNothingStored = nothingStored;
    } else if (name == QLatin1String("typed draw")) {
        s.run = [](std::optional<Db>& db, const QString&) { return typed(*db, "2020201", {"2", "7", "11", "19", "22"}); };
        s.saysNothingStored = nothingStored;
    } else if (name == QLatin1String("typed correction")) {
        // The statistics of every later draw follow the corrected one.
        s.run = [](std::optional<Db>& db, const QString&) { return typed(*db, "2020100", {"1", "2", "3", "4", "5"}); };
        s.saysNothingStored = nothingStored;
    } else if (name == QLatin1String("statistics of a range")) {
        // The same history with 和值, 跨度 and 温度值 cleared from 2020150 on, so the range recount has
        // real values to write.
        static const QByteArray stale = FixtureBytes([](Db& db) {
            history(db);
            db.exec(QStringLiteral("UPDATE 历史记录 SET 和值=NULL,跨度=NULL,温度值=NULL WHERE 总期数>=2020150"));
        });
        c.fixture = stale;
        s.run = [](std::optional<Db>& db, const QString&) {
            return throwing([&] { ComputeDrawStatistics(*db, LoadedAttributes(*db), 2020150, 2020200); });
        };
    } else if (name == QLatin1String("custom-zone recount")) {
        s.run = [](std::optional<Db>& db, const QString&) {
            return throwing([&] { RecountCustomZones(*db, editedZones(*db)); });
        };
    } else if (name == QLatin1String("attribute save")) {
        s.run = [](std::optional<Db>& db, const QString&) {
            // SaveNumberAttributes gives only a flag, so a failed save carries no message to
            // check.
            return StageOutcome{SaveNumberAttributes(*db, editedZones(*db)), {}};
        };
    } else if (name == QLatin1String("analysis")) {
        s.run = [](std::optional<Db>& db, const QString&) {
            const NumberAnalysis a = AnalyseNumbers(*db, 0);
            return StageOutcome{a.outcome == NumberAnalysis::Outcome::Done, a.message};
        };
        // startsWith, because text follows this prefix in the message.
        s.saysNothingStored = [](const QString& m) { return m.startsWith(QStringLiteral("分析结果未能保存,分析表没有改动!")); };
    }
    return c;
}

} // namespace

class WriteFaultsTest : public QObject {
    Q_OBJECT
    static void addFaultRows(const char* stage) {
        // Each stage gets four rows: disk full and I/O error, each with the default cache and with
        // kFewPages.
        for (int cache : {0, kFewPages}) {
            const char* where = cache ? ", pages written mid-stage" : "";
            QTest::addRow("%s, disk full%s", stage, where) << QString::fromLatin1(stage) << int(Fault::Full) << cache;
            QTest::addRow("%s, I/O error%s", stage, where) << QString::fromLatin1(stage) << int(Fault::IoError) << cache;
        }
    }

private slots:
    // Installed once, before any row runs.
    void initTestCase() { FaultyFiles::install(); }

    void stage_data() {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("cachePages");  // 0: SQLite's default; few: pages are written out mid-stage
        for (const char* stage : {"import", "typed draw", "typed correction", "statistics of a range",
                                  "custom-zone recount", "attribute save", "analysis"})
            addFaultRows(stage);
    }
    void stage() {
        QFETCH(QString, stage);
        QFETCH(int, fault);
        QFETCH(int, cachePages);
        const Case c = historyStage(stage);
        QVERIFY(c.stage.run);
        FaultReport report;
        CheckWriteFaults(c.fixture, c.stage, Fault(fault), report, cachePages);
        // Nothing is printed for a row that already failed inside CheckWriteFaults.
        if (QTest::currentTestFailed()) return;
        qInfo("%s: %d injection points, %d runs failed", QTest::currentDataTag(), report.points, report.failed);
    }

    // Start-up upkeep: the check, the backup and the compaction of the main database
    // (SQLite writes only the compacted copy; its own connections keep SQLite's
    // default cache), then the distribution table.
    void upkeep_data() {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("cachePages");  // for the distribution table's connection
        addFaultRows("upkeep");
    }
    void upkeep() {
        QFETCH(int, fault);
        QFETCH(int, cachePages);
        UpkeepFolder folder;
        // Compaction's own connections keep the default cache, so it runs only in the cachePages 0
        // rows. The other rows test just the distribution table.
        if (cachePages == 0) compaction(folder, Fault(fault));
        if (QTest::currentTestFailed()) return;
        distributionRebuild(folder, Fault(fault), cachePages);
    }

private:
    static void compaction(const UpkeepFolder& folder, Fault fault) {
        FaultStage s;
        // The stage opens the file by path itself, and compaction keeps every row, so no table may
        // change.
        s.connect = false;
        s.changesTables = false;  // compaction keeps every row
        s.run = [](std::optional<Db>&, const QString& path) {
            // The backup is removed before each run, so a backup found afterwards is one this run
            // wrote.
            QFile::remove(stored::backupDatabasePath(QFileInfo(path).absolutePath()));
            try {
                CompactDatabaseFile(path, true);
                return StageOutcome{true, {}};
            } catch (const UpkeepError& e) {
                return StageOutcome{false, e.message()};
            }
        };
        // folder is captured by reference. It outlives CheckWriteFaults, which is the only user of
        // this check.
        s.alsoCheck = [&folder](const QString& path) {
            QVERIFY(!QFile::exists(folder.temp() + QStringLiteral("Temp_fu.mdb")));
            const QString backup = stored::backupDatabasePath(QFileInfo(path).absolutePath());
            QVERIFY(QFile::exists(backup));
            QCOMPARE(IntegrityOf(backup), QStringLiteral("ok"));
            // The backup must hold the same table lines as the main file it was taken from.
            QCOMPARE(TableLines(backup), TableLines(path));
        };
        FaultReport report;
        CheckWriteFaults(historyFixture(), s, fault, report);
        if (QTest::currentTestFailed()) return;
        qInfo("%s: compaction: %d injection points, %d runs failed", QTest::currentDataTag(), report.points, report.failed);
    }

    // The distribution table: refilled as a whole or left as it was.
    static void distributionRebuild(const UpkeepFolder& folder, Fault fault, int cachePages) {
        // The distribution fixture is filled from the draws up to 2020150, then the main file is
        // restored to all 200. Every run must add the rest, or leave the table as it was.
        const QString main = folder.main();
        writeBytes(main, historyFixture());
        QByteArray distribution;
        {
            const QString path = CreateDistributionDatabase();
            {
                Db m = Db::openExisting(main, QStringLiteral("dist-main"), mainTables());
                Db d = Db::openExisting(path, QStringLiteral("dist-fill"));
                // Keeps 151 of the 200 draws, only for this fill. The main file is written again
                // below.
                m.exec(QStringLiteral("DELETE FROM 历史记录 WHERE 总期数>2020150"));
                QVERIFY(RebuildNumberDistribution(m, d));
            }
            Db::closeConnection(QStringLiteral("dist-main"));
            Db::closeConnection(QStringLiteral("dist-fill"));
            distribution = fileBytes(path);
        }
        writeBytes(main, historyFixture());  // every draw again, where the table holds three in four
        FaultStage rebuild;
        // The distribution database has none of the main tables.
        rebuild.requiredTables = {};
        rebuild.run = [main](std::optional<Db>& db, const QString&) {
            const QString conn = QStringLiteral("dist-source");
            bool ok = false;
            {
                // A connection of its own for each run, closed once the block has destroyed m.
                Db m = Db::openExisting(main, conn, mainTables());
                // Reads the main file and writes only to *db, the distribution database the faults
                // are injected into.
                ok = RebuildNumberDistribution(m, *db);
            }
            Db::closeConnection(conn);
            return StageOutcome{ok, {}};
        };
        FaultReport report;
        CheckWriteFaults(distribution, rebuild, fault, report, cachePages);
        if (QTest::currentTestFailed()) return;
        qInfo("%s: distribution rebuild: %d injection points, %d runs failed", QTest::currentDataTag(), report.points,
              report.failed);
    }
};

QTEST_GUILESS_MAIN(WriteFaultsTest)
#include "writefaults_test.moc"
