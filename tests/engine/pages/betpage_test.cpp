// The bet page offscreen over the real condition page: the whole road a player
// takes, the stop button, edits of the bet grid, the controls while an
// operation runs, and what screen readers see.

#include "controls/button/qxbutton.h"
#include "core/files.h"
#include "engine/betview.h"
#include "engine/pages/betpage.h"
#include "engine/pages/conditionpage.h"
#include "history/analysis.h"
#include "platform/runstate.h"
#include "platform/widgets/desktop.h"
#include "platform/widgets/grid.h"
#include "support/exportfaults.h"
#include "support/pagefixture.h"
#include "support/xlsxread.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTableInterface>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <optional>
#include <tuple>

using namespace pk;
using namespace pk::test;

namespace {

const QString kBlank = QStringLiteral("\r\n\r\n");
constexpr int kDrawn = 2020012;  // the latest stored draw: 01 03 05 07 09

struct Pages {
    PageFixture f;
    ConditionPage conditions{f.context};
    BetPage bets{f.context, conditions};
    int selected = 0;  // bet page choices
    QList<QUrl> opened;
    QTemporaryDir dir;

    Pages() {
        f.addHistory();
        f.context.selectPage = [this](page::PageIndex i) {
            if (i == page::BetPage) ++selected;
        };
        conditions.initControls();
        conditions.RestoreZonesAndConditionList();
        bets.initControls();
        bets.BindBetGrid();
        ShellLayout shell;
        shell.arrange(24000, 15000);
        bets.arrange(shell);
        bets.resize(toPixels(shell.FrameSub[4].width), toPixels(shell.FrameSub[4].height));
        setExternalOpener([this](const QUrl& u) {
            opened << u;
            return true;
        });
    }
    ~Pages() {
        setExternalOpener(nullptr);
        runstate::setBusy(false);
        runstate::setStopRequested(false);
    }
    void pick(const QList<int>& numbers) {
        for (int n : numbers) QTest::mouseClick(conditions.numberButton(n - 1), Qt::LeftButton);
    }
    void click(BetOperation op) { QTest::mouseClick(bets.operationButton(int(op)), Qt::LeftButton); }
    // The page active with the bets of 01 03 05 07 09 for the drawn issue, nothing said yet.
    bool showGeneratedForEditing() {
        bets.show();
        bets.activateWindow();
        if (!QTest::qWaitForWindowActive(&bets)) return false;
        pick({1, 3, 5, 7, 9});
        f.prompt.inputs = {QString::number(kDrawn)};
        click(BetOperation::Generate);
        f.prompt.shown.clear();
        return true;
    }
    int rows() const { return bets.grid()->model()->rowCount(); }
    int stored(int issue) {
        return f.t.db.scalar(QStringLiteral("SELECT count(*) FROM 日志表 WHERE 总期数=?"), {issue}).toInt();
    }
};

QAccessibleInterface* accessible(QObject* o) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
    if (!i) qFatal("no accessible interface for %s", qPrintable(o->objectName()));
    return i;
}

} // namespace

