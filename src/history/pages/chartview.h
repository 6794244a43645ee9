#pragma once
// MSChartOstraPic: one series over labelled categories, drawn as bars or as a
// line, under a title. The category labels stay readable: they stand upright
// when they do not fit side by side, and only every k-th shows when even
// upright ones would overlap.

#include "history/chartdata.h"

#include <QChartView>
#include <vector>

class QBarSeries;
class QBarSet;
class QCategoryAxis;
class QLineSeries;
class QValueAxis;

namespace pk {

class ChartView : public QChartView {
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);

    // Shows `points` as bars (kChartBars) or a line (any other type); rows without
    // a value stay empty. No points: an empty chart with its title.
    void showData(const QString& title, const std::vector<ChartPoint>& points, int chartType);
    // Keeps the plot and its labels clear of what lies over the chart's bottom.
    void setBottomMargin(int pixels);

    QString title() const;
    // The labels the category axis shows now, in order ("" where one is left out).
    QStringList shownLabels() const;
    // Upright (-90) or level (0).
    int labelAngle() const;

signals:
    // A double-click on the chart, or Space or Enter while it has the focus.
    void toggleRequested();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updateCategoryLabels();

    QCategoryAxis* x_ = nullptr;
    QValueAxis* y_ = nullptr;
    // Made once and refilled: a series added and removed for each chart leaves memory behind.
    QBarSeries* bars_ = nullptr;
    QBarSet* barSet_ = nullptr;
    QLineSeries* line_ = nullptr;
    QStringList labels_;  // every category's label
    int step_ = 0;        // every step_-th label shows
    int angle_ = 0;
    bool updating_ = false;
};

} // namespace pk
