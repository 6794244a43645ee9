/*
 * Turns a player's number selection into five-number bets for an issue and carries them through
 * the later stages held in 日志表: generation, guarantee reduction, final pick, the closing writes of
 * filter, reduce and pick, and the draw check. The reduction, pick and draw-check stages share one
 * path through ChangeIssueBets: the issue's bets are loaded, a copy is kept, the in-memory stage
 * changes them, and only rows that differ from the copy are written back in one transaction. The
 * in-memory forms can also be called alone, leaving storage to StoreFilterAndReduction or
 * StoreFinalPick. Numbers run 1..22 and index 23-slot arrays directly, with slot 0 unused.
 */
#include "engine/stages.h"

#include "history/betstats.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>

namespace pk {

namespace {

// Guards every use of a number as an array index or bit position, so anything outside 1..22 is
// skipped rather than read out of range.
bool validNumber(int n) { return n >= 1 && n <= 22; }

} // namespace

// Picked numbers are read first, then bankers; a number listed only as a banker still becomes a
// candidate, and a number listed twice just sets the same flag again.
NumberPick NumberPick::from(const std::vector<int>& picked, const std::vector<int>& bankers) {
    NumberPick p;
    for (int n : picked)
        if (validNumber(n)) p.candidate[static_cast<size_t>(n)] = true;
    for (int n : bankers)
        if (validNumber(n)) p.candidate[static_cast<size_t>(n)] = p.banker[static_cast<size_t>(n)] = true;
    return p;
}

int NumberPick::candidates() const { return static_cast<int>(std::count(candidate.begin(), candidate.end(), true)); }
int NumberPick::bankers() const { return static_cast<int>(std::count(banker.begin(), banker.end(), true)); }
int NumberPick::combinationCount() const { return CountCombinationsWithBankers(candidates(), 5, bankers()); }

std::vector<BetNumbers> EnumerateBets(const NumberPick& pick, Progress& progress, qint64 base, qint64 total,
                                      bool* stopped) {
    std::vector<BetNumbers> out;
    // The max with 0 keeps a negative count from turning into a huge size_t reservation.
    out.reserve(static_cast<size_t>(std::max(0, pick.combinationCount())));
    const int k = pick.bankers();
    const auto& c = pick.candidate;
    const auto bk = [&](int n) { return pick.banker[static_cast<size_t>(n)] ? 1 : 0; };
    if (stopped) *stopped = false;
    // The upper bounds 18..22 leave room for the remaining ascending numbers, so each set comes
    // out once and in lexicographic order; with candidates 1..5 only, the single bet is
    // {1,2,3,4,5}.
    for (int a = 1; a <= 18; ++a) {
        if (!c[size_t(a)]) continue;
        for (int b = a + 1; b <= 19; ++b) {
            if (!c[size_t(b)]) continue;
            for (int cc = b + 1; cc <= 20; ++cc) {
                if (!c[size_t(cc)]) continue;
                for (int d = cc + 1; d <= 21; ++d) {
                    if (!c[size_t(d)]) continue;
                    for (int e = d + 1; e <= 22; ++e) {
                        if (!c[size_t(e)]) continue;
                        // Every banker is also a candidate, so a set can hold at most k bankers,
                        // and reaching k means it holds all of them; with bankers 3 and 7,
                        // {1,2,3,4,5} scores 1 and is skipped.
                        if (bk(a) + bk(b) + bk(cc) + bk(d) + bk(e) >= k) out.push_back({a, b, cc, d, e});
                        // The reported value is base plus the bets kept so far, so it stays flat
                        // across rejected sets.
                        progress.step(base + static_cast<qint64>(out.size()), total);
                        if (progress.stopRequested()) {
                            if (stopped) *stopped = true;
                            return out;
                        }
                    }
                }
            }
        }
    }
    return out;
}

int WriteGeneratedBets(Db& db, int issue, const std::vector<BetNumbers>& bets, bool deleteEarlier, Progress& progress) {
    Transaction t(db);
    // IDs continue after the largest one ever stored, also when the issue's rows are deleted first.
    const qint64 id = db.scalar(QStringLiteral("SELECT max(ID) FROM 日志表"), {}, 0).toLongLong();
    if (deleteEarlier) db.exec(QStringLiteral("DELETE FROM 日志表 WHERE 总期数=?"), {issue});
    // Each bet's five numbers packed in five bits apiece.
    const qint64 total = static_cast<qint64>(bets.size());
    // Rows go in batches of kJsonRowsPerStatement, each batch passed as one JSON array of packed
    // integers.
    for (size_t first = 0; first < bets.size(); first += kJsonRowsPerStatement) {
        const size_t end = std::min(bets.size(), first + kJsonRowsPerStatement);
        const QString rows = JsonIntegers(first, end, [&bets](size_t i) {
            qint64 packed = 0;
            // Five bits hold up to 31, enough for 22; {1,2,3,4,5} packs to 1·2^20 + 2·2^15 +
            // 3·2^10 + 4·2^5 + 5 = 1117317, which the SELECT unpacks with the shifts and masks.
            for (int c = 0; c < 5; ++c) packed = (packed << 5) | bets[i][static_cast<size_t>(c)];
            return packed;
        });
        // With json_each's key counting from 0, a largest ID of 100 gives the first batch's rows
        // IDs 101, 102, … and 序号 1, 2, …; later batches continue through the `first` offset.
        db.exec(QStringLiteral("INSERT INTO 日志表 (ID,序号,总期数,号码1,号码2,号码3,号码4,号码5,过滤标记) "
                               "SELECT ?+key+1,?+key+1,?,value>>20,(value>>15)&31,(value>>10)&31,(value>>5)&31,value&31,0 "
                               "FROM json_each(?) ORDER BY key"),
                {id + static_cast<qint64>(first), static_cast<qint64>(first), issue, rows});
        progress.step(static_cast<qint64>(end), total);
    }
    // Counted inside the transaction, so without deleteEarlier the issue's earlier rows are
    // included.
    const int present = CountIssueBets(db, issue);
    t.commit();
    return present;
}

void WriteChangedBetMarks(Db& db, const std::vector<Bet>& before, const std::vector<Bet>& after) {
    // The five numbers are not compared; only 序号 and the mark and hit fields decide whether a row
    // is rewritten.
    const auto same = [](const Bet& o, const Bet& b) {
        return o.id == b.id && o.seq == b.seq && o.filterMark == b.filterMark && o.reduceMark == b.reduceMark &&
               o.pickMark == b.pickMark && o.hits == b.hits;
    };
    std::vector<Bet> changed;
    // Rows beyond the end of `before` count as changed.
    for (size_t i = 0; i < after.size(); ++i)
        if (i >= before.size() || !same(before[i], after[i])) changed.push_back(after[i]);
    WriteBetMarks(db, changed);
}

namespace {

// Loads the issue's bets, lets `work` change them in memory and writes back what
// changed in one transaction; an issue without bets gives an empty result.
template <class Result, class Work> Result ChangeIssueBets(Db& db, int issue, Work work) {
    std::vector<Bet> bets = LoadIssueBets(db, issue);
    if (bets.empty()) return {};
    // The copy must be taken before `work` runs, since it is the baseline for deciding what to
    // write.
    const std::vector<Bet> before = bets;
    const Result r = work(bets);
    // Only the write runs in the transaction; the in-memory work happens before it is opened.
    Transaction t(db);
    WriteChangedBetMarks(db, before, bets);
    t.commit();
    return r;
}

} // namespace

// ---- guarantee reduction --------------------------------------------------

namespace {

// A bet shares at least n numbers with a kept bet exactly when one of its
// n-number subsets lies inside that kept bet. So every kept bet marks its
// n-subsets (as 22-bit masks) and a later bet is covered when one of its own
// n-subsets is marked: one pass, C(5, n) probes per bet.
class CoverSet {
public:
    // 2^16 words of 64 bits give one bit for each of the 2^22 possible 22-bit masks (512 KiB).
    explicit CoverSet(int n) : n_(n), bits_(size_t(1) << (22 - 6)) {}

