#pragma once
// The bet page (FrameSub(4)): the bet grid with the six operations under it, the
// operation steps and the operation tips beside it, the progress bar below. The
// operations are the drivers of engine/betoperations.h; the page hands them what
// its controls and the condition page's hold, and shows what they report.

#include "engine/betoperations.h"
#include "pages/page.h"
#include "platform/widgets/operationbuttons.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QFrame;
class QGroupBox;
class QPlainTextEdit;
class QProgressBar;

namespace pk {

class BetGridModel;
class ConditionPage;
class DataGrid;
class QxButton;
struct NumberAnalysis;

class BetPage : public Page {
    Q_OBJECT
public:
    // The page's layout group: the bets frame fills the page, the grid and the
    // button bar take its left part, the two side frames its right part, the
    // progress bar lies under the bets frame.
    struct Layout {
        TwipRect jcFramesTouzhuHaoma{270, 230, 10335, 5340};
        TwipRect TDBGridNumber367{390, 630, 6200, 3700};
        TwipRect FrameTouzhuhaomaSub{390, 4380, 6200, 825};
        TwipRects<6> qxButtons_Htouzhu{TwipRect{0, 90, 1035, 645}};
        TwipRect qxButtons_StopNow{5175, 90, 1035, 645};
        TwipRects<2> jcFramesHaoCai{};
        TwipRect TextChaoZuoTip{120, 510, 3000, 1595};
        TwipRect ProgressBar{270, 5670, 10335, 255};

        Layout();
        void arrange(const ShellLayout& shell);
        bool operator==(const Layout&) const = default;
    };

    BetPage(PageContext& context, ConditionPage& conditions, QWidget* parent = nullptr);
    ~BetPage() override;

    // The fonts of the operation steps and of the tip box.
    void initControls() override;
    void arrange(const ShellLayout& shell) override;
    // Analyses the next issue and shows its reference lists.
    void enter() override;
    // Start-up, once the databases are open: the bet grid's data source, the full view.
    void BindBetGrid();
    // Shutdown: the grid lets go of its source.
    void release() override;

    // The reference lists of an analysis (TextHaocai (0) and (1)).
    void showReferenceLists(const NumberAnalysis& analysis);
    // qxButtons_Htouzhu_Click: runs the operation (while another runs: nothing).
    void qxButtons_Htouzhu_Click(int index);
    // What the operations would be handed now.
    BetPageInputs inputs(BetOperation operation);

    // The save dialog of 导出...: the chosen path, empty when cancelled. Tests replace it.
    void setAskExportPath(std::function<QString(const QString& proposed)> ask) { askExportPath_ = std::move(ask); }

    const Layout& layout() const { return layout_; }
    DataGrid* grid() const { return grid_; }
    QxButton* operationButton(int index) const { return buttons_.at(std::size_t(index)); }
    QxButton* stopButton() const { return stop_; }
    QProgressBar* progressBar() const { return progress_; }
    QPlainTextEdit* tipBox() const { return tip_; }
    QString tipText() const { return tipText_; }
    QGroupBox* betsFrame() const { return betsFrame_; }

private:
    class ProgressReport;
    class ViewReport;
    void applyGridFormat();
    QString exportPath();
    QString gridIssueText();
    // Shows the reason of a refused grid edit, once; false when none waits.
    bool showRefusedEditNow();

    ConditionPage& conditions_;
    Layout layout_;
    QGroupBox* betsFrame_ = nullptr;        // jcFramesTouzhuHaoma
    DataGrid* grid_ = nullptr;              // TDBGridNumber367
    QFrame* buttonBar_ = nullptr;           // FrameTouzhuhaomaSub
    std::array<QxButton*, 6> buttons_{};    // qxButtons_Htouzhu
    QxButton* stop_ = nullptr;              // qxButtons_StopNow
    OperationButtons operations_;           // the six, disabled while one runs
    std::array<QGroupBox*, 2> sideFrames_{};  // jcFramesHaoCai
    std::array<QPlainTextEdit*, 3> lists_{};  // TextHaocai
    QFrame* listFrame_ = nullptr;           // the container of TextHaocai (1)
    QPlainTextEdit* tip_ = nullptr;         // TextChaoZuoTip
    QString tipText_;                       // its text exactly as written (line ends kept)
    QProgressBar* progress_ = nullptr;      // ProgressBar

    std::unique_ptr<BetGridModel> model_;   // AdodcRZ
    std::unique_ptr<ProgressReport> progressReport_;
    std::unique_ptr<ViewReport> viewReport_;
    std::function<QString(const QString&)> askExportPath_;
};

} // namespace pk
