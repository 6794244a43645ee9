#pragma once
// The tools page's frame: the compound-bet prize table.

#include <QFrame>

class QAbstractItemModel;
class QTableView;

namespace pk {

class PrizeTablePage : public QFrame {
public:
    explicit PrizeTablePage(QWidget* parent = nullptr);
    // Shows the rows of `model` (nullptr: none).
    void setModel(QAbstractItemModel* model);
    QTableView* grid() const { return grid_; }

private:
    QTableView* grid_ = nullptr;  // TDBGrid_TOOLS
};

} // namespace pk