    bool covered(const BetNumbers& b) const {
        if (n_ < 1) return true;  // everything shares at least nothing
        bool hit = false;
        forSubsets(b, [&](std::uint32_t m) { hit = hit || test(m); });
        return hit;
    }
    void add(const BetNumbers& b) {
        forSubsets(b, [&](std::uint32_t m) { bits_[m >> 6] |= std::uint64_t(1) << (m & 63); });
    }

private:
    template <class F> void forSubsets(const BetNumbers& b, F f) const {
        if (n_ > 5) return;  // five numbers never share six
        // The 32 values of sel are every subset of the five positions; those with n_ bits set give
        // C(5, n) subsets, for n = 3 ten of them.
        for (std::uint32_t sel = 0; sel < 32; ++sel) {
            if (std::popcount(sel) != n_) continue;
            std::uint32_t m = 0;
            bool ok = true;
            for (int i = 0; i < 5; ++i) {
                if (!(sel & (1u << i))) continue;
                const int v = b[static_cast<size_t>(i)];
                if (!validNumber(v)) {
                    ok = false;  // a number outside 1..22 is shared with nothing
                    break;
                }
                // Number v sets bit v-1, so 22 sets bit 21 and the mask fits the table.
                m |= 1u << (v - 1);
            }
            // A bet with a repeated number yields a mask with fewer than n_ bits, and such a
            // subset is neither marked nor probed.
            if (ok && std::popcount(m) == n_) f(m);
        }
    }
    // The high bits of the mask pick the word, the low six the bit within it.
    bool test(std::uint32_t m) const { return (bits_[m >> 6] >> (m & 63)) & 1; }

