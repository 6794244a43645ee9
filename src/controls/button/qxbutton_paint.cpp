// The redraw, the eight style renderers and the painting steps they share:
// face, bevel rings, focus indicator, image and caption.

#include "controls/button/qxbutton.h"

#include <algorithm>
#include <cmath>

namespace pk {

namespace {
constexpr qint64 kNone = -1;
constexpr std::uint32_t kWhite = 0xFFFFFF, kGrey = 0x808080, kBlack = 0;

// S: blue shifted in proportion; Sp: every channel by the same amount.
std::uint32_t S(std::uint32_t c, int n) { return QxButton::ShiftColor(c, n, true); }
std::uint32_t Sp(std::uint32_t c, int n) { return QxButton::ShiftColor(c, n, false); }
} // namespace

void QxButton::RedrawButton() {
    if (drawingDelayed_) return;
    BevelPoints points{};
    BevelColors colours{};
    short state = 0, result = 0;
    switch (style_) {
    case 0: DrawStyle0(points, colours, state, result); break;
    case 1: DrawStyle1(points, colours, state, result); break;
    case 2: DrawStyle2(points, colours, state, result); break;
    case 3: DrawStyle3(points, colours, state, result); break;
    case 4: DrawStyle4(points, colours, state, result); break;
    case 5: DrawStyle5(points, colours, state, result); break;
    case 6: DrawStyle6(points, colours, state, result); break;
    default: DrawStyle7(points, colours, state, result); break;
    }
    qint64 frameColour = colours[12];
    if (result == 0) return;  // the button moved itself instead

    std::optional<QRegion> frame;
    if (result > 1) {
        if (shape_ >= Round && shape_ <= RoundBlackEdge) {
            if (style_ == 2 && !pressedLook())
                frame = region_.face();
            else if (shape_ == RoundBlackEdge)
                frame = region_.window();
        } else if (shape_ >= Custom) {
            if (hoverFlag_ && !pressedLook()) {
                if (style_ != 2) frameColour = hoverFaceColor_;
                if (frameColour != qint64(ConvertSysColor(backColor_))) frame = region_.window();
            } else if (defaultLook_) {
                frame = shape_ == CustomShadedEdge ? region_.innerFace() : region_.face();
                if (value_ && style_ != 2) frameColour = Sp(pressedFaceColor_, -32);
            }
        }
    }
    // The frame goes over the presented picture, not into the back buffer.
    overlay_ = frame ? button::frameOf(*frame) : QRegion();
    overlayColor_ = frameColour < 0 ? 0 : quint32(frameColour) & 0xFFFFFFu;
    ManageBackBuffer(false);
}

// --- Painting steps ------------------------------------------------------------

void QxButton::DrawBackground(std::uint32_t face, short& state, short& go, qint64& gradientEnd, qint64& hover) {
    DrawShapeEdge(go);
    if (go == 0) return;
    state = pressedLook() ? 2 : defaultLook_ ? 1 : 0;
    if (hover < 0) hover = face;
    const std::uint32_t F = (hoverFlag_ && !value_ && !(pressedLook() && mode_ == CommandButtonMode)) ? std::uint32_t(hover) : face;
    const int SW = width(), SH = height();
    if (gradientMode_ != NoGradient && !value_ && shape_ < Custom) {
        if (hoverFlag_ && !pressedLook() && gradientColor_ != hoverBackColor_) {
            DrawRect(0, 0, SW, SH, hover);
        } else {
            if (gradientEnd < 0) gradientEnd = face;
            DrawGradient(face, std::uint32_t(gradientEnd), gradientMode_);
        }
    } else if (style_ == 2 && (Enabled() || mode_ > CommandButtonMode)) {
        // Bands that darken from the top row to the bottom one.
        if (SH > 0)
            for (int i = 0; i <= SH; ++i) DrawRect(0, i, SW, i + 1, S(F, int(std::nearbyint(-(25.0 / SH) * i))));
    } else {
        DrawRect(0, 0, SW, SH, F);
    }
}

void QxButton::DrawBevel(BevelPoints& p, const BevelColors& c, int outerStyle) {
    const int SW = width(), SH = height();
    const int X1 = region_.slantLeft(), X2 = region_.slantRight();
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

    static const int from[12] = {0, 1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13};
    bool havePen = false;
    qint64 last = 0;
    for (int k = 0; k < 12; ++k) {
        const qint64 colour = c[size_t(k + 1)];
        if (colour < 0) continue;
        // A new pen only with a new colour.
        if (!havePen || colour != last) {
            const int style = (k >= 8 && outerStyle >= 0) ? outerStyle : button::PenSolid;
            SelectDrawingTools(true, 1, colour, false, 1, style);
            last = colour;
            havePen = true;
        }
        buffer_.line(p[size_t(from[k])], p[size_t(from[k] + 1)], penColor_, penStyle_);
    }
    if (SW != d2) buffer_.line(p[14], p[15], penColor_, penStyle_);
}

void QxButton::DrawFocusIndicator(qint64& colour, bool solid, bool& tight, BevelPoints& p) {
    Q_UNUSED(p);
    if (!defaultLook_) return;
    if (shape_ == Custom || shape_ == CustomShadedEdge) return;
    if (shape_ >= Round) {
        if (style_ == 2) return;
        tight = true;
    }
    if (colour < 0) colour = 0;
    SelectDrawingTools(true, 1, colour, false, 1, button::PenSolid);
    auto polyline = [this](std::initializer_list<QPoint> pts) {
        const QPoint* a = pts.begin();
        for (const QPoint* b = a + 1; b != pts.end(); ++a, ++b) buffer_.line(*a, *b, penColor_, penStyle_);
    };
    const button::ButtonLayout::Input at = layoutInput();
    if (shape_ >= DiagonalLeft && shape_ <= DiagonalBoth) {
        const auto l = button::ButtonLayout::slantedFocusLine(at);
        polyline({l[0], l[1], l[2], l[3], l[4]});
        return;
    }
    const Box r = layout_.focusRect(at, tight, (value_ || pressedLook()) && style_ != 3);
    if (solid) {
        if (tight)
            polyline({{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}, {r.left, r.top}});
        else
            polyline({{r.left, r.bottom}, {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}});
    } else {
        buffer_.focusRect(r.left, r.top, r.right, r.bottom);
    }
}

void QxButton::DrawImageAndCaption(std::uint32_t face, qint64 alternate, bool forcePressed, bool& singlePass) {
    Box cap = layout_.caption, img = layout_.image;
    if ((forcePressed || pressedLook()) && style_ != 3) {
        const int dx = shape_ <= DiagonalBoth ? 1 : 0;
        cap = cap.moved(dx, 1);
        img = img.moved(dx, 1);
    }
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
        if (hoverFlag_ && !pressedLook())
            colour = hoverForeColor_;
        else if ((!value_ && gradientMode_ != NoGradient) || style_ != 7)
            colour = foreColor_;
        else
            colour = alternate;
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
        colour = kWhite;
        cap = cap.moved(1, 1);
        singlePass = false;
    }
    draw(cap, colour);
    if (!enabled && !singlePass) draw(cap.moved(-1, -1), kGrey);
}

