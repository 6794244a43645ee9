/*
 * Drives BetOperations through each operation of the bet page against a temporary database.
 * ScriptedPrompt answers the boxes and input questions in order, and PageReport records what the
 * page is shown. The runstate flags tie them together: run keeps busy set for its whole frame,
 * PageReport::pump raises the stop request after a set number of pumps, and the frame clears it
 * again. Tests seed 日志表 and 参数表, run one operation, then compare bet counts per issue, messages in
 * order, the operation tip and the OperationResult flags. SQLite triggers that abort one chosen
 * statement produce the failures, after which every write of the step must be undone.
 */
#include "engine/betoperations.h"
#include "core/files.h"
#include "engine/betview.h"
#include "engine/conditions.h"
#include "platform/runstate.h"
#include "support/betrows.h"
#include "support/quietreport.h"
#include "support/scriptedprompt.h"
#include "support/testdb.h"
#include "support/xlsxread.h"

#include <QFileInfo>
#include <cerrno>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using namespace pk;
using pk::test::addBet;
using pk::test::TempDb;

namespace {

using Numbers = QList<int>;

// The page as the drivers see it: records what they show; the stop button is
// pressed after a number of pumps.
class PageReport : public pk::test::QuietReport {
public:
    // Every status text set, in order; tests read the first one to see which operation started.
    QStringList statuses;
    // Each setRunning call in order, so {true, false} means the frame opened and closed once.
    QList<bool> running;
    QList<bool> busyWhenRunning;  // the busy flag as setRunning saw it
    QList<bool> views;  // showBetRecords(empty)
    // Pumps so far; together with stopAfterPumps it decides when the stop request is raised.
    int pumps = 0;
    // The pump count at which the stop request is raised; -1 is never reached because counting
    // starts at 1.
    int stopAfterPumps = -1;
    // Called at the end of every pump, after the stop check; the re-entrancy test clicks from here
    // during a run.
    std::function<void()> duringPump;
    double value = 0, maximum = 0;
    bool barShown = false;
    int pageSelected = 0;
    int commits = 0;

    void setRunning(bool b) override {
        running << b;
        // busy is read at the moment of the call, so the record shows whether busy was set before
        // the frame opened and cleared before it closed.
        busyWhenRunning << runstate::busy();
    }
    void pump() override {
        if (++pumps == stopAfterPumps) runstate::setStopRequested(true);
        if (duringPump) duringPump();
    }
    void showProgress(bool v) override { barShown = v; }
    void setProgressMaximum(double m) override { maximum = m; }
    void setProgressValue(double v) override { value = v; }
    void setStatus(const QString& s) override { statuses << s; }
    void showBetRecords(bool empty) override { views << empty; }
    void selectBetPage() override { ++pageSelected; }
    bool commitPendingEdit() override {
        // Counts each request to commit a pending grid edit, then leaves the answer to the base
        // class.
        ++commits;
        return QuietReport::commitPendingEdit();
    }
};

// Writes every five-number bet of the picked numbers, with no bankers, under the issue: 7 numbers
// give 21 bets and 8 give 56.
void addAllBets(Db& db, int issue, const std::vector<int>& picked) {
    const auto bets = EnumerateBets(NumberPick::from(picked, {}), noProgress(), 0, 0);
    WriteGeneratedBets(db, issue, bets, false);
}

// Every code of the condition allowed, or none.
void allowAll(Db& db, int k, bool allowed) {
    // The codes of condition k are the 参数 values k*1000 to k*1000+999, so condition 1 owns 1000 to
    // 1999.
    db.exec(QStringLiteral("UPDATE 参数表 SET 值=? WHERE 参数>=? AND 参数<?"), {allowed ? 1 : 0, k * 1000, k * 1000 + 1000});
}

// Separator that ends each entry of the operation tip.
const QString kBlank = QStringLiteral("\r\n\r\n");

// The tip line a finished condition adds, with the count of bets left.
QString line(int k, int left) { return conditionName(k) + QStringLiteral("：过滤完成,过滤后余 %1 注！").arg(left); }

} // namespace

class BetOperationsTest : public QObject {
    Q_OBJECT
private slots:
    void answerNumbers_data();
    void answerNumbers();
    void frameAlwaysCloses();
    void generation_data();
    void generation();
    void generationStopped();
    void generationWriteErrorRollsBack();
    void filterTipAfterWholeRun_data();
    void filterTipAfterWholeRun();
    void historyConditionWithoutDrawIsSkipped();
    void filterStopSkipsDeletionAndReduction();
    void reductionStoppedReportsRowsLeft();
    void reductionTakesEveryRowOfTheIssue();
    void noRowsToFilter();
    void finalPickDriver_data();
    void finalPickDriver();
    void drawCheckMessages_data();
    void drawCheckMessages();
    void deletion();
    void exportReadBack();
    void exportFailure();
    void betViews();
    void operationTip();
    void secondClickWhileRunning();
    void closingWriteFails_data();
    void closingWriteFails();
    void refusedEdit_data();
    void refusedEdit();
};

void BetOperationsTest::answerNumbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<int>("value");
    // A cancelled box and text with no leading number both read as 0. A number leading other text
    // is read, "2.5" rounds half to even to 2, and a value outside the 32-bit range reads as 0
    // instead of being clamped.
    QTest::newRow("cancelled") << QString() << true << 0;
    QTest::newRow("empty") << QString() << false << 0;
    QTest::newRow("no number") << QStringLiteral("abc") << false << 0;
    QTest::newRow("leading number") << QStringLiteral("2026101期") << false << 2026101;
    QTest::newRow("negative") << QStringLiteral("-3") << false << -3;
    QTest::newRow("half to even") << QStringLiteral("2.5") << false << 2;
    QTest::newRow("largest 32-bit") << QStringLiteral("2147483647") << false << 2147483647;
    QTest::newRow("beyond 32 bits") << QStringLiteral("2147483648") << false << 0;
    QTest::newRow("far beyond") << QStringLiteral("99999999999999999999999") << false << 0;
    QTest::newRow("below 32 bits") << QStringLiteral("-2147483649") << false << 0;
}

