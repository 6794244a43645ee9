/*
 * Keeps an RGB32 image painted in logical coordinates at a device-pixel ratio. Each logical pixel
 * covers a block of device pixels found through dev(), and every write honours an optional clip
 * region. Fills, lines, pixels, keyed copies, stamps and XOR focus rectangles write scan lines
 * directly, while ellipses, text and pixmaps go through QPainter with the same clip. Free helpers
 * build regions: frameOf keeps a region's one-pixel border, and polygonRegion scan-converts a
 * polygon into rows of spans that regionFromRows merges.
 */
#include "controls/button/surface.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace pk::button {

namespace {
// The small epsilon keeps a product that is meant to be whole, but lands just below it, from
// losing a pixel. For example, dev(3, 1.5) gives 4.
int dev(int v, qreal d) { return d == 1 ? v : int(std::floor(v * d + 1e-9)); }
} // namespace

// Negative sizes clamp to 0, and a zero side leaves a null image, which makes every drawing call
// return early. A ratio of 0 or less becomes 1.
void Surface::create(int w, int h, qreal dpr) {
    w_ = std::max(w, 0);
    h_ = std::max(h, 0);
    dpr_ = dpr > 0 ? dpr : 1;
    if (w_ == 0 || h_ == 0) {
        image_ = QImage();
        return;
    }
    image_ = QImage(dev(w_, dpr_), dev(h_, dpr_), QImage::Format_RGB32);
    image_.setDevicePixelRatio(dpr_);
    image_.fill(0xFF000000u);
}

// Both edges are scaled, rather than the width, so neighbouring rectangles meet without gaps. At
// ratio 1.5, x = 1 maps to device 1..2 and x = 2 maps to device 3.
QRect Surface::toDevice(const QRect& r) const {
    const int l = dev(r.left(), dpr_), t = dev(r.top(), dpr_);
    const int rr = dev(r.left() + r.width(), dpr_), b = dev(r.top() + r.height(), dpr_);
    return QRect(l, t, rr - l, b - t);
}

// The box is clipped to the surface, then split by the clip region when one is set. f receives
// each piece in device pixels.
template <class F> void Surface::forEachDevice(const QRect& box, F f) {
    if (image_.isNull()) return;
    const QRect inside = box.intersected(QRect(0, 0, w_, h_));
    if (inside.isEmpty()) return;
    if (!clipped_) {
        f(toDevice(inside));
        return;
    }
    for (const QRect& r : clip_.intersected(inside)) f(toDevice(r));
}

void Surface::fill(int left, int top, int right, int bottom, quint32 rgb) {
    // right and bottom are exclusive, and empty or inverted rectangles draw nothing.
    if (right <= left || bottom <= top) return;
    const QRgb c = toQRgb(rgb);
    forEachDevice(QRect(left, top, right - left, bottom - top), [&](const QRect& d) {
        for (int y = d.top(); y <= d.bottom(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
            std::fill(row + d.left(), row + d.left() + d.width(), c);
        }
    });
}

void Surface::fillRegion(const QRegion& r, quint32 rgb) {
    for (const QRect& x : r) fill(x.left(), x.top(), x.left() + x.width(), x.top() + x.height(), rgb);
}

// inner holds the pixels whose four neighbours all lie in r, so the frame is r's one-pixel border.
// For example, a 5×5 square leaves a 3×3 inner block and a 16-pixel frame.
QRegion frameOf(const QRegion& r) {
    const QRegion inner = r.intersected(r.translated(1, 0)).intersected(r.translated(-1, 0)).intersected(r.translated(0, 1)).intersected(r.translated(0, -1));
    return r.subtracted(inner);
}

void Surface::frameRegion(const QRegion& r, quint32 rgb) { fillRegion(frameOf(r), rgb); }

// Bounds and clip are tested in logical coordinates. At other ratios the whole device block is
// filled.
void Surface::setPixel(int x, int y, quint32 rgb) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || image_.isNull()) return;
    if (clipped_ && !clip_.contains(QPoint(x, y))) return;
    const QRgb c = toQRgb(rgb);
    if (dpr_ == 1) {
        reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = c;
        return;
    }
    const QRect d = toDevice(QRect(x, y, 1, 1));
    for (int yy = d.top(); yy <= d.bottom(); ++yy) {
        QRgb* row = reinterpret_cast<QRgb*>(image_.scanLine(yy));
        std::fill(row + d.left(), row + d.left() + d.width(), c);
    }
}

// Reads the top-left device pixel of the block, and returns 0 outside the surface or when the
// image is null.
quint32 Surface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || image_.isNull()) return 0;
    return fromQRgb(image_.pixel(dev(x, dpr_), dev(y, dpr_)));
}

