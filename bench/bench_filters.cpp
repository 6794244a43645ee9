// filters: the fourteen conditions over every bet of 1..22 for one issue, on a
// copy of the database, once through ApplyCondition (each loads and writes) and
// once through FilterRun (one load, one write), as the bet page's driver does.
#include "bench.h"

#include "engine/bets.h"
#include "engine/filters.h"
#include "engine/stages.h"
#include "history/window.h"
#include "platform/db.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Every bet of 1..22 for the issue, replacing the issue's earlier rows.
void fillBets(pk::Db& db, int issue) {
    std::vector<int> all;
    for (int n = 1; n <= 22; ++n) all.push_back(n);
    pk::WriteGeneratedBets(db, issue, pk::EnumerateBets(pk::NumberPick::from(all, {}), pk::noProgress(), 0, 0), true);
}

// Draws from a text file of lines "issue n1 n2 n3 n4 n5", when the database has none.
void fillHistory(pk::Db& db, const QString& path) {
    if (path.isEmpty() || pk::GetLatestIssue(db) > 0) return;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) throw std::runtime_error("cannot read history file");
    pk::Transaction t(db);
    pk::Query q = db.prepare(QStringLiteral(
        "INSERT INTO 历史记录 (总期数,号码1,号码2,号码3,号码4,号码5,已完成) VALUES (?,?,?,?,?,?,'Y')"));
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QStringList p = in.readLine().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (p.size() != 6) continue;
        for (int i = 0; i < 6; ++i) q.bindValue(i, p[i].toInt());
        q.run();
    }
    t.commit();
}

int run(const bench::Args& args) {
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("bench.db"));
    if (!QFile::copy(args.get(QStringLiteral("db")), copy)) throw std::runtime_error("cannot copy --db");
    pk::Db db = pk::Db::openExisting(copy, QStringLiteral("bench"), pk::mainTables());
    fillHistory(db, args.get(QStringLiteral("history")));
    int issue = args.get(QStringLiteral("issue")).toInt();
    if (issue <= 0) issue = pk::GetLatestIssue(db) + 1;

    fillBets(db, issue);
    QElapsedTimer t;
    t.start();
    int left = 0;
    for (int k = 1; k <= pk::kConditionCount; ++k) {
        const pk::FilterResult r = pk::ApplyCondition(db, k, issue);
        if (!r.skipped) left = r.kept;
        if (left < 1) break;
    }
    bench::print(QStringLiteral("stage"), QStringLiteral("apply-each"));
    bench::print(QStringLiteral("rows"), left);
    bench::print(QStringLiteral("ms"), bench::msSince(t));

    fillBets(db, issue);
    t.restart();
    pk::FilterRun run(db, issue);
    left = run.liveCount();
    for (int k = 1; k <= pk::kConditionCount; ++k) {
        const pk::FilterResult r = run.apply(k);
        if (!r.skipped) left = r.kept;
        if (left < 1) break;
    }
    run.write();
    bench::print(QStringLiteral("stage"), QStringLiteral("filter-run"));
    bench::print(QStringLiteral("rows"), left);
    bench::print(QStringLiteral("ms"), bench::msSince(t));
    db = pk::Db();
    pk::Db::closeConnection(QStringLiteral("bench"));
    return 0;
}

bench::Register r("filters", "--db F [--issue I] [--history TXT]", run);

} // namespace