void BetOperationsTest::answerNumbers() {
    QFETCH(QString, text);
    QFETCH(bool, cancelled);
    QFETCH(int, value);
    QCOMPARE(AnswerNumber(cancelled ? std::nullopt : std::optional<QString>(text)), value);
    // DefaultIssueFromGrid returns its second argument for empty text; otherwise it reads the text
    // as AnswerNumber does.
    if (!cancelled) QCOMPARE(DefaultIssueFromGrid(text, 77), text.isEmpty() ? 77 : value);
}

void BetOperationsTest::frameAlwaysCloses() {
    TempDb t = TempDb::make();
    ScriptedPrompt prompt;
    PageReport report;
    BetOperations ops(t.db, prompt, report, report);
    // A stop request raised before the run must be cleared by the frame even though nothing runs.
    runstate::setStopRequested(true);
    ops.run(BetOperation(9), {});  // no such operation: only the frame
    // busy is already true when setRunning(true) is called, and false again by setRunning(false).
    QCOMPARE(report.running, (QList<bool>{true, false}));
    QCOMPARE(report.busyWhenRunning, (QList<bool>{true, false}));
    QVERIFY(!runstate::busy());
    QVERIFY(!runstate::stopRequested());
    QVERIFY(prompt.shown.empty());

    // A failing stage: the frame still closes, and the message names the stage.
    t.db.exec(QStringLiteral("DROP TABLE 日志表"));
    // The issue question is answered with 2026001 so that the run reaches the dropped table.
    prompt.inputs = {QStringLiteral("2026001")};
    const OperationResult r = ops.run(BetOperation::FilterReduce, {});
    QVERIFY(r.failed);
    QCOMPARE(report.running, (QList<bool>{true, false, true, false}));
    QVERIFY(!runstate::busy());
    QVERIFY(!report.barShown);
    QCOMPARE(report.statuses.last(), QString());
    QVERIFY(prompt.texts().last().startsWith(QStringLiteral("过滤出错！本步没有保存任何改动。")));
}

void BetOperationsTest::generation_data() {
    QTest::addColumn<Numbers>("picked");
    QTest::addColumn<Numbers>("bankers");
    QTest::addColumn<int>("earlier");
    QTest::addColumn<bool>("deleteEarlier");
    QTest::addColumn<int>("present");
    QTest::addColumn<QStringList>("messages");
    // Asked when the issue already has bets; Yes deletes them before the new ones are written.
    const QString ask = QStringLiteral("该期数已有记录存在日志表中!要删除它吗？\r\n按'是',删除它;按'否'保留它!");
    QTest::newRow("five picked") << Numbers{1, 2, 3, 4, 5} << Numbers{} << 0 << false << 1
                                 << QStringList{QStringLiteral("初始化选号完成!共 1 注！")};
    // Six picked numbers and two bankers: each bet takes both bankers and three of the six, C(6,3)
    // = 20 bets.
    QTest::newRow("two bankers") << Numbers{1, 2, 3, 4, 5, 6} << Numbers{7, 8} << 0 << false << 20
                                 << QStringList{QStringLiteral("初始化选号完成!共 20 注！")};
    // Keeping 30 earlier bets leaves the issue with 30 + 20 = 50; deleting them leaves 20.
    QTest::newRow("keep 30 earlier") << Numbers{1, 2, 3, 4, 5, 6} << Numbers{7, 8} << 30 << false << 50
                                     << QStringList{ask, QStringLiteral("初始化选号完成!共 50 注！")};
    QTest::newRow("delete 30 earlier") << Numbers{1, 2, 3, 4, 5, 6} << Numbers{7, 8} << 30 << true << 20
                                       << QStringList{ask, QStringLiteral("初始化选号完成!共 20 注！")};
    // Six bankers and no picked numbers give no bet; the refusal is shown and also becomes the
    // tip.
    QTest::newRow("six bankers") << Numbers{} << Numbers{1, 2, 3, 4, 5, 6} << 0 << false << 0
                                 << QStringList{QStringLiteral("号码还没有选取,或者已选的号码个数太少!请先选取号码(在'过滤条件'中)！")};
}

void BetOperationsTest::generation() {
    QFETCH(Numbers, picked);
    QFETCH(Numbers, bankers);
    QFETCH(int, earlier);
    QFETCH(bool, deleteEarlier);
    QFETCH(int, present);
    QFETCH(QStringList, messages);
    TempDb t = TempDb::make();
    // The stored draw 2026100 makes the proposed issue 2026101, and the earlier bets are placed
    // under that issue.
    t.addDraw(2026100, {1, 2, 3, 4, 5});
    for (int i = 0; i < earlier; ++i) addBet(t.db, 2026101, {1, 2, 3, 4, 5}, i + 1);
    ScriptedPrompt prompt;
    prompt.answers = {deleteEarlier ? BoxAnswer::Yes : BoxAnswer::No};
    PageReport report;
    BetOperations ops(t.db, prompt, report, report);
    BetPageInputs in;
    in.picked.assign(picked.begin(), picked.end());
    in.bankers.assign(bankers.begin(), bankers.end());
    const OperationResult r = ops.run(BetOperation::Generate, in);  // the issue prompt proposes the next issue
    QCOMPARE(r.issue, 2026101);
    QCOMPARE(r.count, present);
    QCOMPARE(CountIssueBets(t.db, 2026101), present);
    QCOMPARE(prompt.texts(), messages);
    QCOMPARE(report.statuses.first(), QStringLiteral("初始化进行中。。。。。。"));
    if (present == 0) QCOMPARE(report.tip, messages.last() + kBlank);
}

