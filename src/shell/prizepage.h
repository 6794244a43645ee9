#pragma once
// The tools page's frame (8370 × 5685 twips): the compound-bet prize table with
// its title and legend. The grid's formats are kept by field name, so they come
// back whenever the grid gets a new source.

#include "platform/widgets/grid.h"

#include <QFrame>
#include <memory>

namespace pk {

class Db;
class GridModel;

class PrizeTablePage : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidthTwips = 8370;
    static constexpr int kHeightTwips = 5685;
    // Rows by 包号个数, ties in stored order.
    static const QString& query();

    explicit PrizeTablePage(QWidget* parent = nullptr);
    ~PrizeTablePage() override;

    // Opens the prize table on `db` into a model the page owns and shows it.
    // Throws DbError (a missing table or column).
    void bind(Db& db);
    // Releases the source (shutdown).
    void unbind();

    DataGrid* grid() const { return grid_; }
    // Formats the six columns: widths by name, light red, centred, locked.
    void SetupPrizeTableGrid();

private:
    DataGrid* grid_ = nullptr;  // TDBGrid_TOOLS
    std::unique_ptr<GridModel> model_;
};

} // namespace pk
