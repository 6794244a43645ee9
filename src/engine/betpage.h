#pragma once
// The six operations of the bet page as drivers: generation, filter and reduce,
// final pick, export, deletion and draw check. The page hands in what its
// controls hold and shows what the drivers report; every question and message
// goes through the prompt service.

#include "engine/stages.h"
#include "platform/db.h"
#include "platform/prompt.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace pk {

enum class BetOperation { Generate = 0, FilterReduce = 1, FinalPick = 2, Export = 3, DeleteAll = 4, DrawCheck = 5 };

// What the bet page shows of a running operation, and its two flags.
class OperationReport {
public:
    virtual ~OperationReport() = default;
    // true: the six buttons disabled, grid columns locked, BusyFlag set, 停止 shown;
    // false: all of it undone. Called once at the start and once at the end of every operation.
    virtual void setBusy(bool busy) { Q_UNUSED(busy); }
    // StopFlag, set by the 停止 button; the drivers clear it when an operation ends.
    virtual bool stopRequested() const { return false; }
    virtual void clearStop() {}
    // Once per row of a long loop: the page may process pending events (on a time slice).
    virtual void pump() {}
    virtual void showProgress(bool visible) { Q_UNUSED(visible); }
    virtual void setProgressMaximum(double maximum) { Q_UNUSED(maximum); }
    virtual void setProgressValue(double value) { Q_UNUSED(value); }
    // The caption of the frame around the bet grid.
    virtual void setStatus(const QString& caption) { Q_UNUSED(caption); }
    // The operation-tip box.
    virtual QString tipText() const { return {}; }
    virtual void setTipText(const QString& text) { Q_UNUSED(text); }
    // Re-queries the bet grid: the full view, or the empty one.
    virtual void showBetRecords(bool empty) { Q_UNUSED(empty); }
    virtual void selectBetPage() {}
    // Hands a pending edit of the grid's current row to the database; false when that failed.
    virtual bool commitPendingEdit() { return true; }

    // ShowOperationTip: prepend, or replace the box's text.
    void showOperationTip(const QString& text, bool prepend);
};

// What the page's controls hold when an operation starts.
struct BetPageInputs {
    std::vector<int> picked;              // picked numbers (not bankers)
    std::vector<int> bankers;             // banker numbers
    std::array<bool, 15> ticked{};        // [k]: condition k ticked (1..14)
    int guaranteeType = 1;                // 0 保五型, 1 保四型, 2 保三型
    QString gridIssueText;                // 总期数 of the grid's current row; empty when there is none
    QString exportPath;                   // the file the page asked for; empty: the player cancelled
    std::function<void()> saveAttributes; // stores the number attributes before the filters read them
};

struct OperationResult {
    int count = 0;         // bets present / left / picked; best hit count of a draw check
    int issue = 0;
    bool ran = false;      // the operation got past its questions and did its work
    bool stopped = false;  // the stop flag ended a stage part-way
    bool failed = false;   // a database error ended the operation (message shown)
};

// The leading number of an answer, as a 32-bit integer: a cancelled box, an empty
// text, no leading number or a value that does not fit gives 0.
int AnswerNumber(const std::optional<QString>& answer);

// The default issue from the bet grid's 总期数 cell text: the fallback when the
// grid gives no value, otherwise the leading number of the text.
int DefaultIssueFromGrid(const QString& cellText, int fallback);

class BetOperations {
public:
    BetOperations(Db& db, Prompt& prompt, OperationReport& report) : db_(db), prompt_(prompt), report_(report) {}

    // One click of an operation button: the common frame around the operation of
    // the index (an index outside 0..5 runs nothing). The closing steps always run.
    // The inputs are a copy: events handled while it runs cannot change them.
    OperationResult run(int index, BetPageInputs inputs);

private:
    OperationResult generate(const BetPageInputs& in);
    OperationResult filterReduce(const BetPageInputs& in);
    OperationResult finalPick(const BetPageInputs& in);
    OperationResult exportBets(const BetPageInputs& in);
    OperationResult deleteAll();
    OperationResult drawCheck(const BetPageInputs& in);
    int askIssue(int defaultIssue);
    void fail(const QString& text);

    Db& db_;
    Prompt& prompt_;
    OperationReport& report_;
    QString stage_;       // name of the running stage, for a failure message
    int stageIssue_ = 0;  // the issue a failed generation reports on
    bool stored_ = false; // the stage's transaction has committed
};

} // namespace pk