void BetOperationsTest::generationStopped() {
    TempDb t = TempDb::make();
    ScriptedPrompt prompt;
    prompt.inputs = {QStringLiteral("2026001")};
    PageReport report;
    // All 22 numbers give 26334 bets. The stop raised at the 100th pump leaves exactly the 100
    // bets written so far stored, and the run reports stopped.
    report.stopAfterPumps = 100;
    BetOperations ops(t.db, prompt, report, report);
    BetPageInputs in;
    for (int n = 1; n <= 22; ++n) in.picked.push_back(n);
    const OperationResult r = ops.run(BetOperation::Generate, in);
    QVERIFY(r.stopped);
    QCOMPARE(r.count, 100);
    QCOMPARE(CountIssueBets(t.db, 2026001), 100);
    QCOMPARE(t.db.scalar(QStringLiteral("SELECT min(ID) FROM 日志表")).toInt(), 1);  // an empty table starts at 1
    QCOMPARE(prompt.texts(), QStringList{QStringLiteral("初始化已停止!共 100 注！")});
    // The bar's maximum is 26335, set before any bet is written.
    QCOMPARE(report.maximum, 26335.0);
    QVERIFY(!runstate::stopRequested());  // cleared by the frame
}

void BetOperationsTest::generationWriteErrorRollsBack() {
    TempDb t = TempDb::make();
    // Thirty earlier bets numbered 1 to 30, then a trigger that aborts the insert of any row with
    // 序号 7.
    for (int i = 0; i < 30; ++i) addBet(t.db, 2026001, {1, 2, 3, 4, 5}, i + 1);
    t.db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON 日志表 WHEN NEW.序号=7 "
                             "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    ScriptedPrompt prompt;
    prompt.inputs = {QStringLiteral("2026001")};
    prompt.answers = {BoxAnswer::Yes};  // delete the earlier rows: undone by the rollback
    PageReport report;
    BetOperations ops(t.db, prompt, report, report);
    BetPageInputs in;
    in.picked = {1, 2, 3, 4, 5, 6, 7, 8};
    // Eight picked numbers give 56 bets, and the insert numbered 7 aborts. The whole step is
    // undone, including the deletion of the 30 earlier bets, so the issue holds 30 again and the
    // message reports that count.
    const OperationResult r = ops.run(BetOperation::Generate, in);
    QVERIFY(r.failed);
    QCOMPARE(CountIssueBets(t.db, 2026001), 30);
    const QString shown = prompt.texts().last();
    QVERIFY2(shown.startsWith(QStringLiteral("初始化出错！本步没有保存任何改动。第2026001期现有 30 注。")), qPrintable(shown));
    QVERIFY(shown.contains(QStringLiteral("disk full")));
    QVERIFY(!shown.contains(QStringLiteral("完成")));
    // The tip begins with the same error message.
    QVERIFY(report.tip.startsWith(shown));
}

void BetOperationsTest::filterTipAfterWholeRun_data() {
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<int>("failAt");  // condition whose every code is refused; 0 none
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("lineCounts");  // remaining count after condition 1, 2, ...
    QTest::addColumn<int>("left");
    QTest::addColumn<QStringList>("messages");
    // Closing message after the conditions when a reduction follows.
    const QString next4 = QStringLiteral("全部条件过滤完成(详细请看右边的操作提示栏)！下一步保 4 型缩水...");
    // Seven numbers: 21 bets, of which 保四型 keeps 3 and 保三型 1 (any two share at least three).
    QTest::newRow("all unticked, guarantee 4")
        << QList<int>{} << 0 << 1 << QList<int>(14, 21) << 3
        << QStringList{next4, QStringLiteral("保 4 型缩水完成！缩水后余： 3 注。  ")};
    // With every code allowed, ticking changes no count: each of the fourteen conditions reports
    // 21 left.
    QTest::newRow("condition 1 unticked, 2 ticked")
        << QList<int>{2} << 0 << 1 << (QList<int>{21} + QList<int>(13, 21)) << 3
        << QStringList{next4, QStringLiteral("保 4 型缩水完成！缩水后余： 3 注。  ")};
    // Condition 3 refuses every code, so its line reports 0 and no later condition adds a line;
    // the reduction still runs and reports 0.
    QTest::newRow("everything fails at 3") << QList<int>{1, 2, 3, 4} << 3 << 1 << QList<int>{21, 21, 0} << 0
                                           << QStringList{next4, QStringLiteral("保 4 型缩水完成！缩水后余： 0 注。  ")};
    // Type 0 means no reduction: a single closing message, no reduction entry in the tip, and all
    // 21 bets stay.
    QTest::newRow("guarantee 5: no closing message")
        << QList<int>{1} << 0 << 0 << QList<int>(14, 21) << 21
        << QStringList{QStringLiteral("全部条件过滤完成(详细请看右边的操作提示栏)！你选择了“不缩水”.全部的过滤缩水操作完成！")};
    QTest::newRow("guarantee 3") << QList<int>{} << 0 << 2 << QList<int>(14, 21) << 1
                                 << QStringList{QStringLiteral("全部条件过滤完成(详细请看右边的操作提示栏)！下一步保 3 型缩水..."),
                                                QStringLiteral("保 3 型缩水完成！缩水后余： 1 注。  ")};
}

void BetOperationsTest::filterTipAfterWholeRun() {
    QFETCH(QList<int>, ticked);
    QFETCH(int, failAt);
    QFETCH(int, type);
    QFETCH(QList<int>, lineCounts);
    QFETCH(int, left);
    QFETCH(QStringList, messages);
    TempDb t = TempDb::make();
    addAllBets(t.db, 2026001, {1, 2, 3, 4, 5, 6, 7});
    // Every code of every condition is allowed except those of condition failAt.
    for (int k = 1; k <= 14; ++k) allowAll(t.db, k, k != failAt);
    ScriptedPrompt prompt;
    PageReport report;
    // The old tip must be replaced, not added to: the expected tip below is built from nothing.
    report.tip = QStringLiteral("old text");
    bool saved = false;
    // The callback given last must be called during the run; saved records that it was.
    BetOperations ops(t.db, prompt, report, report, [&] { saved = true; });
    BetPageInputs in;
    for (int k : ticked) in.ticked[size_t(k)] = true;
    in.guarantee = GuaranteeType(type);
    in.gridIssueText = QStringLiteral("2026001");
    const OperationResult r = ops.run(BetOperation::FilterReduce, in);
    QVERIFY(saved);
    QCOMPARE(r.count, left);
    QCOMPARE(CountIssueBets(t.db, 2026001), left);
    QCOMPARE(prompt.texts(), messages);
    // One beep per condition line, and one more for the reduction message when there is one.
    QCOMPARE(prompt.beeps, lineCounts.size() + (messages.size() > 1 ? 1 : 0));

    // One line per condition run, newest first, then the reduction result in front.
    QString tip;
    // Built newest first: condition k's line goes in front of the lines of the conditions before
    // it.
    for (int k = 1; k <= lineCounts.size(); ++k) tip = line(k, lineCounts[k - 1]) + kBlank + tip;
    tip += kBlank;
    if (messages.size() > 1) tip = messages.last() + kBlank + tip;
    QCOMPARE(report.tip, tip);
    QCOMPARE(report.statuses.first(), QStringLiteral("过滤缩水进行中。。。。。。"));
    QCOMPARE(report.views.last(), false);
}

