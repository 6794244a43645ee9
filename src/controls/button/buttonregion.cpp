/*
 * Builds a button's outline regions. keyPicture scales a picture and snaps every near-key pixel to
 * the key colour. For custom shapes it also records each row's transparent runs, grown by one and
 * two pixels, and turns them into regions. ButtonRegion::shape makes the outline of the
 * rectangular, diagonal and round shapes, trimming corners by style. cut makes a custom outline
 * from a KeyedPicture. Both begin with reset, so slants and face regions from an earlier shape do
 * not carry over.
 */
#include "controls/button/buttonregion.h"

#include "controls/button/surface.h"

#include <QPolygon>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace pk::button {

namespace {
QRegion pixel(int x, int y) { return QRegion(x, y, 1, 1); }
QRegion triangle(QPoint a, QPoint b, QPoint c) { return polygonRegion(QPolygon({a, b, c})); }
} // namespace

KeyedPicture keyPicture(const QPixmap& picture, int width, int height, bool cutOut) {
    KeyedPicture out;
    // The picture is stretched to exactly width by height without keeping its aspect. RGB32 gives
    // 32-bit scanlines whose colour is compared with alpha masked off.
    QImage cache = picture.toImage().scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation).convertToFormat(QImage::Format_RGB32);
    cache.setDevicePixelRatio(1);
    // The key is the top-left pixel's colour with alpha cleared.
    const QRgb key = cache.pixel(0, 0) & 0x00FFFFFFu;
    const int keyRed = qRed(key), keyGreen = qGreen(key), keyBlue = qBlue(key);

    // The transparent runs of each row, and the same runs grown by 1 and 2 pixels.
    std::vector<std::vector<std::pair<int, int>>> runs, grown1, grown2;
    if (cutOut) {
        // The grown arrays are indexed with offsets of 1 and 2, so runs spread to rows above the
        // picture still fit.
        runs.resize(size_t(height + 1));
        grown1.resize(size_t(height + 4));
        grown2.resize(size_t(height + 6));
    }
    // One row and one column past the picture, which read as white, close the runs.
    for (int y = 0; y <= height; ++y) {
        QRgb* row = y < height ? reinterpret_cast<QRgb*>(cache.scanLine(y)) : nullptr;
        int start = -1;
        for (int x = 0; x <= width; ++x) {
            const bool inside = row && x < width;
            const QRgb px = inside ? (row[x] & 0x00FFFFFFu) : 0x00FFFFFFu;
            // Example: a key of (250, 250, 250) matches every channel from 247 to 253.
            const bool near = std::abs(qRed(px) - keyRed) <= 3 && std::abs(qGreen(px) - keyGreen) <= 3 && std::abs(qBlue(px) - keyBlue) <= 3;
            bool ended = false;
            if (near) {
                // Matching pixels are snapped to the exact key, so the image later holds a single
                // transparent colour.
                if (inside) row[x] = 0xFF000000u | key;
                if (start < 0) start = x;
                if (x == width) ended = true;
            } else if (start >= 0) {
                ended = true;
            }
            if (ended) {
                if (cutOut) {
                    // The run covers columns start .. x-1 of row y.
                    if (x > start) runs[size_t(y)].emplace_back(start, x - 1);
                    for (int dy = -1; dy <= 1; ++dy) grown1[size_t(y + dy + 1)].emplace_back(start - 1, x);
                    for (int dy = -2; dy <= 2; ++dy) grown2[size_t(y + dy + 2)].emplace_back(start - 2, x + 1);
                }
                start = -1;
            }
        }
    }
    if (cutOut) {
        // The offsets 0, -1 and -2 undo the index shifts used when the runs were gathered.
        out.transparent = regionFromRows(runs, 0);
        out.grown1 = regionFromRows(grown1, -1);
        out.grown2 = regionFromRows(grown2, -2);
    }
    out.image = cache;
    return out;
}

// This works out to height + 1: for example 24 for height 23.
int ButtonRegion::slant(int height) { return int(std::nearbyint(4.0f * (float(height + 1) / 4.0f))); }

// Example: width 20 at height 23 gives slant 24. 20 becomes 25, then 30, the first width that
// leaves at least 5 beside the slant.
int ButtonRegion::slantedWidth(int width, int height) {
    const int s = slant(height);
    int w = width;
    while (w - s < 5) w += 5;
    return w;
}

void ButtonRegion::reset(int width) {
    slantLeft_ = 0;
    slantRight_ = width;
    face_.reset();
    innerFace_.reset();
}

