// The window region of each shape, the inner regions of round and custom
// shapes, the image cache with its transparent colour, the disabled stamp,
// the custom-click movement and the edges of shaped buttons.

#include "controls/button/qxbutton.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pk {

using button::Surface;

namespace {
QRegion pixel(int x, int y) { return QRegion(x, y, 1, 1); }
QRegion triangle(QPoint a, QPoint b, QPoint c) { return button::polygonRegion(QPolygon({a, b, c})); }
} // namespace

void QxButton::CreateButtonRegion() {
    int SW = width(), SH = height();
    slantLeft_ = 0;
    slantRight_ = SW;
    buffer_.clearClip();
    faceRegion_.reset();
    innerFaceRegion_.reset();
    const bool enabled = Enabled();

    // Corner trims.
    auto trimA = [&] { return style_ == 3 ? pixel(0, SH - 1) : pixel(0, 0).united(pixel(0, SH - 1)); };
    auto trimB = [&] { return style_ == 3 ? pixel(SW - 1, 0) : pixel(SW - 1, SH - 1).united(pixel(SW - 1, 0)); };
    auto trimC = [&] { return triangle({0, 0}, {2, 0}, {0, 2}).united(triangle({0, SH}, {3, SH}, {0, SH - 3})); };
    auto trimD = [&] { return triangle({SW, 0}, {SW - 2, 0}, {SW, 2}).united(triangle({SW, SH}, {SW - 3, SH}, {SW, SH - 3})); };
    // The buffer follows a size the region code gives the control.
    auto followSize = [&] {
        if (bufferDc_ && (buffer_.width() != width() || buffer_.height() != height())) {
            buffer_.release();
            bufferBitmap_ = false;
            ManageBackBuffer(true);
            handledSize_ = size();
        }
    };

    QRegion region;
    switch (shape_) {
    case Rectangular:
        region = QRegion(0, 0, SW + 1, SH + 1);
        if (style_ == 1 || (style_ == 3 && enabled))
            region -= trimA().united(trimB());
        else if (style_ == 2 || style_ == 7)
            region -= trimC().united(trimD());
        break;
    case DiagonalLeft:
    case DiagonalRight:
    case DiagonalBoth: {
        const int slant = int(std::nearbyint(4.0f * (float(SH + 1) / 4.0f)));
        int w = SW;
        while (w - slant < 5) w += 5;
        if (w != SW) {
            drawingDelayed_ = true;
            resize(w, SH);
            followSize();
            SW = width();
            slantRight_ = SW;
            drawingDelayed_ = false;
        }
        QPolygon poly({QPoint(0, 0), QPoint(0, SH + 1), QPoint(SW + 1, SH + 1), QPoint(SW + 1, 0)});
        if (shape_ == DiagonalLeft || shape_ == DiagonalBoth) {
            poly[1] = QPoint(slant, SH + 1);
            slantLeft_ = slant;
        }
        if (shape_ == DiagonalRight || shape_ == DiagonalBoth) {
            poly[3] = QPoint(SW - slant + 1, 0);
            slantRight_ = SW - slant;
        }
        region = button::polygonRegion(poly);
        if (style_ == 1 || (style_ == 3 && enabled)) {
            if (shape_ == DiagonalRight) region -= trimA();
            if (shape_ == DiagonalLeft) region -= trimB();
        } else if (style_ == 2 || style_ == 7) {
            if (shape_ == DiagonalRight) region -= trimC();
            if (shape_ == DiagonalLeft) region -= trimD();
        }
        break;
    }
    case Round:
    case RoundCaptionWhenChecked:
    case RoundBlackEdge:
        region = QRegion(QRect(0, 0, SW, SH), QRegion::Ellipse);
        if (style_ != 5) {
            if (shape_ == RoundBlackEdge)
                buffer_.frameRegion(region, 0);
            else
                DrawGradient(0xFFFFFF, 0x808080, TopToBottom);
        }
        faceRegion_ = QRegion(QRect(1, 1, SW - 2, SH - 2), QRegion::Ellipse);
        innerFaceRegion_ = QRegion(QRect(2, 2, SW - 4, SH - 4), QRegion::Ellipse);
        break;
    case Custom:
    case CustomShadedEdge: {
        // Nothing changes until the picture has a size.
        if (imageWidth_ <= 0 || imageHeight_ <= 0) return;
        drawingDelayed_ = true;
        const QSize fitted = button::scaleToFit(QSize(imageWidth_, imageHeight_), SW, SH);
        resize(fitted);
        followSize();
        SW = width();
        SH = height();
        slantRight_ = SW;
        drawingDelayed_ = false;
        region = QRegion(0, 0, SW, SH);
        PrepareImage(SW, SH, &region);
        if (faceRegion_ && innerFaceRegion_) {
            const QRect box = region.boundingRect();
            const QRect fb = faceRegion_->boundingRect();
            faceRegion_->translate(box.left() - fb.left() + 1, box.top() - fb.top() + 1);
            const QRect ib = innerFaceRegion_->boundingRect();
            innerFaceRegion_->translate(box.left() - ib.left() + 2, box.top() - ib.top() + 2);
        }
        if (shape_ == CustomShadedEdge)
            DrawGradient(0xFFFFFF, 0x808080, TopToBottom);
        else
            buffer_.frameRegion(region, ConvertSysColor(backColor_));
        if (faceRegion_) buffer_.setClip(*faceRegion_);
        break;
    }
    }

    windowRegion_ = region;
    if (QRegion(rect()).subtracted(region).isEmpty())
        clearMask();  // the whole window
    else
        setMask(region);
    if (slantRight_ == 0) slantRight_ = width();
}

