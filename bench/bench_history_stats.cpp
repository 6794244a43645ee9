// stats: ComputeDrawStatistics and RecountCustomZones over every stored draw.
// analyse: AnalyseNumbers of one issue.
// Both take --synthetic N to (re)build the database at --db with N generated draws first.

#include "bench.h"

#include "history/analysis.h"
#include "history/attributes.h"
#include "history/shipped.h"
#include "history/window.h"
#include "platform/db.h"

#include <QRandomGenerator>
#include <QVariant>
#include <stdexcept>

namespace {

// N draws of five distinct numbers, 358 a year from 2000001 on, so the history crosses many changes of year.
void buildSynthetic(const QString& path, int draws) {
    // Builds the database at path from the two SQL sources before anything is inserted, so the
    // synthetic draws are added to the tables that build creates; the connection opened next uses
    // its own name so it can be closed on its own at the end.
    pk::BuildShippedDatabase(path, bench::readSource(QStringLiteral("data/schema.sql")),
                             bench::readSource(QStringLiteral("data/content.sql")));
    pk::Db db = pk::Db::openExisting(path, QStringLiteral("bench-synthetic"), pk::mainTables());
    {
        // Every insert runs inside one transaction and is kept only when commit runs after the
        // loop.
        pk::Transaction t(db);
        pk::Query ins = db.prepare(QStringLiteral(
            "INSERT INTO 历史记录 (总期数,号码1,号码2,号码3,号码4,号码5,已完成) VALUES (?,?,?,?,?,?,'Y')"));
        // The fixed seed means the same N always writes the same draws, so timings from separate
        // runs compare like with like.
        QRandomGenerator rng(20180001);
        for (int i = 0; i < draws; ++i) {
            // The issue is year * 1000 + position in the year, the year starting at 2000 and
            // moving on every 358 draws: i=0 gives 2000001, i=357 gives 2000358, i=358 gives
            // 2001001.
            const int issue = (2000 + i / 358) * 1000 + i % 358 + 1;
            // Index 0 is never used; slots 1..22 mark numbers already drawn, and the array is
            // fresh for each draw so only numbers within one draw must differ.
            std::array<bool, 23> taken{};
            ins.addBindValue(issue);
            for (int c = 0; c < 5; ++c) {
                int v;
                // bounded(22) yields 0..21, so v lies in 1..22; a value already taken is drawn
                // again until a free one comes up.
                do v = 1 + static_cast<int>(rng.bounded(22)); while (taken[static_cast<size_t>(v)]);
                taken[static_cast<size_t>(v)] = true;
                ins.addBindValue(v);
            }
            // Binds were added in the order of the six placeholders: issue first, then the five
            // numbers.
            ins.run();
        }
        t.commit();
    }
    // Releases this handle before the named connection is closed, so no open handle still refers
    // to it.
    db = pk::Db();
    pk::Db::closeConnection(QStringLiteral("bench-synthetic"));
}

pk::Db openBenchDb(const bench::Args& a) {
    const QString path = a.get(QStringLiteral("db"));
    if (path.isEmpty()) throw std::runtime_error("--db is required");
    // A non-numeric --synthetic value converts to 0, which builds the database with no draws.
    if (a.has(QStringLiteral("synthetic"))) buildSynthetic(path, a.get(QStringLiteral("synthetic")).toInt());
    return pk::Db::openExisting(path, QStringLiteral("bench"), pk::mainTables());
}

int runStats(const bench::Args& a) {
    pk::Db db = openBenchDb(a);
    pk::NumberAttributes attributes;
    if (!pk::LoadNumberAttributes(db, attributes)) throw std::runtime_error("号码特性 incomplete");
    // first and last bound the statistics run to the whole stored range.
    const int draws = db.scalar(QStringLiteral("SELECT COUNT(*) FROM 历史记录"), {}, 0).toInt();
    const int first = db.scalar(QStringLiteral("SELECT MIN(总期数) FROM 历史记录"), {}, 0).toInt();
    const int last = pk::GetLatestIssue(db);
    QElapsedTimer t;
    t.start();
    pk::ComputeDrawStatistics(db, attributes, first, last);
    const double statsMs = bench::msSince(t);
    t.restart();
    pk::RecountCustomZones(db, attributes);
    const double recountMs = bench::msSince(t);
    bench::print(QStringLiteral("draws"), draws);
    bench::print(QStringLiteral("written"),
                 db.scalar(QStringLiteral("SELECT COUNT(*) FROM 历史记录 WHERE 和值 IS NOT NULL"), {}, 0));
    bench::print(QStringLiteral("recount_ms"), QString::number(recountMs, 'f', 1));
    bench::print(QStringLiteral("ms"), QString::number(statsMs, 'f', 1));
    return 0;
}

int runAnalyse(const bench::Args& a) {
    pk::Db db = openBenchDb(a);
    // Without --issue the issue is 0.
    const int issue = a.get(QStringLiteral("issue"), QStringLiteral("0")).toInt();
    QElapsedTimer t;
    t.start();
    const pk::NumberAnalysis r = pk::AnalyseNumbers(db, issue);
    const double ms = bench::msSince(t);
    bench::print(QStringLiteral("issue"), r.issue);
    bench::print(QStringLiteral("outcome"), r.outcome == pk::NumberAnalysis::Outcome::Done ? QStringLiteral("done") : r.message);
    int scoreA = 0, scoreB = 0;
    // Sums slots 1..22 only; slot 0 of each score array is left out.
    for (int n = 1; n <= 22; ++n) {
        scoreA += r.scoreA[static_cast<size_t>(n)];
        scoreB += r.scoreB[static_cast<size_t>(n)];
    }
    bench::print(QStringLiteral("rows"), r.outcome == pk::NumberAnalysis::Outcome::Done ? 22 : 0);
    bench::print(QStringLiteral("score_a_total"), scoreA);
    bench::print(QStringLiteral("score_b_total"), scoreB);
    bench::print(QStringLiteral("ms"), QString::number(ms, 'f', 1));
    return 0;
}

bench::Register stats("stats", "--db F [--synthetic N]", runStats);
bench::Register analyse("analyse", "--db F --issue I [--synthetic N]", runAnalyse);

} // namespace
