/*
 * Draws a window frame from a caption bitmap and a border bitmap, as the modifier of a frame
 * engine. Attach loads both bitmaps into memory DCs, then creates the menu bar and the engine. The
 * engine then calls back for the margins, the painting and the frame presses. NCPaint builds the
 * caption in one work buffer and the side borders in another, then copies both into the window DC.
 * Each paint recomputes the button rectangles and which buttons are present. HitTest, NCMouseDown
 * and NCMouseUp rely on that data, so they only see buttons once a paint has run. NCMouseDown sets
 * pressed_ and NCMouseUp clears it.
 */
#include "controls/chrome/skincaption.h"

#include "controls/chrome/chromewindow.h"
#include "controls/chrome/menubar.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

namespace pk {

namespace {

// The icon zone of the caption: a press there opens the window menu.
const QRect kIconZone(QPoint(12, 11), QPoint(41, 42));

// Both the caption font and the menu font start as this 8.25-point face.
QFont newFont() {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(8.25);
    return f;
}

// Releases the window-update lock however the attach ends.
struct UpdateLock {
    // Window updates stay locked for the whole of Attach; the destructor unlocks them on every way
    // out.
    explicit UpdateLock(QWidget* w) { LockWindowUpdate(w); }
    ~UpdateLock() { LockWindowUpdate(nullptr); }
};

} // namespace

// A zero height keeps the face's default size, and a negative height becomes its absolute value in
// pixels, so -11 gives 11 pixels. A positive weight is clamped to 1..1000 and otherwise passed on
// unchanged.
QFont CreateFontIndirect(const LogFont& lf) {
    QFont f(QString::fromLocal8Bit(lf.lfFaceName));
    if (lf.lfHeight != 0) f.setPixelSize(std::abs(lf.lfHeight));
    if (lf.lfWeight > 0) f.setWeight(QFont::Weight(std::clamp(lf.lfWeight, 1, 1000)));
    f.setItalic(lf.lfItalic);
    f.setUnderline(lf.lfUnderline);
    f.setStrikeOut(lf.lfStrikeOut);
    return f;
}

// A font with no point size is converted from its pixel size: 12 pixels at 96 dpi gives 12*72/96 =
// 9 points, and then a height of -12.
void cSkinCaption::FontToLogFont(const QFont& font, int logPixelsY, LogFont& lf) {
    lf = LogFont{};
    lf.lfFaceName = font.family().toLocal8Bit().left(31);
    double size = font.pointSizeF();
    if (size <= 0 && font.pixelSize() > 0) size = font.pixelSize() * 72.0 / logPixelsY;
    // So 8.5 gives 8 and 9.5 gives 10. At 96 dpi, 8.25 points gives 8, then 8*96/72 = 10.67, which
    // rounds to a height of -11.
    const int whole = int(std::nearbyint(size));  // halves to the even neighbour
    // -MulDiv(size, dpi, 72), rounded to the nearest.
    lf.lfHeight = -int(std::lround(double(whole) * logPixelsY / 72.0));
    lf.lfItalic = font.italic();
    lf.lfUnderline = font.underline();
    lf.lfStrikeOut = font.strikeOut();
    // Every weight collapses to bold (700) or normal (400).
    lf.lfWeight = font.bold() ? 700 : 400;
    lf.lfCharSet = 1;  // a font object here carries no character set: any
}

cSkinCaption::cSkinCaption() : captionFont_(newFont()), menuFont_(newFont()) {}

cSkinCaption::~cSkinCaption() { Detach(); }

// The engine detaches first, so no further frame calls reach this object. The menu pointer is read
// before the menu bar detaches, and the menu is then handed back to the window.
void cSkinCaption::Detach() {
    if (engine_) engine_->Detach();
    if (menuBar_) {
        QMenu* menu = menuBar_->hMenu();
        menuBar_->Detach();
        if (menu && window_) window_->setMenu(menu);
    }
}

// The order matters here. The bitmaps, the geometry and the menu bar must exist before the engine
// attaches, because Display measures the margins and paints at once.
void cSkinCaption::Attach(ChromeWindow* f, const QImage& PicCaption, const QImage& PicBorder, int lButtonWidth,
                          int lButtonHeight, int lActiveLeftEnd, int lActiveRightStart, int lActiveRightEnd,
                          int lInactiveOffset) {
    const UpdateLock lock(f);
    Detach();
    caption_ = std::make_unique<cMemDC>();
    caption_->CreateFromPicture(PicCaption);
    border_ = std::make_unique<cMemDC>();
    border_->CreateFromPicture(PicBorder);
    captionWork_ = std::make_unique<cMemDC>();
    borderWork_ = std::make_unique<cMemDC>();
    buttonWidth_ = lButtonWidth;
    buttonHeight_ = lButtonHeight;
    leftEnd_ = lActiveLeftEnd;
    rightStart_ = lActiveRightStart;
    rightEnd_ = lActiveRightEnd;
    inactiveOffset_ = lInactiveOffset;
    window_ = f;

    menuBar_ = std::make_unique<cMenuBar>();
    menuBar_->Attach(f);
    menuBar_->setFont(menuFont_);
    menuBar_->SetColors(activeMenu_, activeMenuOver_, inactiveMenu_, menuBackground_);
    menuBar_->setCaptionHeight(caption_->Height());

    engine_ = std::make_unique<cNCCalcSize>();
    engine_->Attach(this);
    engine_->Display(f);

    if (f && f->isVisible()) {
        f->activateWindow();
        f->setFocus();
        // Marks the frame active, so the first paint of a visible window shows the active caption
        // and a bold title.
        f->sendMessage(wm::NcActivate, 1);
    }
}

// The border bitmap's height is the tile side B, used for the left, right and bottom margins.
// Without bitmaps the window's own default is left unchanged.
void cSkinCaption::GetTopMarginHeight(int& cy) { cy = caption_ ? caption_->Height() : cy; }
void cSkinCaption::GetLeftMarginWidth(int& cx) { cx = border_ ? border_->Height() : cx; }
void cSkinCaption::GetRightMarginWidth(int& cx) { cx = border_ ? border_->Height() : cx; }
void cSkinCaption::GetBottomMarginHeight(int& cy) { cy = border_ ? border_->Height() : cy; }

void cSkinCaption::NCPaint(QImage* hdc, int lLeft, int lTop, int lRight, int lBottom) {
    if (!hdc || !window_ || !caption_ || !caption_->hdc() || !border_ || !border_->hdc()) return;
    const QImage* pic = caption_->hdc();
    const QImage* tiles = border_->hdc();
    const int capH = caption_->Height();
    const int B = border_->Height();
    const bool active = engine_ && engine_->WindowActive();

    // 1. The work buffers, grown to this size.
    captionWork_->setWidth(lRight - lLeft + 1);
    // The caption buffer is as wide as the window, and the border buffer is two border-bitmap
    // widths wide and as tall as the window.
    captionWork_->setHeight(capH);
    borderWork_->setWidth(2 * border_->Width());
    borderWork_->setHeight(lBottom - lTop + 1);
    QImage* cw = captionWork_->hdc();
    QImage* bw = borderWork_->hdc();
    if (!cw || !bw) return;

    // 2. The title font, bold while active.
    LogFont lf;
    // Built from the caption font at the window's dpi. The weight is forced to bold while the
    // window is active and put back to normal for the menu bar.
    FontToLogFont(captionFont_, window_->logicalDpiY(), lf);
    if (active) lf.lfWeight = 700;
    const QFont titleFont = CreateFontIndirect(lf);

    // 3.-5. Left and right ends of the active or inactive caption.
    const int s = active ? 0 : inactiveOffset_;
    // The inactive caption lies inactiveOffset_ columns to the right of the active one in the
    // bitmap, so the offset s selects between them.
    BitBlt(cw, lLeft, lTop, lLeft + leftEnd_, capH, pic, s, 0);
    // Example: rightStart_ 300 and rightEnd_ 399 give w = 100. In a window spanning 0..499 the
    // right end starts at x = 400. In a window spanning 0..150, x would be 51, so it is pushed to
    // 100 and the title is skipped.
    const int w = rightEnd_ - rightStart_ + 1;
    int x = lRight - w + 1;
    bool narrow = false;
    if (x < lLeft + w) {
        x = lLeft + w;
        narrow = true;
    }
    BitBlt(cw, x, lTop, w, capH, pic, s + rightStart_, 0);

    // 6.-7. The caption buttons the style asks for, from the right end leftwards.
    const quint32 style = window_->windowStyle();
    // present_ is rebuilt from the style on every paint, so hit tests and presses follow the
    // current style.
    present_[MaximiseButton] = style & ChromeWindow::WS_MAXIMIZEBOX;
    present_[MinimiseButton] = style & ChromeWindow::WS_MINIMIZEBOX;
    present_[CloseButton] = style & ChromeWindow::WS_SYSMENU;
    // rects_ is stored here for HitTest, the press handlers and setCaptionButtonPlaces.
    rects_ = buttonPlaces(x, lTop, style);
    for (int k : {CloseButton, MaximiseButton, MinimiseButton})
        if (present_[size_t(k)]) DrawCaptionButton(cw, k, 0);

    // 8. The middle, in tiles of 52 columns up to the right end.
    int c = lLeft + 90;
    // Tiles are copied from column leftEnd_+s+1, starting at 90, and the last tile is cut at x.
    // For x = 400 they land at 90, 142, ..., 350, and the last is 50 wide.
    do {
        BitBlt(cw, c, 0, std::min(52, x - c), capH, pic, leftEnd_ + s + 1, 0);
        c += 52;
    } while (c < x);

    // 9. The title.
    if (!narrow) {
        const QString text = window_->windowTitle();
        if (!text.isEmpty()) {
            QPainter p(cw);
            p.setFont(titleFont);
            p.setPen(colorOf(TranslateColor(active ? activeCaption_ : inactiveCaption_)));
            const QRect r(QPoint(lLeft + 92, B + 1), QPoint(lRight - 96 - 1, B + 1 + (capH - B - 2) / 2 - 1));
            p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                       p.fontMetrics().elidedText(text, Qt::ElideRight, r.width()));
        }
    }

