/*
 * Validates hand-typed draws, stores draws through DrawBatch, and parses the downloaded history
 * text. A DrawBatch holds one outer transaction: each add() writes one draw's numbers in a nested
 * transaction. commit() then recomputes the statistics from the earliest written issue to the
 * latest stored one before committing; SaveDrawRecord and ImportDrawText both go through it.
 * DrawText splits a text into digit runs once and indexes the runs that can be issues, so find()
 * answers each issue with a binary search.
 */
#include "history/drawentry.h"

#include "history/upkeep.h"
#include "history/window.h"
#include "platform/numbertext.h"

#include <algorithm>
#include <cmath>

namespace pk {

namespace {

// Passes the steps on (events are still pumped) but never stops: the statistics
// of written draws are never left half done.
class WithoutStop : public Progress {
public:
    explicit WithoutStop(Progress& inner) : inner_(inner) {}
    void step(qint64 done, qint64 total) override { inner_.step(done, total); }
    // The statistics pass never sees a stop request, so once commit() starts it, it runs to the
    // end of its range.
    bool stopRequested() const override { return false; }

private:
    Progress& inner_;
};

bool IsDigitChar(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// Above MaxIssue, so a capped run never matches an issue. A value below the cap is multiplied by
// 10 and gets one digit added before the check, so the intermediate value stays under 2^44 and
// fits in qint64.
constexpr qint64 kRunCap = qint64(1) << 40;  // far above any issue; keeps a long run finite

} // namespace

bool ValidateManualDraw(const ManualDrawInput& input) {
    // The value typed is what counts: "0.6" is no number 1 and "22.5" no number 22.
    const auto whole = [](const QString& box, double low, double high, int& value) {
        const double v = LeadingValue(box);
        // The negated range test also refuses a NaN, which compares false with both bounds; v !=
        // floor(v) refuses fractions such as 22.5.
        if (!(v >= low && v <= high) || v != std::floor(v)) return false;
        value = static_cast<int>(v);
        return true;
    };
    std::array<int, 23> seen{};
    for (const QString& box : input.numbers) {
        int v = 0;
        if (!whole(box, 1, 22, v)) return false;
        // seen is indexed by the number itself: 3 typed in two boxes makes its count 2 and fails
        // the input.
        if (++seen[static_cast<size_t>(v)] > 1) return false;
    }
    // The issue box holds seven digits; a longer number would make the next issue (latest + 1) overflow.
    int issue = 0;
    return whole(input.issue, 1, MaxIssue, issue);
}

// ---- storing ----

DrawBatch::DrawBatch(Db& db, const NumberAttributes& attributes)
    : db_(db), attributes_(attributes), transaction_(db) {
    // Statistics columns are left as they are: commit() rewrites them in the same transaction.
    upsert_ = db_.prepare(QStringLiteral(
        "INSERT INTO 历史记录 (总期数,号码1,号码2,号码3,号码4,号码5,已完成) VALUES (?,?,?,?,?,?,'Y') "
        "ON CONFLICT(总期数) DO UPDATE SET 号码1=excluded.号码1,号码2=excluded.号码2,号码3=excluded.号码3,"
        "号码4=excluded.号码4,号码5=excluded.号码5,已完成='Y'"));
}

bool DrawBatch::add(int issue, const DrawNumbers& numbers, QString* error) {
    try {
        // The nested transaction confines a refused draw to itself: on a throw only this draw is
        // undone, and the batch's outer transaction goes on.
        Transaction one(db_);
        upsert_.addBindValue(issue);
        // Binds in placeholder order: the issue first, then the five numbers as given, unsorted.
        for (int n : numbers) upsert_.addBindValue(n);
        upsert_.run();
        one.commit();
    } catch (const DbError& e) {
        if (error) *error = e.message();
        return false;
    } catch (const std::exception& e) {
        if (error) *error = QString::fromUtf8(e.what());
        return false;
    }
    // Only successful writes move first_ and written_, so commit() recomputes from the earliest
    // draw actually written.
    first_ = std::min(first_, issue);
    ++written_;
    return true;
}

bool DrawBatch::commit(Progress& progress, QString* error) {
    try {
        WithoutStop steps(progress);
        // With no draw written, only the commit runs. Otherwise the range first_..latest covers
        // every later draw whose statistics depend on the written ones.
        if (written_ > 0) ComputeDrawStatistics(db_, attributes_, first_, GetLatestIssue(db_), steps);
        transaction_.commit();
    } catch (const DbError& e) {
        if (error) *error = e.message();
        return false;  // the transaction's destructor undoes the whole batch
    } catch (const std::exception& e) {
        if (error) *error = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

bool SaveDrawRecord(Db& db, const NumberAttributes& attributes, int issue, const DrawNumbers& numbers, QString* error) {
    try {
        DrawBatch batch(db, attributes);
        if (!batch.add(issue, numbers, error)) return false;
        return batch.commit(noProgress(), error);
    } catch (const DbError& e) {
        if (error) *error = e.message();
        return false;
    }
}

EntryOutcome FinishHistoryUpdate(Db& db, Db* distribution) {
    EntryOutcome out;
    out.succeeded = true;
    try {
        // With 2018050 as the latest stored issue the page proposes 2018051.
        out.nextIssue = GetLatestIssue(db) + 1;
    } catch (const DbError&) {
        out.nextIssue = 0;  // the draws are stored; the page keeps its issue box
    }
    if (distribution) RebuildNumberDistribution(db, *distribution);  // reports nothing, as at start-up
    return out;
}

EntryOutcome EnterDrawByHand(Db& db, const NumberAttributes& attributes, Db* distribution,
                             const ManualDrawInput& input, Prompt& prompt) {
    if (!ValidateManualDraw(input)) {
        prompt.message(QStringLiteral("输入有误或不完整,请核对后重新输入!"), BoxIcon::Critical);
        return {};
    }
    DrawNumbers numbers{};
    // Validation has already passed, so each box reads as a whole number in range here.
    for (size_t i = 0; i < 5; ++i) numbers[i] = LeadingNumber32(input.numbers[i]);
    if (!SaveDrawRecord(db, attributes, LeadingNumber32(input.issue), numbers)) {
        prompt.message(QStringLiteral("开奖号码未能保存,历史数据没有改动,请稍后重试!"), BoxIcon::Critical);
        return {};
    }
    return FinishHistoryUpdate(db, distribution);
}

// ---- the history text ----

QString NormalizeDrawText(QStringView text) {
    QString out;
    out.reserve(text.size() + 1);
    QChar last;
    // Each run of non-digits becomes one '#': 2018001, 03 05 gives 2018001#03#05. The initial last
    // is a null character, so leading non-digits also produce a '#'.
    for (QChar c : text) {
        if (IsDigitChar(c)) {
            out += c;
            last = c;
        } else if (last != QLatin1Char('#')) {
            out += QLatin1Char('#');
            last = QLatin1Char('#');
        }
    }
    return out;
}

DrawText::DrawText(QStringView text) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (!IsDigitChar(text[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        qint64 value = 0;
        bool capped = false;
        for (; i < n && IsDigitChar(text[i]); ++i) {
            value = value * 10 + (text[i].unicode() - '0');
            if (value >= kRunCap) {
                value = kRunCap;
                capped = true;
            }
        }
        // A run such as 03 keeps its value 3 in runs_ for the number lookups but is not indexed as
        // an issue; a lone 0 is still indexed.
        const bool leadingZero = text[start] == QLatin1Char('0') && i - start > 1;
        if (!capped && !leadingZero) issueRuns_.emplace_back(value, runs_.size());
        runs_.push_back(value);
    }
    // Sorting the pairs orders equal values by run index, so lower_bound with (issue, 0) lands on
    // the issue's first occurrence in text order.
    std::sort(issueRuns_.begin(), issueRuns_.end());  // by value, then text order
}

DrawText::Found DrawText::find(int issue, DrawNumbers& numbers) const {
    Found found = Found::No;
    const size_t count = runs_.size();
    auto it = std::lower_bound(issueRuns_.begin(), issueRuns_.end(), std::pair<qint64, size_t>(issue, 0));
    for (; it != issueRuns_.end() && it->first == issue; ++it) {
        const size_t r = it->second;
        // Any occurrence turns the result from No to Rejected, which stays unless a later
        // occurrence has valid numbers.
        found = Found::Rejected;
        DrawNumbers candidate{};
        std::array<bool, 23> seen{};
        // The five runs after r must exist: with runs 2018001, 3, 5, 12, 19, 22 and r = 0, count
        // is 6 and 0 + 5 < 6 holds.
        bool valid = r + 5 < count;
        for (size_t k = 0; valid && k < 5; ++k) {
            const qint64 v = runs_[r + 1 + k];
            // Stops at the first value outside 1..22 or already seen; a repeated 5 makes this
            // occurrence invalid, and the next occurrence of the issue is tried.
            valid = v >= 1 && v <= 22 && !seen[static_cast<size_t>(v)];
            if (valid) {
                seen[static_cast<size_t>(v)] = true;
                candidate[k] = static_cast<int>(v);
            }
        }
        if (valid) {
            numbers = candidate;
            return Found::Yes;
        }
    }
    return found;
}

bool ParseDrawLine(int issue, QStringView text, DrawNumbers& numbers) {
    // Builds a DrawText for a single lookup, whereas ImportDrawText builds one for the whole
    // window.
    return DrawText(text).find(issue, numbers) == DrawText::Found::Yes;
}

} // namespace pk
