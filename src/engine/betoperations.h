#pragma once
// The six operations of the bet page as drivers: generation, filter and reduce,
// final pick, export, deletion and draw check. The page hands in what its
// controls hold and shows what the drivers report; every question and message
// goes through the prompt service. The drivers own the busy and stop flags of
// the run state (platform/runstate.h): set and cleared around every operation,
// read by shutdown and navigation.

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

// The reduction type, as the options 保五型, 保四型 and 保三型 are numbered.
enum class GuaranteeType { Five = 0, Four = 1, Three = 2 };
// N of the type: 5, 4 or 3.
int GuaranteeDegree(GuaranteeType type);

// What an operation shows of its progress while it runs, and where it pumps
// events: the drivers and their stage loops report here. Every member is the
// page's to implement: a page that leaves one out does not compile.
class OperationProgress {
public:
    virtual ~OperationProgress() = default;
    // true: the six buttons disabled, the grid columns locked, 停止 shown, and the page
    // pumps as one long operation; false: all of it undone. Called once at the start
    // and once at the end of every operation.
    virtual void setRunning(bool running) = 0;
    // Once per row of a long loop: the page processes pending events (on a time slice).
    virtual void pump() = 0;
    // Inside a stage's write, every few hundred rows: the page keeps painting (on a time
    // slice), but holds input back until the write has ended, so nothing can join the
    // write's open transaction.
    virtual void pumpHoldingInput() = 0;
    virtual void showProgress(bool visible) = 0;
    virtual void setProgressMaximum(double maximum) = 0;
    virtual void setProgressValue(double value) = 0;
    // The caption of the frame around the bet grid.
    virtual void setStatus(const QString& caption) = 0;
};

// What the bet page shows of the bets: the grid's records, the page choice, the
// grid's pending edit and the operation tips. Every member is the page's to implement.
class BetPageView {
public:
    virtual ~BetPageView() = default;
    // The operation-tip box.
    virtual QString tipText() const = 0;
    virtual void setTipText(const QString& text) = 0;
    // Re-queries the bet grid: the full view, or the empty one.
    virtual void showBetRecords(bool empty) = 0;
    virtual void selectBetPage() = 0;
    // Hands a pending edit of the grid's current row to the database; false when the
    // edit was refused (the grid has said why).
    virtual bool commitPendingEdit() = 0;

    // ShowOperationTip: prepend, or replace the box's text.
    void showOperationTip(const QString& text, bool prepend);
};

// What the page's controls hold when an operation starts.
struct BetPageInputs {
    std::vector<int> picked;              // picked numbers (not bankers)
    std::vector<int> bankers;             // banker numbers
    std::array<bool, 15> ticked{};        // [k]: condition k ticked (1..14)
    GuaranteeType guarantee = GuaranteeType::Four;
    QString gridIssueText;                // 总期数 of the grid's current row; empty when there is none
    QString exportPath;                   // the file the page asked for; empty: the player cancelled
};

struct OperationResult {
    int count = 0;         // bets present / left / picked; best hit count of a draw check
    int issue = 0;
    bool ran = false;      // the operation got past its questions and did its work
    bool stopped = false;  // the stop flag ended a stage part-way
    bool failed = false;   // a database error ended the operation (message shown)
    bool refused = false;  // another operation was running: nothing was done
};

// The leading number of an answer, as a 32-bit integer: a cancelled box, an empty
// text, no leading number or a value that does not fit gives 0.
int AnswerNumber(const std::optional<QString>& answer);

// The default issue from the bet grid's 总期数 cell text: the fallback when the
// grid gives no value, otherwise the leading number of the text.
int DefaultIssueFromGrid(const QString& cellText, int fallback);

// Tip of a draw check that ran on the stored bets because the grid's pending edit was refused.
inline const QString kCheckedStoredBets = QStringLiteral("表格中的修改没有保存,开奖核对按已保存的号码进行。");

class BetOperations {
public:
    // `saveAttributes` stores the number attributes before the filters read them.
    BetOperations(Db& db, Prompt& prompt, OperationProgress& progress, BetPageView& view,
                  std::function<void()> saveAttributes = {})
        : db_(db), prompt_(prompt), progress_(progress), view_(view), saveAttributes_(std::move(saveAttributes)) {}

    // One click of an operation button: the common frame around the operation (a
    // value outside the six runs nothing). The closing steps always run. The inputs
    // are a copy: events handled while it runs cannot change them. While an
    // operation runs, a second call (a click handled during its pumping) does
    // nothing and returns `refused`.
    OperationResult run(BetOperation operation, BetPageInputs inputs);

private:
    OperationResult generate(const BetPageInputs& in);
    OperationResult filterReduce(const BetPageInputs& in);
    OperationResult finalPick(const BetPageInputs& in);
    OperationResult exportBets(const BetPageInputs& in);
    OperationResult deleteAll();
    OperationResult drawCheck(const BetPageInputs& in);

    struct FilterLoop;
    // The condition loop: every ticked condition in turn, a tip line each. The
    // marks stay in memory (in `loop.run`) until the closing write.
    void filterLoop(const BetPageInputs& in, int issue, FilterLoop& loop);
    // The reduction type's message, the page choice and the reduction of the rows
    // the filters leave; returns the reduction degree.
    int reduce(const BetPageInputs& in, FilterLoop& loop);

    int askIssue(int defaultIssue);
    void fail(const QString& text);

    Db& db_;
    Prompt& prompt_;
    OperationProgress& progress_;
    BetPageView& view_;
    std::function<void()> saveAttributes_;
    QString stage_;       // name of the running stage, for a failure message
    int stageIssue_ = 0;  // the issue a failed generation reports on
    bool stored_ = false; // the stage's transaction has committed
};

} // namespace pk
