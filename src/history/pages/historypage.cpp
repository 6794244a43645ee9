#include "history/pages/historypage.h"

#include "history/download.h"
#include "history/drawentry.h"
#include "platform/gridmodel.h"
#include "platform/http_fetcher.h"
#include "platform/runstate.h"
#include "platform/widgets/digitsbox.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/optiongroup.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStandardItemModel>
#include <utility>

namespace pk {

Q_LOGGING_CATEGORY(lcHistoryPage, "pk.history")

namespace {

// Colours of the two views (&H00BBGGRR&).
constexpr quint32 kZoneA = 0x00C0C0FFu;       // light red: numbers 01..07, 区间A
constexpr quint32 kZoneB = 0x00C0FFC0u;       // light green: 08..14, 区间B
constexpr quint32 kZoneC = 0x00C0E0FFu;       // light orange: 15..22, 区间C
constexpr quint32 kZoneD = 0x00FFC0C0u;       // light blue: 区间D
constexpr quint32 kStatistics = 0x00C0FFFFu;  // light yellow: 总期数 and the statistics
constexpr quint32 kNumberText = 0x00FF0000u;  // blue: the numbers of the distribution view

const QString kDistributionQuery = QStringLiteral("SELECT * FROM 号码分布 ORDER BY ID");

QString numberColumn(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// The columns each view shows, for a view whose table cannot be read.
QStringList distributionColumns() {
    QStringList c{QStringLiteral("总期数")};
    for (int n = 1; n <= 22; ++n) c << numberColumn(n);
    c << QStringLiteral("已完成") << QStringLiteral("ID");
    return c;
}

QStringList recordColumns() {
    return {QStringLiteral("总期数"), QStringLiteral("号码1"), QStringLiteral("号码2"), QStringLiteral("号码3"),
            QStringLiteral("号码4"), QStringLiteral("号码5"), QStringLiteral("号码6"), QStringLiteral("特别号"),
            QStringLiteral("和值"), QStringLiteral("跨度"), QStringLiteral("奇数"), QStringLiteral("AC值"),
            QStringLiteral("邻号"), QStringLiteral("重号"), QStringLiteral("温度值"), QStringLiteral("连号"),
            QStringLiteral("区间A"), QStringLiteral("区间B"), QStringLiteral("区间C"), QStringLiteral("区间D"),
            QStringLiteral("自定义区间I"), QStringLiteral("自定义区间II"), QStringLiteral("自定义区间III"),
            QStringLiteral("已完成")};
}

std::unique_ptr<QStandardItemModel> emptyView(const QStringList& columns) {
    auto m = std::make_unique<QStandardItemModel>(0, int(columns.size()));
    m->setHorizontalHeaderLabels(columns);
    return m;
}

// Runs `then` once the text has arrived (or failed to): the download's draws are
// stored after it.
class AfterTransfer : public Fetcher {
public:
    AfterTransfer(Fetcher& inner, std::function<void()> then) : inner_(inner), then_(std::move(then)) {}
    FetchResult get(const QUrl& url) override {
        FetchResult r = inner_.get(url);
        then_();
        return r;
    }

private:
    Fetcher& inner_;
    std::function<void()> then_;
};

// The answer to a download comes once its draws are stored: the grid takes input
// again before the answer is shown.
class GridBackFirst : public Prompt {
public:
    GridBackFirst(Prompt& inner, QWidget& grid) : inner_(inner), grid_(grid) {}
    BoxAnswer message(const QString& text, BoxIcon icon, BoxButtons buttons, const QString& title) override {
        grid_.setEnabled(true);
        return inner_.message(text, icon, buttons, title);
    }
    std::optional<QString> input(const QString& text, const QString& title, const QString& defaultText) override {
        return inner_.input(text, title, defaultText);
    }
    void beep() override { inner_.beep(); }

private:
    Prompt& inner_;
    QWidget& grid_;
};

} // namespace

void HistoryPage::Layout::arrange(const ShellLayout& shell) {
    const TwipRect& news = shell.FrameNews;
    TDBGridHistory.top = news.top;
    TDBGridHistory.left = news.left;
    TDBGridHistory.width = news.width;
    TDBGridHistory.height = single(double(news.height) - 1050);
    FrameHistoryMenu.top = single(double(TDBGridHistory.top) + TDBGridHistory.height + 50);
    // The grid is never narrower than the menu's members need; past that the menu follows the grid.
    if (TDBGridHistory.width <= kMinimumWidth)
        TDBGridHistory.width = kMinimumWidth;
    else
        FrameHistoryMenu.width = TDBGridHistory.width;
    if (TDBGridHistory.width < FrameHistoryMenu.width && FrameHistoryMenu.width > kMinimumWidth)
        FrameHistoryMenu.width = kMinimumWidth;
    FrameHistoryMenu.left = TDBGridHistory.left;

    const double g = nearest((double(FrameHistoryMenu.width) - FrameHkaijian.width - 50 - cmmUpdateHistory[0].width -
                              FrameHistoryMode.width) / 5);
    FrameHkaijian.left = single(g);
    cmmUpdateHistory[0].left = single(double(FrameHkaijian.left) + FrameHkaijian.width + 50);
    cmmUpdateHistory[1].left = cmmUpdateHistory[0].left;
    FrameHistoryMode.left = single(double(cmmUpdateHistory[0].left) + cmmUpdateHistory[0].width + 3 * g);
}

HistoryPage::HistoryPage(PageContext& context, QWidget* parent)
    : Page(context, page::HistoryPage, parent),
      emptyDistribution_(emptyView(distributionColumns())),
      emptyRecords_(emptyView(recordColumns())) {
    grid_ = new DataGrid(this);
    grid_->setObjectName(QStringLiteral("TDBGridHistory"));
    grid_->setAccessibleName(QStringLiteral("历史数据"));
    grid_->setFont(halfWidthFont());  // seven digits fit the issue column

    menu_ = new QFrame(this);
    menu_->setObjectName(QStringLiteral("FrameHistoryMenu"));

    entry_ = new QFrame(menu_);
    entry_->setObjectName(QStringLiteral("FrameHkaijian"));
    entry_->setFrameShape(QFrame::StyledPanel);
    entry_->setFrameShadow(QFrame::Sunken);
    entry_->setAccessibleName(QStringLiteral("开奖号码"));
    auto* issueLabel = new QLabel(QStringLiteral("期号"), entry_);
    place(issueLabel, {120, 225, 480, 360});
    auto* numbersLabel = new QLabel(QStringLiteral("开奖号码"), entry_);
    place(numbersLabel, {1920, 225, 1020, 360});
    for (int i = 0; i < int(text_.size()); ++i) {
        auto* box = new DigitsBox(entry_);  // digits only; Enter moves on; the focus selects the text
        box->setObjectName(indexedName("TextHistory", i));
        box->setMaxLength(i == 0 ? 7 : 2);
        box->setAlignment(Qt::AlignCenter);
        if (i == 0) {
            box->setAccessibleName(QStringLiteral("期号"));
            issueLabel->setBuddy(box);
            place(box, {600, 225, 1140, 360});
        } else if (i <= 5) {
            box->setAccessibleName(QStringLiteral("号码%1").arg(i));
            place(box, {3000 + float(i - 1) * 780, 225, 600, 360});
        } else {
            box->hide();  // nothing reads them
        }
        text_[static_cast<size_t>(i)] = box;
    }
    numbersLabel->setBuddy(text_[1]);

    const QString captions[2] = {QStringLiteral("手工更新"), QStringLiteral("自动更新")};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(captions[i], menu_);
        b->setObjectName(indexedName("cmmUpdateHistory", i));
        // Enter on the focused button presses it, as on a command button: the last number's
        // Enter moves here, the next one stores the draw.
        b->setAutoDefault(true);
        connect(b, &QPushButton::clicked, this, [this, i] { cmmUpdateHistory_Click(i); });
        update_[static_cast<size_t>(i)] = b;
    }
    updateButtons_ = OperationButtons({update_[0], update_[1]});

