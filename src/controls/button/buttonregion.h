#pragma once
// The outline of a button: the window region of each shape with the corners
// its style trims, the slants of the diagonal shapes, and for round and custom
// shapes the face regions one and two pixels inside the outline. A custom
// shape is cut from its picture, keyed to the picture's transparent colour.

#include "controls/button/buttontypes.h"

#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QSize>
#include <optional>

namespace pk::button {

// A picture scaled for the button with every pixel within 3 of its top-left
// colour (in red, green and blue) made exactly that colour.
struct KeyedPicture {
    QImage image;
    // Only when asked for: the pixels left transparent, and the same grown by
    // one and by two pixels in every direction.
    QRegion transparent, grown1, grown2;
};
KeyedPicture keyPicture(const QPixmap& picture, int width, int height, bool cutOut);

class ButtonRegion {
public:
    // How far a diagonal side reaches across: the height and one.
    static int slant(int height);
    // The width a diagonal button needs beside its slant: at least 5 more, in steps of 5.
    static int slantedWidth(int width, int height);

    // Straight sides on a button `width` wide and no face regions; the window
    // region stays (a custom shape whose picture has no size keeps its old one).
    void reset(int width);
    // The rectangular, diagonal and round shapes of a button of `size` in `style`.
    void shape(Shape shape, int style, bool enabled, QSize size);
    // A custom shape of `size`: the picture's opaque pixels, or the whole
    // button with no face regions when there is nothing to cut from.
    void cut(const std::optional<KeyedPicture>& picture, QSize size);

    const QRegion& window() const { return window_; }
    const std::optional<QRegion>& face() const { return face_; }
    const std::optional<QRegion>& innerFace() const { return innerFace_; }
    // Where a slanted left side meets the bottom (0 when straight), and a
    // slanted right side the top (the width when straight).
    int slantLeft() const { return slantLeft_; }
    int slantRight() const { return slantRight_; }

private:
    QRegion window_;
    std::optional<QRegion> face_, innerFace_;
    int slantLeft_ = 0, slantRight_ = 0;
};

} // namespace pk::button
