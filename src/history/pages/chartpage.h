#pragma once
// The chart page (FrameSub(2)): the chart of the selected chart option over the
// strip of chart options.

#include "pages/page.h"

namespace pk {

class ChartPage : public Page {
    Q_OBJECT
public:
    // The page's layout group: the chart fills the page, the strip lies over its
    // bottom and spreads the two rows of options. Its controls (MSChartOstraPic,
    // PicTubiaoxiangmu, OptionTuli(0..16)) come here as members with their
    // defined geometry.
    struct Layout {
        void arrange(const ShellLayout& shell);
        bool operator==(const Layout&) const = default;
    };

    explicit ChartPage(PageContext& context, QWidget* parent = nullptr);

    void arrange(const ShellLayout& shell) override;
    // Redraws the chart of the selected option (once the chart exists), then brings
    // the custom-zone counts of the history up to date.
    void enter() override;

    const Layout& layout() const { return layout_; }

private:
    Layout layout_;
};

} // namespace pk
