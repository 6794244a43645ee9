/*
 * Builds the compound-bet prize table frame and the tools page that centres it. The frame lays out
 * a red title, a grid and a legend at fixed twip positions, and formats the grid's six columns
 * once, before any source exists. bind builds a GridModel over the main database, hands it to the
 * grid, then takes ownership; unbind and the destructor detach the grid before the model can go.
 * At start-up the page calls SetupPrizeTable, and at shutdown release. ToolsPage::arrange computes
 * the centred rectangle from the shell's page frame first, then places the frame there.
 */
#include "shell/toolspage.h"

#include "platform/db.h"
#include "platform/gridmodel.h"
#include "platform/widgets/fonts.h"

#include <QHeaderView>
#include <QLabel>

namespace pk {

namespace {
constexpr quint32 kPrizeBack = 0x00C0C0FFu;  // light red
} // namespace

// A function-local static, built on the first call; every caller gets the same string. Ordering by
// rowid after 包号个数 keeps the order of equal counts stable.
const QString& PrizeTableFrame::query() {
    static const QString q = QStringLiteral("SELECT * FROM 复式投注中奖表 ORDER BY 包号个数 ASC, rowid ASC");
    return q;
}

PrizeTableFrame::PrizeTableFrame(QWidget* parent) : QFrame(parent) {
    // The size is fixed, so the page's Layout, which starts from the same two constants, always
    // matches the real frame.
    setFixedSize(toPixels(kWidthTwips), toPixels(kHeightTwips));

    auto* title = new QLabel(QStringLiteral("复 式 投 注 中 奖 表"), this);
    title->setObjectName(QStringLiteral("title"));
    title->setFont(songtiFont(21.75));
    title->setStyleSheet(QStringLiteral("color: #c00000;"));  // &H000000C0&
    title->setAttribute(Qt::WA_TranslucentBackground);
    title->move(toPixels(1875), toPixels(225));
    title->adjustSize();

    grid_ = new DataGrid(this);
    grid_->setObjectName(QStringLiteral("TDBGrid_TOOLS"));
    // The grid takes the title's text as its accessible name, so assistive tools announce it by
    // the table's title.
    grid_->setAccessibleName(title->text());
    grid_->setGeometry(toPixels(TwipRect{855, 1530, 6210, 2415}));
    // The row height is set directly in pixels, unlike the twip geometry around it.
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->verticalHeader()->hide();
    // Formatting happens before any model is bound; the grid keeps the formats and reapplies them
    // to each later source.
    SetupPrizeTableGrid();

    auto* note = new QLabel(QStringLiteral("A代表一等奖奖金"), this);
    note->setObjectName(QStringLiteral("note"));
    note->setFont(songtiFont(10.5));
    note->setStyleSheet(QStringLiteral("color: black;"));
    note->setAttribute(Qt::WA_TranslucentBackground);
    note->setAlignment(Qt::AlignCenter);
    note->move(toPixels(3120), toPixels(4515));
    note->adjustSize();
}

PrizeTableFrame::~PrizeTableFrame() {
    // model_ is destroyed before the QFrame base deletes the child grid, so the grid is detached
    // here; otherwise it would still point at a freed model.
    grid_->setSource(nullptr);
}

void PrizeTableFrame::SetupPrizeTableGrid() {
    // Kept by the grid: applied now and again after every change of source.
    static const std::pair<const char16_t*, int> widths[] = {
        {u"包号个数", 810}, {u"注数", 660}, {u"购买金额", 810}, {u"中5", 1590}, {u"中4", 960}, {u"中3", 960}};
    // Widths are keyed by column name, so a source whose columns come in another order still gets
    // the right widths.
    for (const auto& [name, twips] : widths) grid_->setColumnWidthTwips(QString::fromUtf16(name), twips);
    for (int c = 0; c <= 5; ++c) {
        ColumnFormat f;
        f.backColor = kPrizeBack;
        f.centred = true;
        f.locked = true;
        grid_->setFormat(c, f);
    }
}

void PrizeTableFrame::bind(Db& db) {
    auto model = std::make_unique<GridModel>();
    model->setSource(db, query());
    // If model->setSource throws, the unique_ptr frees the new model, and the grid and model_ keep
    // their previous source. The old model is freed only after the grid already points at the new
    // one.
    grid_->setSource(model.get());
    model_ = std::move(model);
}

void PrizeTableFrame::unbind() {
    // The grid lets go first, so it never holds the model that reset() is about to free.
    grid_->setSource(nullptr);
    model_.reset();
}

void ToolsPage::Layout::arrange(const ShellLayout& shell) {
    const TwipRect& frame = shell.FrameSub[page::ToolsPage];
    // Example: a page 12000 wide gives (12000 − 8370) / 2 = 1815.
    Frame_Tools.left = single((double(frame.width) - Frame_Tools.width) / 2);
    Frame_Tools.top = single((double(frame.height) - Frame_Tools.height) / 2);
    // Example: a page 5000 high gives (5000 − 5685) / 2 = −342.5, which is below 100, so the top
    // becomes 100 and the frame overflows downward instead of upward.
    if (Frame_Tools.top < 100) Frame_Tools.top = 100;
}

ToolsPage::ToolsPage(PageContext& context, QWidget* parent) : Page(context, page::ToolsPage, parent) {
    prize_ = new PrizeTableFrame(this);
    prize_->setObjectName(QStringLiteral("Frame_Tools"));
}

void ToolsPage::arrange(const ShellLayout& shell) {
    // The layout is computed first because place uses the rectangle that arrange has just updated.
    layout_.arrange(shell);
    place(prize_, layout_.Frame_Tools);
}

void ToolsPage::SetupPrizeTable() {
    // The frame formatted its grid when it was made; the formats hold for the new source.
    prize_->bind(context().dbs.main);
}

void ToolsPage::release() { prize_->unbind(); }

} // namespace pk