void BetOperationsTest::historyConditionWithoutDrawIsSkipped() {
    TempDb t = TempDb::make();
    addAllBets(t.db, 2026001, {1, 2, 3, 4, 5, 6, 7});
    for (int k = 1; k <= 14; ++k) allowAll(t.db, k, true);
    // Sums of at most 16 only (2 bets), checked before the skipped history conditions.
    t.db.exec(QStringLiteral("UPDATE 参数表 SET 值=0 WHERE 参数>1016 AND 参数<2000"));
    ScriptedPrompt prompt;
    PageReport report;
    BetOperations ops(t.db, prompt, report, report);
    BetPageInputs in;
    // Conditions 5, 6 and 7 need a stored draw and are skipped with their own line. Condition 1
    // alone filters, keeping 01 02 03 04 05 (sum 15) and 01 02 03 04 06 (sum 16).
    in.ticked[5] = in.ticked[6] = in.ticked[7] = in.ticked[1] = true;
    in.guarantee = GuaranteeType::Five;
    in.gridIssueText = QStringLiteral("2026001");
    ops.run(BetOperation::FilterReduce, in);
    QCOMPARE(CountIssueBets(t.db, 2026001), 2);
    // The missing history is shown once as a message, and the run goes on.
    QCOMPARE(prompt.texts().first(), QStringLiteral("历史记录不足,邻号过滤失败！"));
    const QStringList lines = report.tip.split(kBlank, Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 14);  // the loop went on to the end
    QCOMPARE(lines[13], line(1, 2));
    // Newest first puts condition k's line at index 14 - k: condition 14 at 0, condition 1 at 13.
    for (int k : {5, 6, 7}) QCOMPARE(lines[14 - k], conditionName(k) + QStringLiteral("：历史记录不足,未过滤,余 2 注！"));
    QCOMPARE(lines[0], line(14, 2));
}

void BetOperationsTest::filterStopSkipsDeletionAndReduction() {
    TempDb t = TempDb::make();
    addAllBets(t.db, 2026001, {1, 2, 3, 4, 5, 6, 7});
    // Condition 2 refuses every code.
    for (int k = 1; k <= 14; ++k) allowAll(t.db, k, k != 2);
    ScriptedPrompt prompt;
    PageReport report;
    report.stopAfterPumps = 1 + 21 + 5;  // the pump after loading, condition 1 over all 21 bets, then five rows of condition 2
    BetOperations ops(t.db, prompt, report, report);
    BetPageInputs in;
    for (int k = 1; k <= 14; ++k) in.ticked[size_t(k)] = true;
    in.gridIssueText = QStringLiteral("2026001");
    const OperationResult r = ops.run(BetOperation::FilterReduce, in);
    QVERIFY(r.stopped);
    QVERIFY(prompt.shown.empty());  // no reduction, no closing message
    // The stop comes after condition 2 marked five rows with 过滤标记 -1. Those rows remain, and the
    // tip reports condition 2 stopped with 16 of 21 left.
    QCOMPARE(CountIssueBets(t.db, 2026001), 21);  // failed rows not deleted
    QCOMPARE(t.db.scalar(QStringLiteral("SELECT count(*) FROM 日志表 WHERE 过滤标记=-1")).toInt(), 5);
    QCOMPARE(report.tip, conditionName(2) + QStringLiteral("：过滤已停止,余 16 注！") + kBlank + line(1, 21) + kBlank + kBlank);
}

void BetOperationsTest::reductionStoppedReportsRowsLeft() {
    TempDb t = TempDb::make();
    addAllBets(t.db, 2026001, {1, 2, 3, 4, 5, 6, 7, 8});  // 56 bets
    ScriptedPrompt prompt;
    PageReport report;
    report.stopAfterPumps = 1 + 1 + 3;  // the pumps after loading and after the filter stage, then three rows of the reduction
    BetOperations ops(t.db, prompt, report, report);
    BetPageInputs in;
    in.guarantee = GuaranteeType::Three;
    in.gridIssueText = QStringLiteral("2026001");
    const OperationResult r = ops.run(BetOperation::FilterReduce, in);
    QVERIFY(r.stopped);
    const int left = CountIssueBets(t.db, 2026001);
    QCOMPARE(r.count, left);
    QVERIFY(left > 3);  // undecided rows stay besides the kept ones
    // The stop message reports the rows actually left in the issue, the same count as r.count.
    const QString text = QStringLiteral("保 3 型缩水已停止！余： %1 注。  ").arg(left);
    QCOMPARE(prompt.texts().last(), text);
    QVERIFY(report.tip.startsWith(text + kBlank));
    for (const QString& m : prompt.texts()) QVERIFY(!m.contains(QStringLiteral("缩水完成")));
}