    modeFrame_ = new QGroupBox(QStringLiteral("数据模式"), menu_);
    modeFrame_->setObjectName(QStringLiteral("FrameHistoryMode"));
    modeGroup_ = new QButtonGroup(this);
    const QString modes[2] = {QStringLiteral("图表模式"), QStringLiteral("记录模式")};
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(modes[i], modeFrame_);
        o->setObjectName(indexedName("OptionHistoryMode", i));
        place(o, {120 + float(i) * 1140, 390, 1110, 360});
        modeGroup_->addButton(o, i);
        modeOption_[static_cast<size_t>(i)] = o;
    }
    // The definition selects 图表模式; start-up selects 记录模式, which runs the handler.
    modeOption_[DistributionView]->setChecked(true);
    onOptionSelected(modeGroup_, this, [this](int id) { OptionHistoryMode_Click(id); });

    // The draw writer and the condition page hand a pending grid edit to its model first.
    context.commitHistoryEdit = [this] { grid_->commitPendingEdit(); };
    context.showHistoryAgain = [this] { SetHistoryGridMode(mode_); };
}

HistoryPage::~HistoryPage() {
    context().commitHistoryEdit = {};
    context().showHistoryAgain = {};
    grid_->setSource(nullptr);
}

void HistoryPage::arrange(const ShellLayout& shell) {
    layout_.arrange(shell);
    place(grid_, layout_.TDBGridHistory);
    place(menu_, layout_.FrameHistoryMenu);
    place(entry_, layout_.FrameHkaijian);
    for (int i = 0; i < 2; ++i) place(update_[static_cast<size_t>(i)], layout_.cmmUpdateHistory[i]);
    place(modeFrame_, layout_.FrameHistoryMode);
}