class BetPageTest : public QObject {
    Q_OBJECT
private slots:
    // Pick, generate, filter and reduce, pick 5, check the stored draw, export, delete.
    void wholeRoad() {
        Pages p;
        ScriptedPrompt& prompt = p.f.prompt;
        QCOMPARE(p.bets.betsFrame()->title(), QStringLiteral("如果下表中还没有号码,请先初始化..."));
        p.pick({2, 3, 5, 8, 10, 11, 14, 16, 17, 19, 21, 22});  // 792 bets

        // 初始化...: the issue question proposes the next issue; the draw's issue is answered.
        prompt.inputs = {QString::number(kDrawn)};
        p.click(BetOperation::Generate);
        QCOMPARE(prompt.asked.size(), 1);
        QVERIFY(prompt.asked[0].startsWith(QStringLiteral("请输入期号：")));
        QCOMPARE(prompt.texts(), QStringList{QStringLiteral("初始化选号完成!共 792 注！")});
        QCOMPARE(p.rows(), 792);
        QCOMPARE(p.bets.betsFrame()->title(), QString());
        QVERIFY(p.bets.progressBar()->isHidden());
        QVERIFY(p.bets.stopButton()->isHidden());

        // 过滤缩水: the grid's issue is proposed; the eleven fixed conditions, 保四型.
        prompt.shown.clear();
        p.click(BetOperation::FilterReduce);
        const int left = p.stored(kDrawn);
        QVERIFY2(left >= 5, qPrintable(QString::number(left)));
        const QString closing = QStringLiteral("保 4 型缩水完成！缩水后余： %1 注。  ").arg(left);
        QCOMPARE(prompt.texts(), (QStringList{QStringLiteral("全部条件过滤完成(详细请看右边的操作提示栏)！下一步保 4 型缩水..."), closing}));
        QCOMPARE(prompt.asked.last().left(6), QStringLiteral("请输入期号："));
        QVERIFY(p.bets.tipText().startsWith(closing + kBlank));
        // One line per condition, newest first: 14 lines under the closing one.
        const QStringList lines = p.bets.tipText().split(kBlank, Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 15);
        QVERIFY(lines[14].startsWith(QStringLiteral("和值范围：过滤完成,过滤后余 ")));
        QVERIFY(lines[1].startsWith(QStringLiteral("自定义区间III：过滤完成,过滤后余 ")));
        QCOMPARE(p.selected, 2);  // the bet page chosen before and after the reduction
        QCOMPARE(p.rows(), left);
        QCOMPARE(p.bets.tipBox()->toPlainText(), QString(p.bets.tipText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

        // 精选号码 of 5.
        prompt.shown.clear();
        prompt.inputs = {QStringLiteral("5")};
        p.click(BetOperation::FinalPick);
        QCOMPARE(prompt.texts(), QStringList{QStringLiteral("一共为您精心挑选了 5 注号码！")});
        QCOMPARE(p.bets.tipText(), QStringLiteral("一共为您精心挑选了 5 注号码！") + kBlank);
        QCOMPARE(p.rows(), 5);

        // 开奖核对 against the stored draw: the grid's issue, the hits written and shown.
        prompt.shown.clear();
        p.click(BetOperation::DrawCheck);
        QCOMPARE(prompt.shown.size(), size_t(1));
        QVERIFY(prompt.texts()[0].startsWith(QStringLiteral("开奖核对完成！")));
        Query q = p.f.t.db.exec(QStringLiteral("SELECT max(买中号码个数) FROM 日志表"));
        QVERIFY(q.next());
        const int best = q.value(0).toInt();
        if (best > 0) QVERIFY(prompt.texts()[0].contains(QStringLiteral("中%1个号码！").arg(best)));
        int shownBest = 0;
        for (int r = 0; r < p.rows(); ++r)
            shownBest = std::max(shownBest, p.bets.grid()->model()->index(r, 7).data().toInt());
        QCOMPARE(shownBest, best);

        // 导出...: the save dialog proposes the issue's file; the workbook is read back and opened.
        prompt.shown.clear();
        const QString path = p.dir.filePath(QStringLiteral("bets"));
        QString proposed;
        p.bets.setAskExportPath([&](const QString& suggested) {
            proposed = suggested;
            return path;
        });
        p.click(BetOperation::Export);
        QVERIFY(proposed.endsWith(QStringLiteral("第%1期投注号码.xlsx").arg(kDrawn)));
        QVERIFY(prompt.shown.empty());
        const auto sheet = readSheet(path + QStringLiteral(".xlsx"), 1);
        QVERIFY(sheet);
        QCOMPARE(sheet->rows.size(), 5);
        QCOMPARE(sheet->rows[0][1].toInt(), kDrawn);
        QCOMPARE(p.opened, QList<QUrl>{QUrl::fromLocalFile(path + QStringLiteral(".xlsx"))});

        // 删除, answered OK.
        p.click(BetOperation::DeleteAll);
        QCOMPARE(prompt.texts(), QStringList{QStringLiteral("确认要删除全部记录吗？")});
        QCOMPARE(p.rows(), 0);
        QCOMPARE(p.bets.grid()->model()->columnCount(), 8);  // the empty view keeps its columns
        QCOMPARE(p.bets.tipText(), QStringLiteral("删除记录完成！") + kBlank);
        QVERIFY(!runstate::busy());
        for (int i = 0; i < 6; ++i) QVERIFY(p.bets.operationButton(i)->isEnabled());
    }

    // While an operation runs: buttons disabled, 停止 over button 5, the grid locked,
    // the bar shown, the busy flag set; a second click starts nothing.
    void whileRunning() {
        Pages p;
        p.bets.show();
        for (int n = 1; n <= 22; ++n) p.pick({n});
        bool seen = false;
        int clicksRefused = 0;
        QTimer timer;
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (!runstate::busy() || seen) return;
            seen = true;
            for (int i = 0; i < 6; ++i) QVERIFY(!p.bets.operationButton(i)->isEnabled());
            QVERIFY(p.bets.stopButton()->isVisible());
            QCOMPARE(p.bets.stopButton()->geometry(), p.bets.operationButton(5)->geometry());
            QVERIFY(p.bets.progressBar()->isVisible());
            QCOMPARE(p.bets.progressBar()->maximum(), 26335 * 100);  // in hundredths
            QCOMPARE(p.bets.betsFrame()->title(), QStringLiteral("初始化进行中。。。。。。"));
            for (int c = 0; c < 8; ++c) QVERIFY(p.bets.grid()->format(c).locked.value_or(false));
            // A click that reaches the page now starts nothing.
            const auto asked = p.f.prompt.asked.size();
            p.bets.qxButtons_Htouzhu_Click(int(BetOperation::DeleteAll));
            clicksRefused += p.f.prompt.asked.size() == asked && p.f.prompt.shown.empty();
        });
        timer.start();
        p.f.prompt.inputs = {QStringLiteral("2020013")};
        p.click(BetOperation::Generate);
        timer.stop();
        QVERIFY(seen);
        QCOMPARE(clicksRefused, 1);
        QCOMPARE(p.stored(2020013), 26334);
        for (int c = 0; c < 8; ++c) QVERIFY(!p.bets.grid()->format(c).locked.value_or(false));
        QVERIFY(p.bets.stopButton()->isHidden());
    }