void QxButton::frameShapes(BevelColors& c, short& result) const {
    if (shape_ == Round || shape_ == RoundCaptionWhenChecked) {
        result = 1;
    } else if (shape_ == RoundBlackEdge) {
        if (hoverFlag_ || pressedLook()) c[12] = kBlack;
        else result = 1;
    } else if (shape_ >= Custom) {
        c[12] = kBlack;
    }
}

// --- Renderers -----------------------------------------------------------------

// The program's look.
void QxButton::DrawStyle2(BevelPoints& p, BevelColors& c, short& state, short& result) {
    const bool enabled = Enabled();
    std::uint32_t B, F;
    if (mode_ != CommandButtonMode) {
        B = value_ ? checkedFaceColor_ : faceColor_;
        F = B;
    } else {
        B = faceColor_;
        if (pressedLook() && gradientMode_ == NoGradient) F = pressedFaceColor_;
        else F = enabled ? B : S(B, -24);
    }
    const qint64 A = enabled ? 0 : S(F, -104);
    qint64 G = gradientMode_ != NoGradient ? S(ConvertSysColor(gradientColor_), 48) : F;
    qint64 hover = hoverFaceColor_;
    DrawBackground(F, state, result, G, hover);
    if (result == 0) return;
    bool single = true;
    DrawImageAndCaption(F, A, value_, single);

    if (shape_ >= Round) {
        if (defaultLook_ && !hoverFlag_) c[12] = 0xEF826B;   // blue
        else if (hoverFlag_) c[12] = 0x0096E7;               // orange
        else result = 1;
        return;
    }
    std::uint32_t O;
    if (enabled) {
        if ((buttonHeld_ && mode_ > CommandButtonMode) || value_) state = defaultLook_ ? 1 : 2;
        if (cursorOver_ && !buttonDown_) state = 3;
        else if (state == 1 && !showFocusRect_) state = 0;
        switch (state) {
        case 1:
            c[1] = 0xF0D1B5; c[2] = 0xF7D7BD; c[3] = 0xF0D1B5; c[4] = 0xE7AE8C;
            c[5] = 0xE7AE8C; c[6] = 0xFFDFBF; c[7] = 0xE7AE8C; c[8] = 0xEF826B;
            break;
        case 2:
            c[1] = S(B, -22); c[2] = S(B, -24); c[3] = B; c[4] = S(B, 10);
            c[5] = S(B, -32); c[6] = S(B, -32); c[7] = S(B, 5); c[8] = S(B, 16);
            break;
        case 3:
            c[1] = 0x6BCBFF; c[2] = 0x8CDBFF; c[3] = 0x6BCBFF; c[4] = 0x31B2FF;
            c[5] = 0x31B2FF; c[6] = 0xA6E9FF; c[7] = 0x31B2FF; c[8] = 0x0096E7;
            break;
        default:
            c[1] = S(B, -10); c[2] = S(B, 10); c[3] = S(B, -24); c[4] = S(B, -32);
            c[5] = S(B, -5); c[6] = S(B, 16); c[7] = S(B, -36); c[8] = S(B, -48);
            break;
        }
        O = 0x733C00;  // dark blue
    } else {
        for (int i = 1; i <= 8; ++i) c[size_t(i)] = kNone;
        O = S(B, -84);
    }
    for (int i = 9; i <= 12; ++i) c[size_t(i)] = O;
    DrawBevel(p, c, -1);
    // Corners rounded by one pixel where the edge is straight.
    const int SW = width(), SH = height();
    if (region_.slantLeft() == 0) {
        buffer_.setPixel(1, SH - 2, O);
        buffer_.setPixel(1, 1, O);
    }
    if (region_.slantRight() == SW) {
        buffer_.setPixel(SW - 2, SH - 2, O);
        buffer_.setPixel(SW - 2, 1, O);
    }
}