void QxButton::PrepareImage(int width, int height, QRegion* region) {
    if (picture_.isNull()) return;
    imageCache_ = QImage();
    cacheWidth_ = cacheHeight_ = 0;
    if (imageKind_ == 1) return;  // drawn as it is, every time
    if (width <= 0 || height <= 0) return;

    QImage cache = picture_.toImage()
                       .scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                       .convertToFormat(QImage::Format_RGB32);
    cache.setDevicePixelRatio(1);
    const QRgb K = cache.pixel(0, 0) & 0x00FFFFFFu;
    const int kr = qRed(K), kg = qGreen(K), kb = qBlue(K);
    const int SW = this->width(), SH = this->height();
    if (region) {
        faceRegion_ = QRegion(0, 0, SW, SH);
        innerFaceRegion_ = QRegion(0, 0, SW, SH);
    }

    // The transparent runs of each row, and the same runs grown by 1 and 2 pixels.
    std::vector<std::vector<std::pair<int, int>>> runs, grown1, grown2;
    if (region) {
        runs.resize(size_t(height + 1));
        grown1.resize(size_t(height + 4));
        grown2.resize(size_t(height + 6));
    }
    for (int y = 0; y <= height; ++y) {
        QRgb* row = y < height ? reinterpret_cast<QRgb*>(cache.scanLine(y)) : nullptr;
        int s = -1;
        for (int x = 0; x <= width; ++x) {
            const bool inside = row && x < width;
            const QRgb px = inside ? (row[x] & 0x00FFFFFFu) : 0x00FFFFFFu;  // outside reads as white
            const bool near = std::abs(qRed(px) - kr) <= 3 && std::abs(qGreen(px) - kg) <= 3 && std::abs(qBlue(px) - kb) <= 3;
            bool ended = false;
            if (near) {
                if (inside) row[x] = 0xFF000000u | K;
                if (s < 0) s = x;
                if (x == width) ended = true;
            } else if (s >= 0) {
                ended = true;
            }
            if (ended) {
                if (region) {
                    // The run covers columns s .. x-1 of row y.
                    if (x > s) runs[size_t(y)].emplace_back(s, x - 1);
                    for (int dy = -1; dy <= 1; ++dy) grown1[size_t(y + dy + 1)].emplace_back(s - 1, x);
                    for (int dy = -2; dy <= 2; ++dy) grown2[size_t(y + dy + 2)].emplace_back(s - 2, x + 1);
                }
                s = -1;
            }
        }
    }
    if (region) {
        *region -= button::regionFromRows(runs, 0);
        *faceRegion_ -= button::regionFromRows(grown1, -1);
        *innerFaceRegion_ -= button::regionFromRows(grown2, -2);
    }
    imageCache_ = cache;
    cacheWidth_ = width;
    cacheHeight_ = height;
}

