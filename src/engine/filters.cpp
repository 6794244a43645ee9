/*
 * Filters the bets of one issue by one of the numbered conditions. SnapshotCondition reads a
 * condition's inputs from the database: the allowed values, each number's zone letter, and the
 * history window with its count of previous draws. Statistic turns each bet into one value for the
 * condition. ApplyConditionInMemory then marks each live bet kept (1, with a new 序号) or dropped
 * (-1). FilterRun keeps one issue's bets across many apply() calls, and each call takes a fresh
 * snapshot. It also remembers the 序号 and mark it last wrote for each bet, so write() sends only
 * the rows that changed, in one transaction. ApplyCondition is a FilterRun used once: load, apply,
 * write.
 */
#include "engine/filters.h"

#include "engine/conditions.h"
#include "engine/conditiontable.h"
#include "history/caipiao.h"
#include "platform/db.h"

#include <map>
#include <optional>

namespace pk {

namespace {

// Conditions 5, 6 and 7 are the ones that need the history window and the count of earlier draws.
bool isHistoryCondition(int k) { return k >= 5 && k <= 7; }
// Conditions 9 to 14 count the bet's numbers that carry one zone letter.
bool isZoneCondition(int k) { return k >= 9 && k <= 14; }

// Zone conditions 9..11 and 12..14 count the letters A, B, C of their column.
char zoneLetterOf(int k) { return static_cast<char>('A' + (k - 9) % 3); }

} // namespace

ConditionInputs SnapshotCondition(Db& db, int condition, int issue) {
    ConditionInputs in;
    in.condition = condition;
    in.issue = issue;
    // A condition out of range gets the default inputs: no value allowed, no letters, an empty
    // window.
    if (condition < 1 || condition > kConditionCount) return in;

    in.allowed = LoadAllowedValues(db, condition);

    if (isZoneCondition(condition)) {
        // Keyed by 号码; the first row of a number in stored order is the one that counts.
        const QString sql = condition <= 11
            ? QStringLiteral("SELECT 号码,所属区间 FROM 号码特性 ORDER BY rowid")
            : QStringLiteral("SELECT 号码,所属自定义区间 FROM 号码特性 ORDER BY rowid");
        // Indexed by the number itself (1..22), so slot 0 is never used.
        std::array<bool, 23> seen{};
        Query z = db.exec(sql);
        while (z.next()) {
            bool ok = false;
            const int n = z.value(0).toInt(&ok);
            // Rows with a non-numeric number, a number outside 1..22, or a number already seen are
            // skipped. For example, a second row for number 7 cannot replace the letter taken from
            // its first row.
            if (!ok || n < 1 || n > 22 || seen[static_cast<size_t>(n)]) continue;
            seen[static_cast<size_t>(n)] = true;
            const QVariant v = z.value(1);
            // A NULL column reads as an empty string, so the number keeps letter 0 and counts for
            // no zone condition.
            const QString s = v.isNull() ? QString() : v.toString();
            // Only an exact upper-case A, B or C is a zone letter.
            if (s.size() == 1 && s[0] >= QLatin1Char('A') && s[0] <= QLatin1Char('C'))
                in.letter[static_cast<size_t>(n)] = static_cast<char>(s[0].unicode());
        }
    }

    // Only the history conditions load the window. For every other condition previousDraws stays
    // 0.
    if (isHistoryCondition(condition)) in.previousDraws = LoadPreviousDraws(db, in.window, issue);
    return in;
}

namespace {

// One statistic evaluator per filter run: the history conditions reuse one
// statistics object, whose window gets the bet under test as row 0.
class Statistic {
public:
    // The snapshot's window is copied once here. After that, each bet only replaces row 0 of the
    // copy.
    explicit Statistic(const ConditionInputs& in) : in_(in) {
        if (isHistoryCondition(in.condition)) {
            stats_.curQS = in.issue;
            stats_.beginBit = 1;
            window_ = in.window;
        }
    }