void HistoryPage::enter() {
    {
        runstate::HoldingProgress progress;  // inside the recount's transaction
        RecountCustomZones(context().dbs.main, context().attributes, progress);
    }
    // The grid keeps what it read until it reads again: the counts just written show.
    SetHistoryGridMode(mode_);
}

void HistoryPage::release() {
    grid_->setSource(nullptr);
    distribution_.reset();
}

void HistoryPage::showEvent(QShowEvent* event) {
    Page::showEvent(event);
    // A view made current while the page was hidden was scrolled without its final size.
    if (std::exchange(scrollPending_, false)) {
        const QModelIndex current = grid_->currentIndex();
        if (current.isValid()) grid_->scrollTo(current);
    }
}

// ---- the two views ----

void HistoryPage::OptionHistoryMode_Click(int index) { SetHistoryGridMode(index); }

void HistoryPage::selectHistoryMode(HistoryGridMode mode) {
    QRadioButton* o = modeOption_.at(static_cast<size_t>(mode));
    if (o->isChecked())
        OptionHistoryMode_Click(mode);
    else
        o->setChecked(true);  // its toggle runs the handler
}

void HistoryPage::SetHistoryGridMode(int mode) {
    if (mode == DistributionView)
        showDistributionView();
    else if (mode == RecordView)
        showRecordView();
}

void HistoryPage::showDistributionView() {
    mode_ = DistributionView;
    viewReadError_.reset();
    // The rows are read anew on every switch; the previous ones go first.
    grid_->setSource(nullptr);
    distribution_.reset();
    grid_->clearFormats();

    Db& db = context().dbs.distribution;
    if (db.isOpen()) {
        try {
            auto m = std::make_unique<GridModel>();
            m->setSource(db, kDistributionQuery);
            distribution_ = std::move(m);
        } catch (const DbError& e) {
            qCWarning(lcHistoryPage).noquote() << QStringLiteral("图表模式无法读取号码分布:") << e.message();
            viewReadError_ = e;
        }
    } else {
        qCWarning(lcHistoryPage).noquote() << QStringLiteral("图表模式无法读取号码分布: 分布数据库没有打开");
    }

    grid_->setColumnVisible(QStringLiteral("ID"), false);
    grid_->setColumnVisible(QStringLiteral("已完成"), false);
    grid_->setColumnWidthTwips(0, 780);
    for (int n = 1; n <= 22; ++n) {
        ColumnFormat f;
        f.backColor = n <= 7 ? kZoneA : n <= 14 ? kZoneB : kZoneC;
        f.foreColor = kNumberText;
        f.bold = true;
        f.widthTwips = 560;
        f.centred = true;
        grid_->setFormat(numberColumn(n), f);
    }
    bind(distribution_.get(), emptyDistribution_.get());
}

