/*
 * Builds the bet page: a grid of the 日志表 bets, six operation buttons with a stop button over the
 * sixth, two side frames with reference lists and operation steps, a tip box and a progress bar. A
 * click on an operation button gathers inputs from ConditionPage and the grid and hands them to
 * BetOperations. Two adapters report back from it: ProgressReport drives the running state, the
 * bar, the status caption and the event pump, and ViewReport serves the tips, the grid refresh,
 * the page switch and the grid's pending edit. Layout::arrange computes twip rectangles from the
 * shell's page frame, and arrange() places the widgets on them. BindBetGrid creates the grid's
 * model and release() drops it.
 */
#include "engine/pages/betpage.h"

#include "controls/button/qxbutton.h"
#include "engine/betedit.h"
#include "engine/betview.h"
#include "engine/pages/conditionpage.h"
#include "history/analysis.h"
#include "history/attributes.h"
#include "history/historywindow.h"
#include "platform/numbertext.h"
#include "platform/runstate.h"
#include "platform/widgets/desktop.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/grid.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTimer>
#include <limits>

namespace pk {

namespace {
// The page's buttons are loaded from the main window's form description.
const QString kForm = QStringLiteral("frmMain");


struct OperationButton {
    const char16_t* caption;
    const char16_t* tip;
};
// The order must follow BetOperation, because a click casts the button's index straight to a
// BetOperation.
const OperationButton kOperations[6] = {
    {u"初始化...", u"生成原始号码。（初始化之前请先在'过滤条件'中的'第一步:选取号码'中选号）"},
    {u"过滤缩水", u"对上表中的号码按\"过滤条件\"中的设置过滤和缩水"},
    {u"精选号码", u"如果\"过滤缩水\"后号码还是很多,点这里可以帮您挑选出最终投注的号码"},
    {u"导出...", u"上表中的数据导出到execl表格中,用于排版打印方便购买!"},
    {u"删除", u"删除全部记录"},
    {u"开奖核对", u"以\"历史数据\"中相应期数的开奖号码为准,对上表中的号码进行开奖核对"},
};

const QString kOperationSteps = QStringLiteral(
    "1、在'过滤条件'中选号,设置条件和缩水类型；\r\n"
    "2、点'初始化...'生成原始号码；\r\n"
    "3、点'过滤缩水'；\r\n"
    "4、号码还是很多时,点'精选号码'；\r\n"
    "5、点'导出...'把号码存入表格,打印购买；\r\n"
    "6、开奖以后,点'开奖核对'。");

constexpr std::uint32_t kTipText = 0x000000FFu;  // red
// Example: a maximum of 3.5 units becomes a bar maximum of 350.
constexpr int kBarSteps = 100;                   // the bar's steps per unit of the operation's progress

// Base and Text are the roles a QPlainTextEdit paints its background and text with.
void setColours(QWidget* w, std::uint32_t back, std::uint32_t text) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colorFromRaw(back));
    p.setColor(QPalette::Text, colorFromRaw(text));
    w->setPalette(p);
}

QPlainTextEdit* textBox(QWidget* parent, const QString& name, const QString& accessible) {
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(name);
    t->setAccessibleName(accessible);
    t->setReadOnly(true);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return t;
}

} // namespace

// ---- what the drivers see of the page

// The operation's progress: the running state, the bar, the status caption and the
// event pump.
class BetPage::ProgressReport : public OperationProgress {
public:
    explicit ProgressReport(BetPage& page) : page_(page) {}

