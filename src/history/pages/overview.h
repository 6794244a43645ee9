#pragma once
// The overview of the number analysis: the window frmFenXi with the analysed
// issue, a close button and the grid of 分析表, which a click on a column header
// sorts; and the 分析... button's handler, which analyses the next issue and
// shows the window modeless and above every other window.

#include <QDialog>
#include <QPointer>

class QLabel;

namespace pk {

class DataGrid;
class Prompt;
class QxButton;
struct Databases;

// frmFenXi: a fixed dialog, centred on the screen, not in the task bar, without
// window buttons; its grid shows the analysis model of the databases (the main
// window's, so a sort stays for later refreshes).
class FenXiWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidthTwips = 6240;
    static constexpr int kHeightTwips = 6690;
    // The caption, with its two leading blanks.
    static const QString& caption();
    // The record source of a header click on column 1..5; "" for any other column.
    static QString sortQuery(int column);

    FenXiWindow(Databases& dbs, Prompt& prompt, QWidget* parent = nullptr);
    ~FenXiWindow() override;

    QLabel* LabelFenXiQS() const { return label_; }
    QxButton* qxButtons_FenxXiClose() const { return close_; }
    DataGrid* TDBGridFenXi() const { return grid_; }

    // Shows the analysis model and lays its columns out.
    void bind();
    // Hides 期数, widths of 号码 and 开出机率, contents of columns 1..5 centred.
    void SetupAnalysisGrid();
    // Columns 1..5 sort the rows by their column; every click refreshes the rows. Rows
    // that cannot be read are told, and the grid keeps those it showed, in their order.
    void TDBGridFenXi_HeaderClick(int column);
    // Unloads the window.
    void qxButtons_FenxXiClose_Click();

    // Escape closes the window as its button does.
    void reject() override;

signals:
    // The window has closed and goes away.
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Databases& dbs_;
    Prompt& prompt_;
    QLabel* label_ = nullptr;     // LabelFenXiQS
    QxButton* close_ = nullptr;   // qxButtons_FenxXiClose
    DataGrid* grid_ = nullptr;    // TDBGridFenXi
};

// Loads frmFenXi when first needed and unloads it at the end.
class NumberOverview : public QObject {
    Q_OBJECT
public:
    // The window stays above `owner` and goes with it.
    NumberOverview(Databases& dbs, Prompt& prompt, QWidget* owner);
    ~NumberOverview() override;

    // The 分析... button: analyses the next issue, refreshes the grid and shows the
    // window modeless and top-most. An analysis that cannot be made, or whose rows
    // cannot be read, is told and shows no window; one that is open stays as it was.
    void qxButtons_NumberFenxi_Click();
    // Unloads the window (shutdown); the next analysis loads it again.
    void unload();

    // The window, when loaded.
    FenXiWindow* window() const { return window_; }

private:
    FenXiWindow* load();

    Databases& dbs_;
    Prompt& prompt_;
    QPointer<QWidget> owner_;
    QPointer<FenXiWindow> window_;
};

} // namespace pk
