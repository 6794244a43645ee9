/*
 * Builds the tools page's fixed content: a red title, a read-only grid without row numbers and a
 * small legend. Each is placed at twip positions converted by toPixels. setModel only passes the
 * given model on to the grid.
 */
#include "shell/prizepage.h"

#include "shell/layout.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>

namespace pk {

PrizeTablePage::PrizeTablePage(QWidget* parent) : QFrame(parent) {
    auto* title = new QLabel(QStringLiteral("复 式 投 注 中 奖 表"), this);
    QFont tf = title->font();
    tf.setPointSizeF(21.75);
    title->setFont(tf);
    title->setStyleSheet(QStringLiteral("color: #c00000;"));
    title->move(toPixels(1875), toPixels(225));
    title->adjustSize();

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("TDBGrid_TOOLS"));
    grid_->setGeometry(toPixels(TwipRect{855, 1530, 6210, 2415}));
    // Cells stay read-only whatever model is set later, since the trigger setting belongs to the
    // view.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();

    auto* note = new QLabel(QStringLiteral("A代表一等奖奖金"), this);
    QFont nf = note->font();
    nf.setPointSizeF(10.5);
    note->setFont(nf);
    note->move(toPixels(3120), toPixels(4515));
    note->adjustSize();
}

void PrizeTablePage::setModel(QAbstractItemModel* model) { grid_->setModel(model); }

} // namespace pk