    void setRunning(bool running) override {
        // The buttons give the focus back before 停止 goes, which may hold it.
        page_.operations_.setEnabled(!running);
        // The first eight grid columns are locked while an operation runs and unlocked when it
        // ends.
        for (int c = 0; c < 8; ++c) page_.grid_->setColumnLocked(c, running);
        page_.stop_->setVisible(running);
        if (running) {
            page_.stop_->raise();
            // A close asked for while the operation pumps waits for it to end.
            pump_.emplace(runstate::kPumpSliceMs, runstate::Pump::Hooks{[this] { flush(); }, [this] { paintWrite(); }});
        } else {
            // The last pending value is shown before the pump goes, since no later turn of the
            // pump will show it.
            flush();
            pump_.reset();
        }
    }
    void pump() override {
        if (pump_) pump_->pump();
    }
    void pumpHoldingInput() override {
        if (pump_) pump_->pumpHoldingInput();
    }
    void showProgress(bool visible) override {
        flush();
        page_.progress_->setVisible(visible);
    }
    // The bar counts in hundredths of the operation's units (its values need not be whole).
    void setProgressMaximum(double maximum) override {
        // The value is rounded, and clamped to the largest int so a huge maximum cannot overflow
        // the conversion.
        page_.progress_->setMaximum(int(std::min(nearest(maximum * kBarSteps), double(std::numeric_limits<int>::max()))));
    }
    void setProgressValue(double value) override {
        // A row loop sets the value on every row: the bar takes the latest one at the next
        // turn of the event loop (a pump, or the message box that follows the loop).
        pending_ = int(std::min(nearest(value * kBarSteps), double(std::numeric_limits<int>::max())));
        // Before the first pump, or with no pump at all, the value is shown at once. After that,
        // one zero-delay timer shows the latest value, and flushQueued_ keeps more than one timer
        // from being queued.
        if (!pump_ || !pump_->pumped()) {
            flush();
        } else if (!flushQueued_) {
            flushQueued_ = true;
            // The timer's context object is the page, so the callback is dropped if the page goes
            // first.
            QTimer::singleShot(0, &page_, [this] {
                flushQueued_ = false;
                flush();
            });
        }
    }
    void setStatus(const QString& caption) override {
        page_.betsFrame_->setTitle(caption);
        // The next pump runs at once, so the caption shows.
        if (pump_) pump_->beginStage();
    }

private:
    void flush() {
        // setValue is skipped when the bar already shows the value.
        if (pending_ && page_.progress_->value() != *pending_) page_.progress_->setValue(*pending_);
        pending_.reset();
    }
    void paintWrite() {
        flush();
        // A write moves the bar on within its current unit, so the page shows it is working.
        QProgressBar* bar = page_.progress_;
        // The bar may creep up to the last step of its current unit but never into the next.
        // Example: maximum 1000 and value 350 give a ceiling of min(1000, 399) = 399.
        const int ceiling = std::min(bar->maximum(), (bar->value() / kBarSteps + 1) * kBarSteps - 1);
        if (bar->value() < ceiling) bar->setValue(bar->value() + 1);
    }

    BetPage& page_;
    std::optional<runstate::Pump> pump_;  // while an operation runs
    // The latest value not yet on the bar. It is empty once shown.
    std::optional<int> pending_;
    bool flushQueued_ = false;
};

// The bets: the grid's records, the page choice, the grid's pending edit and the tips.
class BetPage::ViewReport : public BetPageView {
public:
    explicit ViewReport(BetPage& page) : page_(page) {}

    // Set before the export's save dialog, when the pending edit was refused there.
    bool editRefused = false;

    QString tipText() const override { return page_.tipText_; }
    void setTipText(const QString& text) override {
        page_.tipText_ = text;
        page_.tip_->setPlainText(text);
    }
    void showBetRecords(bool empty) override {
        if (page_.model_) ShowBetRecords(*page_.model_, page_.context().dbs.main, empty);
    }
    void selectBetPage() override {
        if (page_.context().selectPage) page_.context().selectPage(page::BetPage);
    }
    bool commitPendingEdit() override {
        // The flag is cleared as it is read, so a refusal reported before the dialog ends only one
        // commit.
        if (std::exchange(editRefused, false)) return false;
        page_.grid_->commitPendingEdit();
        // When the commit leads to a refusal, the refusal is shown now and false is returned.
        return !page_.showRefusedEditNow();
    }

private:
    BetPage& page_;
};

// ---- layout

BetPage::Layout::Layout() {
    // Only the two side frames have starting rectangles. arrange() later moves their left and top
    // edges and the tips frame's height.
    jcFramesHaoCai[0] = TwipRect{6900, 570, 3240, 3120};
    jcFramesHaoCai[1] = TwipRect{6900, 2775, 3240, 2205};
}