    // Gives the bet's value for the condition. For a zone condition it counts the numbers carrying
    // the wanted letter. Example: for condition 10 the letter is 'B'; a bet holding 7 and 15, both
    // with letter B, gives 2.
    int operator()(const BetNumbers& bet) {
        switch (in_.condition) {
        case 1: return ComputeSum(bet);
        case 2: return ComputeSpan(bet);
        case 3: return CountOddNumbers(bet);
        case 4: return CountDistinctDifferences(bet);
        case 8: return CountConsecutivePairs(bet);
        case 5:
        case 6:
        case 7:
            // Row 0 must hold this bet before the record is handed to stats_, or the counts would
            // be those of the previous bet.
            window_.setRow0(bet);
            stats_.setHistoryRcord(window_);
            if (in_.condition == 5) return stats_.LinHaoGeSu();
            if (in_.condition == 6) return stats_.ChongHaoGeSu();
            return stats_.TemperatureN(in_.previousDraws);
        default:
            if (isZoneCondition(in_.condition)) {
                const char want = zoneLetterOf(in_.condition);
                int m = 0;
                for (int v : bet)
                    if (v >= 1 && v <= 22 && in_.letter[static_cast<size_t>(v)] == want) ++m;
                return m;
            }
            // -1 never passes allows(), so a condition without a case drops every bet it judges.
            return -1;
        }
    }

private:
    // Only a reference is held, so the ConditionInputs must outlive the Statistic.
    const ConditionInputs& in_;
    // The filters read statistics only, never the scores, so no generator is needed.
    CaiPiao stats_{[](std::int32_t) { return 0.0f; }};
    HistoryWindow window_{};
};

// allowed has 1000 entries, so any value outside 0..999 fails instead of indexing out of range.
bool allows(const ConditionInputs& in, int m) { return m >= 0 && m < 1000 && in.allowed[static_cast<size_t>(m)]; }

} // namespace

int ConditionStatistic(const ConditionInputs& in, const BetNumbers& bet) {
    // A new Statistic is built on every call, so a history condition copies the window once per
    // bet.
    Statistic s(in);
    return s(bet);
}

FilterResult ApplyConditionInMemory(const ConditionInputs& in, std::vector<Bet>& bets, Progress& progress) {
    FilterResult r;
    if (in.condition < 1 || in.condition > kConditionCount) return r;

    // The live count is both the progress total and the kept count reported by a skipped run.
    qint64 live = 0;
    for (const Bet& b : bets)
        if (b.filterMark >= 0) ++live;
    if (live == 0) return r;

    // Nothing before the issue to compare with: the condition cannot judge, so it leaves every bet as it was.
    if (isHistoryCondition(in.condition) && in.previousDraws <= 0) {
        r.skipped = true;
        r.kept = static_cast<int>(live);
        return r;
    }

    // One Statistic serves the whole loop, so the window is copied only once per run.
    Statistic stat(in);
    for (Bet& b : bets) {
        if (b.filterMark < 0) continue;
        // Kept bets are numbered in visiting order. Example: if the live bets are A, B and C and
        // only B fails, A gets 序号 1 and C gets 2, while B keeps its old 序号 and gets mark -1.
        if (allows(in, stat(b.n))) {
            b.filterMark = 1;
            b.seq = ++r.kept;
        } else {
            b.filterMark = -1;
        }
        // The stop flag is read only after a bet has been marked. The bet just judged keeps its
        // new mark, and the bets not reached keep their old ones.
        progress.step(++r.visited, live);
        if (progress.stopRequested()) {
            r.stopped = true;
            break;
        }
    }
    return r;
}

FilterResult ApplyCondition(Db& db, int condition, int issue, Progress& progress) {
    // An out-of-range condition returns before any bets are loaded.
    if (condition < 1 || condition > kConditionCount) return {};
    FilterRun run(db, issue);
    const FilterResult r = run.apply(condition, progress);
    // The write runs even after a stop, so the marks decided before the stop are stored.
    run.write();
    return r;
}

// stored_ follows bets_ index by index and starts as the values just loaded, so only rows that
// apply() changes count as changed.
FilterRun::FilterRun(Db& db, int issue) : db_(db), issue_(issue), bets_(LoadIssueBets(db, issue, true)) {
    stored_.reserve(bets_.size());
    for (const Bet& b : bets_) stored_.emplace_back(b.seq, b.filterMark);
}

FilterRun::FilterRun(Db& db, int issue, const std::vector<Bet>& issueBets) : db_(db), issue_(issue) {
    // Bets already dropped are not copied, which keeps them out of both apply() and write().
    for (const Bet& b : issueBets)
        if (b.filterMark >= 0) bets_.push_back(b);
    stored_.reserve(bets_.size());
    for (const Bet& b : bets_) stored_.emplace_back(b.seq, b.filterMark);
}

FilterResult FilterRun::apply(int condition, Progress& progress) {
    // With no live bet left, no snapshot is taken, so the database is not read at all.
    if (condition < 1 || condition > kConditionCount || liveCount() == 0) return {};
    // A fresh snapshot on every call means a change to 参数表 or to the zone letters between two
    // applies is seen by the second one.
    return ApplyConditionInMemory(SnapshotCondition(db_, condition, issue_), bets_, progress);
}

int FilterRun::liveCount() const {
    int n = 0;
    for (const Bet& b : bets_)
        if (b.filterMark >= 0) ++n;
    return n;
}

void FilterRun::write(Progress& progress) {
    Transaction t(db_);
    // The changed rows travel in one statement per mark and few thousand rows, each
    // row one integer (ID << 24 | 序号). A row that does not fit the packing goes on its own.
    constexpr int kSeqBits = 24;
    // The map keeps the rows grouped by their new mark, so each statement sets a single 过滤标记
    // value.
    std::map<int, std::vector<qint64>> byMark;
    std::optional<Query> single;
    const qint64 total = static_cast<qint64>(bets_.size());
    for (size_t i = 0; i < bets_.size(); ++i) {
        const Bet& b = bets_[i];
        // Rows whose 序号 and mark match the last write are not sent again.
        if (stored_[i] == std::pair(b.seq, b.filterMark)) continue;
        // Packing needs a non-negative ID and a 序号 from 0 to 16777215. Example: ID 5 with 序号 3
        // packs to 5 << 24 | 3 = 83886083.
        if (b.id >= 0 && b.seq >= 0 && b.seq < (1 << kSeqBits)) {
            byMark[b.filterMark].push_back((qint64(b.id) << kSeqBits) | b.seq);
            continue;
        }
        // The single-row statement is prepared only when the first row that cannot be packed
        // appears. Later such rows reuse it.
        if (!single) single = db_.prepare(QStringLiteral("UPDATE 日志表 SET 序号=?,过滤标记=? WHERE ID=?"));
        single->bindValue(0, b.seq);
        single->bindValue(1, b.filterMark);
        single->bindValue(2, b.id);
        single->run();
    }
    qint64 written = 0;
    for (const auto& [mark, markRows] : byMark) {
        const std::vector<qint64>& rows = markRows;  // clang 14 cannot capture a structured binding
        for (size_t first = 0; first < rows.size(); first += kJsonRowsPerStatement) {
            const size_t end = std::min(rows.size(), first + kJsonRowsPerStatement);
            // The chunk's packed values become text for json_each, one statement per chunk.
            const QString list = JsonIntegers(first, end, [&rows](size_t k) { return rows[k]; });
            // value&16777215 takes the low 24 bits (the 序号) and value>>24 takes the ID back,
            // matching kSeqBits.
            db_.exec(QStringLiteral("UPDATE 日志表 SET 序号=j.value&16777215,过滤标记=? FROM json_each(?) AS j "
                                    "WHERE 日志表.ID=j.value>>24"),
                     {mark, list});
            written += static_cast<qint64>(end - first);
            progress.step(std::min(written, total), total);
        }
    }
    // stored_ is updated only after commit returns. If anything before it throws, the rows still
    // differ from stored_ and are sent again by the next write().
    t.commit();
    for (size_t i = 0; i < bets_.size(); ++i) stored_[i] = {bets_[i].seq, bets_[i].filterMark};
}

} // namespace pk