    // 10. The menu bar, in the caption font at normal weight.
    if (menuBar_) {
        // The menu the engine took is handed over on each paint, so the menu bar always renders
        // the current one in the part of the caption left of x.
        menuBar_->sethMenu(engine_ ? engine_->hMenu() : nullptr);
        lf.lfWeight = 400;
        menuBar_->Render(CreateFontIndirect(lf), cw, leftEnd_, capH / 2, x - leftEnd_, capH / 2, 2 - capH / 2);
    }

    // 11. The caption in one piece.
    BitBlt(hdc, 0, 0, captionWork_->Width(), captionWork_->Height(), cw, 0, 0);

    // 12. The side borders: one tile each, doubled downwards, then copied out.
    const int y0 = lTop + capH;
    // The left tile comes from column 0 and the right tile from column 4B, both at row y0 of the
    // border buffer.
    BitBlt(bw, 0, y0, B, B, tiles, 0, 0);
    BitBlt(bw, B, y0, B, B, tiles, 4 * B, 0);
    int filled = B;
    // Each pass copies every row filled so far just below itself, so the strip grows B, 2B, 4B…
    // and needs only a logarithmic number of copies.
    while (capH + filled < lBottom - B) {
        BitBlt(bw, 0, y0 + filled, 2 * B, filled, bw, 0, y0);
        filled *= 2;
    }
    BitBlt(hdc, lLeft, y0, B, lBottom - y0, bw, 0, y0);
    BitBlt(hdc, lRight - B, y0, B, lBottom - y0, bw, B, y0);