void QxButton::TransparentBlit(Surface& dest, Box destRect, int width, int height) {
    if (imageCache_.isNull() || cacheWidth_ <= 0 || cacheHeight_ <= 0) return;
    const int dW = destRect.right != 0 ? destRect.width() : width;
    const int dH = destRect.bottom != 0 ? destRect.height() : height;
    if (width <= 0 || height <= 0 || dW <= 0 || dH <= 0) return;
    if (dW < width || dH < height) {
        const float k = std::min(float(dW) / float(width), float(dH) / float(height));
        width = int(std::nearbyint(width * k));
        height = int(std::nearbyint(height * k));
        if (width <= 0 || height <= 0) return;
    }
    const quint32 key = ConvertSysColor(button::fromQRgb(imageCache_.pixel(0, 0)));
    QImage src = (width == cacheWidth_ && height == cacheHeight_)
                     ? imageCache_
                     : imageCache_.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (src.width() > dW || src.height() > dH) src = src.copy(0, 0, std::min(src.width(), dW), std::min(src.height(), dH));
    dest.keyedCopy(destRect.left, destRect.top, src, key);
}

void QxButton::DrawImage(Box rect) {
    if (imageWidth_ + imageHeight_ == 0) return;
    if (imageCache_.isNull()) PrepareImage(rect.width(), rect.height(), nullptr);
    if (shape_ == Custom || shape_ == CustomShadedEdge) {
        rect = {0, 0, width(), height()};
        if (pressedLook()) rect = {1, 1, width() - 1, height() - 1};
    }
    const int w = rect.width(), h = rect.height();
    if (w <= 0 || h <= 0) return;
    if (Enabled()) {
        if (imageKind_ == 1)
            buffer_.drawPixmap(QRect(rect.left, rect.top, w, h), picture_);
        else
            TransparentBlit(buffer_, rect, w, h);
        return;
    }
    // Disabled: the image on white, then stamped on the face: where it is
    // white the face stays, where it is black the grey shows.
    Surface stamp;
    stamp.create(w, h, buffer_.dpr());
    stamp.fill(0, 0, w, h, 0xFFFFFF);
    if (imageKind_ == 1)
        stamp.drawPixmap(QRect(0, 0, w, h), picture_);
    else
        TransparentBlit(stamp, {0, 0, w, h}, w, h);
    buffer_.stamp(QRect(rect.left, rect.top, w, h), stamp, 0x808080);
}

bool QxButton::CustomClickMove() {
    if (customClick_ == 0 || mode_ != CommandButtonMode) return false;
    static const QPoint moves[9] = {{0, 0}, {0, -1}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}, {1, 0}, {0, 1}, {-1, 0}};
    const QPoint v = moves[customClick_];
    if (pressedLook() && !clickMoved_) {
        move(pos() + v);
        clickMoved_ = true;
        ManageBackBuffer(false);  // the unchanged picture, one pixel on
        return true;
    }
    if (clickMoved_ && !pressedLook()) {
        move(pos() - v);
        clickMoved_ = false;
    }
    return false;
}

void QxButton::DrawShapeEdge(short& go) {
    if (CustomClickMove()) {
        go = 0;
        return;
    }
    go = 1;
    if (style_ == 5 && !hoverFlag_ && !pressedLook() && !value_) {
        buffer_.clearClip();
        return;
    }
    buffer_.clearClip();
    auto clipTo = [this](const std::optional<QRegion>& r) {
        if (r) buffer_.setClip(*r);
        else buffer_.clearClip();
    };
    const bool plainEdge = shape_ != RoundBlackEdge && shape_ != Custom;
    if (style_ == 5 && (value_ || plainEdge)) {
        DrawGradient(0xFFFFFF, 0x808080, TopToBottom);
        clipTo(innerFaceRegion_);
        go = 4;
    }
    if ((pressedLook() || value_) && plainEdge) {
        clipTo(faceRegion_);
        DrawGradient(0x808080, 0xFFFFFF, TopToBottom);
        clipTo(innerFaceRegion_);
        go = 4;
    } else if (plainEdge) {
        clipTo(faceRegion_);
        go = 3;
    } else if (shape_ == Custom || (shape_ == RoundBlackEdge && hoverFlag_)) {
        buffer_.frameRegion(windowRegion_, shape_ == RoundBlackEdge ? 0 : ConvertSysColor(backColor_));
        clipTo(faceRegion_);
        go = 3;
    }
}

} // namespace pk
