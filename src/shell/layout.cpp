#include "shell/layout.h"

#include <algorithm>
#include <cmath>

namespace pk {

double nearest(double x) {
    return std::nearbyint(x);  // default rounding mode: to nearest, ties to even
}

int toPixels(double twips) { return twipsToPixels(twips); }

QRect toPixels(const TwipRect& r) {
    return QRect(toPixels(r.left), toPixels(r.top), toPixels(r.width), toPixels(r.height));
}

const TwipRect& Layout::at(const QString& name) const {
    static const TwipRect none;
    auto it = rects_.find(name);
    return it == rects_.end() ? none : it->second;
}

Layout Layout::defined() {
    Layout l;
    l[QStringLiteral("jcFramesMain")] = {30, 30, 11520, 8280};
    l[QStringLiteral("FrameMain")] = {180, 350, 11100, 7350};
    for (int i = 0; i < 7; ++i) {
        l[Layout::indexed("qxButtons_Hmain", i)] = {0, 0, 1500, 645};
        l[Layout::indexed("OptionMain", i)] = {0, 0, 1050, 300};
        l[Layout::indexed("FrameSub", i)] = {100, 100, 10880, 5800};
    }
    l[QStringLiteral("FrameLine")] = {50, 6200, 11000, 30};
    l[QStringLiteral("FrameNews")] = {0, 100, 10880, 5800};
    l[QStringLiteral("FrameAbout")] = {0, 0, 5430, 6495};
    l[QStringLiteral("Frame_Tools")] = {0, 0, 8370, 5685};
    return l;
}

namespace {
// The window keeps geometry in single precision.
float single(double v) { return static_cast<float>(v); }

void arrangeFrames(Layout& l, double w, double h) {
    TwipRect& outer = l[QStringLiteral("jcFramesMain")];
    outer.width = single(w - 13.0 * outer.left);
    outer.height = single(h - 960);

    TwipRect& fm = l[QStringLiteral("FrameMain")];
    fm.top = 350;
    fm.left = 180;
    fm.width = single(std::fabs(w - fm.left - 500));
    fm.height = single(std::fabs(h - fm.top - 1080));

    const double s = nearest((double(fm.width) - 200) / 7);
    for (int i = 0; i < 7; ++i) {
        TwipRect& b = l[Layout::indexed("qxButtons_Hmain", i)];
        b.width = single(s);
        b.left = single(s * i + 100);
        b.top = single(double(fm.height) - b.height - 100);
        TwipRect& o = l[Layout::indexed("OptionMain", i)];
        o.left = single(std::fabs((double(b.width) - o.width) / 2) + b.left);
        o.top = single(double(b.top) - o.height - 50);
    }
    TwipRect& line = l[QStringLiteral("FrameLine")];
    line.width = single(double(fm.width) - 100);
    line.left = 50;
    line.top = single(double(l.at(QStringLiteral("OptionMain(0)")).top) - 200);
}

void arrangePages(Layout& l) {
    const TwipRect fm = l.at(QStringLiteral("FrameMain"));
    const TwipRect line = l.at(QStringLiteral("FrameLine"));
    for (int i = 0; i < 7; ++i) {
        TwipRect& p = l[Layout::indexed("FrameSub", i)];
        p.width = single(double(fm.width) * 0.98);
        p.height = single(double(line.top) - 200);
        p.left = single(double(fm.width) * 0.02 / 2);
        p.top = 100;
    }
    TwipRect& news = l[QStringLiteral("FrameNews")];
    news.top = 100;
    news.left = 0;
    news.width = l.at(QStringLiteral("FrameSub(0)")).width;
    news.height = l.at(QStringLiteral("FrameSub(0)")).height;
}

void arrangeAbout(Layout& l) {
    const TwipRect page = l.at(QStringLiteral("FrameSub(6)"));
    TwipRect& a = l[QStringLiteral("FrameAbout")];
    a.top = single((double(page.height) - a.height) / 2);
    if (a.top < 150) a.top = 150;
    a.left = single((double(page.width) - a.width) / 2);
}

void arrangeTools(Layout& l) {
    const TwipRect page = l.at(QStringLiteral("FrameSub(5)"));
    TwipRect& t = l[QStringLiteral("Frame_Tools")];
    t.left = single((double(page.width) - t.width) / 2);
    t.top = single((double(page.height) - t.height) / 2);
    if (t.top < 100) t.top = 100;
}
} // namespace

void ArrangeControls(Layout& l, double w, double h) {
    arrangeFrames(l, w, h);
    arrangePages(l);
    arrangeAbout(l);
    // The history, chart, condition and bet pages are arranged here too, in this
    // order, once their controls exist.
    arrangeTools(l);
}

Layout ArrangedLayout(double w, double h) {
    Layout l = Layout::defined();
    ArrangeControls(l, w, h);
    return l;
}

QRect NormalBounds(const QRect& screen, const QRect& available) {
    // In twips as the window keeps them, both sizes from the screen width.
    const double sw = double(screen.width()) * kTwipsPerPixel;
    const double sh = double(screen.height()) * kTwipsPerPixel;
    // The window takes its size in whole pixels; the centring uses the size it
    // then reports, not the twips asked for.
    const int widthPx = toPixels(nearest(sw * 0.78));
    const int heightPx = toPixels(nearest(sw * 0.63));
    const double left = (sw - double(widthPx) * kTwipsPerPixel) / 2;
    const double top = (sh - double(heightPx) * kTwipsPerPixel) / 2;
    QRect r(screen.left() + toPixels(left), screen.top() + toPixels(top), widthPx, heightPx);
    if (available.isValid() && !available.contains(r)) {
        // Wide screens: the height taken from the width does not fit; keep it inside.
        r.setWidth(std::min(r.width(), available.width()));
        r.setHeight(std::min(r.height(), available.height()));
        r.moveTo(available.left() + (available.width() - r.width()) / 2,
                 available.top() + (available.height() - r.height()) / 2);
    }
    return r;
}

} // namespace pk
