/*
 * Computes where a button places its caption and picture, and its focus marks, from the Input
 * alone. calculate first finds the usable span across the face from the shape and its slants, and
 * reserves room for a fixed-size picture. It then asks the caller's measure callback for the
 * wrapped caption size and places the caption across. Next it places caption and picture down the
 * button, and finally clamps both inside 4-pixel rings. focusRect reads the caption and image
 * boxes, so it belongs to a layout calculated from the same Input.
 */
#include "controls/button/buttonlayout.h"

#include <algorithm>
#include <cmath>

namespace pk::button {

namespace {
// The room of the face across: caption and picture stay 4 pixels inside
// left .. right and are centred over `centring` pixels from left.
struct Span {
    int left, right, centring;
};

// Example: width 90 with slantLeft 12 and slantRight 78. afterLeftSlant is 12 - 4 + 3 = 11 and
// beforeRightSlant is 78 + 12 / 3 = 82, so DiagonalBoth gives {11, 82, 71}.
Span faceSpan(const ButtonLayout::Input& in) {
    const int width = in.size.width();
    // The caption keeps clear of the slanted ends: two thirds of a slant.
    const int afterLeftSlant = in.slantLeft - in.slantLeft / 3 + 3;
    const int beforeRightSlant = in.slantRight + (width - in.slantRight) / 3;
    switch (in.shape) {
    case DiagonalLeft: return {afterLeftSlant, width, width - afterLeftSlant};
    case DiagonalRight: return {0, beforeRightSlant, beforeRightSlant};
    case DiagonalBoth: return {afterLeftSlant, beforeRightSlant, beforeRightSlant - afterLeftSlant};
    case Custom:
    // Custom shapes keep 3 pixels in from each end of slantRight. For them slantRight is the
    // width.
    case CustomShadedEdge: return {3, in.slantRight - 3, in.slantRight - 3};
    default: return {0, width, in.slantRight};
    }
}
} // namespace

QSize scaleToFit(QSize picture, int boxWidth, int boxHeight) {
    // A picture with no size gives an empty result, so the code never divides by zero.
    if (picture.width() <= 0 || picture.height() <= 0) return {0, 0};
    // Example: a 40x20 picture in a 60x60 box. k = min(1.5, 3) = 1.5, so the result is 60x30.
    const double k = std::min(double(boxWidth) / picture.width(), double(boxHeight) / picture.height());
    return {std::max(0, int(std::nearbyint(picture.width() * k))), std::max(0, int(std::nearbyint(picture.height() * k)))};
}

ButtonLayout ButtonLayout::calculate(const Input& in, const MeasureCaption& measure) {
    const int width = in.size.width(), height = in.size.height();
    const Span face = faceSpan(in);
    const int imageSize = in.imageSize;
    // A default QSize is -1 by -1, which sums to -2, so a button with no picture gets false here.
    const bool hasPicture = in.picture.width() + in.picture.height() > 0;

    // A picture of a fixed size takes its room beside, above or below the caption.
    int reserveLeft = 0, reserveRight = 0, reserveTop = 0, reserveBottom = 0;
    // Only the fixed sizes, up to 32, reserve room. Stretched (40) and fitted (48) pictures
    // reserve nothing and are placed separately below.
    if (hasPicture && imageSize <= 32) {
        switch (in.pictureAlign) {
        case PictureLeftEdge: case PictureLeftOfCaption: reserveLeft = imageSize; break;
        case PictureRightEdge: case PictureRightOfCaption: reserveRight = imageSize; break;
        case PictureAboveCaption: reserveTop = imageSize; break;
        case PictureBelowCaption: reserveBottom = imageSize; break;
        }
    }
    const bool besideCaption = reserveLeft || reserveRight;

    ButtonLayout out;
    int textWidth = 0, textHeight = 0;
    Box caption;
    if (in.hasCaption) {
        // The measuring box is the centring span less 4 pixels on each side, less the picture
        // beside the caption. It is clamped at 0 for narrow buttons.
        const int boxWidth = face.centring - 8 - (besideCaption ? imageSize : 0);
        const int boxHeight = height - 8 - ((reserveTop || reserveBottom) ? imageSize : 0);
        const QSize text = measure(std::max(boxWidth, 0), std::max(boxHeight, 0));
        textWidth = text.width();
        textHeight = text.height();
        if (in.captionEffect) {
            textWidth += 2;
            textHeight += 2;
        }
        // A caption beside the picture keeps a gap of 4 pixels from it.
        int left = 0;
        switch (in.captionAlign) {
        case AlignLeft: left = face.left + 4 + reserveLeft + (reserveLeft ? 4 : 0); break;
        case AlignRight: left = face.right - 4 - reserveRight - textWidth - (reserveRight ? 4 : 0); break;
        case AlignCenter:
            // Picture, gap and caption centred as one, or the caption centred in what the picture leaves.
            if (reserveLeft && in.pictureAlign == PictureLeftOfCaption)
                left = face.left + (face.centring - (textWidth + imageSize + 4)) / 2 + imageSize + 4;
            else if (reserveRight && in.pictureAlign == PictureRightOfCaption)
                left = face.left + (face.centring - (textWidth + imageSize + 4)) / 2;
            else
                left = face.left + (face.centring - reserveLeft - reserveRight - textWidth) / 2 + reserveLeft;
            break;
        }
        // The caption starts at top 0. Its place down the button is added below with moved.
        caption = {left, 0, left + textWidth, textHeight};
    }

    Box image;
    if (hasPicture) {
        int imageLeft = 0, imageTop = 0;
        switch (in.pictureAlign) {
        case PictureLeftEdge: imageLeft = face.left + 4; break;
        case PictureLeftOfCaption: imageLeft = in.hasCaption ? caption.left - 4 - reserveLeft : face.left + 4; break;
        case PictureRightEdge: imageLeft = face.right - 4 - reserveRight; break;
        case PictureRightOfCaption: imageLeft = in.hasCaption ? caption.right + 4 : face.right - 4 - reserveRight; break;
        case PictureAboveCaption: {
            // Example: height 60, a caption 14 high and a 16-pixel picture above it. spare is 30,
            // so the picture's top is 15 and the caption moves down to 15 + 2 + 16 = 33.
            const int spare = height - (textHeight + reserveTop);
            imageTop = spare / 2;
            caption = caption.moved(0, spare / 2 + 2 + reserveTop);
            break;
        }
        case PictureBelowCaption: {
            const int spare = height - (textHeight + reserveBottom);
            // With the same numbers below the caption, the caption's top is 17 and the picture's
            // top is 15 + 14 + 4 = 33.
            imageTop = spare / 2 + textHeight + 4;
            caption = caption.moved(0, spare / 2 + 2);
            break;
        }
        }
        // Alignments ordered up to PictureRightOfCaption centre both items down the button. The
        // above and below cases keep the tops set earlier and centre the picture across the face
        // instead.
        if (in.pictureAlign <= PictureRightOfCaption) {
            caption = caption.moved(0, (height - textHeight) / 2);
            imageTop = (height - imageSize) / 2;
        } else {
            imageLeft = face.left + (face.centring - imageSize) / 2;
        }
        image = {imageLeft, imageTop, imageLeft + imageSize, imageTop + imageSize};
    } else {
        caption = caption.moved(0, (height - textHeight) / 2);
    }

    // Both stay inside the rings: 4 pixels in, 5 from the bottom.
    caption.top = std::max(caption.top, 4);
    caption.left = std::max(caption.left, face.left + 4);
    caption.right = std::min(caption.right, face.right - 4);
    if (height - 5 < caption.bottom) caption.bottom = height - 5;
    out.caption = caption;

    // Any picture size other than 16, 24, 32, 40 or 48 keeps its box unclamped.
    switch (imageSize) {
    case 16: case 24: case 32:
        image.top = std::max(image.top, 4);
        image.left = std::max(image.left, face.left + 4);
        image.right = std::min(image.right, face.right - 4);
        image.bottom = std::min(image.bottom, height - 5);
        break;
    case kStretched:
        image = in.shape == RoundBlackEdge ? Box{1, 1, width - 1, height - 1} : Box{3, 3, width - 3, height - 3};
        out.rebuildImage = true;
        break;
    case kFitted:
        // A fitted picture on a custom shape covers the whole button, because the shape itself was
        // cut from that picture.
        if (in.shape == Custom || in.shape == CustomShadedEdge) {
            image = {0, 0, width, height};
        } else if (hasPicture) {
            // 12 leaves 6 pixels on each side. Example: a 40x20 picture on a face with centring
            // 100 and height 40 fits 88x28, giving 80x40 with k = 2, placed at left 10 and top 0.
            const QSize fitted = scaleToFit(in.picture, face.centring - 12, height - 12);
            const int imageLeft = face.left + (face.centring - fitted.width()) / 2, imageTop = (height - fitted.height()) / 2;
            image = {imageLeft, imageTop, imageLeft + fitted.width(), imageTop + fitted.height()};
            out.rebuildImage = true;
        }
        break;
    default:
        break;
    }
    out.image = image;
    return out;
}

// Example: caption {20, 10, 60, 24} on a straight button 100 wide, drawn sunk, with a shape
// ordered before Round. margin is 2, down and across are 1, so the result is {19, 9, 64, 28}.
Box ButtonLayout::focusRect(const Input& in, bool tight, bool sunk) const {
    const int width = in.size.width(), height = in.size.height();
    if (!tight) return {in.slantLeft + 4, 4, in.slantRight - 4, height - 4};
    Box r = in.hasCaption ? caption : Box{image.left, image.top, std::min(image.right, width - 4), std::min(image.bottom, height - 4)};
    // Two pixels round a caption clear of the rings, one round one that reaches them.
    const int margin = (caption.left > in.slantLeft + 4 && caption.right < in.slantRight - 4) ? 2 : 1;
    const int down = sunk ? 1 : 0;
    const int across = in.shape < Round ? down : 0;  // only the shapes whose caption moves across when sunk
    r.left += across - margin;
    r.top += down - margin;
    r.right += 2 * across + margin;
    r.bottom += 2 * down + margin;
    return r;
}

// The points run bottom-left, top-left, top-right, bottom-right and back to the bottom. l and r
// are 1 for a slanted side, which moves that side's corners so the line follows the slant.
std::array<QPoint, 5> ButtonLayout::slantedFocusLine(const Input& in) {
    const int width = in.size.width(), height = in.size.height();
    const int x1 = in.slantLeft, x2 = in.slantRight;
    const int l = x1 != 0 ? 1 : 0, r = width > x2 ? 1 : 0;
    return {QPoint(x1 + 4 - 6 * l, height - 5), QPoint(4 + 4 * l, 4), QPoint(x2 - 5 + 4 * r, 4), QPoint(width - 5 - 6 * r, height - 5),
            QPoint(x1 + 3 - 4 * l, height - 5)};
}

} // namespace pk::button
