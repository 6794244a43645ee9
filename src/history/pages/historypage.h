#pragma once
// The history page (FrameSub(1)): the draw history in its two views, with the
// draw-entry panel under it.

#include "pages/page.h"
#include "platform/db.h"
#include "platform/widgets/operationbuttons.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;

namespace pk {

class DataGrid;
class Fetcher;
class GridModel;

// The two views of the history grid, by the index of their option OptionHistoryMode.
enum HistoryGridMode : std::int16_t {
    DistributionView = 0,  // 图表模式: 号码分布, one coloured column per number
    RecordView = 1,        // 记录模式: 历史记录 with every statistic
};

class HistoryPage : public Page {
    Q_OBJECT
public:
    // The page's layout group: the history grid takes the geometry of the news
    // frame, the menu bar under it spreads its members with five gaps.
    struct Layout {
        static constexpr float kMinimumWidth = 11085;

        TwipRect TDBGridHistory{0, 100, kMinimumWidth, 4850};
        TwipRect FrameHistoryMenu{0, 5000, kMinimumWidth, 900};
        // Inside the menu bar.
        TwipRect FrameHkaijian{134, 45, 7080, 810};
        TwipRects<2> cmmUpdateHistory = [] {
            TwipRects<2> r;
            r[0] = {7264, 45, 900, 390};   // 手工更新
            r[1] = {7264, 465, 900, 390};  // 自动更新, under it
            return r;
        }();
        TwipRect FrameHistoryMode{8566, 0, 2385, 855};

        void arrange(const ShellLayout& shell);
        bool operator==(const Layout&) const = default;
    };

    explicit HistoryPage(PageContext& context, QWidget* parent = nullptr);
    ~HistoryPage() override;

    void arrange(const ShellLayout& shell) override;
    // Brings the custom-zone counts of the history up to date and shows the current
    // view again, with the latest draw current.
    void enter() override;
    // The views' data goes; the grid shows nothing.
    void release() override;

    // Binds the grid to the view's table and lays its columns out; the latest draw
    // becomes the current row. When its rows cannot be read, the chart view shows
    // empty, with its columns, and the record view keeps the rows it last read; the
    // failure goes to the operation log. Any other value does nothing.
    void SetHistoryGridMode(int mode);
    // The handler of both view options.
    void OptionHistoryMode_Click(int index);
    // Selects the view's option as a click would: its handler runs, also when the
    // option was selected already.
    void selectHistoryMode(HistoryGridMode mode);
    HistoryGridMode historyMode() const { return mode_; }
    // Why the last view shown could not be read; none when it was.
    // Start-up takes it as a failed step.
    const std::optional<DbError>& viewReadError() const { return viewReadError_; }

    // 手工更新 (0) and 自动更新 (1). Both buttons are disabled until the update has
    // ended; a click that reaches either meanwhile is dropped.
    void cmmUpdateHistory_Click(int index);
    // The issue box proposes `issue` (start-up and after a successful update).
    void proposeIssue(int issue);

    // The transfer 自动更新 uses (tests: a scripted one; nullptr: HTTP) and the
    // server it asks (empty: the historyServer setting).
    void setFetcher(Fetcher* fetcher);
    void setHistoryServer(const QString& server) { server_ = server; }

    DataGrid* grid() const { return grid_; }
    QLineEdit* textHistory(int i) const { return text_.at(static_cast<size_t>(i)); }
    QPushButton* updateButton(int i) const { return update_.at(static_cast<size_t>(i)); }
    QRadioButton* modeOption(int i) const { return modeOption_.at(static_cast<size_t>(i)); }
    QFrame* menuBar() const { return menu_; }
    QFrame* entryFrame() const { return entry_; }
    QGroupBox* modeFrame() const { return modeFrame_; }
    const Layout& layout() const { return layout_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showDistributionView();
    void showRecordView();
    // Shows `source` (or the view's empty columns when it is null) and makes the last row current.
    void bind(QAbstractItemModel* source, QStandardItemModel* empty);
    void makeLastRowCurrent();

    DataGrid* grid_ = nullptr;           // TDBGridHistory
    QFrame* menu_ = nullptr;             // FrameHistoryMenu
    QFrame* entry_ = nullptr;            // FrameHkaijian
    std::array<QLineEdit*, 8> text_{};   // TextHistory(0..7); 6 and 7 hidden
    std::array<QPushButton*, 2> update_{};  // cmmUpdateHistory
    OperationButtons updateButtons_;     // both, disabled while an update runs
    QGroupBox* modeFrame_ = nullptr;     // FrameHistoryMode
    std::array<QRadioButton*, 2> modeOption_{};  // OptionHistoryMode
    QButtonGroup* modeGroup_ = nullptr;
    Layout layout_;

    HistoryGridMode mode_ = DistributionView;
    std::optional<DbError> viewReadError_;
    std::unique_ptr<GridModel> distribution_;  // the distribution view's rows while it is shown
    std::unique_ptr<QStandardItemModel> emptyDistribution_;
    std::unique_ptr<QStandardItemModel> emptyRecords_;
    std::unique_ptr<Fetcher> http_;
    Fetcher* fetcher_ = nullptr;
    QString server_;
    bool updating_ = false;
    bool scrollPending_ = false;  // the current row is brought into view when the page shows
};

} // namespace pk
