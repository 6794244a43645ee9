#include "history/pages/overview.h"

#include "controls/button/qxbutton.h"
#include "history/analysis.h"
#include "history/opendb.h"
#include "platform/prompt.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/topmost.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLoggingCategory>
#include <QScreen>

namespace pk {

Q_LOGGING_CATEGORY(lcOverview, "pk.analysis")

namespace {
constexpr quint32 kLabelColor = 0x000000C0u;  // dark red
const QString kFirstSource = QStringLiteral("select * from 分析表 order by 号码 asc");
// 分析表 could not be read: the grid keeps the rows and the order it showed.
const QString kRowsUnreadable = QStringLiteral("分析表未能读取,总览没有改动!");
// The same after 分析..., whose analysis was stored all the same.
const QString kStoredRowsUnreadable = QStringLiteral("分析结果已保存,但分析表未能读取,总览没有改动!");
} // namespace

const QString& FenXiWindow::caption() {
    static const QString c = QStringLiteral("  ★★★★★★★★ 各号码开出机率情况总览 ★★★★★★★★");
    return c;
}

QString FenXiWindow::sortQuery(int column) {
    switch (column) {
    case 1: return kFirstSource;
    // Rows with equal values keep their stored order.
    case 2: return QStringLiteral("select * from 分析表 order by 开出机率 desc, rowid");
    case 3: return QStringLiteral("select * from 分析表 order by 最近五期开出次数 desc, rowid");
    case 4: return QStringLiteral("select * from 分析表 order by 最近十期开出次数 desc, rowid");
    case 5: return QStringLiteral("select * from 分析表 order by 遗漏期数 desc, rowid");
    default: return {};
    }
}

FenXiWindow::FenXiWindow(Databases& dbs, Prompt& prompt, QWidget* parent)
    // A tool window stays out of the task bar; no window buttons, the close button is the way out.
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), dbs_(dbs), prompt_(prompt) {
    setObjectName(QStringLiteral("frmFenXi"));
    setWindowTitle(caption());
    setModal(false);
    setFixedSize(toPixels(kWidthTwips), toPixels(kHeightTwips));

    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("LabelFenXiQS"));
    QFont f = songtiFont(18, true);
    f.setUnderline(true);
    label_->setFont(f);
    label_->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colorFromRaw(kLabelColor).name()));
    label_->move(toPixels(120), toPixels(90));

    // Caption and its dark red come with the window's form description.
    close_ = QxButton::fromForm(QStringLiteral("frmFenXi"), QStringLiteral("qxButtons_FenxXiClose"), this);
    close_->setGeometry(toPixels(TwipRect{kWidthTwips - 120 - 1095, 105, 1095, 495}));
    connect(close_, &QxButton::Click, this, [this] { qxButtons_FenxXiClose_Click(); });

    grid_ = new DataGrid(this);
    grid_->setObjectName(QStringLiteral("TDBGridFenXi"));
    grid_->setAccessibleName(QStringLiteral("各号码开出机率"));
    grid_->setGeometry(toPixels(TwipRect{60, 720, kWidthTwips - 120, kHeightTwips - 720 - 60}));
    grid_->verticalHeader()->hide();
    // Columns without a width of their own share what 号码 and 开出机率 leave; the long
    // headers take two lines.
    grid_->horizontalHeader()->setDefaultSectionSize(toPixels(1410));
    grid_->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    grid_->horizontalHeader()->setMinimumHeight(grid_->fontMetrics().height() * 2 + 8);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(grid_, &DataGrid::headerClicked, this, [this](int column) { TDBGridFenXi_HeaderClick(column); });
}

FenXiWindow::~FenXiWindow() { grid_->setSource(nullptr); }

void FenXiWindow::bind() {
    grid_->setSource(dbs_.analysis.get());
    SetupAnalysisGrid();
}

void FenXiWindow::SetupAnalysisGrid() {
    grid_->setColumnVisible(QStringLiteral("期数"), false);
    grid_->setColumnWidthTwips(QStringLiteral("号码"), 450);
    grid_->setColumnWidthTwips(QStringLiteral("开出机率"), 1080);
    for (int c = 1; c <= 5; ++c) grid_->setColumnCentred(c, true);
}

void FenXiWindow::TDBGridFenXi_HeaderClick(int column) {
    GridModel* model = dbs_.analysis.get();
    if (model) {
        try {
            const QString sort = sortQuery(column);
            // The new record source is read at once; the sort stays for later refreshes.
            if (!sort.isEmpty())
                model->setSource(dbs_.main, sort);
            else
                model->refresh();
        } catch (const DbError& e) {
            qCWarning(lcOverview).noquote() << QStringLiteral("分析表无法读取:") << e.message();
            prompt_.message(kRowsUnreadable + QStringLiteral("\r\n") + e.message(), BoxIcon::Exclamation);
        }
    }
    SetupAnalysisGrid();
}

void FenXiWindow::qxButtons_FenxXiClose_Click() { close(); }

void FenXiWindow::reject() { qxButtons_FenxXiClose_Click(); }

void FenXiWindow::closeEvent(QCloseEvent* event) {
    // Closing unloads: the next analysis loads the window anew. (The dialog's own close
    // would reject, which closes again.)
    event->accept();
    grid_->setSource(nullptr);
    emit unloaded();
    deleteLater();
}

NumberOverview::NumberOverview(Databases& dbs, Prompt& prompt, QWidget* owner)
    : dbs_(dbs), prompt_(prompt), owner_(owner) {}

NumberOverview::~NumberOverview() { unload(); }

FenXiWindow* NumberOverview::load() {
    if (!window_) {
        auto* w = new FenXiWindow(dbs_, prompt_, owner_);
        connect(w, &FenXiWindow::unloaded, this, [this, w] {
            if (window_ == w) window_ = nullptr;
        });
        window_ = w;
        // Centred on the screen.
        const QScreen* screen = owner_ && owner_->screen() ? owner_->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            QRect r = window_->frameGeometry();
            r.moveCenter(screen->availableGeometry().center());
            window_->move(r.topLeft());
        }
    }
    return window_;
}

void NumberOverview::qxButtons_NumberFenxi_Click() {
    // A database error comes back as an outcome with its message, like the others.
    const NumberAnalysis a = AnalyseNumbers(dbs_.main, 0);
    if (a.outcome != NumberAnalysis::Outcome::Done) {
        prompt_.message(a.message, BoxIcon::Exclamation);
        return;
    }
    if (GridModel* model = dbs_.analysis.get()) {
        try {
            model->refresh();  // its current record source: the last sort chosen
        } catch (const DbError& e) {
            // A window that is open keeps the issue and the rows it showed; none opens.
            qCWarning(lcOverview).noquote() << QStringLiteral("分析表无法读取:") << e.message();
            prompt_.message(kStoredRowsUnreadable + QStringLiteral("\r\n") + e.message(), BoxIcon::Exclamation);
            return;
        }
    }
    FenXiWindow* w = load();
    w->LabelFenXiQS()->setText(a.issueCaption);
    w->LabelFenXiQS()->adjustSize();
    w->bind();
    SetTopMost(w, true);
    w->show();
    w->raise();
    // Active at once (a window manager may not activate a window as it maps it, and
    // a second 分析... finds it shown already), so its keys, Escape first, reach it.
    w->activateWindow();
}

void NumberOverview::unload() {
    if (!window_) return;
    FenXiWindow* w = window_;
    window_ = nullptr;
    w->TDBGridFenXi()->setSource(nullptr);
    delete w;
}

} // namespace pk
