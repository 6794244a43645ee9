#pragma once
// The frames of the main window that every page is laid out in: the outer frames,
// the navigation row, the rule and the seven page frames. A pure function of the
// window's outer size in twips; each page's own rules read the result.

#include "pages/pageindex.h"
#include "platform/widgets/units.h"

namespace pk {

struct ShellLayout {
    // The geometry the window definition gives before any rule runs.
    TwipRect jcFramesMain{30, 30, 11520, 8280};
    TwipRect FrameMain{180, 350, 11100, 7350};
    TwipRects<kPageCount> qxButtons_Hmain{TwipRect{0, 0, 1500, 645}};
    TwipRects<kPageCount> OptionMain{TwipRect{0, 0, 1050, 300}};
    TwipRect FrameLine{50, 6200, 11000, 30};
    TwipRects<kPageCount> FrameSub{TwipRect{100, 100, 10880, 5800}};
    TwipRect FrameNews{0, 100, 10880, 5800};  // inside FrameSub(0); never shown

    // The outer frames and navigation row, then the page frames, for a window of
    // outer size w × h twips; later rules read what earlier ones set.
    void arrange(double w, double h);

    bool operator==(const ShellLayout&) const = default;
};

} // namespace pk
