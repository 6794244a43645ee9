// The redraw: the style table's paint for the button's state, carried out
// by the painting steps every style shares (face, image and caption, bevel
// rings, focus indicator), and the frame of round and custom shapes.

#include "controls/button/qxbutton.h"

#include <algorithm>
#include <cmath>

namespace pk {

using button::kGrey;
using button::kWhite;
using button::S;
using button::Sp;

// Gathers the button's state into one StyleLook value, so the style table's paint can choose its
// colours from that value alone. gradientColour and foreColour go through ConvertSysColor, while
// faces and containerBack are passed as stored. The two straight flags compare the region's slants
// with the edges: straightLeft holds when the left slant is 0, and straightRight holds when the
// right slant equals the full width.
button::StyleLook QxButton::styleLook() const {
    button::StyleLook l;
    l.mode = mode_;
    l.shape = shape_;
    l.gradient = gradientMode_;
    l.enabled = Enabled();
    l.value = value_;
    l.pressed = pressedLook();
    l.held = buttonHeld_;
    l.defaultLook = defaultLook_;
    l.hover = hoverFlag_;
    l.cursorOver = cursorOver_;
    l.buttonDown = buttonDown_;
    l.showFocusRect = showFocusRect_;
    l.design = designMode();
    l.faces = faces_;
    l.gradientColour = ConvertSysColor(gradientColor_);
    l.foreColour = ConvertSysColor(foreColor_);
    // This compares the stored colours before any conversion, so two values that convert to the
    // same colour still count as different here.
    l.hoverForeIsFore = foreColor_ == hoverForeColor_;
    l.containerBack = containerBackColor_;
    l.size = size();
    l.straightLeft = region_.slantLeft() == 0;
    l.straightRight = region_.slantRight() == width();
    return l;
}

// The steps run in a fixed order: background and shape edge, then image and caption, then the
// optional design ring, then the bevel and its corner pixels, then the focus indicator. After that
// the frame is chosen, and it goes into overlay_ instead of the buffer. Each later step paints
// over the earlier ones, so moving a step changes what stays visible.
void QxButton::RedrawButton() {
    // While drawingDelayed_ is set, the whole redraw is skipped. CreateButtonRegion sets it around
    // its resize calls.
    if (drawingDelayed_) return;
    const button::StylePaint paint = button::styleOf(style_).paint(styleLook());
    // result is DrawShapeEdge's code as DrawBackground passes it on. 0 means the custom-click move
    // took place, 1 means no shape clip was set, 3 means the clip is the face, and 4 means the
    // clip is the inner face after an edge gradient.
    short result = DrawBackground(paint.face, paint.gradientEnd);
    if (result == 0) return;  // the button moved itself instead
    DrawImageAndCaption(paint.face, paint.alternate, paint.forcePressed, paint.singlePass, paint.hoverCaption);
    if (paint.designRing) {
        // The clip is cleared so the dotted ellipse around the whole window is not cut by the face
        // region. The face clip is then restored, but only when the region has a face, so
        // otherwise the buffer stays unclipped.
        buffer_.clearClip();
        buffer_.ellipse(0, 0, width() - 1, height() - 1, *paint.designRing, button::PenDot);
        if (region_.face()) buffer_.setClip(*region_.face());
    }
    if (paint.bevel) {
        // The corner pixels are set after the bevel lines so they overwrite those lines' end
        // points. Only the first cornerCount entries of corners are used.
        DrawBevel(paint.colours, paint.outerStyle);
        for (int i = 0; i < paint.cornerCount; ++i) {
            const button::Pixel& c = paint.corners[size_t(i)];
            buffer_.setPixel(c.x, c.y, c.colour);
        }
    }
    // Without paint.frame, result is forced to 1, and the frame selection below needs result > 1.
    if (!paint.frame) result = 1;
    if (paint.focus) DrawFocusIndicator(paint.focusColour, paint.focusSolid, paint.focusTight);

    // The frame colour defaults to bevel colour 12, the last outer-ring segment in DrawBevel. A
    // negative value ends as 0 in overlayColor_.
    qint64 frameColour = paint.colours[12];
    std::optional<QRegion> frame;
    if (result > 1) {
        // For round shapes, the face outline is used when the traits say shapes frame themselves
        // and the look is not pressed. Otherwise only RoundBlackEdge gets a frame, along the
        // window outline.
        if (shape_ >= Round && shape_ <= RoundBlackEdge) {
            if (traits().ownShapeFrames && !pressedLook())
                frame = region_.face();
            else if (shape_ == RoundBlackEdge)
                frame = region_.window();
        } else if (shape_ >= Custom) {
            // A hovered, unpressed custom shape takes the hover face colour for its frame unless
            // the traits frame shapes themselves. A frame that would equal the converted back
            // colour is not set at all.
            if (hoverFlag_ && !pressedLook()) {
                if (!traits().ownShapeFrames) frameColour = faces_.hover;
                if (frameColour != qint64(ConvertSysColor(backColor_))) frame = region_.window();
            } else if (defaultLook_) {
                // With the default look, CustomShadedEdge frames its inner face and Custom frames
                // its face. When checked, and the traits don't frame shapes, the colour is
                // Sp(faces_.pressed, -32).
                frame = shape_ == CustomShadedEdge ? region_.innerFace() : region_.face();
                if (value_ && !traits().ownShapeFrames) frameColour = Sp(faces_.pressed, -32);
            }
        }
    }
    // The frame goes over the presented picture, not into the back buffer.
    overlay_ = frame ? button::frameOf(*frame) : QRegion();
    // Only the low 24 bits are kept, so overlayColor_ is a plain RGB value.
    overlayColor_ = frameColour < 0 ? 0 : quint32(frameColour) & 0xFFFFFFu;
    ManageBackBuffer(false);
}

// --- Painting steps ------------------------------------------------------------

short QxButton::DrawBackground(std::uint32_t face, qint64 gradientEnd) {
    // DrawShapeEdge runs first: it sets the clip and may paint the edge gradient. A return of 0
    // means the control moved by one pixel and was already presented, so nothing is painted here.
    const short go = DrawShapeEdge();
    if (go == 0) return go;
    const std::uint32_t hover = faces_.hover;
    // F is the hover colour only when hovered, unchecked, and not a pressed command button. Every
    // other case uses the face from the style.
    const std::uint32_t F = (hoverFlag_ && !value_ && !(pressedLook() && mode_ == CommandButtonMode)) ? hover : face;
    const int SW = width(), SH = height();
    // Gradients apply only to unchecked, non-custom shapes. When no gradient is drawn, the
    // bandedFace trait, if enabled or not in command mode, paints each row i from 0 to SH with
    // S(F, round(-25·i/SH)). For example, with SH = 50, row 20 gets -10 and the last row gets -25.
    if (gradientMode_ != NoGradient && !value_ && shape_ < Custom) {
        // While hovered and unpressed, a flat hover fill replaces the gradient, unless the
        // gradient colour equals the hover back colour.
        if (hoverFlag_ && !pressedLook() && gradientColor_ != hoverBackColor_) {
            DrawRect(0, 0, SW, SH, hover);
        } else {
            // A negative gradientEnd means the style gives no end colour, so the gradient runs
            // from face to face.
            if (gradientEnd < 0) gradientEnd = face;
            DrawGradient(face, std::uint32_t(gradientEnd), gradientMode_);
        }
    } else if (traits().bandedFace && (Enabled() || mode_ > CommandButtonMode)) {
        // Bands that darken from the top row to the bottom one.
        if (SH > 0)
            for (int i = 0; i <= SH; ++i) DrawRect(0, i, SW, i + 1, S(F, int(std::nearbyint(-(25.0 / SH) * i))));
    } else {
        DrawRect(0, 0, SW, SH, F);
    }
    return go;
}

// Draws three rings of four segments each. Each ring's points come from the region's slants and
// the diagonal flags. The bottom line from p[14] to p[15] is drawn last.
void QxButton::DrawBevel(const button::BevelColors& c, int outerStyle) {
    std::array<QPoint, 16> p;
    const int SW = width(), SH = height();
    const int X1 = region_.slantLeft(), X2 = region_.slantRight();
    // d1 and d2 are 1 on a slanted side and 0 otherwise. They shift the ring points for diagonal
    // shapes. For example, with X1 = 0, d1 = 0 and SH = 30, p[0] is (2, 27) and p[1] is (2, 2),
    // which gives the inner left edge.
    const int d1 = (shape_ == DiagonalLeft || shape_ == DiagonalBoth) ? 1 : 0;
    const int d2 = (shape_ == DiagonalRight || shape_ == DiagonalBoth) ? 1 : 0;
    p[0] = {X1 + 2 - 4 * d1, SH - 3};
    p[1] = {2 + 2 * d1, 2};
    p[2] = {X2 - 3 + 3 * d2, 2};
    p[3] = {SW - 3 - 3 * d2, SH - 3};
    p[4] = {X1 + 1 - 4 * d1, SH - 3};
    p[5] = {p[0].x() + d1 - 1, p[0].y() + 1};
    p[6] = {p[1].x() - d1 - 1, p[1].y() - 1};
    p[7] = {p[2].x() + 1 - d2, p[2].y() - 1};
    p[8] = {p[3].x() + d2 + 1, p[3].y() + 1};
    p[9] = {p[4].x() - 1, p[4].y() + 1};
    p[10] = {X1 - d1, SH - 1 + d1};
    p[11] = {0, 0};
    p[12] = {X2 + d2 - 1, 0};
    p[13] = {SW - 1, SH - 1 + d2};
    p[14] = {X1 - 2 * d1 - 1, SH - 1};
    p[15] = {SW - 1, SH - 1};

    // Segment k runs from p[from[k]] to the next point. The inner ring uses points 0–4, the middle
    // ring 5–9 and the outer ring 10–14.
    static const int from[12] = {0, 1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13};
    bool havePen = false;
    qint64 last = 0;
    for (int k = 0; k < 12; ++k) {
        // Colours c[1]..c[12] belong to the twelve segments, and c[0] is not read here. A negative
        // colour leaves its segment undrawn.
        const qint64 colour = c[size_t(k + 1)];
        if (colour < 0) continue;
        // A new pen only with a new colour.
        if (!havePen || colour != last) {
            // Segments 8–11 form the outer ring, which takes outerStyle when that is not negative.
            const int style = (k >= 8 && outerStyle >= 0) ? outerStyle : button::PenSolid;
            SelectDrawingTools(true, 1, colour, false, 1, style);
            last = colour;
            havePen = true;
        }
        buffer_.line(p[size_t(from[k])], p[size_t(from[k] + 1)], penColor_, penStyle_);
    }
    if (SW != d2) buffer_.line(p[14], p[15], penColor_, penStyle_);
}

// Drawn only with the default look, and never on Custom or CustomShadedEdge. Round and later
// shapes always use the tight rectangle, and a negative colour becomes 0.
void QxButton::DrawFocusIndicator(qint64 colour, bool solid, bool tight) {
    if (!defaultLook_) return;
    if (shape_ == Custom || shape_ == CustomShadedEdge) return;
    if (shape_ >= Round) tight = true;
    if (colour < 0) colour = 0;
    SelectDrawingTools(true, 1, colour, false, 1, button::PenSolid);
    auto polyline = [this](std::initializer_list<QPoint> pts) {
        const QPoint* a = pts.begin();
        for (const QPoint* b = a + 1; b != pts.end(); ++a, ++b) buffer_.line(*a, *b, penColor_, penStyle_);
    };
    const button::ButtonLayout::Input at = layoutInput();
    // Diagonal shapes draw ButtonLayout's five-point slanted line and stop here.
    if (shape_ >= DiagonalLeft && shape_ <= DiagonalBoth) {
        const auto l = button::ButtonLayout::slantedFocusLine(at);
        polyline({l[0], l[1], l[2], l[3], l[4]});
        return;
    }
    // The third argument asks for the rectangle shifted with pressed content, under the same
    // condition that moves the caption in DrawImageAndCaption.
    const Box r = layout_.focusRect(at, tight, (value_ || pressedLook()) && !traits().pressedInPlace);
    if (solid) {
        // Surface::line stops before each end point, so the repeated first point closes the
        // outline. The tight form keeps inside right - 1 and bottom - 1, while the loose form runs
        // along right and bottom themselves.
        if (tight)
            polyline({{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}, {r.left, r.top}});
        else
            polyline({{r.left, r.bottom}, {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}});
    } else {
        // The non-solid form inverts every other border pixel, so drawing it twice restores the
        // face.
        buffer_.focusRect(r.left, r.top, r.right, r.bottom);
    }
}

void QxButton::DrawImageAndCaption(std::uint32_t face, qint64 alternate, bool forcePressed, bool singlePass,
                                   std::optional<std::uint32_t> hoverCaption) {
    Box cap = layout_.caption, img = layout_.image;
    // Pressed content moves one pixel down. Shapes up to DiagonalBoth also move one pixel right,
    // and later shapes do not.
    if ((forcePressed || pressedLook()) && !traits().pressedInPlace) {
        const int dx = shape_ <= DiagonalBoth ? 1 : 0;
        cap = cap.moved(dx, 1);
        img = img.moved(dx, 1);
    }
    // The image is skipped only for checked custom shapes. The caption is skipped when it is
    // empty, and for RoundCaptionWhenChecked and later shapes while unchecked.
    if (!value_ || shape_ < Custom) DrawImage(img);
    if (caption_.isEmpty() || (shape_ >= RoundCaptionWhenChecked && !value_)) return;

    const QString text = displayCaption();
    const int align = captionAlign_ == AlignLeft ? Qt::AlignLeft : captionAlign_ == AlignRight ? Qt::AlignRight : Qt::AlignHCenter;
    const int flags = align | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;
    auto draw = [&](const Box& r, qint64 colour) {
        SelectDrawingTools(true, 2, colour);
        buffer_.text(r.left, r.top, r.right, r.bottom, flags, text, captionFont_, textColor_);
    };
    qint64 colour;
    const bool enabled = Enabled();
    if (enabled) {
        // When enabled, hover uses the style's hoverCaption if present, else hoverForeColor_.
        // foreColor_ is used when unchecked with a gradient or when the traits have no alternate
        // caption. Otherwise the alternate colour is used.
        if (hoverFlag_ && !pressedLook())
            colour = hoverCaption ? *hoverCaption : hoverForeColor_;
        else if ((!value_ && gradientMode_ != NoGradient) || !traits().alternateCaption)
            colour = foreColor_;
        else
            colour = alternate;
        // A non-zero captionStyle_ draws two offset copies in face-derived colours before the main
        // caption, which then moves one pixel down. For example, style 1 draws Sp(face, -40) one
        // pixel left and Sp(face, 40) one right and two down.
        if (captionStyle_ != 0) {
            const int amount = captionStyle_ == 2 ? 40 : -40;
            const Box first = cap;
            draw(first.moved(-1, 0), Sp(face, amount));
            draw(first.moved(1, 2), Sp(face, -amount));
            cap = first.moved(0, 1);
        }
    } else if (alternate >= 0 && gradientMode_ == NoGradient) {
        colour = alternate;
    } else {
        // The default disabled look draws a white caption one pixel down and right, then a grey
        // copy at the original place. singlePass is forced false so the grey pass always follows.
        colour = kWhite;
        cap = cap.moved(1, 1);
        singlePass = false;
    }
    draw(cap, colour);
    if (!enabled && !singlePass) draw(cap.moved(-1, -1), kGrey);
}

} // namespace pk