void BetPage::Layout::arrange(const ShellLayout& shell) {
    const TwipRect& page = shell.FrameSub[page::BetPage];
    TwipRect& frame = jcFramesTouzhuHaoma;
    TwipRect& grid = TDBGridNumber367;
    TwipRect& bar = FrameTouzhuhaomaSub;
    TwipRect& steps = jcFramesHaoCai[0];
    TwipRect& tips = jcFramesHaoCai[1];
    // The frame takes 92% of the page's height below a 4% margin, and 95% of its width after a
    // 2.5% margin. Example: a page 10000 twips wide gives a frame 9500 wide at left 250.
    frame.height = single(double(page.height) * 0.92);
    frame.top = single(double(page.height) * 0.04);
    frame.width = single(double(page.width) * 0.95);
    frame.left = single(double(page.width) * 0.025);
    grid.width = single(double(frame.width) * 0.6);
    // The grid leaves room below it for one and a half times its top margin plus the button bar.
    grid.height = single(double(frame.height) - double(grid.top) / 2 * 3 - bar.height);
    // The bar sits in the middle of the space left below the grid.
    bar.top = single(double(grid.top) + grid.height + (double(frame.height) - grid.height - grid.top - bar.height) / 2);
    bar.width = grid.width;
    bar.left = grid.left;
    for (int i = 0; i < 6; ++i) {
        qxButtons_Htouzhu[i].width = single(double(bar.width) / 6);
        // The six buttons share the bar's width. Example: a bar 6000 wide gives buttons 1000 wide
        // at left 0, 1000, ... 5000.
        qxButtons_Htouzhu[i].left = single(double(qxButtons_Htouzhu[0].width) * i);
    }
    // Stop takes the sixth button's rectangle and is raised over it while an operation runs.
    qxButtons_StopNow = qxButtons_Htouzhu[5];
    steps.left = single(double(grid.left) + grid.width + (double(frame.width) - grid.left - grid.width - steps.width) / 2);
    // The steps frame keeps at least 150 twips from the grid's right edge, even when centring
    // would bring it closer.
    if (double(grid.left) + grid.width + 150 > steps.left) steps.left = single(double(grid.left) + grid.width + 150);
    tips.left = steps.left;
    // The tips frame's top is kept 50 twips below the steps frame's rounded bottom.
    const auto tipsBelowSteps = [&] {
        const double b0 = nearest(double(steps.top) + steps.height);
        if (tips.top < b0) tips.top = single(b0 + 50);
    };
    tipsBelowSteps();
    ProgressBar.top = single(double(frame.top) + frame.height + 100);
    ProgressBar.width = frame.width;
    ProgressBar.left = frame.left;
    const double h = nearest((double(frame.height) - steps.height) - 2 * (double(tips.top) - steps.height));
    // A height that does not come out positive leaves the earlier height in place, for the tips
    // frame and for the tip box below.
    if (h > 0) tips.height = single(h);
    const double t = nearest(double(tips.height) - TextChaoZuoTip.top - 100);
    if (t > 0) TextChaoZuoTip.height = single(t);
    tipsBelowSteps();
}

// ---- construction

BetPage::BetPage(PageContext& context, ConditionPage& conditions, QWidget* parent)
    : Page(context, page::BetPage, parent),
      conditions_(conditions),
      progressReport_(std::make_unique<ProgressReport>(*this)),
      viewReport_(std::make_unique<ViewReport>(*this)) {
    // This title stays until an operation sets its status caption.
    betsFrame_ = new QGroupBox(QStringLiteral("如果下表中还没有号码,请先初始化..."), this);
    betsFrame_->setObjectName(QStringLiteral("jcFramesTouzhuHaoma"));

    grid_ = new DataGrid(betsFrame_);
    grid_->setObjectName(QStringLiteral("TDBGridNumber367"));
    grid_->setAccessibleName(QStringLiteral("投注号码"));
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    applyGridFormat();

    buttonBar_ = new QFrame(betsFrame_);
    buttonBar_->setObjectName(QStringLiteral("FrameTouzhuhaomaSub"));
    for (int i = 0; i < 6; ++i) {
        auto* b = QxButton::fromForm(kForm, indexedName("qxButtons_Htouzhu", i), buttonBar_);
        b->setCaption(QString::fromUtf16(kOperations[i].caption));
        b->setToolTip(QString::fromUtf16(kOperations[i].tip));
        // Each button passes its own index to the shared click handler.
        connect(b, &QxButton::Click, this, [this, i] { qxButtons_Htouzhu_Click(i); });
        buttons_[std::size_t(i)] = b;
    }
    stop_ = QxButton::fromForm(kForm, QStringLiteral("qxButtons_StopNow"), buttonBar_);
    stop_->setCaption(QStringLiteral("停止"));
    stop_->setToolTip(QStringLiteral("号码正在处理中,点这里可以停止"));
    stop_->hide();
    // Stop only sets the shared stop flag. The running operation sees it when it next reads the
    // flag.
    connect(stop_, &QxButton::Click, this, [] { runstate::setStopRequested(true); });
    operations_ = OperationButtons({buttons_.begin(), buttons_.end()}, {stop_});

    const char16_t* sideCaptions[2] = {u"操作步骤", u"操作提示"};
    for (int i = 0; i < 2; ++i) {
        auto* f = new QGroupBox(QString::fromUtf16(sideCaptions[i]), betsFrame_);
        f->setObjectName(indexedName("jcFramesHaoCai", i));
        // Without a name of its own a screen reader names it after the frame around it.
        f->setAccessibleName(f->title());
        sideFrames_[std::size_t(i)] = f;
    }
    const TwipRect listRect{120, 300, 3000, 2700};
    lists_[0] = textBox(sideFrames_[0], indexedName("TextHaocai", 0), QStringLiteral("好彩1参考"));
    place(lists_[0], listRect);
    // Lists 0 and 1 share the rectangle of the visible steps list (2) and start hidden. Their text
    // comes from showReferenceLists.
    lists_[0]->hide();
    listFrame_ = new QFrame(sideFrames_[0]);
    listFrame_->setObjectName(QStringLiteral("FrameHaocai"));
    place(listFrame_, listRect);
    listFrame_->hide();
    lists_[1] = textBox(listFrame_, indexedName("TextHaocai", 1), QStringLiteral("好彩2、好彩3参考"));
    // List 1 is a child of listFrame_, so it is placed at the frame's origin and fills the frame.
    lists_[1]->setGeometry(0, 0, toPixels(listRect.width), toPixels(listRect.height));
    lists_[2] = textBox(sideFrames_[0], indexedName("TextHaocai", 2), QStringLiteral("操作步骤"));
    place(lists_[2], listRect);
    lists_[2]->setPlainText(kOperationSteps);

    tip_ = textBox(sideFrames_[1], QStringLiteral("TextChaoZuoTip"), QStringLiteral("操作提示"));
    setColours(tip_, kSysButtonFace, kTipText);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar"));
    progress_->setAccessibleName(QStringLiteral("进度"));
    progress_->setMinimum(0);
    progress_->setTextVisible(false);
    // The bar stays hidden until an operation calls showProgress.
    progress_->hide();
}