    int n_;
    std::vector<std::uint64_t> bits_;
};

} // namespace

ReduceResult ReduceBetsInMemory(int n, std::vector<Bet>& bets, Progress& progress) {
    ReduceResult r;
    // Resetting first is what leaves rows after a stop at 0 (undecided) when no kept bet covers
    // them.
    for (Bet& b : bets) b.reduceMark = 0;
    CoverSet cover(n);
    const qint64 total = static_cast<qint64>(bets.size());
    qint64 done = 0;
    for (Bet& b : bets) {
        if (r.stopped) {
            // Decided only when an already kept bet rules it out; the rest stay undecided.
            if (cover.covered(b.n)) b.reduceMark = -1;
            continue;
        }
        // The first bet is always kept; since covered() is true for everything when n < 1, only
        // that first bet survives then.
        if (r.kept > 0 && cover.covered(b.n)) {
            b.reduceMark = -1;
        } else {
            b.reduceMark = n;
            b.seq = ++r.kept;
            cover.add(b.n);
        }
        progress.step(++done, total);
        // The row just handled is already decided when the stop is seen; the stop only changes how
        // the following rows are treated.
        if (progress.stopRequested()) r.stopped = true;
    }
    return r;
}

ReduceResult ReduceBets(Db& db, int n, int issue, Progress& progress) {
    return ChangeIssueBets<ReduceResult>(db, issue,
                                         [&](std::vector<Bet>& bets) { return ReduceBetsInMemory(n, bets, progress); });
}

// ---- final pick -----------------------------------------------------------

PickResult PickFinalBetsInMemory(int k, std::vector<Bet>& bets, Progress& progress) {
    PickResult r;
    const int n = static_cast<int>(bets.size());
    // This also covers an empty list, which gives picked 0.
    if (k >= n) {
        for (Bet& b : bets) b.pickMark = 1;
        r.picked = n;
        return r;
    }
    for (Bet& b : bets) b.pickMark = 0;

    // Bets are in stored order; a stable sort keeps it among equal 号码3.
    std::vector<size_t> order(bets.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Sorting the indices by 号码3, rather than the bets, leaves the bets in stored order for the
    // second ranking.
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return bets[x].n[2] < bets[y].n[2]; });
    int p = 0;
    for (size_t i : order) {
        // The score is the rank in that order, so larger 号码3 scores higher; with 号码3 of 5, 9, 9 in
        // stored order the scores are 1, 2, 3 and k = 1 keeps the third bet.
        bets[i].pickMark = ++p;
        progress.step(p, n);
        if (progress.stopRequested()) {
            r.stopped = true;
            break;
        }
    }

    // Highest score first; equal scores (rows left unscored by a stop) in stored order.
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t x, size_t y) { return bets[x].pickMark > bets[y].pickMark; });
    for (size_t pos = 0; pos < order.size(); ++pos) {
        Bet& b = bets[order[pos]];
        // A negative k keeps nothing: every row then gets -1.
        if (pos < static_cast<size_t>(std::max(k, 0)))
            b.seq = static_cast<int>(pos) + 1;
        else
            b.pickMark = -1;
    }
    r.picked = k;
    return r;
}

PickResult PickFinalBets(Db& db, int k, int issue, Progress& progress) {
    return ChangeIssueBets<PickResult>(db, issue,
                                       [&](std::vector<Bet>& bets) { return PickFinalBetsInMemory(k, bets, progress); });
}

