#include "history/attributes.h"

#include "history/caipiao.h"

#include <algorithm>
#include <vector>

namespace pk {

namespace {

struct StoredDraw {
    int issue = 0;
    BetNumbers numbers{};
};

StoredDraw readDraw(const Query& q) {
    StoredDraw d;
    d.issue = q.value(0).toInt();
    for (int c = 0; c < 5; ++c) d.numbers[static_cast<size_t>(c)] = q.value(c + 1).toInt();  // NULL reads 0
    return d;
}

// Every stored draw, ascending by issue. The windows of all draws are taken from this one read.
std::vector<StoredDraw> readAllDraws(Db& db) {
    std::vector<StoredDraw> out;
    Query q = db.exec(QStringLiteral("SELECT 总期数,号码1,号码2,号码3,号码4,号码5 FROM 历史记录 ORDER BY 总期数 ASC"));
    while (q.next()) out.push_back(readDraw(q));
    return out;
}

// The stored draws of first..last, ascending, preceded by the nine stored draws before
// `first` that their windows need; `begin` receives the index of the first draw of the range.
std::vector<StoredDraw> readDrawsFor(Db& db, int first, int last, size_t& begin) {
    std::vector<StoredDraw> out;
    Query before = db.exec(QStringLiteral("SELECT 总期数,号码1,号码2,号码3,号码4,号码5 FROM 历史记录 "
                                          "WHERE 总期数<? ORDER BY 总期数 DESC LIMIT 9"),
                           {first});
    while (before.next()) out.push_back(readDraw(before));
    std::reverse(out.begin(), out.end());
    begin = out.size();
    Query range = db.exec(QStringLiteral("SELECT 总期数,号码1,号码2,号码3,号码4,号码5 FROM 历史记录 "
                                         "WHERE 总期数>=? AND 总期数<=? ORDER BY 总期数 ASC"),
                          {first, last});
    while (range.next()) out.push_back(readDraw(range));
    return out;
}

// A stored number outside 01-22 cannot be counted; the whole run stops and writes nothing.
void checkNumbers(const StoredDraw& d) {
    for (int v : d.numbers)
        if (v < 1 || v > 22)
            throw DbError(QStringLiteral("历史记录"),
                          QStringLiteral("第%1期的开奖号码不在01-22之内,无法统计!").arg(d.issue));
}

// The window of the stored draw at `index`: the nine stored draws before it, latest
// first (fewer near the start), exactly as LoadPreviousDraws gives for a stored issue.
int windowAt(const std::vector<StoredDraw>& draws, size_t index, HistoryWindow& w) {
    w = HistoryWindow{};
    w.setRow0(draws[index].numbers);
    int r = 0;
    for (size_t k = index; k > 0 && r < 9; --k) {
        ++r;
        const auto& prev = draws[k - 1].numbers;
        for (int c = 0; c < 5; ++c)
            w.rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = static_cast<std::int16_t>(prev[static_cast<size_t>(c)]);
    }
    return r;
}

int letterCount(const BetNumbers& b, const std::array<QString, 23>& letters, QChar letter) {
    int n = 0;
    for (int v : b)
        if (letters[static_cast<size_t>(v)] == letter) ++n;
    return n;
}

bool validLetters(const NumberAttributes& a) {
    for (int i = 1; i <= 22; ++i)
        if (a.zone[static_cast<size_t>(i)].isEmpty() || a.customZone[static_cast<size_t>(i)].isEmpty()) return false;
    return true;
}

} // namespace

bool LoadNumberAttributes(Db& db, NumberAttributes& attributes) {
    Query q = db.exec(QStringLiteral("SELECT 号码,所属区间,所属自定义区间 FROM 号码特性"));
    NumberAttributes read;
    int rows = 0;
    std::array<bool, 23> seen{};
    while (q.next()) {
        ++rows;
        const int n = q.value(0).toInt();
        if (n < 1 || n > 22 || seen[static_cast<size_t>(n)]) continue;
        seen[static_cast<size_t>(n)] = true;
        read.zone[static_cast<size_t>(n)] = q.value(1).toString().trimmed();
        read.customZone[static_cast<size_t>(n)] = q.value(2).toString().trimmed();
    }
    if (rows < 22) return false;
    for (int n = 1; n <= 22; ++n)
        if (!seen[static_cast<size_t>(n)]) return false;
    if (!validLetters(read)) return false;
    read.loaded = true;
    attributes = read;
    return true;
}

bool SaveNumberAttributes(Db& db, const NumberAttributes& attributes) {
    // Empty letters would wipe the zones the filters read: an unloaded copy is never written.
    if (!validLetters(attributes)) return false;
    try {
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM 号码特性"), {}, 0).toInt() < 22) return false;
        Transaction t(db);
        Query u = db.prepare(QStringLiteral("UPDATE 号码特性 SET 所属区间=?,所属自定义区间=? WHERE 号码=?"));
        for (int n = 1; n <= 22; ++n) {
            u.addBindValue(attributes.zone[static_cast<size_t>(n)]);
            u.addBindValue(attributes.customZone[static_cast<size_t>(n)]);
            u.addBindValue(n);
            u.run();
            if (u.numRowsAffected() < 1) return false;  // a number without its row: roll back
        }
        t.commit();
        return true;
    } catch (const DbError&) {
        return false;
    }
}

void ComputeDrawStatistics(Db& db, const NumberAttributes& zones, int first, int last, Progress& progress) {
    if (first > last) return;
    const NumberAttributes attributes = zones;  // our own copy: the zones may change while events are pumped
    size_t begin = 0;
    const std::vector<StoredDraw> draws = readDrawsFor(db, first, last, begin);
    const size_t end = draws.size();
    if (begin == end) return;
    for (size_t i = begin; i < end; ++i) checkNumbers(draws[i]);

    Transaction t(db);
    Query u = db.prepare(QStringLiteral(
        "UPDATE 历史记录 SET 和值=?,跨度=?,奇数=?,AC值=?,邻号=?,重号=?,温度值=?,连号=?,"
        "区间A=?,区间B=?,区间C=?,区间D=?,自定义区间I=?,自定义区间II=?,自定义区间III=?,已完成='Y' "
        "WHERE 总期数=?"));
    CaiPiao stats;
    stats.beginBit = 1;
    HistoryWindow w;
    const qint64 total = static_cast<qint64>(end - begin);
    for (size_t i = begin; i < end; ++i) {
        const StoredDraw& d = draws[i];
        const int r = windowAt(draws, i, w);
        stats.setHistoryRcord(w);
        stats.curQS = d.issue;
        // Without a previous draw there is nothing to neighbour or repeat.
        const int neighbours = r > 0 ? stats.LinHaoGeSu() : 0;
        const int repeats = r > 0 ? stats.ChongHaoGeSu() : 0;
        u.addBindValue(stats.HeZhi());
        u.addBindValue(stats.KuaDu());
        u.addBindValue(stats.JiShu());
        u.addBindValue(stats.ac());
        u.addBindValue(neighbours);
        u.addBindValue(repeats);
        u.addBindValue(stats.TemperatureN(r));
        u.addBindValue(stats.LianHaoGeSu());
        u.addBindValue(letterCount(d.numbers, attributes.zone, QLatin1Char('A')));
        u.addBindValue(letterCount(d.numbers, attributes.zone, QLatin1Char('B')));
        u.addBindValue(letterCount(d.numbers, attributes.zone, QLatin1Char('C')));
        u.addBindValue(letterCount(d.numbers, attributes.zone, QLatin1Char('D')));
        u.addBindValue(letterCount(d.numbers, attributes.customZone, QLatin1Char('A')));
        u.addBindValue(letterCount(d.numbers, attributes.customZone, QLatin1Char('B')));
        u.addBindValue(letterCount(d.numbers, attributes.customZone, QLatin1Char('C')));
        u.addBindValue(d.issue);
        u.run();
        const qint64 done = static_cast<qint64>(i - begin + 1);
        progress.step(done, total);
        if (progress.stopRequested()) break;  // keep what was computed so far
    }
    t.commit();
}

void RecountCustomZones(Db& db, const NumberAttributes& zones, Progress& progress) {
    // Without a sound assignment there is nothing to count from: zero counts would overwrite every draw.
    if (!validLetters(zones)) return;
    const NumberAttributes attributes = zones;  // our own copy: the zones may change while events are pumped
    const std::vector<StoredDraw> draws = readAllDraws(db);
    for (const StoredDraw& d : draws) checkNumbers(d);
    Transaction t(db);
    SaveNumberAttributes(db, attributes);  // its own savepoint; a refusal leaves the table as it was
    Query u = db.prepare(QStringLiteral(
        "UPDATE 历史记录 SET 自定义区间I=?,自定义区间II=?,自定义区间III=? WHERE 总期数=?"));
    const qint64 total = static_cast<qint64>(draws.size());
    qint64 done = 0;
    for (const StoredDraw& d : draws) {
        u.addBindValue(letterCount(d.numbers, attributes.customZone, QLatin1Char('A')));
        u.addBindValue(letterCount(d.numbers, attributes.customZone, QLatin1Char('B')));
        u.addBindValue(letterCount(d.numbers, attributes.customZone, QLatin1Char('C')));
        u.addBindValue(d.issue);
        u.run();
        progress.step(++done, total);
        if (progress.stopRequested()) break;
    }
    t.commit();
}

} // namespace pk
