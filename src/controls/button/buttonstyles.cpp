/*
 * Turns a button's look (StyleLook) into paint settings (StylePaint) for each of eight styles.
 * styleOf indexes a table pairing each style with a face-colour function, a renderer and flags.
 * The renderers fill three rings of four colours at slots 1, 5 and 9, the frame colour at slot 12,
 * corner pixels and the focus settings; kNone marks a slot left without a colour. Colours keep red
 * in the low byte and blue in bits 16..23. Styles 0, 1, 4, 5 and 6 start from commonStart.
 */
#include "controls/button/buttonstyles.h"

#include "controls/button/surface.h"

#include <algorithm>

namespace pk::button {

// Each channel moves by amount and is clamped to 0..255. With proportionalBlue, blue moves by
// amount * blue / 192 instead. Example: blue 96 with amount 10 rises to 101, while red and green
// rise by 10.
std::uint32_t shiftColor(std::uint32_t colour, int amount, bool proportionalBlue) {
    const int blue = int((colour >> 16) & 0xFF);
    const int r = std::clamp(int(colour & 0xFF) + amount, 0, 255);
    const int g = std::clamp(int((colour >> 8) & 0xFF) + amount, 0, 255);
    const int b = std::clamp(proportionalBlue ? blue + (amount * blue) / 192 : blue + amount, 0, 255);
    return quint32(r) + 256u * quint32(g) + 65536u * quint32(b);
}

namespace {
constexpr qint64 kNone = -1;

// The state the face is painted for: 2 pressed, 1 shown as the default button, 0 plain.
int faceState(const StyleLook& l) { return l.pressed ? 2 : l.defaultLook ? 1 : 0; }

bool commandButton(const StyleLook& l) { return l.mode == CommandButtonMode; }
// Held with the button in check or option mode, or checked.
bool heldOrChecked(const StyleLook& l) { return (l.held && !commandButton(l)) || l.value; }
bool slanted(const StyleLook& l) { return l.shape >= DiagonalLeft && l.shape <= DiagonalBoth; }
// Renderers paint rings only for shapes ordered up to DiagonalBoth.
bool ringed(const StyleLook& l) { return l.shape <= DiagonalBoth; }

// Fills four slots from first in the order left, top, right, bottom: ring(p, 5, ...) fills 5..8.
void ring(StylePaint& p, int first, qint64 left, qint64 top, qint64 right, qint64 bottom) {
    p.colours[size_t(first)] = left;
    p.colours[size_t(first + 1)] = top;
    p.colours[size_t(first + 2)] = right;
    p.colours[size_t(first + 3)] = bottom;
}
void noRing(StylePaint& p, int first) { ring(p, first, kNone, kNone, kNone, kNone); }
// Appends at cornerCount and advances it. Style 2 adds at most 4 corners and style 7 at most 10.
void corner(StylePaint& p, int x, int y, std::uint32_t colour) { p.corners[size_t(p.cornerCount++)] = {x, y, colour}; }

void focusIndicator(StylePaint& p, qint64 colour, bool solid, bool tight) {
    p.focus = true;
    p.focusColour = colour;
    p.focusSolid = solid;
    p.focusTight = tight;
}

// Round shapes 4 and 5 are never framed, 6 in black while hovered or
// pressed; custom shapes always in black. Every style but the program's.
void frameShapes(const StyleLook& l, StylePaint& p) {
    if (l.shape == Round || l.shape == RoundCaptionWhenChecked) {
        p.frame = false;
    } else if (l.shape == RoundBlackEdge) {
        if (l.hover || l.pressed) p.colours[12] = kBlack;
        else p.frame = false;
    } else if (l.shape >= Custom) {
        p.colours[12] = kBlack;
    }
}

// --- Face colours ------------------------------------------------------------

Faces plainFaces(std::uint32_t back, std::uint32_t hoverBack) { return {back, back, hoverBack, Sp(kWhite, -32)}; }

Faces programFaces(std::uint32_t back, std::uint32_t hoverBack) {
    const std::uint32_t face = S(back, 48);
    return {face, S(face, -32), S(hoverBack, 48), S(kWhite, -32)};
}

Faces greyPressFaces(std::uint32_t back, std::uint32_t hoverBack) {
    const std::uint32_t pressed = Sp(kGrey, 12);
    return {back, pressed, hoverBack, Sp(pressed, 31)};
}

Faces lightFaces(std::uint32_t back, std::uint32_t hoverBack) { return {Sp(back, 31), Sp(kGrey, -16), Sp(hoverBack, 31), S(kGrey, 16)}; }

// --- Renderers ---------------------------------------------------------------

// Styles 0, 1, 4, 5 and 6 choose their face, caption and focus colours alike.
struct Common {
    StylePaint paint;
    std::uint32_t face;
    bool held;
    qint64 focus;
    int state;
};

// Checked check and option buttons use the checked face. A disabled button outside command mode
// gets kGrey as its alternate colour. Focus starts at the alternate colour, becomes 0 while held
// or checked, and is derived from the face for slanted shapes.
Common commonStart(const StyleLook& l) {
    Common c;
    c.face = (!commandButton(l) && l.value) ? l.faces.checked : l.faces.face;
    c.paint.face = c.face;
    c.paint.gradientEnd = l.gradientColour;
    c.paint.alternate = (!l.enabled && !commandButton(l)) ? qint64(kGrey) : kNone;
    c.paint.forcePressed = l.value;
    c.paint.singlePass = !commandButton(l);
    c.held = heldOrChecked(l);
    c.focus = c.paint.alternate;
    if (c.held) c.focus = 0;
    else if (slanted(l)) c.focus = Sp(c.face, -48);
    c.state = faceState(l);
    return c;
}

StylePaint drawStyle0(const StyleLook& l) {
    Common c = commonStart(l);
    StylePaint& p = c.paint;
    if (ringed(l)) {
        // Example: a plain enabled command button, state 0, gets ring 5 with 0xE9E9E9 on the top
        // and left and kGrey on the right and bottom.
        qint64 light = l.pressed ? qint64(c.face) : 0xE9E9E9;
        if (c.held) {
            c.state = 3;
            light = 0xE9E9E9;
        }
        noRing(p, 1);
        noRing(p, 5);
        // State 1, the default look, also paints ring 1 and a white-over-black ring 5. States 2
        // and 3 paint only the bottom-right side of ring 5.
        switch (c.state) {
        case 0: ring(p, 5, light, light, kGrey, kGrey); break;
        case 1:
            ring(p, 1, light, light, kGrey, kGrey);
            ring(p, 5, kWhite, kWhite, kBlack, kBlack);
            break;
        case 2: ring(p, 5, kNone, kNone, kGrey, kGrey); break;
        default: ring(p, 5, kNone, kNone, light, light); break;
        }
        // Ring 9 is black on the top and left when held or default, and black on the right and
        // bottom unless held.
        const qint64 topLeft = c.held ? kBlack : (l.defaultLook ? kBlack : kWhite);
        const qint64 bottomRight = c.held ? kWhite : kBlack;
        ring(p, 9, topLeft, topLeft, bottomRight, bottomRight);
        p.bevel = true;
    }
    frameShapes(l, p);
    focusIndicator(p, c.focus, l.value, false);
    return p;
}

StylePaint drawStyle1(const StyleLook& l) {
    Common c = commonStart(l);
    StylePaint& p = c.paint;
    if (ringed(l)) {
        // The states collapse to 1 (raised) or 2 (sunk), and a sunk button swaps grey and white.
        if (c.held) c.state = 2;
        else if (c.state < 2) c.state = 1;
        const qint64 lt = c.state == 2 ? kGrey : kWhite, rb = c.state == 2 ? kWhite : kGrey;
        ring(p, 1, lt, lt, rb, rb);
        ring(p, 5, lt, lt, rb, rb);
        ring(p, 9, kBlack, kBlack, kBlack, kBlack);
        p.bevel = true;
    }
    frameShapes(l, p);
    focusIndicator(p, c.focus, l.value, false);
    return p;
}

// The program's look.
StylePaint drawStyle2(const StyleLook& l) {
    StylePaint p;
    std::uint32_t base, face;
    if (!commandButton(l)) {
        base = l.value ? l.faces.checked : l.faces.face;
        face = base;
    } else {
        base = l.faces.face;
        if (l.pressed && l.gradient == NoGradient) face = l.faces.pressed;
        else face = l.enabled ? base : S(base, -24);
    }
    p.face = face;
    p.alternate = l.enabled ? 0 : S(face, -104);
    p.gradientEnd = l.gradient != NoGradient ? S(l.gradientColour, 48) : face;
    p.forcePressed = l.value;
    p.singlePass = true;

    // Round and custom shapes: a blue frame while default, orange while hovered; no rings, no focus indicator.
    if (l.shape >= Round) {
        if (l.defaultLook && !l.hover) p.colours[12] = 0xEF826B;
        else if (l.hover) p.colours[12] = 0x0096E7;
        else p.frame = false;
        return p;
    }
    std::uint32_t outline;
    if (l.enabled) {
        // Held or checked means 1 when default and 2 otherwise. The cursor over the button with no
        // mouse button down overrides this to 3. Example: checked, default and hovered with the
        // button up gives 3.
        int state = faceState(l);
        if (heldOrChecked(l)) state = l.defaultLook ? 1 : 2;
        if (l.cursorOver && !l.buttonDown) state = 3;
        else if (state == 1 && !l.showFocusRect) state = 0;
        switch (state) {
        case 1:  // light blue
            ring(p, 1, 0xF0D1B5, 0xF7D7BD, 0xF0D1B5, 0xE7AE8C);
            ring(p, 5, 0xE7AE8C, 0xFFDFBF, 0xE7AE8C, 0xEF826B);
            break;
        case 2:  // the shades turned round
            ring(p, 1, S(base, -22), S(base, -24), base, S(base, 10));
            ring(p, 5, S(base, -32), S(base, -32), S(base, 5), S(base, 16));
            break;
        case 3:  // orange
            ring(p, 1, 0x6BCBFF, 0x8CDBFF, 0x6BCBFF, 0x31B2FF);
            ring(p, 5, 0x31B2FF, 0xA6E9FF, 0x31B2FF, 0x0096E7);
            break;
        default:  // light top, dark bottom
            ring(p, 1, S(base, -10), S(base, 10), S(base, -24), S(base, -32));
            ring(p, 5, S(base, -5), S(base, 16), S(base, -36), S(base, -48));
            break;
        }
        outline = 0x733C00;  // dark blue
    } else {
        noRing(p, 1);
        noRing(p, 5);
        outline = S(base, -84);
    }
    ring(p, 9, outline, outline, outline, outline);
    p.bevel = true;
    // Corners rounded by one pixel where the side is straight.
    const int w = l.size.width(), h = l.size.height();
    // The corner pixels take the outline colour, so they stay inside the 1-pixel rounding of a
    // straight side.
    if (l.straightLeft) {
        corner(p, 1, h - 2, outline);
        corner(p, 1, 1, outline);
    }
    if (l.straightRight) {
        corner(p, w - 2, h - 2, outline);
        corner(p, w - 2, 1, outline);
    }
    return p;
}

StylePaint drawStyle3(const StyleLook& l) {
    StylePaint p;
    std::uint32_t face;
    if (commandButton(l)) face = l.pressed ? l.faces.pressed : l.faces.face;
    else face = l.value ? l.faces.checked : l.faces.face;
    p.face = face;
    p.gradientEnd = l.gradientColour;
    p.alternate = l.enabled ? qint64(kGrey) : qint64(Sp(kGrey, -16));
    p.forcePressed = false;
    p.singlePass = true;
    if (ringed(l)) {
        const qint64 dark = Sp(kGrey, -26);
        qint64 light = kWhite;
        // Outside command mode, the button is sunk (state 2) when checked or held; otherwise it
        // stays in state 3 and gets white on the top and left. A disabled command button gets flat
        // face-coloured rings with a fully dark ring 9.
        if (l.enabled || !commandButton(l)) {
            int state = faceState(l);
            noRing(p, 1);
            if (!commandButton(l)) state = (l.value || l.held) ? 2 : 3;
            if (state < 2) state = 1;
            const qint64 lt = state == 2 ? qint64(face) : qint64(kWhite);
            ring(p, 5, lt, lt, dark, dark);
        } else {
            ring(p, 1, face, face, face, face);
            ring(p, 5, face, face, face, face);
            light = dark;
        }
        ring(p, 9, dark, dark, light, light);
        p.bevel = true;
    }
    frameShapes(l, p);
    focusIndicator(p, 0xCC9999, true, true);
    return p;
}

StylePaint drawStyle4(const StyleLook& l) {
    Common c = commonStart(l);
    StylePaint& p = c.paint;
    if (ringed(l)) {
        noRing(p, 1);
        noRing(p, 5);
        // Only ring 9 is painted: white over grey when raised, and the reverse when sunk.
        if (c.held) c.state = 2;
        else if (c.state < 2) c.state = 1;
        const qint64 lt = c.state == 1 ? kWhite : kGrey, rb = c.state == 1 ? kGrey : kWhite;
        ring(p, 9, lt, lt, rb, rb);
        p.bevel = true;
    }
    frameShapes(l, p);
    focusIndicator(p, c.focus, l.value, false);
    return p;
}

// Flat until the cursor comes; the designer sees its outline dotted.
StylePaint drawStyle5(const StyleLook& l) {
    Common c = commonStart(l);
    StylePaint& p = c.paint;
    // Focus is recomputed from the container's back colour for shapes ordered from DiagonalLeft
    // on, and is 0 while held.
    c.focus = c.held ? 0 : (l.shape >= DiagonalLeft ? qint64(Sp(l.containerBack, -32)) : 0);
    if (l.design && l.shape >= Round && l.shape <= RoundBlackEdge) p.designRing = Sp(l.containerBack, -32);
    if (ringed(l)) {
        noRing(p, 1);
        noRing(p, 5);
        // Rings appear only while the cursor is over the button or it is checked. Otherwise a
        // running button shows none, and the designer sees a dotted outline.
        if (l.cursorOver || l.value) {
            if (c.held) c.state = 2;
            else if (c.state < 2) c.state = 1;
            const qint64 lt = c.state == 1 ? kWhite : kGrey, rb = c.state == 1 ? kGrey : kWhite;
            ring(p, 9, lt, lt, rb, rb);
        } else if (!l.design) {
            noRing(p, 9);
        } else {
            qint64 outline = Sp(l.containerBack, -64);
            // An outline that works out to 0 is drawn in white instead.
            if (outline == 0) outline = kWhite;
            ring(p, 9, outline, outline, outline, outline);
        }
        p.bevel = true;
        p.outerStyle = l.design ? PenDot : -1;
    }
    frameShapes(l, p);
    focusIndicator(p, c.focus, l.value, false);
    return p;
}

StylePaint drawStyle6(const StyleLook& l) {
    Common c = commonStart(l);
    StylePaint& p = c.paint;
    if (ringed(l)) {
        const qint64 light = Sp(0xDFDFDF, 8), grey = kGrey;
        noRing(p, 1);
        // State 0 is raised and 1 is sunk. The lighter colour swaps from the top-left to the
        // bottom-right when sunk.
        if (c.held) c.state = 1;
        else c.state = l.pressed ? 1 : 0;
        const qint64 lt = c.state == 0 ? light : grey, rb = c.state == 0 ? grey : light;
        ring(p, 5, lt, lt, rb, rb);
        ring(p, 9, lt, lt, rb, rb);
        p.bevel = true;
    }
    frameShapes(l, p);
    focusIndicator(p, c.focus, l.value, false);
    return p;
}

StylePaint drawStyle7(const StyleLook& l) {
    StylePaint p;
    std::uint32_t face;
    if (commandButton(l)) face = l.pressed ? l.faces.pressed : l.faces.face;
    else face = l.value ? l.faces.checked : l.faces.face;
    // The gradient is used only while the button is not checked.
    if (l.gradient != NoGradient && !l.value) {
        p.gradientEnd = Sp(l.gradientColour, 31);
        if (commandButton(l) && l.pressed) face = l.faces.face;  // a gradient face is not greyed when pressed
    } else {
        p.gradientEnd = face;
    }
    // The caption: the face colour while pressed or checked, else the fore colour.
    qint64 caption;
    // A disabled command button that is not pressed gets kNone as its caption colour.
    if ((l.pressed && commandButton(l)) || l.value) caption = l.enabled ? qint64(l.faces.face) : qint64(S(face, -32));
    else if (!l.enabled && !commandButton(l)) caption = kGrey;
    else if (l.enabled) caption = l.foreColour;
    else caption = kNone;
    p.face = face;
    p.alternate = caption;
    p.forcePressed = l.value;
    p.singlePass = !commandButton(l);
    if (l.hoverForeIsFore || l.value) p.hoverCaption = std::uint32_t(caption);

    qint64 focus = 0;
    if (l.value) focus = Sp(kGrey, -32);
    else if (l.shape >= DiagonalLeft && commandButton(l)) focus = Sp(face, -64);
    if (ringed(l)) {
        int state = faceState(l);
        // Held or checked means state 2 when checked and 0 when only held. State 2 takes its
        // colours from the face while a gradient is set, and from kGrey otherwise.
        if (heldOrChecked(l)) state = l.value ? 2 : 0;
        qint64 white = kWhite, mid = face, light = S(face, 31), dark = S(face, -64);
        if (state == 2) {
            const std::uint32_t sunk = l.gradient != NoGradient ? l.faces.face : kGrey;
            white = Sp(sunk, -32);
            mid = sunk;
            light = Sp(sunk, -64);
            dark = Sp(sunk, -16);
        }
        ring(p, 1, white, white, mid, mid);
        ring(p, 5, light, light, dark, dark);
        ring(p, 9, kBlack, kBlack, kBlack, kBlack);
        p.bevel = true;
        const int w = l.size.width(), h = l.size.height();
        // Five pixels on each straight side repeat the ring colours, rounding the corners.
        if (l.straightLeft) {
            corner(p, 3, 3, quint32(white));
            corner(p, 1, h - 3, quint32(mid));
            corner(p, 2, 2, quint32(light));
            corner(p, 1, h - 2, kBlack);
            corner(p, 1, 1, kBlack);
        }
        if (l.straightRight) {
            corner(p, w - 4, h - 4, quint32(mid));
            corner(p, w - 3, 1, quint32(mid));
            corner(p, w - 3, h - 3, quint32(dark));
            corner(p, w - 2, h - 2, kBlack);
            corner(p, w - 2, 1, kBlack);
        }
    }
    frameShapes(l, p);
    focusIndicator(p, focus, l.value, true);
    return p;
}

// Each entry's index is its button style number. Flags not named in an entry keep their default
// values.
const std::array<Style, 8> kStyles{{
    {plainFaces, drawStyle0, {}},
    {plainFaces, drawStyle1, {}},
    {programFaces, drawStyle2, {.bandedFace = true, .ownShapeFrames = true}},
    {greyPressFaces, drawStyle3, {.pressedInPlace = true, .regionFollowsEnabled = true}},
    {plainFaces, drawStyle4, {}},
    {plainFaces, drawStyle5, {.edgeAtEachRedraw = true, .readsContainerBack = true}},
    {plainFaces, drawStyle6, {}},
    {lightFaces, drawStyle7, {.alternateCaption = true}},
}};
} // namespace

// buttonStyle must be from 0 to 7, as the assertion requires.
const Style& styleOf(int buttonStyle) {
    Q_ASSERT(buttonStyle >= 0 && buttonStyle < int(kStyles.size()));
    return kStyles[size_t(buttonStyle)];
}

} // namespace pk::button