    // 13. The bottom border, composed in the top rows of the caption buffer.
    int bx = lLeft + B;
    // This reuses the caption buffer's top B rows, which is why it must follow the copy at step
    // 11. Cell 3B is repeated rightwards, and the corners come from 2B and 6B.
    BitBlt(cw, bx, 0, B, B, tiles, 3 * B, 0);
    for (bx += B; bx < lRight - B; bx += B) BitBlt(cw, bx, 0, B, B, cw, bx - B, 0);
    BitBlt(cw, lLeft, 0, B, B, tiles, 2 * B, 0);
    BitBlt(cw, lRight - B, 0, B, B, tiles, 6 * B, 0);
    // The row is kept at or below capH, so in a very short window the bottom border never covers
    // the caption.
    BitBlt(hdc, 0, std::max(lBottom - B, capH), captionWork_->Width(), B, cw, 0, 0);

    // 14.
    LockWindowUpdate(nullptr);
    window_->setCaptionButtonPlaces(rects_[CloseButton], rects_[MaximiseButton], rects_[MinimiseButton]);
}

// Example: x = 400, a right-end width of 100, B = 4 and wb = 20 put the close button at 484,
// maximise at 463 and minimise at 442. Each is 21 wide and starts 5 rows below lTop.
std::array<QRect, 3> cSkinCaption::buttonPlaces(int x, int lTop, quint32 style) const {
    std::array<QRect, 3> r{};
    const int wb = buttonWidth_, hb = buttonHeight_;
    const int B = border_ ? border_->Height() : 0;
    const int top = lTop + 5;
    int closeLeft = x + (rightEnd_ - rightStart_ + 1) - B + 4;
    if (style & ChromeWindow::WS_SYSMENU) {
        closeLeft = closeLeft - wb + 4;
        r[CloseButton] = QRect(closeLeft, top, wb + 1, hb);
    }
    int maxLeft = closeLeft;
    if (style & ChromeWindow::WS_MAXIMIZEBOX) {
        maxLeft = closeLeft - (wb + 1);
        r[MaximiseButton] = QRect(maxLeft, top, wb + 1, hb);
    }
    if (style & ChromeWindow::WS_MINIMIZEBOX) r[MinimiseButton] = QRect(maxLeft - (wb + 1), top, wb + 1, hb);
    return r;
}