// b itself is never drawn. For a backwards solid line the filled range is shifted one pixel: from
// x = 10 to x = 4 it fills 5..10.
void Surface::line(QPoint a, QPoint b, quint32 rgb, int style) {
    if (a == b) return;
    if (style == PenSolid && (a.x() == b.x() || a.y() == b.y())) {
        if (a.x() == b.x()) {
            const int y0 = a.y() < b.y() ? a.y() : b.y() + 1;
            const int y1 = a.y() < b.y() ? b.y() : a.y() + 1;
            fill(a.x(), y0, a.x() + 1, y1, rgb);
        } else {
            const int x0 = a.x() < b.x() ? a.x() : b.x() + 1;
            const int x1 = a.x() < b.x() ? b.x() : a.x() + 1;
            fill(x0, a.y(), x1, a.y() + 1, rgb);
        }
        return;
    }
    // Bresenham, stopping before the end point.
    int x = a.x(), y = a.y();
    const int dx = std::abs(b.x() - x), dy = -std::abs(b.y() - y);
    const int sx = x < b.x() ? 1 : -1, sy = y < b.y() ? 1 : -1;
    int err = dx + dy;
    for (int k = 0; !(x == b.x() && y == b.y()); ++k) {
        // A dotted pen draws three pixels on and three off, counting from a.
        if (style != PenDot || k % 6 < 3) setPixel(x, y, rgb);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// A zero-width pen gives a one-device-pixel outline. The rectangle is inset one pixel so right and
// bottom stay exclusive.
void Surface::ellipse(int left, int top, int right, int bottom, quint32 rgb, int style) {
    if (image_.isNull() || right - left < 2 || bottom - top < 2) return;
    QPainter p(&image_);
    if (clipped_) p.setClipRegion(clip_);
    p.setPen(QPen(QColor(toQRgb(rgb)), 0, style == PenDot ? Qt::DotLine : Qt::SolidLine));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

// XOR on pixels where x + y is even, so a second call restores the image. Single-row or
// single-column rectangles are not inverted twice.
void Surface::focusRect(int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top || image_.isNull()) return;
    auto invert = [&](int x, int y) {
        if ((x + y) % 2 != 0 || x < 0 || y < 0 || x >= w_ || y >= h_) return;
        if (clipped_ && !clip_.contains(QPoint(x, y))) return;
        const QRect d = toDevice(QRect(x, y, 1, 1));
        for (int yy = d.top(); yy <= d.bottom(); ++yy) {
            QRgb* row = reinterpret_cast<QRgb*>(image_.scanLine(yy));
            for (int xx = d.left(); xx <= d.right(); ++xx) row[xx] ^= 0x00FFFFFFu;
        }
    };
    for (int x = left; x < right; ++x) {
        invert(x, top);
        if (bottom - 1 != top) invert(x, bottom - 1);
    }
    for (int y = top + 1; y < bottom - 1; ++y) {
        invert(left, y);
        if (right - 1 != left) invert(right - 1, y);
    }
}

void Surface::text(int left, int top, int right, int bottom, int flags, const QString& s, const QFont& font, quint32 rgb) {
    if (image_.isNull() || right <= left || bottom <= top || s.isEmpty()) return;
    QPainter p(&image_);
    if (clipped_) p.setClipRegion(clip_);
    p.setFont(font);
    p.setPen(QColor(toQRgb(rgb)));
    p.drawText(QRect(left, top, right - left, bottom - top), flags, s);
}

void Surface::drawPixmap(const QRect& box, const QPixmap& pm) {
    if (image_.isNull() || box.isEmpty() || pm.isNull()) return;
    QPainter p(&image_);
    if (clipped_) p.setClipRegion(clip_);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(box, pm);
}

// Bitwise per channel, white source bits keep the destination and black ones take brush. The
// source is indexed in device pixels from the box origin, so it must share this surface's ratio.
void Surface::stamp(const QRect& box, const Surface& src, quint32 brush) {
    if (src.isNull()) return;
    const quint32 pat = toQRgb(brush) & 0x00FFFFFFu;
    const int ox = dev(box.left(), dpr_), oy = dev(box.top(), dpr_);
    const QImage& s = src.image();
    forEachDevice(box, [&](const QRect& d) {
        for (int y = d.top(); y <= d.bottom(); ++y) {
            const int sy = y - oy;
            if (sy < 0 || sy >= s.height()) continue;
            QRgb* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
            const QRgb* srow = reinterpret_cast<const QRgb*>(s.constScanLine(sy));
            for (int x = d.left(); x <= d.right(); ++x) {
                const int sx = x - ox;
                if (sx < 0 || sx >= s.width()) continue;
                const quint32 sv = srow[sx] & 0x00FFFFFFu;
                row[x] = 0xFF000000u | (sv & row[x]) | (~sv & pat & 0x00FFFFFFu);
            }
        }
    });
}

// The source has one pixel per logical pixel. Pixels equal to the key in RGB are skipped, and
// every copied pixel is made opaque.
void Surface::keyedCopy(int x, int y, const QImage& src, quint32 key) {
    if (image_.isNull() || src.isNull()) return;
    const QRgb k = toQRgb(key) & 0x00FFFFFFu;
    for (int j = 0; j < src.height(); ++j) {
        const int ty = y + j;
        if (ty < 0 || ty >= h_) continue;
        const QRgb* srow = reinterpret_cast<const QRgb*>(src.constScanLine(j));
        for (int i = 0; i < src.width(); ++i) {
            const int tx = x + i;
            if (tx < 0 || tx >= w_) continue;
            const QRgb c = srow[i] & 0x00FFFFFFu;
            if (c == k) continue;
            if (clipped_ && !clip_.contains(QPoint(tx, ty))) continue;
            if (dpr_ == 1) {
                reinterpret_cast<QRgb*>(image_.scanLine(ty))[tx] = 0xFF000000u | c;
            } else {
                const QRect d = toDevice(QRect(tx, ty, 1, 1));
                for (int yy = d.top(); yy <= d.bottom(); ++yy) {
                    QRgb* row = reinterpret_cast<QRgb*>(image_.scanLine(yy));
                    std::fill(row + d.left(), row + d.left() + d.width(), 0xFF000000u | c);
                }
            }
        }
    }
}

// Each row's inclusive spans are sorted on a copy, with reversed spans dropped. Overlapping or
// touching spans merge, so (2,5), (6,8), (10,12) become 2..8 and 10..12, one rectangle each at y =
// top + k.
QRegion regionFromRows(const std::vector<std::vector<std::pair<int, int>>>& rows, int top) {
    QList<QRect> rects;
    for (size_t k = 0; k < rows.size(); ++k) {
        std::vector<std::pair<int, int>> spans = rows[k];
        std::sort(spans.begin(), spans.end());
        int a = 0, b = -1;
        bool open = false;
        for (const auto& [x0, x1] : spans) {
            if (x1 < x0) continue;
            if (open && x0 <= b + 1) {
                b = std::max(b, x1);
                continue;
            }
            if (open) rects.append(QRect(a, top + int(k), b - a + 1, 1));
            a = x0;
            b = x1;
            open = true;
        }
        if (open) rects.append(QRect(a, top + int(k), b - a + 1, 1));
    }
    QRegion r;
    if (!rects.isEmpty()) r.setRects(rects.constData(), int(rects.size()));
    return r;
}

// Uses the nonzero winding rule and samples each row at its centre, y + 0.5. Each edge covers the
// half-open range [y0, y1), so a shared vertex is crossed once, and horizontal edges are ignored.
// Fewer than three points give an empty region.
QRegion polygonRegion(const QPolygon& points) {
    const int n = int(points.size());
    if (n < 3) return {};
    int top = points[0].y(), bottom = points[0].y();
    for (const QPoint& p : points) {
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    std::vector<std::vector<std::pair<int, int>>> rows(size_t(std::max(bottom - top, 0)));
    std::vector<std::pair<double, int>> cross;
    for (int y = top; y < bottom; ++y) {
        const double yc = y + 0.5;
        cross.clear();
        for (int i = 0; i < n; ++i) {
            const QPoint a = points[i], b = points[(i + 1) % n];
            if (a.y() == b.y()) continue;
            const bool down = a.y() < b.y();
            const double y0 = down ? a.y() : b.y(), y1 = down ? b.y() : a.y();
            if (yc < y0 || yc >= y1) continue;
            // For the edge (0,0)–(4,8) at row 1, yc = 1.5 gives x = 0.75.
            const double x = a.x() + (yc - a.y()) * double(b.x() - a.x()) / double(b.y() - a.y());
            cross.emplace_back(x, down ? 1 : -1);
        }
        std::sort(cross.begin(), cross.end());
        int winding = 0;
        double start = 0;
        for (const auto& [x, dir] : cross) {
            const int before = winding;
            winding += dir;
            if (before == 0 && winding != 0) start = x;
            if (before != 0 && winding == 0) {
                // Pixels whose centre lies in [start, x].
                rows[size_t(y - top)].emplace_back(int(std::ceil(start - 0.5)), int(std::floor(x - 0.5)));
            }
        }
    }
    return regionFromRows(rows, top);
}

} // namespace pk::button