// Styles 0, 1, 4, 5 and 6 start alike.
#define PK_COMMON_START()                                                                                  \
    const bool enabled = Enabled();                                                                        \
    const std::uint32_t F = (mode_ != CommandButtonMode && value_) ? checkedFaceColor_ : faceColor_;       \
    qint64 G = ConvertSysColor(gradientColor_);                                                            \
    const qint64 A = (!enabled && mode_ > CommandButtonMode) ? qint64(kGrey) : kNone;                      \
    qint64 hover = hoverFaceColor_;                                                                        \
    DrawBackground(F, state, result, G, hover);                                                            \
    if (result == 0) return;                                                                               \
    bool single = mode_ > CommandButtonMode;                                                               \
    DrawImageAndCaption(F, A, value_, single);                                                             \
    const bool held = (buttonHeld_ && mode_ > CommandButtonMode) || value_;                                \
    qint64 focus = A;                                                                                      \
    if (held) focus = 0;                                                                                   \
    else if (shape_ >= DiagonalLeft && shape_ <= DiagonalBoth) focus = Sp(F, -48);                         \
    Q_UNUSED(enabled)

void QxButton::DrawStyle0(BevelPoints& p, BevelColors& c, short& state, short& result) {
    PK_COMMON_START();
    if (shape_ <= DiagonalBoth) {
        qint64 H = pressedLook() ? qint64(F) : 0xE9E9E9;
        if (held) {
            state = 3;
            H = 0xE9E9E9;
        }
        for (int i = 1; i <= 8; ++i) c[size_t(i)] = kNone;
        switch (state) {
        case 0:
            c[5] = c[6] = H;
            c[7] = c[8] = kGrey;
            break;
        case 1:
            c[1] = c[2] = H;
            c[3] = c[4] = kGrey;
            c[5] = c[6] = kWhite;
            c[7] = c[8] = kBlack;
            break;
        case 2:
            c[7] = c[8] = kGrey;
            break;
        default:
            c[7] = c[8] = H;
            break;
        }
        c[9] = c[10] = held ? kBlack : (defaultLook_ ? kBlack : kWhite);
        c[11] = c[12] = held ? kWhite : kBlack;
        DrawBevel(p, c, -1);
    }
    frameShapes(c, result);
    bool tight = false;
    DrawFocusIndicator(focus, value_, tight, p);
}