    // What waits while a long write holds input back (here a queued call) is handled
    // as soon as the write has ended, before the operation's closing message.
    void heldEventsRunAfterTheWrite_data() {
        QTest::addColumn<int>("operation");
        QTest::newRow("generation") << int(BetOperation::Generate);
        QTest::newRow("filter and reduce") << int(BetOperation::FilterReduce);
    }
    void heldEventsRunAfterTheWrite() {
        QFETCH(int, operation);
        Pages p;
        p.bets.show();
        for (int n = 1; n <= 22; ++n) p.pick({n});
        if (operation != int(BetOperation::Generate)) {
            p.f.prompt.inputs = {QStringLiteral("2020013")};
            p.click(BetOperation::Generate);
            p.f.prompt.shown.clear();
        }
        std::optional<size_t> ranAt;
        bool posted = false;
        QProgressBar* bar = p.bets.progressBar();
        // Only a write's pumps move the bar between whole units.
        QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) {
            if (posted || v % 100 == 0 || !runstate::busy()) return;
            posted = true;
            QMetaObject::invokeMethod(bar, [&] { ranAt = p.f.prompt.shown.size(); }, Qt::QueuedConnection);
        });
        p.f.prompt.inputs = {QStringLiteral("2020013")};
        p.click(BetOperation(operation));
        QVERIFY(posted);
        QVERIFY(ranAt.has_value());
        QCOMPARE(*ranAt, p.f.prompt.shown.size() - 1);
    }

    // 停止 during generation and during the reduction.
    void stop_data() {
        QTest::addColumn<QString>("during");
        QTest::newRow("generation") << "初始化进行中。。。。。。";
        QTest::newRow("reduction") << "正在进行缩水处理";
    }
    void stop() {
        QFETCH(QString, during);
        Pages p;
        p.bets.show();
        for (int n = 1; n <= 22; ++n) p.pick({n});
        const bool reduction = during != QStringLiteral("初始化进行中。。。。。。");
        if (reduction) {
            p.f.prompt.inputs = {QStringLiteral("2020013")};
            p.click(BetOperation::Generate);
            for (int k = 1; k <= 14; ++k) p.conditions.conditionCheck(k)->setChecked(false);
            p.conditions.findChild<QRadioButton*>(QStringLiteral("OptionSuoSuiLeiXing(2)"))->setChecked(true);
            p.f.prompt.shown.clear();
        }
        QTimer timer;
        timer.setInterval(0);
        bool pressed = false;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (!pressed && p.bets.stopButton()->isVisible() && p.bets.betsFrame()->title().startsWith(during)) {
                pressed = true;
                QTest::mouseClick(p.bets.stopButton(), Qt::LeftButton);
            }
        });
        timer.start();
        p.f.prompt.inputs = {QStringLiteral("2020013")};
        p.click(reduction ? BetOperation::FilterReduce : BetOperation::Generate);
        timer.stop();
        QVERIFY(pressed);
        QVERIFY(!runstate::stopRequested());
        const int left = p.stored(2020013);
        if (reduction) {
            QCOMPARE(p.f.prompt.texts().last(), QStringLiteral("保 3 型缩水已停止！余： %1 注。  ").arg(left));
            QVERIFY(left < 26334);
        } else {
            QCOMPARE(p.f.prompt.texts(), QStringList{QStringLiteral("初始化已停止!共 %1 注！").arg(left)});
            QVERIFY(left > 0 && left < 26334);
        }
        QCOMPARE(p.rows(), left);
    }

    // A keyboard player's road: each operation pressed with Space or Enter on its
    // button, its questions and closing message answered; then the focus is on that
    // button again, not in the operation steps where Qt put it while it was disabled.
    void focusComesBackToTheButton_data() {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("closing");  // how the last message shown begins; empty: none
        const struct {
            BetOperation op;
            const char* name;
            const char* closing;
        } ops[] = {
            {BetOperation::Generate, "初始化...", "初始化选号完成!"},
            {BetOperation::FilterReduce, "过滤缩水", "保 4 型缩水完成！"},
            {BetOperation::FinalPick, "精选号码", "一共为您精心挑选了 1 注号码！"},
            {BetOperation::Export, "导出...", ""},
            {BetOperation::DeleteAll, "删除", "确认要删除全部记录吗？"},
            {BetOperation::DrawCheck, "开奖核对", "开奖核对完成！恭喜您！！！最好成绩为：中5个号码！一等奖！！！"},
        };
        for (const auto& o : ops)
            for (const auto& [key, keyName] : {std::pair{int(Qt::Key_Space), "Space"}, std::pair{int(Qt::Key_Return), "Enter"}})
                QTest::addRow("%s %s", o.name, keyName) << int(o.op) << key << QString::fromUtf8(o.closing);
    }
    void focusComesBackToTheButton() {
        QFETCH(int, operation);
        QFETCH(int, key);
        QFETCH(QString, closing);
        Pages p;
        QVERIFY(p.showGeneratedForEditing());  // the one bet 01 03 05 07 09 of the drawn issue
        p.bets.setAskExportPath([&](const QString&) { return p.dir.filePath(QStringLiteral("bets.xlsx")); });
        ScriptedPrompt& prompt = p.f.prompt;
        prompt.inputs = {QString::number(kDrawn), QStringLiteral("5")};
        prompt.answers = {BoxAnswer::Ok, BoxAnswer::Ok};
        QxButton* button = p.bets.operationButton(operation);
        button->setFocus(Qt::TabFocusReason);
        QVERIFY(button->hasFocus());
        QTest::keyClick(button, Qt::Key(key));
        QVERIFY(!runstate::busy());
        if (closing.isEmpty()) {
            QVERIFY(QFileInfo::exists(p.dir.filePath(QStringLiteral("bets.xlsx"))));
        } else {
            QVERIFY(!prompt.shown.empty());
            QVERIFY2(prompt.shown.back().text.startsWith(closing), qPrintable(prompt.shown.back().text));
        }
        QCOMPARE(QApplication::focusWidget(), button);
    }

    // 停止 reached with Shift+Tab and pressed with Space: the focus goes back to the
    // button that started the operation, not after 停止 as it hides.
    void focusComesBackAfterAStopByKeys() {
        Pages p;
        p.bets.show();
        p.bets.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p.bets));
        for (int n = 1; n <= 22; ++n) p.pick({n});
        QxButton* generate = p.bets.operationButton(int(BetOperation::Generate));
        generate->setFocus(Qt::TabFocusReason);
        QTimer timer;
        timer.setInterval(0);
        bool pressed = false;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (pressed || !p.bets.stopButton()->isVisible()) return;
            pressed = true;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QVERIFY(p.bets.stopButton()->hasFocus());
            QTest::keyClick(p.bets.stopButton(), Qt::Key_Space);
        });
        timer.start();
        p.f.prompt.inputs = {QStringLiteral("2020013")};
        QTest::keyClick(generate, Qt::Key_Space);
        timer.stop();
        QVERIFY(pressed);
        QVERIFY(p.f.prompt.texts().last().startsWith(QStringLiteral("初始化已停止!")));
        QCOMPARE(QApplication::focusWidget(), generate);
    }

    // The grid is editable between operations; a bet that is no bet is refused with the
    // reason and the cell shows its stored value again.
    void gridEdits_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");     // the cell afterwards
        QTest::addColumn<QString>("message");   // empty: stored
        QTest::newRow("number stored") << 2 << "6" << "3" << "";  // 6 joins in order: 03 04 05 06 07 is not it
        QTest::newRow("number repeated") << 2 << "5" << "1" << "一注号码中的五个号码不能重复！修改没有保存。";
        QTest::newRow("number out of range") << 3 << "30" << "3" << "号码必须是01到22之间的整数！修改没有保存。";
        QTest::newRow("issue too long") << 1 << "123456789" << QString::number(kDrawn) << "期号必须是不超过七位数字的正整数！修改没有保存。";
        QTest::newRow("hits") << 7 << "4" << "4" << "";
    }
    void gridEdits() {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        Pages p;
        QVERIFY(p.showGeneratedForEditing());
        DataGrid* g = p.bets.grid();
        const QModelIndex cell = g->model()->index(0, column);
        g->setCurrentIndex(cell);
        g->edit(cell);
        QVERIFY(g->isEditing());
        auto* editor = qobject_cast<QWidget*>(QApplication::focusWidget());
        QVERIFY(editor);
        if (auto* line = editor->findChild<QLineEdit*>()) line->selectAll();
        else if (auto* own = qobject_cast<QLineEdit*>(editor)) own->selectAll();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!g->isEditing());  // the grid hands the edit on once the key has been handled
        QTRY_COMPARE(p.f.prompt.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCoreApplication::processEvents();
        QCOMPARE(p.f.prompt.shown.size(), size_t(message.isEmpty() ? 0 : 1));  // said once
        if (!message.isEmpty()) QCOMPARE(p.f.prompt.shown.back().icon, BoxIcon::Exclamation);
        if (column == 2 && message.isEmpty()) {
            // 6 in place of 1: stored as 03 05 06 07 09, shown at once.
            QCOMPARE(g->model()->index(0, 2).data().toInt(), 3);
            QCOMPARE(g->model()->index(0, 4).data().toInt(), 6);
        } else {
            QCOMPARE(g->model()->index(0, column).data().toString(), column == 2 ? QStringLiteral("1") : shown);
        }
        Query q = p.f.t.db.exec(QStringLiteral("SELECT 总期数,号码1,号码2,号码3,号码4,号码5,买中号码个数 FROM 日志表"));
        QVERIFY(q.next());
        QStringList row;
        for (int c = 0; c < 7; ++c) row << q.value(c).toString();
        QStringList want{QString::number(kDrawn), "1", "3", "5", "7", "9", "0"};
        if (message.isEmpty() && column == 2) want = QStringList{QString::number(kDrawn), "3", "5", "6", "7", "9", "0"};
        if (message.isEmpty() && column == 7) want[6] = QStringLiteral("4");
        QCOMPARE(row, want);
    }

    // The bet grid's model and the grid's own model over it keep to Qt's model rules
    // through what the page does with them: a generation, edits typed into cells, stored
    // and refused, and the deletion of every bet.
    void gridModelsKeepTheModelRules() {
        Pages p;
        DataGrid* g = p.bets.grid();
        constexpr auto mode = QAbstractItemModelTester::FailureReportingMode::QtTest;
        QAbstractItemModelTester bets(g->source(), mode);
        QAbstractItemModelTester grid(g->model(), mode);
        QVERIFY(p.showGeneratedForEditing());
        QCOMPARE(p.rows(), 1);
        const auto type = [g](int column, const QString& text) {
            const QModelIndex cell = g->model()->index(0, column);
            g->setCurrentIndex(cell);
            g->edit(cell);
            QWidget* editor = QApplication::focusWidget();
            QVERIFY(editor);
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, text);
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_VERIFY(!g->isEditing());
        };
        type(3, QStringLiteral("4"));  // 01 03 05 07 09 becomes 01 04 05 07 09
        QCOMPARE(g->model()->index(0, 3).data().toInt(), 4);
        type(3, QStringLiteral("5"));
        QTRY_COMPARE(p.f.prompt.shown.size(), size_t(1));
        QCOMPARE(g->model()->index(0, 3).data().toInt(), 4);
        p.click(BetOperation::DeleteAll);
        QCOMPARE(p.rows(), 0);
    }

    // When the desktop cannot open the written workbook, the player is told where it
    // is and the reason the desktop gave; a desktop that opens it says nothing.
    void workbookTheDesktopCannotOpen_data() {
        QTest::addColumn<QString>("opener");  // "refused": the desktop says no at once; else the desktop opener's script
        QTest::addColumn<QString>("reason");  // %path: the workbook; empty: nothing said
        QTest::newRow("no program for it") << "refused" << "系统中没有可以打开 .xlsx 文件的程序";
        QTest::newRow("the opener's own words")
            << "echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3"
            << "xdg-open: no method available for opening '%path'";
        // The desktop's opener lists every program it looked for before its last word.
        QTest::newRow("the opener's trail")
            << "for b in x-www-browser firefox www-browser; do echo \"/usr/bin/xdg-open: 882: $b: not found\" >&2; done;"
               " echo \"xdg-open: no method available for opening '$1'\" >&2; echo >&2; exit 3"
            << "xdg-open: no method available for opening '%path'";
        QTest::newRow("a silent opener") << "exit 4" << "xdg-open 退出代码 4";
        QTest::newRow("opened") << "exit 0" << QString();
    }
    void workbookTheDesktopCannotOpen() {
        QFETCH(QString, opener);
        QFETCH(QString, reason);
        Pages p;
        const QString path = p.dir.filePath(QStringLiteral("第2020013期投注号码.xlsx"));
        reason.replace(QStringLiteral("%path"), path);
        p.bets.setAskExportPath([&](const QString&) { return path; });
        const QString done = p.dir.filePath(QStringLiteral("opener-done"));
        const QByteArray searchPath = qgetenv("PATH");
        struct RestorePath {
            QByteArray value;
            ~RestorePath() { qputenv("PATH", value); }
        } restore{searchPath};
        if (opener == QLatin1String("refused")) {
            setExternalOpener([](const QUrl&) { return false; });
        } else {
            // The desktop's opener, found on the search path as the real one would be.
            setExternalOpener(nullptr);
            QFile script(p.dir.filePath(QStringLiteral("bin/xdg-open")));
            QVERIFY(QDir().mkpath(QFileInfo(script).absolutePath()));
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\n(" + opener.toUtf8() + ")\ncode=$?\necho \"$1\" > '" + QFile::encodeName(done) +
                         "'\nexit $code\n");
            script.close();
            QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
            qputenv("PATH", QFile::encodeName(QFileInfo(script).absolutePath()) + ':' + searchPath);
        }
        p.click(BetOperation::Export);
        if (opener != QLatin1String("refused")) {
            QTRY_VERIFY(QFileInfo::exists(done));
            QTRY_COMPARE(fileBytes(done).trimmed(), QFile::encodeName(path));
        }
        if (reason.isEmpty()) {
            QTest::qWait(200);  // time for a report that must not come
            QVERIFY(p.f.prompt.shown.empty());
        } else {
            QTRY_COMPARE(p.f.prompt.shown.size(), size_t(1));
            const auto& shown = p.f.prompt.shown.front();
            QCOMPARE(shown.text, QStringLiteral("投注号码已经导出到文件：\r\n%1\r\n但系统无法打开这个文件：%2").arg(path, reason));
            QCOMPARE(shown.icon, BoxIcon::Exclamation);
        }
        // The workbook stays where it was written, whole.
        QVERIFY(readSheet(path, 1));
    }

    // A full disk under 导出...: the failure and its reason, nothing opened, and the
    // earlier workbook at the chosen name as it was.
    void failedExportOpensNothing() {
        Pages p;
        const QString path = p.dir.filePath(QStringLiteral("第2020013期投注号码.xlsx"));
        const QByteArray earlier("an earlier workbook");
        writeBytes(path, earlier);
        p.bets.setAskExportPath([&](const QString&) { return path; });
        ExportFaults::arm({p.dir.path()}, 1, WriteFault::Full);
        p.click(BetOperation::Export);
        QVERIFY(ExportFaults::fired());
        ExportFaults::disarm();
        QCOMPARE(p.f.prompt.texts(), QStringList{QStringLiteral("无法正常导出数据！\r\n") + systemErrorText(ENOSPC)});
        QVERIFY(p.opened.isEmpty());
        QCOMPARE(fileBytes(path), earlier);
        QCOMPARE(QDir(p.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
    }

    // A pending edit the grid refuses before 导出...: the reason, and no dialog, no workbook.
    void refusedEditStopsTheExport() {
        Pages p;
        QVERIFY(p.showGeneratedForEditing());
        DataGrid* g = p.bets.grid();
        const QModelIndex cell = g->model()->index(0, 3);
        g->setCurrentIndex(cell);
        g->edit(cell);
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("1"));  // 01 is in the bet already
        bool asked = false;
        p.bets.setAskExportPath([&](const QString&) {
            asked = true;
            return p.dir.filePath(QStringLiteral("x.xlsx"));
        });
        p.click(BetOperation::Export);
        QCOMPARE(p.f.prompt.texts(), QStringList{QStringLiteral("一注号码中的五个号码不能重复！修改没有保存。")});
        QVERIFY(!asked);
        QVERIFY(!QFileInfo::exists(p.dir.filePath(QStringLiteral("x.xlsx"))));
        QVERIFY(p.opened.isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(p.f.prompt.shown.size(), size_t(1));  // said once
    }

    // Entry: the analysis of the next issue fills the two hidden reference lists.
    void entryShowsTheReferenceLists() {
        Pages p;
        p.bets.enter();
        const NumberAnalysis a = AnalyseNumbers(p.f.t.db, 0);
        QCOMPARE(p.bets.findChild<QPlainTextEdit*>(QStringLiteral("TextHaocai(0)"))->toPlainText(),
                 QString(a.textOne).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QCOMPARE(p.bets.findChild<QPlainTextEdit*>(QStringLiteral("TextHaocai(1)"))->toPlainText(),
                 QString(a.textTwoThree).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QVERIFY(p.bets.findChild<QPlainTextEdit*>(QStringLiteral("TextHaocai(1)"))->toPlainText().startsWith(QStringLiteral("第2020013期好彩2、好彩3参考")));
        p.bets.show();
        QVERIFY(p.bets.findChild<QWidget*>(QStringLiteral("TextHaocai(0)"))->isHidden());
        QVERIFY(!p.bets.findChild<QWidget*>(QStringLiteral("TextHaocai(1)"))->isVisible());
        QVERIFY(p.bets.findChild<QWidget*>(QStringLiteral("TextHaocai(2)"))->isVisible());
    }

    void accessibility() {
        Pages p;
        p.bets.show();
        // The side frames and their boxes by their own captions, not by the caption of the
        // frame around them (here its first text, later the running operation's status).
        for (const auto& [frame, box, caption] : {std::tuple{"jcFramesHaoCai(0)", "TextHaocai(2)", "操作步骤"},
                                                  std::tuple{"jcFramesHaoCai(1)", "TextChaoZuoTip", "操作提示"}}) {
            QAccessibleInterface* f = accessible(p.bets.findChild<QGroupBox*>(QString::fromLatin1(frame)));
            QCOMPARE(f->role(), QAccessible::Grouping);
            QCOMPARE(f->text(QAccessible::Name), QString::fromUtf8(caption));
            QCOMPARE(accessible(p.bets.findChild<QPlainTextEdit*>(QString::fromLatin1(box)))->text(QAccessible::Name),
                     QString::fromUtf8(caption));
        }
        p.pick({1, 3, 5, 7, 9, 11});
        p.f.prompt.inputs = {QString::number(kDrawn)};
        p.click(BetOperation::Generate);
        const char* captions[6] = {"初始化...", "过滤缩水", "精选号码", "导出...", "删除", "开奖核对"};
        for (int i = 0; i < 6; ++i) {
            QAccessibleInterface* b = accessible(p.bets.operationButton(i));
            QCOMPARE(b->role(), QAccessible::Button);
            QCOMPARE(b->text(QAccessible::Name), QString::fromUtf8(captions[i]));
            QCOMPARE(b->text(QAccessible::Description), p.bets.operationButton(i)->toolTip());
        }
        QCOMPARE(accessible(p.bets.stopButton())->text(QAccessible::Name), QStringLiteral("停止"));
        QAccessibleInterface* tip = accessible(p.bets.tipBox());
        QCOMPARE(tip->role(), QAccessible::EditableText);
        QCOMPARE(tip->text(QAccessible::Name), QStringLiteral("操作提示"));
        QVERIFY(tip->textInterface());
        QVERIFY(tip->textInterface()->text(0, tip->textInterface()->characterCount()).startsWith(QStringLiteral("初始化选号完成")) ||
                p.bets.tipText().isEmpty());
        QAccessibleInterface* grid = accessible(p.bets.grid());
        QCOMPARE(grid->role(), QAccessible::Table);
        QCOMPARE(grid->text(QAccessible::Name), QStringLiteral("投注号码"));
        QAccessibleTableInterface* table = grid->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 6);
        QCOMPARE(table->columnCount(), 8);  // the key is not shown
        QCOMPARE(table->cellAt(0, 2)->text(QAccessible::Name), QStringLiteral("1"));
        QCOMPARE(accessible(p.bets.progressBar())->role(), QAccessible::ProgressBar);
        QCOMPARE(accessible(p.bets.betsFrame())->role(), QAccessible::Grouping);
        // The operations run from the accessibility interface as from the mouse.
        p.f.prompt.answers = {BoxAnswer::Ok};
        accessible(p.bets.operationButton(int(BetOperation::DeleteAll)))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(p.rows(), 0);
    }
};

QTEST_MAIN(BetPageTest)
#include "betpage_test.moc"
