#pragma once
// The tools page (FrameSub(5)) and its centred frame Frame_Tools (8370 × 5685
// twips): the compound-bet prize table with its title and legend. The grid's
// formats are kept by field name, so they come back whenever the grid gets a
// new source.

#include "pages/page.h"
#include "platform/widgets/grid.h"

#include <QFrame>
#include <memory>

namespace pk {

class Db;
class GridModel;

// Frame_Tools.
class PrizeTableFrame : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidthTwips = 8370;
    static constexpr int kHeightTwips = 5685;
    // Rows by 包号个数, ties in stored order.
    static const QString& query();

    explicit PrizeTableFrame(QWidget* parent = nullptr);
    ~PrizeTableFrame() override;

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

class ToolsPage : public Page {
    Q_OBJECT
public:
    // The page's layout group: Frame_Tools centred on the page, at least 100 from its top.
    struct Layout {
        TwipRect Frame_Tools{0, 0, PrizeTableFrame::kWidthTwips, PrizeTableFrame::kHeightTwips};
        void arrange(const ShellLayout& shell);
        bool operator==(const Layout&) const = default;
    };

    explicit ToolsPage(PageContext& context, QWidget* parent = nullptr);

    void arrange(const ShellLayout& shell) override;
    // Start-up: opens the prize table on the main database and shows it in the
    // formatted grid. Throws DbError.
    void SetupPrizeTable();
    // Shutdown: the prize table's source goes.
    void release() override;

    PrizeTableFrame* prizeTable() const { return prize_; }
    const Layout& layout() const { return layout_; }

private:
    PrizeTableFrame* prize_ = nullptr;
    Layout layout_;
};

} // namespace pk
