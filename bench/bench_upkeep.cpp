// Start-up upkeep of a history database, and a fixture to measure it on.

#include "bench.h"

#include "history/shipped.h"
#include "history/upkeep.h"
#include "platform/db.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QVariant>
#include <algorithm>
#include <array>

namespace {

// Compacts the named file in place and times it, reporting the file size before and after.
int upkeep(const bench::Args& a) {
    const QString db = a.get(QStringLiteral("db"));
    if (db.isEmpty() || !QFileInfo::exists(db)) {
        std::fprintf(stderr, "upkeep: --db FILE must name an existing database\n");
        return 2;
    }
    const qint64 before = QFileInfo(db).size();
    QElapsedTimer t;
    t.start();
    pk::CompactDatabaseFile(db, true);
    const double ms = bench::msSince(t);
    bench::print(QStringLiteral("bytes_before"), before);
    bench::print(QStringLiteral("bytes_after"), QFileInfo(db).size());
    bench::print(QStringLiteral("ms"), QString::number(ms, 'f', 1));
    return 0;
}

// N synthetic completed draws and M bets for the issue after the last draw.
int fixture(const bench::Args& a) {
    const QString out = a.get(QStringLiteral("out"));
    const int draws = a.get(QStringLiteral("draws"), QStringLiteral("10000")).toInt();
    const int bets = a.get(QStringLiteral("bets"), QStringLiteral("26334")).toInt();
    // Negative counts are refused, zero is allowed: with no draws lastIssue stays 0 and the bets
    // go to issue 1.
    if (out.isEmpty() || draws < 0 || bets < 0) {
        std::fprintf(stderr, "fixture: --out FILE [--draws N] [--bets M]\n");
        return 2;
    }
    QElapsedTimer t;
    t.start();
    pk::BuildShippedDatabase(out, bench::readSource(QStringLiteral("data/schema.sql")),
                             bench::readSource(QStringLiteral("data/content.sql")));
    const QString conn = QStringLiteral("bench-fixture");
    int lastIssue = 0;
    {
        pk::Db db = pk::Db::openExisting(out, conn, pk::mainTables());
        pk::Transaction tr(db);
        // Fixed seed, so the same counts always produce the same database.
        QRandomGenerator rng(22005);
        pk::Query ins = db.prepare(QStringLiteral(
            "INSERT INTO 历史记录 (总期数,号码1,号码2,号码3,号码4,号码5,和值,跨度,已完成) VALUES (?,?,?,?,?,?,?,?,'Y')"));
        for (int i = 0; i < draws; ++i) {
            // Each draw starts from the full pool 1..22.
            std::array<int, 22> pool{};
            for (int k = 0; k < 22; ++k) pool[static_cast<size_t>(k)] = k + 1;
            std::array<int, 5> n{};
            for (int k = 0; k < 5; ++k) {
                // j lies in k..21, so the swap brings an unused number into slot k; the five picks
                // are distinct but not sorted.
                const int j = k + static_cast<int>(rng.bounded(22 - k));
                std::swap(pool[static_cast<size_t>(k)], pool[static_cast<size_t>(j)]);
                n[static_cast<size_t>(k)] = pool[static_cast<size_t>(k)];
            }
            // 360 draws a year: i=0 gives 2000001, i=360 gives 2001001; after the loop lastIssue
            // holds the final draw's issue.
            lastIssue = (2000 + i / 360) * 1000 + i % 360 + 1;
            ins.addBindValue(lastIssue);
            for (int v : n) ins.addBindValue(v);
            // 和值 gets the sum of the five numbers and 跨度 the largest minus the smallest, e.g.
            // {3,9,14,20,7} gives 53 and 17.
            ins.addBindValue(n[0] + n[1] + n[2] + n[3] + n[4]);
            ins.addBindValue(*std::max_element(n.begin(), n.end()) - *std::min_element(n.begin(), n.end()));
            ins.run();
        }
        pk::Query bet = db.prepare(QStringLiteral(
            "INSERT INTO 日志表 (ID,序号,总期数,号码1,号码2,号码3,号码4,号码5,过滤标记) VALUES (?,?,?,?,?,?,?,?,0)"));
        int id = 0;
        std::array<int, 5> c{1, 2, 3, 4, 5};
        while (id < bets) {
            ++id;
            // ID and 序号 both take the running count 1..bets.
            bet.addBindValue(id);
            bet.addBindValue(id);
            // Every bet belongs to the issue after the last draw.
            bet.addBindValue(lastIssue + 1);
            for (int v : c) bet.addBindValue(v);
            bet.run();
            // Next five-number combination of 1..22 in ascending order, wrapping round.
            int k = 4;
            while (k >= 0 && c[static_cast<size_t>(k)] == 22 - 4 + k) --k;
            // After {18,19,20,21,22} every slot is at its ceiling, so the sequence starts again
            // and later bets repeat earlier combinations.
            if (k < 0) {
                c = {1, 2, 3, 4, 5};
            } else {
                ++c[static_cast<size_t>(k)];
                for (int j = k + 1; j < 5; ++j) c[static_cast<size_t>(j)] = c[static_cast<size_t>(j - 1)] + 1;
            }
        }
        tr.commit();
    }
    pk::Db::closeConnection(conn);
    bench::print(QStringLiteral("draws"), draws);
    bench::print(QStringLiteral("bets"), bets);
    // The reported size is the file as left after the transaction commits and the connection
    // closes.
    bench::print(QStringLiteral("bytes"), QFileInfo(out).size());
    bench::print(QStringLiteral("ms"), QString::number(bench::msSince(t), 'f', 1));
    return 0;
}

const bench::Register r1("upkeep", "--db FILE   (check, backup and compaction of FILE)", upkeep);
const bench::Register r2("fixture", "--out FILE --draws N --bets M   (a database with N draws and M bets)", fixture);

} // namespace
