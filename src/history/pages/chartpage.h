#pragma once
// The chart page (FrameSub(2)): the chart of the selected chart option over the
// strip of chart options.

#include "history/chartdata.h"
#include "pages/page.h"

#include <array>

class QButtonGroup;
class QRadioButton;

namespace pk {

class ChartView;

class ChartPage : public Page {
    Q_OBJECT
public:
    // The page's layout group: the chart fills the page, the strip lies over its
    // bottom and spreads the two rows of options with equal gaps.
    struct Layout {
        static constexpr int kFirstRow = 10;  // options 0..9; 10..16 form the second row
        static constexpr float kOptionHeight = 285;

        TwipRect MSChartOstraPic{50, 133, 10780, 5510};
        TwipRect PicTubiaoxiangmu{100, 4978, 10680, 615};
        // Inside the strip: the widths the window defines, the first row at the top, the second at 300.
        TwipRects<kChartOptionCount> OptionTuli = [] {
            constexpr float widths[kChartOptionCount] = {1230, 1065, 690,  660,  870,  690,  675,  675,  1410,
                                                         1050, 1380, 1380, 1380, 1380, 1320, 1380, 1500};
            TwipRects<kChartOptionCount> r;
            for (int i = 0; i < kChartOptionCount; ++i)
                r[i] = {0, i < kFirstRow ? 15.0f : 300.0f, widths[i], kOptionHeight};
            return r;
        }();

        void arrange(const ShellLayout& shell);
        bool operator==(const Layout&) const = default;
    };

    explicit ChartPage(PageContext& context, QWidget* parent = nullptr);
    ~ChartPage() override;

    void arrange(const ShellLayout& shell) override;
    // Redraws the chart of the selected option, then brings the custom-zone counts of
    // the history up to date and has the history grid show them. A failing chart ends
    // the entry work before the recount.
    void enter() override;
    // The chart's data goes; the chart shows nothing.
    void release() override;

    // Draws the chart of option `index` (0..16; any other index does nothing). For the
    // custom-zone options, an empty zone is told first and the chart is drawn all the
    // same. Throws DbError when the history cannot be read.
    void OptionTuli_Click(int index);
    // Bars become lines, anything else bars; the data and the title stay.
    void MSChartOstraPic_ToggleChartType();

    // What the chart shows: the last option drawn, its chart type (kChartBars or
    // kChartLines) and title.
    const ChartData& chartData() const { return data_; }
    int chartType() const { return type_; }
    QString chartTitle() const;

    ChartView* chart() const { return chart_; }
    QWidget* strip() const { return strip_; }
    QRadioButton* option(int i) const { return options_.at(static_cast<size_t>(i)); }
    const Layout& layout() const { return layout_; }

private:
    void render();

    ChartView* chart_ = nullptr;  // MSChartOstraPic
    QWidget* strip_ = nullptr;    // PicTubiaoxiangmu
    std::array<QRadioButton*, kChartOptionCount> options_{};  // OptionTuli
    QButtonGroup* optionGroup_ = nullptr;
    Layout layout_;

    ChartData data_;
    int type_ = 0;
};

} // namespace pk
