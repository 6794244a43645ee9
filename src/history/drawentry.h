#pragma once
// Draw entry: a draw typed by hand or found in the downloaded history text is
// stored with its statistics, and the statistics of later draws follow it.

#include "history/attributes.h"
#include "platform/db.h"
#include "platform/progress.h"
#include "platform/prompt.h"

#include <QString>
#include <QStringView>
#include <array>
#include <utility>
#include <climits>
#include <vector>

namespace pk {

// One draw's five numbers in the order typed or found; never sorted.
using DrawNumbers = std::array<int, 5>;

// The texts of the entry boxes: the issue box and the five number boxes.
struct ManualDrawInput {
    QString issue;
    std::array<QString, 5> numbers;
};

// The largest issue number: seven digits, as the issue box holds.
constexpr int MaxIssue = 9999999;

// True when every number box holds a whole number of 1..22, no number twice, and the
// issue box a whole number of 1..MaxIssue; a fraction such as "0.6" is refused, not rounded.
bool ValidateManualDraw(const ManualDrawInput& input);

// Writes draws and their statistics as one unit. Each draw is written in its own
// savepoint, so a draw SQLite refuses leaves no trace and the others go on; a
// failure that makes SQLite undo the transaction (a full disk, an I/O error)
// fails every later add() and the commit, so nothing of the batch stays.
// commit() writes the statistics of the written draws and of every stored draw
// after the earliest of them (neighbour, repeat and temperature depend on the
// draws before), once for the whole batch. A batch not committed is rolled back.
class DrawBatch {
public:
    DrawBatch(Db& db, const NumberAttributes& attributes);  // throws DbError when no transaction can start
    DrawBatch(const DrawBatch&) = delete;
    DrawBatch& operator=(const DrawBatch&) = delete;

    // False, with the reason in `error`, when the draw could not be written.
    bool add(int issue, const DrawNumbers& numbers, QString* error = nullptr);
    // False, with everything of the batch undone, when the statistics or the commit failed.
    bool commit(Progress& progress = noProgress(), QString* error = nullptr);

    int written() const { return written_; }

private:
    Db& db_;
    const NumberAttributes attributes_;  // a copy: events pumped meanwhile may edit the zones
    Transaction transaction_;
    Query upsert_;
    int first_ = INT_MAX;
    int written_ = 0;
};

// Stores one draw (inserted, or its numbers replaced) and its statistics in one
// transaction, recomputing every later draw when it is not the latest. False, with
// the database as it was and the reason in `error`, on failure.
bool SaveDrawRecord(Db& db, const NumberAttributes& attributes, int issue, const DrawNumbers& numbers,
                    QString* error = nullptr);

// Every run of characters other than 0-9 becomes one "#"; digits stay in place.
QString NormalizeDrawText(QStringView text);

// A history text cut into its digit runs once, so that each issue of the import
// window is found without searching the whole text again.
class DrawText {
public:
    explicit DrawText(QStringView text);

    enum class Found { No, Rejected, Yes };
    // Looks for "#issue#" followed by five numbers (the start of the text counts as a
    // separator too). Occurrences are tried in text order, so an issue named in a
    // header before its own line is still found; the first whose numbers are five
    // distinct values of 1..22 is taken. Rejected: the issue occurs, but never with
    // such numbers; `numbers` is then left as it was.
    Found find(int issue, DrawNumbers& numbers) const;

private:
    std::vector<qint64> runs_;  // each digit run's value, saturated: any length reads without overflow
    // (value, run) of the runs that are exactly the decimal text of their value
    // (no leading zero, not saturated): the only ones "#issue#" can match.
    std::vector<std::pair<qint64, size_t>> issueRuns_;
};

// What the history page does after 手工更新 or 自动更新: on success the issue box
// proposes `nextIssue` (the latest stored issue + 1); in every case the buttons are
// enabled again and the record view is shown.
struct EntryOutcome {
    bool succeeded = false;
    int nextIssue = 0;
};

// 手工更新: validates the boxes, stores the draw with its statistics and rebuilds the
// distribution table (when `distribution` is given). Refused input and a failed
// write are told through `prompt`; a stored draw shows no message.
EntryOutcome EnterDrawByHand(Db& db, const NumberAttributes& attributes, Db* distribution,
                             const ManualDrawInput& input, Prompt& prompt);

// The latest stored issue + 1 and a rebuilt distribution table, after a successful update.
EntryOutcome FinishHistoryUpdate(Db& db, Db* distribution);

// True when the text holds a valid draw of the issue (see DrawText::find), filling `numbers`.
bool ParseDrawLine(int issue, QStringView text, DrawNumbers& numbers);

} // namespace pk
