// The shape of the button (its outline from ButtonRegion, the edges painted
// with it), the image cache with its transparent colour, the disabled stamp,
// the custom-click movement and the edges of shaped buttons at each redraw.

#include "controls/button/qxbutton.h"

#include <algorithm>
#include <cmath>

namespace pk {

using button::Surface;

// Resets the region to the current width, builds the outline for shape_, and may resize the
// control to fit the shape. It then masks the window to the region.
void QxButton::CreateButtonRegion() {
    region_.reset(width());
    buffer_.clearClip();
    // The buffer follows a size the region code gives the control.
    auto followSize = [&] {
        // The back buffer is rebuilt only when one exists and its size no longer matches the
        // control. handledSize_ records the new size.
        if (bufferDc_ && (buffer_.width() != width() || buffer_.height() != height())) {
            buffer_.release();
            bufferBitmap_ = false;
            ManageBackBuffer(true);
            handledSize_ = size();
        }
    };

    switch (shape_) {
    case Rectangular:
        region_.shape(shape_, style_, Enabled(), size());
        break;
    case DiagonalLeft:
    case DiagonalRight:
    case DiagonalBoth: {
        // Diagonal shapes need the width slantedWidth gives. drawingDelayed_ makes RedrawButton
        // return at once while the resize runs.
        const int w = button::ButtonRegion::slantedWidth(width(), height());
        if (w != width()) {
            drawingDelayed_ = true;
            resize(w, height());
            followSize();
            drawingDelayed_ = false;
        }
        region_.shape(shape_, style_, Enabled(), size());
        break;
    }
    case Round:
    case RoundCaptionWhenChecked:
    case RoundBlackEdge:
        region_.shape(shape_, style_, Enabled(), size());
        // The edge outside the face, painted once here; redraws paint inside the face only.
        if (!traits().edgeAtEachRedraw) {
            if (shape_ == RoundBlackEdge)
                buffer_.frameRegion(region_.window(), 0);
            else
                DrawGradient(0xFFFFFF, 0x808080, TopToBottom);
        }
        break;
    case Custom:
    case CustomShadedEdge:
        // Nothing changes until the picture has a size.
        if (imageWidth_ <= 0 || imageHeight_ <= 0) return;
        drawingDelayed_ = true;
        // The control is sized from the picture by scaleToFit. The region is then cut from the
        // keyed picture PrepareImage builds at that size.
        resize(button::scaleToFit(QSize(imageWidth_, imageHeight_), width(), height()));
        followSize();
        drawingDelayed_ = false;
        region_.cut(PrepareImage(width(), height(), true), size());
        if (shape_ == CustomShadedEdge)
            DrawGradient(0xFFFFFF, 0x808080, TopToBottom);
        else
            buffer_.frameRegion(region_.window(), ConvertSysColor(backColor_));
        if (region_.face()) buffer_.setClip(*region_.face());
        break;
    }

    // A mask is set only when the window region leaves part of the rectangle uncovered.
    if (QRegion(rect()).subtracted(region_.window()).isEmpty())
        clearMask();  // the whole window
    else
        setMask(region_.window());
}

// Each call drops the cached image first. Icons, a null picture or a non-positive size leave the
// cache empty and return nothing. Otherwise the keyed image is cached together with the size it
// was built at.
std::optional<button::KeyedPicture> QxButton::PrepareImage(int width, int height, bool cutOut) {
    if (picture_.isNull()) return std::nullopt;
    imageCache_ = QImage();
    cacheWidth_ = cacheHeight_ = 0;
    if (imageKind_ == ImageKind::Icon) return std::nullopt;  // drawn as it is, every time
    if (width <= 0 || height <= 0) return std::nullopt;
    button::KeyedPicture keyed = button::keyPicture(picture_, width, height, cutOut);
    imageCache_ = keyed.image;
    cacheWidth_ = width;
    cacheHeight_ = height;
    return keyed;
}

void QxButton::TransparentBlit(Surface& dest, Box destRect, int width, int height) {
    if (imageCache_.isNull() || cacheWidth_ <= 0 || cacheHeight_ <= 0) return;
    // A destRect with zero right or bottom takes its size from width and height instead.
    const int dW = destRect.right != 0 ? destRect.width() : width;
    const int dH = destRect.bottom != 0 ? destRect.height() : height;
    if (width <= 0 || height <= 0 || dW <= 0 || dH <= 0) return;
    // When the target is smaller, the image shrinks keeping its aspect. For example, a 40×20 image
    // into 30×30 gives k = min(0.75, 1.5) = 0.75, so the result is 30×15.
    if (dW < width || dH < height) {
        const float k = std::min(float(dW) / float(width), float(dH) / float(height));
        width = int(std::nearbyint(width * k));
        height = int(std::nearbyint(height * k));
        if (width <= 0 || height <= 0) return;
    }
    // The cache's top-left pixel is the transparent key colour.
    const quint32 key = ConvertSysColor(button::fromQRgb(imageCache_.pixel(0, 0)));
    QImage src = (width == cacheWidth_ && height == cacheHeight_)
                     ? imageCache_
                     : imageCache_.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (src.width() > dW || src.height() > dH) src = src.copy(0, 0, std::min(src.width(), dW), std::min(src.height(), dH));
    dest.keyedCopy(destRect.left, destRect.top, src, key);
}

void QxButton::DrawImage(Box rect) {
    // The cache is built lazily at the first rectangle's size. TransparentBlit rescales it for
    // other sizes.
    if (imageWidth_ + imageHeight_ == 0) return;
    if (imageCache_.isNull()) PrepareImage(rect.width(), rect.height(), false);
    // Custom shapes fill the whole control, inset by one pixel on each side while pressed.
    if (shape_ == Custom || shape_ == CustomShadedEdge) {
        rect = {0, 0, width(), height()};
        if (pressedLook()) rect = {1, 1, width() - 1, height() - 1};
    }
    const int w = rect.width(), h = rect.height();
    if (w <= 0 || h <= 0) return;
    if (Enabled()) {
        if (imageKind_ == ImageKind::Icon)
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
    if (imageKind_ == ImageKind::Icon)
        stamp.drawPixmap(QRect(0, 0, w, h), picture_);
    else
        TransparentBlit(stamp, {0, 0, w, h}, w, h);
    buffer_.stamp(QRect(rect.left, rect.top, w, h), stamp, 0x808080);
}

bool QxButton::CustomClickMove() {
    // This moves the control one pixel in customClick_'s direction on press and back on release.
    // clickMoved_ keeps each move from repeating. It returns true only on the press move, which
    // makes DrawShapeEdge return 0 and RedrawButton stop.
    if (customClick_ == NoMove || mode_ != CommandButtonMode) return false;
    // By ClickMove: none, up, up right, up left, down right, down left, right, down, left.
    static const QPoint moves[MoveLeft + 1] = {{0, 0}, {0, -1}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}, {1, 0}, {0, 1}, {-1, 0}};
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

// The return code tells RedrawButton whether a frame may be drawn. 1 means the clip was cleared, 3
// means clipped to the face, and 4 means clipped to the inner face after an edge gradient.
short QxButton::DrawShapeEdge() {
    if (CustomClickMove()) return 0;
    short go = 1;
    // With edgeAtEachRedraw and an idle, unchecked button, no clip is set and no edge is drawn.
    if (traits().edgeAtEachRedraw && !hoverFlag_ && !pressedLook() && !value_) {
        buffer_.clearClip();
        return go;
    }
    buffer_.clearClip();
    auto clipTo = [this](const std::optional<QRegion>& r) {
        if (r) buffer_.setClip(*r);
        else buffer_.clearClip();
    };
    const bool plainEdge = shape_ != RoundBlackEdge && shape_ != Custom;
    // The white-to-grey edge covers the whole buffer, then only the inner face stays paintable.
    if (traits().edgeAtEachRedraw && (value_ || plainEdge)) {
        DrawGradient(0xFFFFFF, 0x808080, TopToBottom);
        clipTo(region_.innerFace());
        go = 4;
    }
    // When pressed or checked, the face is repainted with the reversed gradient before clipping to
    // the inner face.
    if ((pressedLook() || value_) && plainEdge) {
        clipTo(region_.face());
        DrawGradient(0x808080, 0xFFFFFF, TopToBottom);
        clipTo(region_.innerFace());
        go = 4;
    } else if (plainEdge) {
        clipTo(region_.face());
        go = 3;
    } else if (shape_ == Custom || (shape_ == RoundBlackEdge && hoverFlag_)) {
        buffer_.frameRegion(region_.window(), shape_ == RoundBlackEdge ? 0 : ConvertSysColor(backColor_));
        clipTo(region_.face());
        go = 3;
    }
    return go;
}

} // namespace pk