void BetOperationsTest::reductionTakesEveryRowOfTheIssue() {
    // A row without a filter mark (edited outside the program) is never filtered,
    // but it is a bet of the issue: the reduction judges it like any other.
    TempDb t = TempDb::make();
    addAllBets(t.db, 2026001, {1, 2, 3, 4, 5, 6, 7});
    t.db.exec(QStringLiteral("INSERT INTO 日志表 (序号,总期数,号码1,号码2,号码3,号码4,号码5,过滤标记) "
                             "VALUES (1,2026001,15,16,17,18,19,NULL)"));
    allowAll(t.db, 1, true);
    ScriptedPrompt prompt;
    PageReport report;
    BetOperations ops(t.db, prompt, report, report);
    BetPageInputs in;
    in.ticked[1] = true;
    in.gridIssueText = QStringLiteral("2026001");
    const OperationResult r = ops.run(BetOperation::FilterReduce, in);
    QCOMPARE(r.count, 4);  // 保四型 keeps 3 of the 21 and the unrelated bet
    QCOMPARE(CountIssueBets(t.db, 2026001), 4);
    // The reduction marks the extra bet as well and counts it among the four left.
    QCOMPARE(t.db.scalar(QStringLiteral("SELECT 缩水标记 FROM 日志表 WHERE 号码1=15")).toInt(), 4);
    QCOMPARE(prompt.texts().last(), QStringLiteral("保 4 型缩水完成！缩水后余： 4 注。  "));
}

void BetOperationsTest::noRowsToFilter() {
    TempDb t = TempDb::make();
    ScriptedPrompt prompt;
    prompt.inputs = {QStringLiteral("2026001")};
    PageReport report;
    BetOperations ops(t.db, prompt, report, report);
    // An empty 日志表 ends the run before filtering: ran is false, and the bet view is shown once,
    // not empty.
    const OperationResult r = ops.run(BetOperation::FilterReduce, {});
    QVERIFY(!r.ran);
    QCOMPARE(prompt.texts(), QStringList{QStringLiteral("无号码要过滤缩水！请先'初始化'！")});
    QCOMPARE(report.views, QList<bool>{false});

    prompt.shown.clear();
    prompt.inputs = {std::nullopt};  // cancelled issue box
    ops.run(BetOperation::FilterReduce, {});
    // A cancelled issue question ends the run without any message.
    QVERIFY(prompt.shown.empty());
}

void BetOperationsTest::finalPickDriver_data() {
    QTest::addColumn<QString>("wish");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("left");
    QTest::addColumn<QStringList>("messages");
    // A wish of 0, or text that reads as 0, leaves the issue untouched and shows no message.
    QTest::newRow("wish 0") << QStringLiteral("0") << 10 << 10 << QStringList{};
    QTest::newRow("wish text") << QStringLiteral("some") << 10 << 10 << QStringList{};
    // A wish too large for 32 bits is the largest wish: every bet stays.
    QTest::newRow("wish beyond 32 bits") << QStringLiteral("4294967297") << 10 << 10
                                         << QStringList{QStringLiteral("一共为您精心挑选了 10 注号码！")};
    QTest::newRow("wish beyond 64 bits") << QStringLiteral("1e30") << 10 << 10
                                         << QStringList{QStringLiteral("一共为您精心挑选了 10 注号码！")};
    // A wish below the 32-bit range reads as 0 and does nothing.
    QTest::newRow("wish below 32 bits") << QStringLiteral("-4294967297") << 10 << 10 << QStringList{};
    QTest::newRow("wish 3") << QStringLiteral("3") << 10 << 3 << QStringList{QStringLiteral("一共为您精心挑选了 3 注号码！")};
    // A wish above the row count keeps every row.
    QTest::newRow("wish above rows") << QStringLiteral("50") << 10 << 10
                                     << QStringList{QStringLiteral("一共为您精心挑选了 10 注号码！")};
    QTest::newRow("no rows") << QStringLiteral("5") << 0 << 0
                             << QStringList{QStringLiteral("现在还没有号码可供挑选！(请先'初始化'然后'过滤缩水'再试.)")};
}

void BetOperationsTest::finalPickDriver() {
    QFETCH(QString, wish);
    QFETCH(int, rows);
    QFETCH(int, left);
    QFETCH(QStringList, messages);
    TempDb t = TempDb::make();
    // Ten bets of one issue: bet i holds 3 + i as 号码3 (3 to 12) and has 序号 i + 1.
    for (int i = 0; i < rows; ++i) addBet(t.db, 2026001, {1, 2, 3 + i, 20, 21}, i + 1);
    addBet(t.db, 2026002, {1, 2, 3, 4, 5});  // another issue is left alone
    ScriptedPrompt prompt;
    prompt.inputs = {wish};
    PageReport report;
    report.tip = QStringLiteral("old");
    BetOperations ops(t.db, prompt, report, report);
    BetPageInputs in;
    in.gridIssueText = QStringLiteral("2026001");
    ops.run(BetOperation::FinalPick, in);
    QCOMPARE(CountIssueBets(t.db, 2026001), left);
    QCOMPARE(CountIssueBets(t.db, 2026002), 1);
    QCOMPARE(prompt.texts(), messages);
    // The tip changes only when a message is shown.
    QCOMPARE(report.tip, messages.isEmpty() ? QStringLiteral("old") : messages.last() + kBlank);
    QCOMPARE(prompt.asked, QStringList{QStringLiteral("您希望精选出多少注号码？")});
    if (left == 3) {
        // The three largest 号码3 remain, numbered from the largest.
        Query q = t.db.exec(QStringLiteral("SELECT 号码3,序号 FROM 日志表 WHERE 总期数=2026001 ORDER BY 序号"));
        QList<int> got;
        while (q.next()) got << q.value(0).toInt() << q.value(1).toInt();
        QCOMPARE(got, (QList<int>{12, 1, 11, 2, 10, 3}));
    }
}