// The grid drops its source before the page's members, model_ among them, are destroyed.
BetPage::~BetPage() { grid_->setSource(nullptr); }

void BetPage::applyGridFormat() {
    // Kept by the grid and applied again after every change of view.
    for (const BetColumnFormat& f : BetGridFormat()) {
        ColumnFormat c;
        c.widthTwips = f.widthTwips;
        // A column without its own back colour keeps the ColumnFormat default.
        if (f.backColor) c.backColor = *f.backColor;
        c.centred = true;
        grid_->setFormat(QString::fromUtf16(f.name), c);
    }
}

void BetPage::initControls() {
    lists_[2]->setFont(songtiFont(9));
    tip_->setFont(songtiFont(9));
}

void BetPage::arrange(const ShellLayout& shell) {
    layout_.arrange(shell);
    place(betsFrame_, layout_.jcFramesTouzhuHaoma);
    place(grid_, layout_.TDBGridNumber367);
    place(buttonBar_, layout_.FrameTouzhuhaomaSub);
    for (int i = 0; i < 6; ++i) place(buttons_[std::size_t(i)], layout_.qxButtons_Htouzhu[i]);
    place(stop_, layout_.qxButtons_StopNow);
    for (int i = 0; i < 2; ++i) place(sideFrames_[std::size_t(i)], layout_.jcFramesHaoCai[i]);
    place(tip_, layout_.TextChaoZuoTip);
    place(progress_, layout_.ProgressBar);
}

void BetPage::BindBetGrid() {
    // The bets' data control is the page's own editable view of 日志表 on the main connection.
    Databases& dbs = context().dbs;
    auto model = std::make_unique<BetGridModel>();
    ShowBetRecords(*model, dbs.main, false);
    // The grid switches to the new model before model_ replaces, and so destroys, the old one. The
    // grid therefore never holds a destroyed model.
    grid_->setSource(model.get());
    model_ = std::move(model);
    // Queued, so a refusal is shown only after the model's own call that raised it has returned.
    connect(model_.get(), &BetGridModel::editRefused, this, [this] { showRefusedEditNow(); }, Qt::QueuedConnection);
}

void BetPage::release() {
    grid_->setSource(nullptr);
    model_.reset();
}

// ---- entry work

void BetPage::enter() {
    showReferenceLists(AnalyseNumbers(context().dbs.main, 0));
}

void BetPage::showReferenceLists(const NumberAnalysis& analysis) {
    // Any outcome other than Done leaves the lists with their earlier text.
    if (analysis.outcome != NumberAnalysis::Outcome::Done) return;
    lists_[0]->setPlainText(analysis.textOne);
    lists_[1]->setPlainText(analysis.textTwoThree);
}

// ---- the operations

bool BetPage::showRefusedEditNow() {
    if (!model_) return false;
    // The refusal is taken from the model, so the same refusal is shown at most once.
    const std::optional<QString> why = model_->takeRefusal();
    if (!why) return false;
    context().prompt.message(*why, BoxIcon::Exclamation);
    return true;
}