void HistoryPage::showRecordView() {
    mode_ = RecordView;
    viewReadError_.reset();
    grid_->setSource(nullptr);
    distribution_.reset();
    grid_->clearFormats();

    GridModel* records = context().dbs.history.get();
    if (records) {
        try {
            // Every change written since shows.
            records->refresh();
        } catch (const DbError& e) {
            // The model keeps the rows it held: the grid shows them, not an empty view.
            qCWarning(lcHistoryPage).noquote() << QStringLiteral("记录模式无法读取历史记录:") << e.message();
            viewReadError_ = e;
        }
    } else {
        qCWarning(lcHistoryPage).noquote() << QStringLiteral("记录模式无法读取历史记录: 数据库没有打开");
    }

    grid_->setColumnVisible(QStringLiteral("已完成"), false);
    ColumnFormat issue;
    issue.widthTwips = 780;
    issue.backColor = kStatistics;
    issue.centred = true;
    grid_->setFormat(0, issue);
    for (int c = 1; c <= 23; ++c) grid_->setColumnLocked(c, true);
    for (int c = 6; c <= 15; ++c) {
        ColumnFormat f;
        f.backColor = kStatistics;
        f.centred = true;
        grid_->setFormat(c, f);
    }
    for (int c = 16; c <= 23; ++c) grid_->setColumnCentred(c, true);
    grid_->setColumnBackColor(QStringLiteral("区间A"), kZoneA);
    grid_->setColumnBackColor(QStringLiteral("区间B"), kZoneB);
    grid_->setColumnBackColor(QStringLiteral("区间C"), kZoneC);
    grid_->setColumnBackColor(QStringLiteral("区间D"), kZoneD);
    grid_->setColumnVisible(QStringLiteral("区间D"), false);
    for (const char16_t* zone : {u"自定义区间I", u"自定义区间II", u"自定义区间III"})
        grid_->setColumnBackColor(QString::fromUtf16(zone), kStatistics);
    bind(records, emptyRecords_.get());
}

void HistoryPage::bind(QAbstractItemModel* source, QStandardItemModel* empty) {
    // Never the other view's columns: a view that cannot be read shows its own, empty.
    grid_->setSource(source ? source : empty);
    makeLastRowCurrent();
}

void HistoryPage::makeLastRowCurrent() {
    const QAbstractItemModel* m = grid_->model();
    const int rows = m->rowCount();
    if (rows == 0) return;
    int col = 0;
    while (col < m->columnCount() && grid_->isColumnHidden(col)) ++col;
    const QModelIndex last = m->index(rows - 1, col < m->columnCount() ? col : 0);
    grid_->setCurrentIndex(last);
    grid_->scrollTo(last);
    scrollPending_ = !isVisible();
}

// ---- draw entry ----

void HistoryPage::proposeIssue(int issue) { text_[0]->setText(QString::number(issue)); }

void HistoryPage::setFetcher(Fetcher* fetcher) { fetcher_ = fetcher; }

void HistoryPage::cmmUpdateHistory_Click(int index) {
    if (index != 0 && index != 1) return;
    // A click queued behind the running update, delivered while it pumps events.
    if (updating_) return;
    const QScopedValueRollback running(updating_, true);
    updateButtons_.setEnabled(false);

    Databases& dbs = context().dbs;
    Db* distribution = dbs.distribution.isOpen() ? &dbs.distribution : nullptr;
    EntryOutcome outcome;
    {
        // Counted as a pumping operation from the click on (the transfer pumps events): a
        // close asked for meanwhile waits. The draws are stored in one transaction, which
        // only paints, so no handler can join it.
        runstate::Pump pump;
        runstate::HoldingProgress progress(pump);
        try {
            if (context().commitHistoryEdit) context().commitHistoryEdit();
            if (index == 1) {
                if (!fetcher_) {
                    if (!http_) http_ = std::make_unique<HttpFetcher>();
                    fetcher_ = http_.get();
                }
                // The grid takes no input while the downloaded draws are stored.
                AfterTransfer transfer(*fetcher_, [this] { grid_->setEnabled(false); });
                GridBackFirst prompt(context().prompt, *grid_);
                outcome = UpdateHistoryByDownload(dbs.main, context().attributes, distribution, transfer, prompt,
                                                  progress, server_);
            } else {
                ManualDrawInput input;
                input.issue = text_[0]->text();
                for (size_t i = 0; i < 5; ++i) input.numbers[i] = text_[i + 1]->text();
                outcome = EnterDrawByHand(dbs.main, context().attributes, distribution, input, context().prompt);
            }
        } catch (const std::exception& e) {
            qCWarning(lcHistoryPage).noquote() << QStringLiteral("更新历史数据失败:") << QString::fromUtf8(e.what());
        }
        grid_->setEnabled(true);
        if (outcome.succeeded && outcome.nextIssue > 0) proposeIssue(outcome.nextIssue);
        // Clicks that arrived while the buttons were disabled reach them now, still disabled,
        // and go nowhere; only then do the buttons take clicks again.
        pump.pump();
    }
    updateButtons_.setEnabled(true);
    selectHistoryMode(RecordView);
}

} // namespace pk