void BetOperationsTest::drawCheckMessages_data() {
    QTest::addColumn<Numbers>("bet");
    QTest::addColumn<bool>("drawStored");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("tip");
    // For 5, 4 and 3 hits the message names the prize. For 4 and 3 the tip drops the prize and
    // keeps the text up to the hit count; for 5 the tip equals the message.
    QTest::newRow("5") << Numbers{1, 2, 3, 4, 5} << true
                       << QStringLiteral("开奖核对完成！恭喜您！！！最好成绩为：中5个号码！一等奖！！！")
                       << QStringLiteral("开奖核对完成！恭喜您！！！最好成绩为：中5个号码！一等奖！！！");
    QTest::newRow("4") << Numbers{1, 2, 3, 4, 9} << true
                       << QStringLiteral("开奖核对完成！恭喜您！！最好成绩为：中4个号码！二等奖！！！")
                       << QStringLiteral("开奖核对完成！恭喜您！！最好成绩为：中4个号码！");
    QTest::newRow("3") << Numbers{1, 2, 3, 8, 9} << true
                       << QStringLiteral("开奖核对完成！恭喜您！最好成绩为：中3个号码！三等奖 ！！！")
                       << QStringLiteral("开奖核对完成！恭喜您！最好成绩为：中3个号码！");
    QTest::newRow("2") << Numbers{1, 2, 7, 8, 9} << true << QStringLiteral("开奖核对完成！最好成绩为：中2个号码！")
                       << QStringLiteral("开奖核对完成！最好成绩为：中2个号码！");
    QTest::newRow("1") << Numbers{1, 6, 7, 8, 9} << true << QStringLiteral("开奖核对完成！最好成绩为：中1个号码！")
                       << QStringLiteral("开奖核对完成！最好成绩为：中1个号码！");
    // With no hit or no stored draw, only the message is shown and the tip stays as it was.
    QTest::newRow("0") << Numbers{6, 7, 8, 9, 10} << true << QStringLiteral("开奖核对完成！无号码中！") << QString();
    QTest::newRow("no draw") << Numbers{1, 2, 3, 4, 5} << false
                             << QStringLiteral("第2026001期的日志记录或历史记录不完整！\r\n\r\n          无法核对哦^_^！！")
                             << QString();
}

void BetOperationsTest::drawCheckMessages() {
    QFETCH(Numbers, bet);
    QFETCH(bool, drawStored);
    QFETCH(QString, message);
    QFETCH(QString, tip);
    TempDb t = TempDb::make();
    // The draw is stored out of order, yet the bet 01 02 03 04 05 still counts 5 hits.
    if (drawStored) t.addDraw(2026001, {3, 5, 1, 4, 2});
    // A bet without hits beside the tested one: the message reports the best result among the
    // issue's bets.
    addBet(t.db, 2026001, {15, 16, 17, 18, 19});
    addBet(t.db, 2026001, bet);
    ScriptedPrompt prompt;
    PageReport report;
    report.tip = QStringLiteral("old");
    BetOperations ops(t.db, prompt, report, report);
    BetPageInputs in;
    in.gridIssueText = QStringLiteral("2026001");
    ops.run(BetOperation::DrawCheck, in);
    QCOMPARE(prompt.texts(), QStringList{message});
    QCOMPARE(report.tip, tip.isEmpty() ? QStringLiteral("old") : tip + kBlank);
    QCOMPARE(report.statuses.first(), QStringLiteral("开奖核对进行中。。。。。。"));
}

void BetOperationsTest::deletion() {
    TempDb t = TempDb::make();
    addBet(t.db, 2026001, {1, 2, 3, 4, 5});
    addBet(t.db, 2026002, {1, 2, 3, 4, 5});
    ScriptedPrompt prompt;
    // Cancel on the OK/Cancel question deletes nothing and leaves the tip.
    prompt.answers = {BoxAnswer::Cancel};
    PageReport report;
    report.tip = QStringLiteral("old");
    BetOperations ops(t.db, prompt, report, report);
    ops.run(BetOperation::DeleteAll, {});
    QCOMPARE(t.db.scalar(QStringLiteral("SELECT count(*) FROM 日志表")).toInt(), 2);
    QCOMPARE(report.tip, QStringLiteral("old"));
    QCOMPARE(prompt.shown.at(0).buttons, BoxButtons::OkCancel);

    prompt.answers = {BoxAnswer::Ok};
    // OK deletes the bets of every issue, then the empty bet view is shown.
    ops.run(BetOperation::DeleteAll, {});
    QCOMPARE(t.db.scalar(QStringLiteral("SELECT count(*) FROM 日志表")).toInt(), 0);
    QCOMPARE(report.tip, QStringLiteral("删除记录完成！") + kBlank);
    QCOMPARE(report.views, QList<bool>{true});
}