void StoreFilterAndReduction(Db& db, int issue, FilterRun* filters, bool deleteFailed, const std::vector<Bet>& reduced,
                             Progress& progress) {
    Transaction t(db);
    // A null `filters` skips both the filter marks and the deletion of failed rows.
    if (filters) {
        filters->write(progress);
        if (deleteFailed) db.exec(QStringLiteral("DELETE FROM 日志表 WHERE 过滤标记<0 AND 总期数=?"), {issue});
        progress.step(0, 0);
    }
    if (!reduced.empty()) {
        // `reduced` is every row of the issue the filters left: mark them all removed in
        // one statement, then write only the kept and undecided ones.
        db.exec(QStringLiteral("UPDATE 日志表 SET 缩水标记=-1 WHERE 总期数=?"), {issue});
        progress.step(0, 0);
        Query q = db.prepare(QStringLiteral("UPDATE 日志表 SET 序号=?,缩水标记=? WHERE ID=?"));
        int written = 0;
        for (const Bet& b : reduced) {
            // Rows left at -1 by the blanket update need no second write.
            if (b.reduceMark < 0) continue;
            if (++written % 500 == 0) progress.step(written, 0);
            q.bindValue(0, b.seq);
            q.bindValue(1, b.reduceMark);
            q.bindValue(2, b.id);
            q.run();
        }
    }
    // This runs even when `reduced` is empty, so rows of the issue already marked removed are
    // deleted as well.
    db.exec(QStringLiteral("DELETE FROM 日志表 WHERE 缩水标记<0 AND 总期数=?"), {issue});
    t.commit();
}

void StoreFinalPick(Db& db, int issue, const std::vector<Bet>& before, const std::vector<Bet>& after) {
    Transaction t(db);
    WriteChangedBetMarks(db, before, after);
    // The deletion follows the mark write in the same transaction, so rows just marked -1 go with
    // it.
    db.exec(QStringLiteral("DELETE FROM 日志表 WHERE 精选标记<0 AND 总期数=?"), {issue});
    t.commit();
}

// ---- draw check -----------------------------------------------------------

DrawCheckResult CheckBetsAgainstDraw(Db& db, Prompt& prompt, int issue, Progress& progress) {
    const QString title = QStringLiteral("出错啦!");
    if (issue < 1) {
        prompt.message(QStringLiteral("没有要核对的号码！请先选号！"), BoxIcon::Information, BoxButtons::Ok, title);
        return {};
    }
    // Only the first matching draw row is read; without one, `drawn` stays all zero and the check
    // is skipped.
    Query draw = db.exec(QStringLiteral("SELECT 号码1,号码2,号码3,号码4,号码5 FROM 历史记录 WHERE 总期数=?"), {issue});
    const bool haveDraw = draw.next();
    std::array<int, 23> drawn{};
    for (int c = 0; haveDraw && c < 5; ++c) {
        const int v = draw.value(c).toInt();
        if (validNumber(v)) drawn[static_cast<size_t>(v)] = 1;
    }
    draw.finish();

    // Without a draw no bet is read; without bets nothing is written.
    DrawCheckResult r;
    if (haveDraw)
        r = ChangeIssueBets<DrawCheckResult>(db, issue, [&](std::vector<Bet>& bets) {
            DrawCheckResult c;
            c.ran = true;
            const qint64 count = static_cast<qint64>(bets.size());
            // The value starts at 1 and rises only while below the count, so three bets report 1,
            // 2, 3, 3 and the bar ends full.
            qint64 value = 1;
            progress.step(value, count);
            for (Bet& b : bets) {
                int hits = 0;
                // Each of the five positions is counted, so a number repeated in a bet would add a
                // hit each time.
                for (int v : b.n)
                    if (validNumber(v)) hits += drawn[static_cast<size_t>(v)];
                b.hits = hits;
                ++c.checked;
                if (count > value) ++value;
                c.best = std::max(c.best, hits);
                progress.step(value, count);
                if (progress.stopRequested()) {
                    c.stopped = true;
                    break;
                }
            }
            return c;
        });
    // `ran` stays false both when no draw is stored and when ChangeIssueBets found no bets and
    // returned an empty result; both cases get this message.
    if (!r.ran)
        prompt.message(QStringLiteral("第%1期的日志记录或历史记录不完整！\r\n\r\n          无法核对哦^_^！！").arg(issue),
                       BoxIcon::Information, BoxButtons::Ok, title);
    return r;
}

} // namespace pk