BetPageInputs BetPage::inputs(BetOperation operation) {
    BetPageInputs in;
    const NumberSelection s = conditions_.selection();
    in.picked = s.picked;
    in.bankers = s.bankers;
    in.ticked = conditions_.ticked();
    in.guarantee = GuaranteeType(conditions_.guaranteeType());
    // Only these three operations read the grid's issue, so the others never move the grid onto a
    // row.
    if (operation == BetOperation::FilterReduce || operation == BetOperation::FinalPick ||
        operation == BetOperation::DrawCheck)
        in.gridIssueText = gridIssueText();
    return in;
}

QString BetPage::gridIssueText() {
    // The 总期数 cell of the current row; without a value there, the grid moves onto a row first.
    const QString column = QStringLiteral("总期数");
    QString text = grid_->currentText(column);
    // LeadingNumber32 gives 0 when the cell has no leading number. The grid is then moved onto a
    // row and the cell read again.
    if (LeadingNumber32(text) == 0) {
        grid_->ensureCurrentRow();
        text = grid_->currentText(column);
    }
    return text;
}

QString BetPage::exportPath() {
    int issue = LeadingNumber32(gridIssueText());
    if (issue <= 0) {
        try {
            // Without an issue in the grid, the name uses the issue after the latest one. A
            // database error gives 0, so the name becomes 第0期投注号码.xlsx.
            issue = GetLatestIssue(context().dbs.main) + 1;
        } catch (const DbError&) {
            issue = 0;
        }
    }
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Without a usable documents folder, the home folder is proposed instead.
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    const QString proposed = QDir(folder).filePath(QStringLiteral("第%1期投注号码.xlsx").arg(issue));
    QString path;
    // When askExportPath_ is set, it replaces the save dialog and gets the same proposed path.
    if (askExportPath_) {
        path = askExportPath_(proposed);
    } else {
        QFileDialog dialog(this, QStringLiteral("导出"), proposed, QStringLiteral("Excel 工作簿 (*.xlsx)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("xlsx"));
        dialog.selectFile(proposed);
        dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("保存在："));
        dialog.setLabelText(QFileDialog::FileName, QStringLiteral("文件名："));
        dialog.setLabelText(QFileDialog::FileType, QStringLiteral("保存类型："));
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("保存"));
        dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) path = dialog.selectedFiles().first();
    }
    // A cancelled dialog leaves the path empty, and empty stays empty. Example: "bets" becomes
    // "bets.xlsx", while "A.XLSX" is kept as it is.
    if (!path.isEmpty() && !path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) path += QStringLiteral(".xlsx");
    return path;
}

void BetPage::qxButtons_Htouzhu_Click(int index) {
    // A click queued before the buttons were disabled finds an operation running.
    if (runstate::busy() || index < 0 || index > 5) return;
    const auto operation = BetOperation(index);
    BetPageInputs in = inputs(operation);
    if (operation == BetOperation::Export) {
        // The pending edit goes first: a refused one ends the export before the dialog.
        grid_->commitPendingEdit();
        // When the edit was refused, exportPath stays empty, and ViewReport's next
        // commitPendingEdit returns false.
        viewReport_->editRefused = showRefusedEditNow();
        if (!viewReport_->editRefused) in.exportPath = exportPath();
    }
    Db& db = context().dbs.main;
    NumberAttributes& attributes = context().attributes;
    // The callback saves the number attributes on the main connection whenever BetOperations calls
    // it.
    BetOperations ops(db, context().prompt, *progressReport_, *viewReport_,
                      [&db, &attributes] { SaveNumberAttributes(db, attributes); });
    const OperationResult r = ops.run(operation, in);
    // Cleared here as well, in case the operation never asked to commit the pending edit.
    viewReport_->editRefused = false;
    // The player takes the written workbook over in the desktop's program for it;
    // where that fails, the player is told where the workbook is.
    if (operation == BetOperation::Export && r.ran && !r.failed) {
        // The absolute, native form of the path is captured for the message in case the workbook
        // cannot be opened.
        const QString saved = QDir::toNativeSeparators(QFileInfo(in.exportPath).absoluteFilePath());
        openWorkbook(in.exportPath, this, [this, saved](const QString& reason) {
            context().prompt.message(QStringLiteral("投注号码已经导出到文件：\r\n%1\r\n但系统无法打开这个文件：%2").arg(saved, reason),
                                     BoxIcon::Exclamation);
        });
    }
}

} // namespace pk