void BetOperationsTest::exportReadBack() {
    TempDb t = TempDb::make();
    // Two issues, ordered by 序号 only; equal 序号 in stored order.
    addBet(t.db, 2026002, {1, 2, 3, 4, 5}, 2);
    addBet(t.db, 2026001, {6, 7, 8, 9, 10}, 1);
    addBet(t.db, 2026001, {11, 12, 13, 14, 15}, 2);
    // The third bet gets 3 hits so the last column carries a value other than 0.
    t.db.exec(QStringLiteral("UPDATE 日志表 SET 买中号码个数=3 WHERE 号码1=11"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("导出.xlsx"));
    ScriptedPrompt prompt;
    PageReport report;
    BetOperations ops(t.db, prompt, report, report);
    BetPageInputs in;
    // The path is given ahead of the run, and a successful export shows no message.
    in.exportPath = path;
    const OperationResult r = ops.run(BetOperation::Export, in);
    QVERIFY(!r.failed);
    QVERIFY(prompt.shown.empty());
    QCOMPARE(pk::test::workbookSheetNames(path), QStringList{QStringLiteral("sheet1")});
    const auto sheet = pk::test::readSheet(path, 1);
    QVERIFY(sheet);
    QCOMPARE(sheet->rows.size(), 3);  // no header row
    const QList<QList<double>> want{{1, 2026001, 6, 7, 8, 9, 10, 0},
                                    {2, 2026002, 1, 2, 3, 4, 5, 0},
                                    {2, 2026001, 11, 12, 13, 14, 15, 3}};
    for (int row = 0; row < 3; ++row) {
        // Each row holds the eight grid columns, without the key.
        QCOMPARE(sheet->rows[row].size(), 8);
        for (int c = 0; c < 8; ++c) {
            const QVariant v = sheet->rows[row][c];
            QCOMPARE(v.typeId(), QMetaType::Double);  // a number, not text
            QCOMPARE(v.toDouble(), want[row][c]);
        }
    }

    // An empty table gives a workbook with its sheet and no data.
    t.db.exec(QStringLiteral("DELETE FROM 日志表"));
    QVERIFY(!ops.run(BetOperation::Export, in).failed);
    QCOMPARE(pk::test::workbookSheetNames(path), QStringList{QStringLiteral("sheet1")});
    QVERIFY(pk::test::readSheet(path, 1)->rows.isEmpty());
}

void BetOperationsTest::exportFailure() {
    TempDb t = TempDb::make();
    addBet(t.db, 2026001, {1, 2, 3, 4, 5});
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    PageReport report;
    BetOperations ops(t.db, prompt, report, report);
    BetPageInputs in;
    // A path inside folders that do not exist: the export fails and the bets stay.
    in.exportPath = dir.filePath(QStringLiteral("missing/folder/bets.xlsx"));
    QVERIFY(ops.run(BetOperation::Export, in).failed);
    // The reason is the second line, in the system's words.
    QCOMPARE(prompt.texts(), QStringList{QStringLiteral("无法正常导出数据！\r\n") + systemErrorText(ENOENT)});
    QCOMPARE(CountIssueBets(t.db, 2026001), 1);

    prompt.shown.clear();
    in.exportPath.clear();  // the player cancelled the file dialog
    QVERIFY(!ops.run(BetOperation::Export, in).ran);
    QVERIFY(prompt.shown.empty());
}

void BetOperationsTest::betViews() {
    TempDb t = TempDb::make();
    addBet(t.db, 2026002, {1, 2, 3, 4, 5}, 1);
    addBet(t.db, 2026001, {6, 7, 8, 9, 10}, 2);
    addBet(t.db, 2026001, {11, 12, 13, 14, 15}, 1);
    // The plain GridModel shows the key as a ninth column, headed "ID".
    GridModel model;
    ShowBetRecords(model, t.db, false);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 9);  // the eight columns, then the key
    QCOMPARE(model.headerData(8, Qt::Horizontal).toString(), QStringLiteral("ID"));
    // Rows are ordered by issue, then 序号: row 0 is the 2026001 bet with 序号 1, added third and so
    // ID 3, and row 2 is the 2026002 bet.
    QCOMPARE(model.data(model.index(0, 8)).toInt(), 3);
    QCOMPARE(model.headerData(7, Qt::Horizontal).toString(), QStringLiteral("买中号码个数"));
    QCOMPARE(model.data(model.index(0, 2)).toInt(), 11);
    QCOMPARE(model.data(model.index(2, 1)).toInt(), 2026002);
    ShowBetRecords(model, t.db, true);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 9);
    // The empty view keeps the column headers, named as in BetGridFormat.
    for (int c = 0; c < 8; ++c)
        QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), QString::fromUtf16(BetGridFormat()[size_t(c)].name));
}

void BetOperationsTest::operationTip() {
    QString box;
    // With true, a new entry goes in front of the old text, followed by kBlank; with false, the
    // old text is dropped.
    box = ComposeOperationTip(box, QStringLiteral("A"), true);
    box = ComposeOperationTip(box, QStringLiteral("B"), true);
    QCOMPARE(box, QStringLiteral("B\r\n\r\nA\r\n\r\n"));
    QCOMPARE(ComposeOperationTip(box, QStringLiteral("C"), false), QStringLiteral("C\r\n\r\n"));
}

// A click handled while an operation pumps events starts nothing: the drivers are
// not re-entrant, and the running operation goes on undisturbed.
void BetOperationsTest::secondClickWhileRunning() {
    TempDb t = TempDb::make();
    ScriptedPrompt prompt;
    prompt.inputs = {QStringLiteral("2026001")};
    PageReport report;
    BetOperations ops(t.db, prompt, report, report);
    BetPageInputs in;
    in.picked = {1, 2, 3, 4, 5, 6, 7, 8};
    QList<bool> refused;
    // At the tenth pump the generation is still running, and both a delete and a second generation
    // are refused at once without asking or showing anything.
    report.duringPump = [&] {
        if (report.pumps == 10) {
            QVERIFY(runstate::busy());
            refused << ops.run(BetOperation::DeleteAll, {}).refused;
            refused << ops.run(BetOperation::Generate, in).refused;
        }
    };
    const OperationResult r = ops.run(BetOperation::Generate, in);
    QCOMPARE(refused, (QList<bool>{true, true}));
    QVERIFY(!r.refused);
    // Eight numbers give 56 bets, all written despite the refused clicks.
    QCOMPARE(r.count, 56);
    QCOMPARE(CountIssueBets(t.db, 2026001), 56);
    QCOMPARE(prompt.asked.size(), 1);  // one issue question
    QCOMPARE(prompt.texts(), QStringList{QStringLiteral("初始化选号完成!共 56 注！")});
    QCOMPARE(report.running, (QList<bool>{true, false}));
    QVERIFY(!runstate::busy());
}

// A write that fails in the closing step of filter and reduce or of the final
// pick: the player is told nothing was stored, and the issue's rows are as before.
void BetOperationsTest::closingWriteFails_data() {
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("message");
    QTest::newRow("filter marks") << int(BetOperation::FilterReduce)
                                  << "BEFORE UPDATE OF 过滤标记 ON 日志表" << "过滤缩水出错！本步没有保存任何改动。";
    QTest::newRow("deletion of failed bets") << int(BetOperation::FilterReduce)
                                             << "BEFORE DELETE ON 日志表 WHEN OLD.过滤标记<0" << "过滤缩水出错！本步没有保存任何改动。";
    QTest::newRow("reduction marks") << int(BetOperation::FilterReduce)
                                     << "BEFORE UPDATE OF 缩水标记 ON 日志表 WHEN NEW.缩水标记>0" << "过滤缩水出错！本步没有保存任何改动。";
    QTest::newRow("deletion of reduced bets") << int(BetOperation::FilterReduce)
                                              << "BEFORE DELETE ON 日志表 WHEN OLD.缩水标记<0" << "过滤缩水出错！本步没有保存任何改动。";
    QTest::newRow("final pick marks") << int(BetOperation::FinalPick) << "BEFORE UPDATE OF 精选标记 ON 日志表"
                                      << "精选号码出错！本步没有保存任何改动。";
    QTest::newRow("final pick deletion") << int(BetOperation::FinalPick) << "BEFORE DELETE ON 日志表"
                                         << "精选号码出错！本步没有保存任何改动。";
}

