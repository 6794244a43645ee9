/*
 * Derives the main window's frame geometry from its outer size in twips, starting from the
 * defaults in the header. The steps run in a fixed order, because later rules read values that
 * earlier ones set.
 */
#include "pages/shelllayout.h"

#include <cmath>

namespace pk {

void ShellLayout::arrange(double w, double h) {
    // Outer frames and navigation row.
    jcFramesMain.width = single(w - 13.0 * jcFramesMain.left);
    jcFramesMain.height = single(h - 960);

    FrameMain.top = 350;
    FrameMain.left = 180;
    FrameMain.width = single(std::fabs(w - FrameMain.left - 500));
    FrameMain.height = single(std::fabs(h - FrameMain.top - 1080));

    // s is the width of each of the seven buttons. Example: FrameMain.width 11120 gives s =
    // nearest(10920/7) = 1560, so button i has left 1560·i+100.
    const double s = nearest((double(FrameMain.width) - 200) / 7);
    for (int i = 0; i < kPageCount; ++i) {
        TwipRect& b = qxButtons_Hmain[i];
        b.width = single(s);
        b.left = single(s * i + 100);
        b.top = single(double(FrameMain.height) - b.height - 100);
        TwipRect& o = OptionMain[i];
        // Each option is centred over its button. Example: with widths 1560 and 1050, it starts
        // 255 twips right of the button's left.
        o.left = single(std::fabs((double(b.width) - o.width) / 2) + b.left);
        o.top = single(double(b.top) - o.height - 50);
    }
    FrameLine.width = single(double(FrameMain.width) - 100);
    FrameLine.left = 50;
    // This reads OptionMain[0].top, so it must come after the loop that sets it.
    FrameLine.top = single(double(OptionMain[0].top) - 200);

    // The page frames share one geometry.
    for (int i = 0; i < kPageCount; ++i) {
        TwipRect& p = FrameSub[i];
        p.width = single(double(FrameMain.width) * 0.98);
        // Every page frame ends 200 twips above the rule, so this step depends on FrameLine being
        // set first.
        p.height = single(double(FrameLine.top) - 200);
        p.left = single(double(FrameMain.width) * 0.02 / 2);
        p.top = 100;
    }
    FrameNews.top = 100;
    FrameNews.left = 0;
    // This copies the news page frame's size, so it must run after the page-frame loop.
    FrameNews.width = FrameSub[page::NewsPage].width;
    FrameNews.height = FrameSub[page::NewsPage].height;
}

} // namespace pk
