#include "shell/layout.h"

#include <algorithm>
#include <cmath>

namespace pk {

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