QSize cSkinCaption::minimumWindowSize() const {
    if (!window_ || !caption_ || !border_) return {};
    // The narrow caption puts its right end at the right-end width, its buttons
    // furthest left; a wider window moves them right with its edge.
    QRect parts = kIconZone;
    // Placing the right end at its own width reproduces the narrow layout that NCPaint uses when
    // the window's left edge is 0.
    for (const QRect& b : buttonPlaces(rightEnd_ - rightStart_ + 1, 0, window_->windowStyle()))
        if (!b.isNull()) parts |= b;
    const int B = border_->Height();
    return QSize(std::max(parts.right() + 1, 2 * B), std::max(parts.bottom() + 1, caption_->Height() + B));
}

// Row 0 holds the normal glyphs and row buttonHeight_ the pressed ones. For wb = 20, maximise uses
// column 260 while maximised and 280 otherwise, and minimise uses 300. An absent button draws
// nothing.
void cSkinCaption::DrawCaptionButton(QImage* dc, int button, int state) {
    if (!caption_ || !window_) return;
    const int row = state ? buttonHeight_ : 0;
    int column = -1;
    switch (button) {
    case CloseButton:
        if (present_[CloseButton]) column = 241;
        break;
    case MaximiseButton:
        if (present_[MaximiseButton])
            column = (window_->windowStyle() & ChromeWindow::WS_MAXIMIZE) ? 240 + buttonWidth_ : 240 + 2 * buttonWidth_;
        break;
    case MinimiseButton:
        if (present_[MinimiseButton]) column = 240 + 3 * buttonWidth_;
        break;
    default: break;
    }
    if (column < 0) return;
    const QRect& r = rects_[size_t(button)];
    BitBlt(dc, r.left(), r.top(), buttonWidth_, buttonHeight_, caption_->hdc(), column, row);
}

// The icon zone and any present button both report HTSYSMENU. Every other point keeps the engine's
// code.
void cSkinCaption::HitTest(int X, int Y, int& eHitTest) {
    // The icon zone opens the window menu.
    if (kIconZone.contains(X, Y)) {
        eHitTest = HTSYSMENU;
        return;
    }
    std::array<bool, 3> under{};
    for (int k : {CloseButton, MaximiseButton, MinimiseButton}) {
        if (present_[size_t(k)] && rects_[size_t(k)].contains(X, Y)) {
            under[size_t(k)] = true;
            eHitTest = HTSYSMENU;
        }
    }
    if (!window_) return;
    // A pressed button the pointer has left pops up. Only the buttons drawn
    // are shown again: this runs for every pointer move over the frame.
    QImage* dc = window_->windowDC();
    QRegion drawn;
    for (int k : {CloseButton, MaximiseButton, MinimiseButton}) {
        // Any mismatch redraws in the up state. pressed_ stays set, so a later release inside the
        // button still runs its command.
        if (present_[size_t(k)] && pressed_[size_t(k)] != under[size_t(k)]) {
            DrawCaptionButton(dc, k, 0);
            drawn += rects_[size_t(k)];
        }
    }
    if (!drawn.isEmpty()) window_->releaseDC(drawn);
}

// bHandled tells the engine that a button took the press.
void cSkinCaption::NCMouseDown(int X, int Y, bool& bHandled, QImage* hdc, int, int, int, int) {
    for (int k : {CloseButton, MaximiseButton, MinimiseButton}) {
        if (present_[size_t(k)] && rects_[size_t(k)].contains(X, Y)) {
            DrawCaptionButton(hdc, k, 1);
            pressed_[size_t(k)] = true;
            bHandled = true;
        }
    }
}

// A command runs only for a button that was both pressed and released inside its rectangle.
// Maximise restores a maximised window. Afterwards every button is redrawn up and unpressed,
// wherever the release happened.
void cSkinCaption::NCMouseUp(int X, int Y, QImage* hdc, int, int, int, int) {
    const auto released = [&](Button b) { return present_[b] && pressed_[b] && rects_[b].contains(X, Y); };
    if (engine_ && window_) {
        if (released(CloseButton)) engine_->SysCommand(SC_CLOSE);
        if (released(MaximiseButton))
            engine_->SysCommand((window_->windowStyle() & ChromeWindow::WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE);
        if (released(MinimiseButton)) engine_->SysCommand(SC_MINIMIZE);
    }
    for (int k : {CloseButton, MaximiseButton, MinimiseButton}) {
        if (present_[size_t(k)]) DrawCaptionButton(hdc, k, 0);
        pressed_[size_t(k)] = false;
    }
}

// Popups and the end of the menu loop go to the menu bar, which prepares the menus and then
// restores them.
void cSkinCaption::InitMenuPopup(QMenu* popup, qintptr) {
    if (menuBar_) menuBar_->InitMenuPopup(popup);
}

void cSkinCaption::ExitMenuLoop() {
    if (menuBar_) menuBar_->RestoreMenus();
}

// False when there is no menu bar.
bool cSkinCaption::AltKeyAccelerator(int vKey) { return menuBar_ && menuBar_->AltKeyAccelerator(vKey); }

} // namespace pk