void ButtonRegion::shape(Shape shape, int style, bool enabled, QSize size) {
    const int w = size.width(), h = size.height();
    reset(w);

    // Corner trims: single pixels for style 1 and, while enabled, style 3 (one
    // corner a side); small triangles for styles 2 and 7.
    const bool pixelCorners = style == 1 || (style == 3 && enabled);
    const bool cutCorners = style == 2 || style == 7;
    // Style 3 trims only the bottom-left and top-right pixels. The other pixel style trims all
    // four corners.
    const auto pixelsLeft = [&] { return style == 3 ? pixel(0, h - 1) : pixel(0, 0).united(pixel(0, h - 1)); };
    const auto pixelsRight = [&] { return style == 3 ? pixel(w - 1, 0) : pixel(w - 1, h - 1).united(pixel(w - 1, 0)); };
    const auto cutLeft = [&] { return triangle({0, 0}, {2, 0}, {0, 2}).united(triangle({0, h}, {3, h}, {0, h - 3})); };
    const auto cutRight = [&] { return triangle({w, 0}, {w - 2, 0}, {w, 2}).united(triangle({w, h}, {w - 3, h}, {w, h - 3})); };

    switch (shape) {
    case Rectangular:
        // The region is one pixel larger than the size in each direction.
        window_ = QRegion(0, 0, w + 1, h + 1);
        if (pixelCorners)
            window_ -= pixelsLeft().united(pixelsRight());
        else if (cutCorners)
            window_ -= cutLeft().united(cutRight());
        break;
    case DiagonalLeft:
    case DiagonalRight:
    case DiagonalBoth: {
        // Example: w 80, h 23, so s = 24. A left slant moves the bottom-left corner to (24, 24)
        // with slantLeft 24. A right slant moves the top-right corner to (57, 0) with slantRight
        // 56.
        const int s = slant(h);
        QPolygon outline({QPoint(0, 0), QPoint(0, h + 1), QPoint(w + 1, h + 1), QPoint(w + 1, 0)});
        if (shape == DiagonalLeft || shape == DiagonalBoth) {
            outline[1] = QPoint(s, h + 1);
            slantLeft_ = s;
        }
        if (shape == DiagonalRight || shape == DiagonalBoth) {
            outline[3] = QPoint(w - s + 1, 0);
            slantRight_ = w - s;
        }
        window_ = polygonRegion(outline);
        // Only the straight side has corners to trim.
        if (pixelCorners) {
            if (shape == DiagonalRight) window_ -= pixelsLeft();
            if (shape == DiagonalLeft) window_ -= pixelsRight();
        } else if (cutCorners) {
            if (shape == DiagonalRight) window_ -= cutLeft();
            if (shape == DiagonalLeft) window_ -= cutRight();
        }
        break;
    }
    case Round:
    case RoundCaptionWhenChecked:
    case RoundBlackEdge:
        // Round shapes take no corner trims. Their face regions are ellipses 1 and 2 pixels inside
        // the window.
        window_ = QRegion(QRect(0, 0, w, h), QRegion::Ellipse);
        face_ = QRegion(QRect(1, 1, w - 2, h - 2), QRegion::Ellipse);
        innerFace_ = QRegion(QRect(2, 2, w - 4, h - 4), QRegion::Ellipse);
        break;
    // The window region is left as it was. cut builds the custom outline.
    case Custom:
    case CustomShadedEdge:
        break;
    }
    if (slantRight_ == 0) slantRight_ = w;
}

void ButtonRegion::cut(const std::optional<KeyedPicture>& picture, QSize size) {
    const int w = size.width(), h = size.height();
    reset(w);
    window_ = QRegion(0, 0, w, h);
    if (picture) {
        window_ -= picture->transparent;
        face_ = QRegion(0, 0, w, h).subtracted(picture->grown1);
        innerFace_ = QRegion(0, 0, w, h).subtracted(picture->grown2);
        // The face regions start one and two pixels inside the shape's box.
        const QRect box = window_.boundingRect();
        const QRect faceBox = face_->boundingRect();
        // Example: an outline whose box starts at (5, 2) gets a face starting at (6, 3) and an
        // inner face at (7, 4), whatever the grown regions left.
        face_->translate(box.left() - faceBox.left() + 1, box.top() - faceBox.top() + 1);
        const QRect innerBox = innerFace_->boundingRect();
        innerFace_->translate(box.left() - innerBox.left() + 2, box.top() - innerBox.top() + 2);
    }
    if (slantRight_ == 0) slantRight_ = w;
}

} // namespace pk::button