void BetOperationsTest::closingWriteFails() {
    QFETCH(int, operation);
    QFETCH(QString, trigger);
    QFETCH(QString, message);
    TempDb t = TempDb::make();
    addAllBets(t.db, 2026001, {1, 2, 3, 4, 5, 6, 7, 8});  // 56 bets
    allowAll(t.db, 1, true);
    // Codes 1000 to 1019 of condition 1 are refused, so some of the 56 bets fail it and the later
    // steps have rows to delete or mark.
    t.db.exec(QStringLiteral("UPDATE 参数表 SET 值=0 WHERE 参数>=1000 AND 参数<1020"));  // some sums fail
    // Every column of every row, joined per row, so any change the failed step left behind shows
    // in the comparison.
    const auto rows = [&t] {
        QStringList r;
        Query q = t.db.exec(QStringLiteral("SELECT * FROM 日志表 ORDER BY ID"));
        while (q.next()) {
            QStringList f;
            for (int c = 0; c < q.record().count(); ++c) f << q.value(c).toString();
            r << f.join(QLatin1Char(','));
        }
        return r;
    };
    const QStringList before = rows();
    // The trigger aborts only the statement of the step under test, such as the deletion of rows
    // marked failed.
    t.db.exec(QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'disk full'); END").arg(trigger));
    ScriptedPrompt prompt;
    // The issue of filter and reduce, the wish of the final pick.
    prompt.inputs = {operation == int(BetOperation::FilterReduce) ? QStringLiteral("2026001") : QStringLiteral("10")};
    PageReport report;
    BetOperations ops(t.db, prompt, report, report);
    BetPageInputs in;
    in.ticked[1] = true;
    in.gridIssueText = QStringLiteral("2026001");
    const OperationResult r = ops.run(BetOperation(operation), in);
    QVERIFY(r.failed);
    // The step's writes are undone: the table equals its copy from before, and no success message
    // appears.
    QCOMPARE(rows(), before);
    const QString shown = prompt.texts().last();
    QVERIFY2(shown.startsWith(message), qPrintable(shown));
    QVERIFY(shown.contains(QStringLiteral("disk full")));
    for (const QString& m : prompt.texts()) QVERIFY2(!m.contains(QStringLiteral("缩水完成")) && !m.contains(QStringLiteral("精心挑选")), qPrintable(m));
    QVERIFY(report.tip.startsWith(shown));
    // The bet view is shown, not empty, after the failure, and the frame opens and closes once.
    QCOMPARE(report.views.last(), false);
    QCOMPARE(report.running, (QList<bool>{true, false}));
}

// A pending grid edit the grid refuses: the export stops there, the draw check runs
// on the stored bets and says so.
void BetOperationsTest::refusedEdit_data() {
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("tip");
    // Export with the edit stored or refused: no message either way, and the tip is unchanged.
    QTest::newRow("export, edit stored") << int(BetOperation::Export) << false << QStringList{} << "old";
    QTest::newRow("export, edit refused") << int(BetOperation::Export) << true << QStringList{} << "old";
    const QString hit = QStringLiteral("开奖核对完成！最好成绩为：中2个号码！");
    QTest::newRow("draw check, edit stored") << int(BetOperation::DrawCheck) << false << QStringList{hit} << hit + kBlank;
    // When the edit is refused, the draw check puts kCheckedStoredBets and a line break in front
    // of its result.
    QTest::newRow("draw check, edit refused") << int(BetOperation::DrawCheck) << true
                                              << QStringList{kCheckedStoredBets + QStringLiteral("\r\n") + hit}
                                              << kCheckedStoredBets + QStringLiteral("\r\n") + hit + kBlank;
}

void BetOperationsTest::refusedEdit() {
    QFETCH(int, operation);
    QFETCH(bool, refused);
    QFETCH(QStringList, messages);
    QFETCH(QString, tip);
    TempDb t = TempDb::make();
    t.addDraw(2026001, {1, 2, 3, 4, 5});
    // One bet that shares 1 and 2 with the draw, so the check finds 2 hits.
    addBet(t.db, 2026001, {1, 2, 7, 8, 9});
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    PageReport report;
    report.tip = QStringLiteral("old");
    // editRefused on the report decides whether the commit request comes back as stored or
    // refused.
    report.editRefused = refused;
    BetOperations ops(t.db, prompt, report, report);
    BetPageInputs in;
    in.gridIssueText = QStringLiteral("2026001");
    in.exportPath = dir.filePath(QStringLiteral("bets.xlsx"));
    const OperationResult r = ops.run(BetOperation(operation), in);
    // The pending edit is committed exactly once, whichever operation runs.
    QCOMPARE(report.commits, 1);
    QCOMPARE(prompt.texts(), messages);
    QCOMPARE(report.tip, tip);
    if (operation == int(BetOperation::Export)) {
        QCOMPARE(r.ran, !refused);
        // A refused edit stops the export before the file is written.
        QCOMPARE(QFileInfo::exists(in.exportPath), !refused);
    } else {
        QVERIFY(r.ran);
        // The draw check stores 2 hits for the bet even when the edit was refused.
        QCOMPARE(t.db.scalar(QStringLiteral("SELECT 买中号码个数 FROM 日志表")).toInt(), 2);
    }
}

QTEST_GUILESS_MAIN(BetOperationsTest)
#include "betoperations_test.moc"