void QxButton::DrawStyle1(BevelPoints& p, BevelColors& c, short& state, short& result) {
    PK_COMMON_START();
    if (shape_ <= DiagonalBoth) {
        if (held) state = 2;
        else if (state < 2) state = 1;
        const qint64 lt = state == 2 ? kGrey : kWhite, rb = state == 2 ? kWhite : kGrey;
        c[1] = c[2] = c[5] = c[6] = lt;
        c[3] = c[4] = c[7] = c[8] = rb;
        c[9] = c[10] = c[11] = c[12] = kBlack;
        DrawBevel(p, c, -1);
    }
    frameShapes(c, result);
    bool tight = false;
    DrawFocusIndicator(focus, value_, tight, p);
}

void QxButton::DrawStyle3(BevelPoints& p, BevelColors& c, short& state, short& result) {
    const bool enabled = Enabled();
    std::uint32_t F;
    if (mode_ == CommandButtonMode) F = pressedLook() ? pressedFaceColor_ : faceColor_;
    else F = value_ ? checkedFaceColor_ : faceColor_;
    qint64 G = ConvertSysColor(gradientColor_);
    const qint64 A = enabled ? qint64(kGrey) : qint64(Sp(kGrey, -16));
    qint64 hover = hoverFaceColor_;
    DrawBackground(F, state, result, G, hover);
    if (result == 0) return;
    bool single = true;
    DrawImageAndCaption(F, A, false, single);
    if (shape_ <= DiagonalBoth) {
        const qint64 D = Sp(kGrey, -26);
        qint64 L = kWhite;
        if (enabled || mode_ > CommandButtonMode) {
            for (int i = 1; i <= 4; ++i) c[size_t(i)] = kNone;
            if (mode_ > CommandButtonMode) state = (value_ || buttonHeld_) ? 2 : 3;
            if (state < 2) state = 1;
            c[5] = c[6] = state == 2 ? qint64(F) : qint64(kWhite);
            c[7] = c[8] = D;
        } else {
            for (int i = 1; i <= 8; ++i) c[size_t(i)] = F;
            L = D;
        }
        c[9] = c[10] = D;
        c[11] = c[12] = L;
        DrawBevel(p, c, -1);
    }
    frameShapes(c, result);
    qint64 focus = 0xCC9999;
    bool tight = true;
    DrawFocusIndicator(focus, true, tight, p);
}

void QxButton::DrawStyle4(BevelPoints& p, BevelColors& c, short& state, short& result) {
    PK_COMMON_START();
    if (shape_ <= DiagonalBoth) {
        for (int i = 1; i <= 8; ++i) c[size_t(i)] = kNone;
        if (held) state = 2;
        else if (state < 2) state = 1;
        c[9] = c[10] = state == 1 ? kWhite : kGrey;
        c[11] = c[12] = state == 1 ? kGrey : kWhite;
        DrawBevel(p, c, -1);
    }
    frameShapes(c, result);
    bool tight = false;
    DrawFocusIndicator(focus, value_, tight, p);
}

void QxButton::DrawStyle5(BevelPoints& p, BevelColors& c, short& state, short& result) {
    PK_COMMON_START();
    focus = held ? 0 : (shape_ >= DiagonalLeft ? qint64(Sp(containerBackColor_, -32)) : 0);
    const int SW = width(), SH = height();
    if (designMode() && shape_ >= Round && shape_ <= RoundBlackEdge) {
        buffer_.clearClip();
        buffer_.ellipse(0, 0, SW - 1, SH - 1, Sp(containerBackColor_, -32), button::PenDot);
        if (region_.face()) buffer_.setClip(*region_.face());
    }
    if (shape_ <= DiagonalBoth) {
        for (int i = 1; i <= 8; ++i) c[size_t(i)] = kNone;
        if (cursorOver_ || value_) {
            if (held) state = 2;
            else if (state < 2) state = 1;
            c[9] = c[10] = state == 1 ? kWhite : kGrey;
            c[11] = c[12] = state == 1 ? kGrey : kWhite;
        } else if (!designMode()) {
            for (int i = 9; i <= 12; ++i) c[size_t(i)] = kNone;
        } else {
            qint64 o = Sp(containerBackColor_, -64);
            if (o == 0) o = kWhite;
            for (int i = 9; i <= 12; ++i) c[size_t(i)] = o;
        }
        DrawBevel(p, c, designMode() ? button::PenDot : -1);
    }
    frameShapes(c, result);
    bool tight = false;
    DrawFocusIndicator(focus, value_, tight, p);
}

