#pragma once
// The values of the button's properties that its parts share (QxButton
// brings them into its own scope), and the rectangle its drawing code works in.

namespace pk::button {

enum ButtonMode { CommandButtonMode = 0, CheckBoxMode = 1, OptionButtonMode = 2 };

enum CaptionAlignment { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };

// From RoundCaptionWhenChecked on, the caption shows only while the button is checked.
enum Shape {
    Rectangular = 0,
    DiagonalLeft,             // the left side slanted
    DiagonalRight,            // the right side slanted
    DiagonalBoth,             // both sides slanted, leaning right
    Round,                    // an ellipse with a shaded edge
    RoundCaptionWhenChecked,  // the same, captioned only while checked
    RoundBlackEdge,           // an ellipse framed in black
    Custom,                   // the opaque pixels of the picture, framed in the back colour
    CustomShadedEdge,         // the same with a shaded edge
};

// Where the picture goes: at an edge, or next to the caption.
enum PictureAlignment {
    PictureLeftEdge = 0,
    PictureLeftOfCaption,
    PictureRightEdge,
    PictureRightOfCaption,
    PictureAboveCaption,  // top centre
    PictureBelowCaption,  // bottom centre
};

// CustomClick: the way a pressed custom shape moves by one pixel (NoMove: it
// shows the pressed look instead).
enum ClickMove { NoMove = 0, MoveUp, MoveUpRight, MoveUpLeft, MoveDownRight, MoveDownLeft, MoveRight, MoveDown, MoveLeft };

// The gradient runs from BackColor to GradientColor.
enum Gradient { NoGradient = 0, LeftToRight, RightToLeft, TopToBottom, BottomToTop };

// Left, top, right, bottom: right and bottom are outside.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    Box moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    friend bool operator==(const Box&, const Box&) = default;
};

} // namespace pk::button
