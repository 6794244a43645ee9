#pragma once
// The history page (FrameSub(1)): the draw history in its two views, with the
// draw-entry panel under it.

#include "pages/page.h"

namespace pk {

class HistoryPage : public Page {
    Q_OBJECT
public:
    // The page's layout group: the history grid takes the geometry of the news
    // frame, the menu bar under it spreads its members. Its controls
    // (TDBGridHistory, FrameHistoryMenu, FrameHkaijian, cmmUpdateHistory(0..1),
    // FrameHistoryMode) come here as members with their defined geometry.
    struct Layout {
        void arrange(const ShellLayout& shell);
        bool operator==(const Layout&) const = default;
    };

    explicit HistoryPage(PageContext& context, QWidget* parent = nullptr);

    void arrange(const ShellLayout& shell) override;
    // Brings the custom-zone counts of the history up to date.
    void enter() override;

    const Layout& layout() const { return layout_; }

private:
    Layout layout_;
};

} // namespace pk
