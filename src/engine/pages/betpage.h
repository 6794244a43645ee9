#pragma once
// The bet page (FrameSub(4)): the bet grid with the six operations under it, the
// reference lists and the operation tips beside it, the progress bar below.

#include "pages/page.h"

namespace pk {

class BetPage : public Page {
    Q_OBJECT
public:
    // The page's layout group: the bets frame fills the page, the grid and the
    // button bar take its left part, the reference frames its right part. Its
    // controls (jcFramesTouzhuHaoma, TDBGridNumber367, FrameTouzhuhaomaSub,
    // qxButtons_Htouzhu(0..5), qxButtons_StopNow, jcFramesHaoCai(0..1),
    // TextChaoZuoTip, ProgressBar) come here as members with their defined geometry.
    struct Layout {
        void arrange(const ShellLayout& shell);
        bool operator==(const Layout&) const = default;
    };

    explicit BetPage(PageContext& context, QWidget* parent = nullptr);

    void arrange(const ShellLayout& shell) override;
    // Analyses the next issue.
    void enter() override;

    const Layout& layout() const { return layout_; }

private:
    Layout layout_;
};

} // namespace pk
