#include "engine/betoperations.h"

#include "engine/betview.h"
#include "engine/conditions.h"
#include "engine/filters.h"
#include "engine/numbermarks.h"
#include "history/historywindow.h"
#include "platform/numbertext.h"
#include "platform/runstate.h"

#include <QHash>
#include <limits>

namespace pk {

namespace {

const QString kBlankLine = QStringLiteral("\r\n\r\n");

// Each row of a stage's loop: the page pumps events, and for generation and the
// draw check the bar follows the row count.
class RowProgress : public Progress {
public:
    RowProgress(OperationProgress& progress, bool followBar) : progress_(progress), follow_(followBar) {}
    void step(qint64 done, qint64 total) override {
        if (follow_ && done <= total) progress_.setProgressValue(static_cast<double>(done));
        progress_.pump();
    }
    bool stopRequested() const override { return runstate::stopRequested(); }

private:
    OperationProgress& progress_;
    bool follow_;
};

// Inside a stage's write: painting goes on, input waits. With `base` set the bar
// follows the rows written, counted from it.
class WriteProgress : public Progress {
public:
    explicit WriteProgress(OperationProgress& progress, std::optional<qint64> base = std::nullopt)
        : progress_(progress), base_(base) {}
    void step(qint64 done, qint64) override {
        if (base_) progress_.setProgressValue(static_cast<double>(*base_ + done));
        progress_.pumpHoldingInput();
    }

private:
    OperationProgress& progress_;
    std::optional<qint64> base_;
};

// The bar from 0 of `maximum` under the stage's caption.
void showBar(OperationProgress& progress, double maximum, const QString& caption) {
    progress.setProgressMaximum(maximum);
    progress.setProgressValue(0);
    progress.setStatus(caption);
    progress.showProgress(true);
}

QString issuePrompt() {
    return QStringLiteral("请输入期号：") + kBlankLine +
           QStringLiteral("[注意,由于不同期号对应的历史数据不同,其过滤缩水后的结果也会不相同！]");
}

// The rows the deletion of failed bets leaves, in stored order: a filtered row
// by its new mark, any other by its stored one (a row without a mark stays).
std::vector<Bet> RowsLeftByFilters(const std::vector<Bet>& stored, const std::vector<Bet>& filtered) {
    QHash<int, const Bet*> byId;
    for (const Bet& b : filtered) byId.insert(b.id, &b);
    std::vector<Bet> out;
    out.reserve(stored.size());
    for (const Bet& b : stored) {
        const Bet* f = byId.value(b.id, nullptr);
        const Bet& now = f ? *f : b;
        if (now.filterMark >= 0) out.push_back(now);
    }
    return out;
}

// The wished count of the final pick: a wish beyond 32 bits is the largest wish.
int WishNumber(const std::optional<QString>& answer) {
    const qint64 wish = answer ? LeadingNumber(*answer) : 0;
    return wish > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : wish < 1 ? 0 : static_cast<int>(wish);
}

} // namespace

int GuaranteeDegree(GuaranteeType type) {
    switch (type) {
    case GuaranteeType::Five: return 5;
    case GuaranteeType::Three: return 3;
    case GuaranteeType::Four: break;
    }
    return 4;
}

void BetPageView::showOperationTip(const QString& text, bool prepend) {
    setTipText(ComposeOperationTip(tipText(), text, prepend));
}

int AnswerNumber(const std::optional<QString>& answer) {
    return answer ? LeadingNumber32(*answer) : 0;
}

int DefaultIssueFromGrid(const QString& cellText, int fallback) {
    if (cellText.trimmed().isEmpty()) return fallback;
    return AnswerNumber(cellText);
}

OperationResult BetOperations::run(BetOperation operation, BetPageInputs inputs) {
    // A click handled while an operation pumps events: the drivers are not re-entrant.
    if (runstate::busy()) {
        OperationResult refused;
        refused.refused = true;
        return refused;
    }
    // The frame: the busy flag and the page's running state around the operation;
    // its closing steps run whatever happened in it.
    struct Frame {
        OperationProgress& r;
        explicit Frame(OperationProgress& progress) : r(progress) {
            runstate::setBusy(true);
            r.setRunning(true);
        }
        ~Frame() {
            runstate::setBusy(false);
            runstate::setStopRequested(false);
            try {
                r.setProgressValue(0);
                r.setStatus(QString());
                r.showProgress(false);
            } catch (...) {
            }
            try {
                r.setRunning(false);
            } catch (...) {
            }
        }
    } frame(progress_);

    stage_.clear();
    stageIssue_ = 0;
    stored_ = false;
    OperationResult result;
    try {
        switch (operation) {
        case BetOperation::Generate: result = generate(inputs); break;
        case BetOperation::FilterReduce: result = filterReduce(inputs); break;
        case BetOperation::FinalPick: result = finalPick(inputs); break;
        case BetOperation::Export: result = exportBets(inputs); break;
        case BetOperation::DeleteAll: result = deleteAll(); break;
        case BetOperation::DrawCheck: result = drawCheck(inputs); break;
        default: break;
        }
    } catch (const DbError& e) {
        // Tell which stage, whether its work stayed, and where the issue stands.
        QString text = stored_ ? QStringLiteral("%1的改动已保存,但随后出错！").arg(stage_)
                               : QStringLiteral("%1出错！本步没有保存任何改动。").arg(stage_);
        if (stageIssue_ > 0) {
            try {
                text += QStringLiteral("第%1期现有 %2 注。").arg(stageIssue_).arg(CountIssueBets(db_, stageIssue_));
            } catch (const DbError&) {
            }
        }
        fail(text + QStringLiteral("\r\n") + e.message());
        result.failed = true;
        try {
            view_.showBetRecords(false);
        } catch (const DbError&) {
        }
    }
    return result;
}

void BetOperations::fail(const QString& text) {
    prompt_.message(text, BoxIcon::Exclamation);
    view_.showOperationTip(text, true);
}

int BetOperations::askIssue(int defaultIssue) {
    return AnswerNumber(prompt_.input(issuePrompt(), QString(), QString::number(defaultIssue)));
}

OperationResult BetOperations::generate(const BetPageInputs& in) {
    OperationResult res;
    stage_ = QStringLiteral("初始化");
    const NumberPick pick = NumberPick::from(in.picked, in.bankers);
    const int count = pick.combinationCount();
    const double maximum = static_cast<double>(count) + 1;
    showBar(progress_, maximum, QStringLiteral("初始化进行中。。。。。。"));

    const int issue = askIssue(GetLatestIssue(db_) + 1);
    res.issue = issue;
    if (issue < 1) return res;
    if (!CheckNumbersChosen(count, true, prompt_, [this](const QString& t) { view_.showOperationTip(t, false); }))
        return res;

    const int existing = CountIssueBets(db_, issue);
    bool deleteEarlier = false;
    if (existing > 0)
        deleteEarlier = prompt_.message(QStringLiteral("该期数已有记录存在日志表中!要删除它吗？\r\n按'是',删除它;按'否'保留它!"),
                                        BoxIcon::Information, BoxButtons::YesNo, QStringLiteral("信息提示")) == BoxAnswer::Yes;
    const qint64 base = deleteEarlier ? 0 : existing;

    // The sets are found in memory (pumping, so 停止 works); the bar follows the rows as
    // they are written, from the issue's kept rows on.
    RowProgress rows(progress_, false);
    bool stopped = false;
    const std::vector<BetNumbers> bets = EnumerateBets(pick, rows, base, static_cast<qint64>(maximum), &stopped);
    stageIssue_ = issue;
    WriteProgress writing(progress_, base);
    res.count = WriteGeneratedBets(db_, issue, bets, deleteEarlier, writing);
    stored_ = true;
    progress_.pump();
    res.ran = true;
    res.stopped = stopped;
    prompt_.message(QStringLiteral("%1%2 注！").arg(stopped ? QStringLiteral("初始化已停止!共 ") : QStringLiteral("初始化选号完成!共 ")).arg(res.count),
                    BoxIcon::Information);
    view_.showBetRecords(false);
    return res;
}

struct BetOperations::FilterLoop {
    std::optional<FilterRun> run;  // the filter marks, in memory until the closing write
    std::vector<Bet> stored;       // every row of the issue as stored at the start
    std::vector<Bet> reduced;      // the rows the reduction judged, with its marks
    ReduceResult reduction;
    int remaining = 0;
    bool stop = false;
    double bar = 0;
};

void BetOperations::filterLoop(const BetPageInputs& in, int issue, FilterLoop& loop) {
    showBar(progress_, 16, QStringLiteral("过滤缩水进行中。。。。。。"));
    RowProgress rows(progress_, false);
    // Every row of the issue as stored, so the rows the filters leave are known
    // before anything is written: the whole operation writes once, at its end.
    loop.stored = LoadIssueBets(db_, issue);
    loop.run.emplace(db_, issue, loop.stored);
    progress_.pump();
    QString tip;
    for (int k = 1; k <= kConditionCount; ++k) {
        loop.bar = k;
        progress_.setProgressValue(loop.bar);
        const QString name = conditionName(k);
        progress_.setStatus(name + QStringLiteral("过滤进行中..."));
        QString line = QStringLiteral("：过滤完成,过滤后余 %1 注！");
        if (in.ticked[static_cast<size_t>(k)]) {
            const FilterResult r = loop.run->apply(k, rows);
            if (r.skipped) {
                // No draw before the issue to compare with: the bets stay as they were.
                if (k == 5) prompt_.message(QStringLiteral("历史记录不足,邻号过滤失败！"), BoxIcon::Information);
                line = QStringLiteral("：历史记录不足,未过滤,余 %1 注！");
            } else if (r.stopped) {
                loop.remaining = loop.run->liveCount();
                line = QStringLiteral("：过滤已停止,余 %1 注！");
                loop.stop = true;
            } else {
                loop.remaining = r.kept;
            }
        }
        prompt_.beep();
        tip = name + line.arg(loop.remaining) + kBlankLine + tip;
        view_.showOperationTip(tip, false);
        if (loop.remaining < 1) break;
        if (loop.stop || runstate::stopRequested()) {
            loop.stop = true;
            break;
        }
    }
    loop.stop = loop.stop || runstate::stopRequested();
    progress_.pump();
}

int BetOperations::reduce(const BetPageInputs& in, FilterLoop& loop) {
    const int n = GuaranteeDegree(in.guarantee);
    if (n == 5)
        prompt_.message(QStringLiteral("全部条件过滤完成(详细请看右边的操作提示栏)！你选择了“不缩水”.全部的过滤缩水操作完成！"));
    else
        prompt_.message(QStringLiteral("全部条件过滤完成(详细请看右边的操作提示栏)！下一步保 %1 型缩水...").arg(n));
    view_.selectBetPage();
    progress_.setStatus(QStringLiteral("正在进行缩水处理,这将花费较长的时间(具体跟机器速、号码多少有关),请耐心等待。。。"));
    stage_ = QStringLiteral("缩水");
    RowProgress rows(progress_, false);
    loop.reduced = RowsLeftByFilters(loop.stored, loop.run->bets());
    loop.reduction = ReduceBetsInMemory(n, loop.reduced, rows);
    loop.remaining = loop.reduction.kept;
    progress_.setProgressValue(++loop.bar);
    return n;
}

OperationResult BetOperations::filterReduce(const BetPageInputs& in) {
    OperationResult res;
    stage_ = QStringLiteral("过滤");
    // The zone filters read the custom-zone letters from the table.
    if (saveAttributes_) saveAttributes_();
    const int issue = askIssue(DefaultIssueFromGrid(in.gridIssueText, 0));
    res.issue = issue;
    if (issue < 1) return res;

    int n = 0;  // reduction degree, 0 until chosen
    FilterLoop loop;
    loop.remaining = CountIssueBets(db_, issue);
    if (loop.remaining == 0) {
        prompt_.message(QStringLiteral("无号码要过滤缩水！请先'初始化'！"));
    } else {
        res.ran = true;
        filterLoop(in, issue, loop);
        if (!loop.stop) n = reduce(in, loop);
    }

    // Closing, also after a stop and for an issue without rows: everything the
    // operation changed is written here, in one transaction.
    stage_ = QStringLiteral("过滤缩水");
    WriteProgress writing(progress_);
    StoreFilterAndReduction(db_, issue, loop.run ? &*loop.run : nullptr, !loop.stop, loop.reduced, writing);
    stored_ = true;
    progress_.pump();
    res.stopped = loop.stop || loop.reduction.stopped;
    res.count = loop.reduction.stopped ? CountIssueBets(db_, issue) : loop.remaining;
    if (n == 4 || n == 3) {
        prompt_.beep();
        const QString text = loop.reduction.stopped
            ? QStringLiteral("保 %1 型缩水已停止！余： %2 注。  ").arg(n).arg(res.count)
            : QStringLiteral("保 %1 型缩水完成！缩水后余： %2 注。  ").arg(n).arg(res.count);
        prompt_.message(text);
        view_.showOperationTip(text, true);
        view_.selectBetPage();
    }
    view_.showBetRecords(false);
    return res;
}

OperationResult BetOperations::finalPick(const BetPageInputs& in) {
    OperationResult res;
    stage_ = QStringLiteral("精选号码");
    showBar(progress_, 3, QStringLiteral("正在为您挑选号码。。。。。。"));
    const int issue = DefaultIssueFromGrid(in.gridIssueText, GetLatestIssue(db_) + 1);
    res.issue = issue;
    const int k = WishNumber(prompt_.input(QStringLiteral("您希望精选出多少注号码？")));
    progress_.setProgressValue(1);
    if (k < 1) return res;

    res.ran = true;
    RowProgress rows(progress_, false);
    std::vector<Bet> bets = LoadIssueBets(db_, issue);
    PickResult picked;
    if (!bets.empty()) {
        const std::vector<Bet> before = bets;
        picked = PickFinalBetsInMemory(k, bets, rows);
        StoreFinalPick(db_, issue, before, bets);
        stored_ = true;
    }
    res.count = picked.picked;
    res.stopped = picked.stopped;
    if (picked.picked < 1) {
        const QString text = QStringLiteral("现在还没有号码可供挑选！(请先'初始化'然后'过滤缩水'再试.)");
        prompt_.message(text);
        view_.showOperationTip(text, false);
    } else {
        progress_.pump();
        const QString text = QStringLiteral("一共为您精心挑选了 %1 注号码！").arg(picked.picked);
        prompt_.message(text, BoxIcon::Information);
        view_.showOperationTip(text, false);
        view_.showBetRecords(false);
    }
    progress_.setProgressValue(3);
    return res;
}

OperationResult BetOperations::exportBets(const BetPageInputs& in) {
    OperationResult res;
    stage_ = QStringLiteral("导出");
    // A refused edit ends the export here: the grid has told why.
    if (!view_.commitPendingEdit()) return res;
    if (in.exportPath.isEmpty()) return res;
    res.ran = true;
    const QString failure = ExportBetsToWorkbook(db_, in.exportPath);
    if (!failure.isEmpty()) {
        prompt_.message(QStringLiteral("无法正常导出数据！") + QStringLiteral("\r\n") + failure);
        res.failed = true;
    }
    return res;
}

OperationResult BetOperations::deleteAll() {
    OperationResult res;
    stage_ = QStringLiteral("删除");
    if (prompt_.message(QStringLiteral("确认要删除全部记录吗？"), BoxIcon::Information, BoxButtons::OkCancel) != BoxAnswer::Ok)
        return res;
    res.ran = true;
    DeleteBetRecords(db_);
    stored_ = true;
    view_.showBetRecords(true);
    view_.showOperationTip(QStringLiteral("删除记录完成！"), false);
    return res;
}

OperationResult BetOperations::drawCheck(const BetPageInputs& in) {
    OperationResult res;
    stage_ = QStringLiteral("开奖核对");
    progress_.setStatus(QStringLiteral("开奖核对进行中。。。。。。"));
    progress_.showProgress(true);
    const int issue = DefaultIssueFromGrid(in.gridIssueText, GetLatestIssue(db_));
    res.issue = issue;
    // A refused edit does not stop the check: it runs on the bets as stored, and says so.
    const bool editStored = view_.commitPendingEdit();

    // The bar's range is the number of bets, known once the check has opened them.
    struct Bar : RowProgress {
        Bar(OperationProgress& p) : RowProgress(p, true), rep(p) {}
        void step(qint64 done, qint64 total) override {
            if (total != maximum) rep.setProgressMaximum(static_cast<double>(maximum = total));
            RowProgress::step(done, total);
        }
        OperationProgress& rep;
        qint64 maximum = -1;
    } bar(progress_);
    const DrawCheckResult r = CheckBetsAgainstDraw(db_, prompt_, issue, bar);
    stored_ = r.ran;
    progress_.pump();
    res.ran = r.ran;
    res.count = r.best;
    res.stopped = r.stopped;

    const QString n = QString::number(r.best);
    QString message, tip;
    switch (r.best) {
    case 5:
        message = tip = QStringLiteral("开奖核对完成！恭喜您！！！最好成绩为：中%1个号码！一等奖！！！").arg(n);
        break;
    case 4:
        message = QStringLiteral("开奖核对完成！恭喜您！！最好成绩为：中%1个号码！二等奖！！！").arg(n);
        tip = QStringLiteral("开奖核对完成！恭喜您！！最好成绩为：中%1个号码！").arg(n);
        break;
    case 3:
        message = QStringLiteral("开奖核对完成！恭喜您！最好成绩为：中%1个号码！三等奖 ！！！").arg(n);
        tip = QStringLiteral("开奖核对完成！恭喜您！最好成绩为：中%1个号码！").arg(n);
        break;
    case 2:
    case 1:
        message = tip = QStringLiteral("开奖核对完成！最好成绩为：中%1个号码！").arg(n);
        break;
    default:
        if (r.ran) message = QStringLiteral("开奖核对完成！无号码中！");
        break;
    }
    if (!editStored && r.ran) {
        message = kCheckedStoredBets + QStringLiteral("\r\n") + message;
        tip = tip.isEmpty() ? kCheckedStoredBets : kCheckedStoredBets + QStringLiteral("\r\n") + tip;
    }
    if (!message.isEmpty()) prompt_.message(message, BoxIcon::Information);
    if (!tip.isEmpty()) view_.showOperationTip(tip, false);
    view_.showBetRecords(false);
    return res;
}

} // namespace pk