void QxButton::DrawStyle6(BevelPoints& p, BevelColors& c, short& state, short& result) {
    PK_COMMON_START();
    if (shape_ <= DiagonalBoth) {
        const qint64 L = Sp(0xDFDFDF, 8), G2 = kGrey;
        for (int i = 1; i <= 4; ++i) c[size_t(i)] = kNone;
        if (held) state = 1;
        else state = pressedLook() ? 1 : 0;
        const qint64 lt = state == 0 ? L : G2, rb = state == 0 ? G2 : L;
        c[5] = c[6] = c[9] = c[10] = lt;
        c[7] = c[8] = c[11] = c[12] = rb;
        DrawBevel(p, c, -1);
    }
    frameShapes(c, result);
    bool tight = false;
    DrawFocusIndicator(focus, value_, tight, p);
}

#undef PK_COMMON_START

void QxButton::DrawStyle7(BevelPoints& p, BevelColors& c, short& state, short& result) {
    const bool enabled = Enabled();
    std::uint32_t F;
    if (mode_ == CommandButtonMode) F = pressedLook() ? pressedFaceColor_ : faceColor_;
    else F = value_ ? checkedFaceColor_ : faceColor_;
    qint64 G;
    if (gradientMode_ != NoGradient && !value_) {
        G = Sp(ConvertSysColor(gradientColor_), 31);
        if (mode_ == CommandButtonMode && pressedLook()) F = faceColor_;  // a gradient face is not greyed when pressed
    } else {
        G = F;
    }
    qint64 C;
    if ((pressedLook() && mode_ == CommandButtonMode) || value_) C = enabled ? qint64(faceColor_) : qint64(S(F, -32));
    else if (!enabled && mode_ > CommandButtonMode) C = kGrey;
    else if (enabled) C = ConvertSysColor(foreColor_);
    else C = kNone;
    qint64 hover = hoverFaceColor_;
    DrawBackground(F, state, result, G, hover);
    if (result == 0) return;
    const std::uint32_t savedHoverFore = hoverForeColor_;
    if (foreColor_ == hoverForeColor_ || value_) hoverForeColor_ = std::uint32_t(C);
    bool single = mode_ > CommandButtonMode;
    DrawImageAndCaption(F, C, value_, single);
    hoverForeColor_ = savedHoverFore;

    qint64 focus = 0;
    if (value_) focus = Sp(kGrey, -32);
    else if (shape_ >= DiagonalLeft && mode_ == CommandButtonMode) focus = Sp(F, -64);
    const bool held = (buttonHeld_ && mode_ > CommandButtonMode) || value_;
    if (shape_ <= DiagonalBoth) {
        if (held) state = value_ ? 2 : 0;
        qint64 W = kWhite, M = F, L = S(F, 31), K = S(F, -64);
        if (state == 2) {
            const std::uint32_t T = gradientMode_ != NoGradient ? faceColor_ : kGrey;
            W = Sp(T, -32);
            M = T;
            L = Sp(T, -64);
            K = Sp(T, -16);
        }
        c[1] = c[2] = W;
        c[3] = c[4] = M;
        c[5] = c[6] = L;
        c[7] = c[8] = K;
        c[9] = c[10] = c[11] = c[12] = kBlack;
        DrawBevel(p, c, -1);
        const int SW = width(), SH = height();
        if (region_.slantLeft() == 0) {
            buffer_.setPixel(3, 3, quint32(W));
            buffer_.setPixel(1, SH - 3, quint32(M));
            buffer_.setPixel(2, 2, quint32(L));
            buffer_.setPixel(1, SH - 2, kBlack);
            buffer_.setPixel(1, 1, kBlack);
        }
        if (region_.slantRight() == SW) {
            buffer_.setPixel(SW - 4, SH - 4, quint32(M));
            buffer_.setPixel(SW - 3, 1, quint32(M));
            buffer_.setPixel(SW - 3, SH - 3, quint32(K));
            buffer_.setPixel(SW - 2, SH - 2, kBlack);
            buffer_.setPixel(SW - 2, 1, kBlack);
        }
    }
    frameShapes(c, result);
    bool tight = true;
    DrawFocusIndicator(focus, value_, tight, p);
}

} // namespace pk
