#pragma once
// The eight looks of the button, one row of a table each: the face colours
// the style derives from the back colours, what a redraw paints in it for the
// button's state, and the traits the painting steps and the events read. The
// redraw paints the face, the picture and caption, the rings with their corner
// pixels, then the focus indicator, and frames round and custom shapes. Colours
// are &H00BBGGRR& values.

#include "controls/button/buttontypes.h"

#include <QSize>
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <optional>

namespace pk::button {

// Every channel moved by `amount` and kept in 0 .. 255; with proportionalBlue
// blue moves by amount * blue / 192 instead.
std::uint32_t shiftColor(std::uint32_t colour, int amount, bool proportionalBlue = false);
// S: blue shifted in proportion; Sp: every channel by the same amount.
inline std::uint32_t S(std::uint32_t c, int n) { return shiftColor(c, n, true); }
inline std::uint32_t Sp(std::uint32_t c, int n) { return shiftColor(c, n, false); }

inline constexpr std::uint32_t kWhite = 0xFFFFFF, kGrey = 0x808080, kBlack = 0;

// The colours of the rings, 1 .. 12: inner, middle and outer ring, each
// left, top, right, bottom. A negative colour leaves its edge undrawn.
using BevelColors = std::array<qint64, 13>;

// The face colours of a style, from the converted back and hover back colours.
struct Faces {
    std::uint32_t face = 0, pressed = 0, hover = 0, checked = 0;
};

// What the renderers read of the button.
struct StyleLook {
    ButtonMode mode = CommandButtonMode;
    Shape shape = Rectangular;
    Gradient gradient = NoGradient;
    bool enabled = true, value = false;
    bool pressed = false;      // the left button or Space down while the cursor is over the button
    bool held = false;         // the left button or Space held
    bool defaultLook = false;  // shown as the default button
    bool hover = false;        // the hover timer runs
    bool cursorOver = false, buttonDown = false;
    bool showFocusRect = true, design = false;
    Faces faces;
    std::uint32_t gradientColour = 0, foreColour = 0;  // converted
    bool hoverForeIsFore = true;                       // HoverForeColor is ForeColor
    std::uint32_t containerBack = 0;
    QSize size;
    bool straightLeft = true, straightRight = true;
};

struct Pixel {
    int x = 0, y = 0;
    std::uint32_t colour = 0;
};

// What a redraw paints.
struct StylePaint {
    std::uint32_t face = 0;
    qint64 gradientEnd = 0;
    // The caption's other colour (a negative one: none), its sunk look while
    // checked, and whether a disabled caption is drawn once (not etched).
    qint64 alternate = -1;
    bool forcePressed = false;
    bool singlePass = true;
    std::optional<std::uint32_t> hoverCaption;  // in place of HoverForeColor
    // The designer's dotted ellipse round a round face.
    std::optional<std::uint32_t> designRing;
    // The rings of rectangular and diagonal shapes; colours[12] is also the
    // frame colour of round and custom shapes.
    bool bevel = false;
    BevelColors colours{};
    int outerStyle = -1;  // the outer ring's pen style; negative: solid
    std::array<Pixel, 10> corners{};
    int cornerCount = 0;
    bool frame = true;  // round and custom shapes are framed
    bool focus = false;
    qint64 focusColour = 0;
    bool focusSolid = false, focusTight = false;
};

// What a style changes in the steps every style shares.
struct StyleTraits {
    // The face darkens in bands from the top row to the bottom one (enabled, or
    // in check and option mode); a gradient or a custom shape paints its own.
    bool bandedFace = false;
    // Round faces not pressed are framed along the face, and custom shapes keep
    // the paint's frame colour when hovered and when checked.
    bool ownShapeFrames = false;
    // Pressed or checked, the caption, the picture and the focus rectangle stay in place.
    bool pressedInPlace = false;
    // The window region of a command button with straight or slanted sides
    // depends on its enabled state: a change of that builds it anew.
    bool regionFollowsEnabled = false;
    // The edges of round and custom shapes are painted at every redraw, not once
    // when the region is made.
    bool edgeAtEachRedraw = false;
    // The paint reads the container's back colour: a change of it redraws.
    bool readsContainerBack = false;
    // An enabled caption not hovered takes the paint's other colour while
    // checked or without a gradient.
    bool alternateCaption = false;
};

struct Style {
    Faces (*faces)(std::uint32_t back, std::uint32_t hoverBack);
    StylePaint (*paint)(const StyleLook& look);
    StyleTraits traits{};
};

// The row of ButtonStyle 0 .. 7.
const Style& styleOf(int buttonStyle);

} // namespace pk::button
