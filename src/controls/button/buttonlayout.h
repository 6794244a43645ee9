#pragma once
// Where a button draws its caption, its picture and its focus rectangle:
// arithmetic on the button's size, shape, slants and alignments alone. The
// caller measures the caption in its font.

#include "controls/button/buttontypes.h"

#include <QPoint>
#include <QSize>
#include <array>
#include <functional>

namespace pk::button {

// The picture's size scaled into the box with its aspect kept (it may grow);
// nothing for a picture without a size.
QSize scaleToFit(QSize picture, int boxWidth, int boxHeight);

struct ButtonLayout {
    // What the layout reads of the button.
    struct Input {
        QSize size;                  // the button's width and height
        Shape shape = Rectangular;
        int slantLeft = 0;           // where a slanted left side meets the bottom; 0 when straight
        int slantRight = 0;          // where a slanted right side meets the top; the width when straight
        bool hasCaption = false;
        CaptionAlignment captionAlign = AlignCenter;
        bool captionEffect = false;  // embossed or engraved: 2 pixels more each way
        PictureAlignment pictureAlign = PictureLeftEdge;
        int imageSize = 16;          // 16, 24 or 32 pixels; stretched (40) or fitted (48)
        QSize picture;               // the picture's own size; empty without one
    };
    // The caption's size when it is wrapped into a box of this size.
    using MeasureCaption = std::function<QSize(int boxWidth, int boxHeight)>;

    static constexpr int kStretched = 40, kFitted = 48;

    Box caption;
    Box image;
    // The picture is drawn at a size of its own (stretched or fitted), so its
    // cache is built for that size.
    bool rebuildImage = false;

    static ButtonLayout calculate(const Input& in, const MeasureCaption& measure);

    // The focus rectangle of a shape with straight sides: tight round the
    // caption (the picture without one), one pixel further when the caption
    // is drawn sunk; otherwise just inside the rings.
    Box focusRect(const Input& in, bool tight, bool sunk) const;
    // The focus line of a slanted shape, just inside its rings.
    static std::array<QPoint, 5> slantedFocusLine(const Input& in);
};

} // namespace pk::button
