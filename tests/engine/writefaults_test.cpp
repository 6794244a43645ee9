// Every bet-engine stage under a failing write or sync at each of its writes in
// turn: the database is left as before or as after the stage, never between. And
// 修改条件 under a read fault at each of its reads, the draw check under a bet it
// cannot read.

#include "engine/betoperations.h"
#include "engine/conditiontable.h"
#include "history/attributes.h"
#include "support/betrows.h"
#include "support/faultstage.h"
#include "support/quietreport.h"
#include "support/scriptedprompt.h"
#include "support/testdb.h"

#include <QTemporaryDir>
#include <QTest>

using namespace pk;
using namespace pk::test;

namespace {

constexpr int kFewPages = 2;
constexpr int kFirst = 2026001;
constexpr int kDrawn = 2026030;  // the latest stored draw, with bets to check
constexpr int kNext = 2026031;   // the next issue, with the bets of eleven numbers

void writeBets(Db& db, int issue, const std::vector<int>& picked) {
    WriteGeneratedBets(db, issue, EnumerateBets(NumberPick::from(picked, {}), noProgress(), 0, 0), false);
}

// Thirty draws with their statistics, the bets of eight numbers for the latest
// one and the 462 bets of eleven numbers for the next, over several pages.
void betsAndHistory(Db& db) {
    Transaction t(db);
    for (int i = 0; i < 30; ++i) {
        const int a = 1 + i % 14, b = a + 1 + i % 3, c = b + 1 + i % 2, d = c + 1, e = d + 1 + i % 2;
        db.exec(QStringLiteral("INSERT INTO 历史记录 (总期数,号码1,号码2,号码3,号码4,号码5,已完成) VALUES (?,?,?,?,?,?,'Y')"),
                {kFirst + i, a, b, c, d, e});
    }
    ComputeDrawStatistics(db, LoadedAttributes(db), kFirst, kDrawn);
    writeBets(db, kDrawn, {1, 3, 5, 7, 9, 11, 13, 15});
    writeBets(db, kNext, {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20});
    // Narrower sums and spans than shipped, so the filters refuse some bets.
    db.exec(QStringLiteral("UPDATE 参数表 SET 值=CASE WHEN 参数 BETWEEN 1040 AND 1060 THEN 1 ELSE 0 END "
                           "WHERE 参数>=1000 AND 参数<2000"));
    db.exec(QStringLiteral("UPDATE 参数表 SET 值=CASE WHEN 参数 BETWEEN 2008 AND 2016 THEN 1 ELSE 0 END "
                           "WHERE 参数>=2000 AND 参数<3000"));
    t.commit();
}

// One click of a bet-page operation, with the answers the player gives.
StageOutcome betOperation(Db& db, BetOperation operation, BetPageInputs in, std::deque<std::optional<QString>> inputs = {},
                          std::function<void()> saveAttributes = {}) {
    ScriptedPrompt prompt;
    prompt.inputs = std::move(inputs);
    QuietReport report;
    BetOperations ops(db, prompt, report, report, std::move(saveAttributes));
    const OperationResult r = ops.run(operation, std::move(in));
    return {!r.failed && r.ran, prompt.shown.empty() ? QString() : prompt.texts().last()};
}

FaultStage engineStage(const QString& name) {
    FaultStage s;
    s.saysNothingStored = [](const QString& m) { return m.contains(QStringLiteral("出错！本步没有保存任何改动。")); };
    if (name == QLatin1String("generation")) {
        // Nine numbers for the next issue, its 462 earlier bets deleted first.
        s.run = [](std::optional<Db>& db, const QString&) {
            BetPageInputs in;
            in.picked = {1, 2, 3, 5, 8, 13, 17, 19, 22};
            return betOperation(*db, BetOperation::Generate, in, {QString::number(kNext)});
        };
    } else if (name == QLatin1String("filter and reduce")) {
        s.run = [](std::optional<Db>& db, const QString&) {
            BetPageInputs in;
            in.ticked[1] = in.ticked[2] = in.ticked[5] = true;
            in.guarantee = GuaranteeType::Four;
            in.gridIssueText = QString::number(kNext);
            Db& d = *db;
            return betOperation(d, BetOperation::FilterReduce, in, {},
                                [&d] { SaveNumberAttributes(d, LoadedAttributes(d)); });
        };
    } else if (name == QLatin1String("final pick")) {
        s.run = [](std::optional<Db>& db, const QString&) {
            BetPageInputs in;
            in.gridIssueText = QString::number(kNext);
            return betOperation(*db, BetOperation::FinalPick, in, {QStringLiteral("5")});
        };
    } else if (name == QLatin1String("draw check")) {
        s.run = [](std::optional<Db>& db, const QString&) {
            BetPageInputs in;
            in.gridIssueText = QString::number(kDrawn);
            return betOperation(*db, BetOperation::DrawCheck, in);
        };
    } else if (name == QLatin1String("deletion")) {
        s.run = [](std::optional<Db>& db, const QString&) { return betOperation(*db, BetOperation::DeleteAll, {}); };
    } else if (name == QLatin1String("range update")) {
        // 修改条件 on the sums: the block cleared, then 30..60 allowed.
        s.run = [](std::optional<Db>& db, const QString&) {
            ScriptedPrompt prompt;
            const ConditionEdit e = EditConditionRange(*db, prompt, 1, 0, QStringLiteral("30"), QStringLiteral("60"));
            // The list label shows what is stored: the new range, or nothing new.
            QTest::qCompare(e.label, e.changed ? QStringLiteral("30≤值≤60") : QString(), "label", "stored range",
                            __FILE__, __LINE__);
            return StageOutcome{e.changed, e.message};
        };
        s.saysNothingStored = [](const QString& m) {
            return m.startsWith(QStringLiteral("修改条件") + QString::fromUtf16(kConditionEditNotStored));
        };
    }
    return s;
}

// The latest draw and its three bets, each among hundreds of bets of the next issue,
// so that every one of the three lies on a page of 日志表 of its own.
void betsOnPagesOfTheirOwn(Db& db) {
    Transaction t(db);
    db.exec(QStringLiteral("INSERT INTO 历史记录 (总期数,号码1,号码2,号码3,号码4,号码5,已完成) VALUES (?,5,1,3,2,4,'Y')"),
            {kDrawn});
    for (const QList<int>& bet : {QList<int>{1, 2, 3, 4, 5}, QList<int>{1, 2, 3, 6, 7}, QList<int>{1, 2, 8, 9, 10}}) {
        addBet(db, kDrawn, bet);
        writeBets(db, kNext, {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20});
    }
    t.commit();
}

// Runs `work` on a connection of its own to the file at `path`: nothing it reads was read before.
template <class Work> auto onFreshConnection(const QString& path, Work work) {
    struct Closing {
        std::optional<Db> db;
        ~Closing() {
            FaultyFiles::disarm();
            db.reset();
            Db::closeConnection(QStringLiteral("fault-read"));
        }
    } c;
    c.db = Db::openExisting(path, QStringLiteral("fault-read"), mainTables());
    return work(*c.db);
}

} // namespace

class WriteFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        FaultyFiles::install();
        fixture_ = FixtureBytes(betsAndHistory);
    }

    void stage_data() {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("cachePages");  // 0: SQLite's default; few: pages are written out mid-stage
        for (const char* stage : {"generation", "filter and reduce", "final pick", "draw check", "deletion", "range update"})
            for (int cache : {0, kFewPages}) {
                const char* where = cache ? ", pages written mid-stage" : "";
                QTest::addRow("%s, disk full%s", stage, where) << QString::fromLatin1(stage) << int(Fault::Full) << cache;
                QTest::addRow("%s, I/O error%s", stage, where) << QString::fromLatin1(stage) << int(Fault::IoError) << cache;
            }
    }
    void stage() {
        QFETCH(QString, stage);
        QFETCH(int, fault);
        QFETCH(int, cachePages);
        const FaultStage s = engineStage(stage);
        QVERIFY(s.run);
        FaultReport report;
        CheckWriteFaults(fixture_, s, Fault(fault), report, cachePages);
        if (QTest::currentTestFailed()) return;
        qInfo("%s: %d injection points, %d runs failed", QTest::currentDataTag(), report.points, report.failed);
    }

    // 修改条件 under a read fault at each of its reads, the list label's read of the new
    // setting included: the range and its label are stored together or not at all.
    void rangeUpdateUnreadable() {
        FaultReport report;
        CheckReadFaults(fixture_, engineStage(QStringLiteral("range update")), report);
        if (QTest::currentTestFailed()) return;
        QVERIFY(report.failed > 0);
        qInfo("%d reads, %d runs failed", report.points, report.failed);
    }

    // A bet past the first that cannot be read fails the draw check: the failed step
    // is never taken for the end of the bets, so the check stores nothing and says so.
    void drawCheckUnreadableSecondBet() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("faults.db"));
        writeBytes(path, FixtureBytes(betsOnPagesOfTheirOwn));
        const QStringList before = TableLines(path);

        // The page that holds the issue's second bet: the last one its lookup reads.
        int pageSize = 0;
        const int page = onFreshConnection(path, [&pageSize](Db& db) {
            pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toInt();
            const QVariant second = db.scalar(
                QStringLiteral("SELECT ID FROM 日志表 WHERE 总期数=? ORDER BY ID LIMIT 1 OFFSET 1"), {kDrawn});
            FaultyFiles::armReads(0, pageSize);
            db.scalar(QStringLiteral("SELECT 号码1 FROM 日志表 WHERE ID=?"), {second});
            return FaultyFiles::pagesRead().empty() ? 0 : FaultyFiles::pagesRead().back();
        });
        QVERIFY(page > 1);
        // That page fails at the second row's step, not when the statement runs.
        onFreshConnection(path, [&](Db& db) {
            FaultyFiles::armReads(page, pageSize);
            Query q = db.exec(QStringLiteral("SELECT 号码1 FROM 日志表 WHERE 总期数=? ORDER BY ID"), {kDrawn});
            QVERIFY(q.next());
            QVERIFY_THROWS_EXCEPTION(DbError, q.next());
        });
        if (QTest::currentTestFailed()) return;

        BetPageInputs in;
        in.gridIssueText = QString::number(kDrawn);
        const StageOutcome failed = onFreshConnection(path, [&](Db& db) {
            FaultyFiles::armReads(page, pageSize);
            return betOperation(db, BetOperation::DrawCheck, in);
        });
        QVERIFY(FaultyFiles::fired());
        QVERIFY2(!failed.succeeded, qPrintable(failed.message));
        QVERIFY2(failed.message.startsWith(QStringLiteral("开奖核对出错！本步没有保存任何改动。")), qPrintable(failed.message));
        QCOMPARE(IntegrityOf(path), QStringLiteral("ok"));
        QCOMPARE(TableLines(path), before);

        // Readable, the same check writes the hits of all three bets.
        const StageOutcome checked =
            onFreshConnection(path, [&](Db& db) { return betOperation(db, BetOperation::DrawCheck, in); });
        QVERIFY2(checked.succeeded, qPrintable(checked.message));
        onFreshConnection(path, [](Db& db) {
            QCOMPARE(db.scalar(QStringLiteral("SELECT group_concat(买中号码个数) FROM (SELECT 买中号码个数 FROM 日志表 "
                                              "WHERE 总期数=? ORDER BY ID)"), {kDrawn}).toString(),
                     QStringLiteral("5,3,2"));
        });
    }

private:
    QByteArray fixture_;
};

QTEST_GUILESS_MAIN(WriteFaultsTest)
#include "writefaults_test.moc"
