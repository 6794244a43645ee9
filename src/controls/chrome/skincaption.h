#pragma once
// A frame drawn from two bitmaps: the caption bitmap holds the active caption,
// the inactive caption and the caption-button glyphs; the border bitmap holds
// square tiles for the side and bottom borders and the bottom corners. The
// skin creates a frame engine for the window, gives it the margins, paints
// caption, title, caption buttons, menu bar and borders on every frame paint,
// answers hit tests for the window-menu zone and the caption buttons, runs the
// caption buttons and passes menu work to its menu bar.

#include "controls/chrome/memdc.h"
#include "controls/chrome/ncengine.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <array>
#include <memory>

namespace pk {

class cMenuBar;

// A font as the frame creates it: height in pixels (negative: character
// height), weight, the three flags, character set and the face name in the
// system's 8-bit encoding, at most 31 bytes.
struct LogFont {
    int lfHeight = 0;
    int lfWeight = 0;
    bool lfItalic = false;
    bool lfUnderline = false;
    bool lfStrikeOut = false;
    int lfCharSet = 0;
    QByteArray lfFaceName;
};
QFont CreateFontIndirect(const LogFont& lf);

class cSkinCaption : public INCAreaModifier {
public:
    enum Button { CloseButton = 0, MaximiseButton = 1, MinimiseButton = 2 };

    cSkinCaption();
    cSkinCaption(const cSkinCaption&) = delete;
    cSkinCaption& operator=(const cSkinCaption&) = delete;
    ~cSkinCaption() override;

    void Detach();
    void Attach(ChromeWindow* f, const QImage& PicCaption, const QImage& PicBorder, int lButtonWidth, int lButtonHeight,
                int lActiveLeftEnd, int lActiveRightStart, int lActiveRightEnd, int lInactiveOffset);

    quint32 MenuBackgroundColor() const { return menuBackground_; }
    void setMenuBackgroundColor(quint32 oColor) { menuBackground_ = oColor; }
    quint32 ActiveCaptionColor() const { return activeCaption_; }
    void setActiveCaptionColor(quint32 oColor) { activeCaption_ = oColor; }
    quint32 InActiveCaptionColor() const { return inactiveCaption_; }
    void setInActiveCaptionColor(quint32 oColor) { inactiveCaption_ = oColor; }
    QFont CaptionFont() const { return captionFont_; }
    void setCaptionFont(const QFont& iFnt) { captionFont_ = iFnt; }
    QFont MenuFont() const { return menuFont_; }
    void setMenuFont(const QFont& iFnt) { menuFont_ = iFnt; }
    quint32 ActiveMenuColor() const { return activeMenu_; }
    quint32 ActiveMenuColorOver() const { return activeMenuOver_; }
    quint32 InActiveMenuColor() const { return inactiveMenu_; }
    void setActiveMenuColor(quint32 oColor) { activeMenu_ = oColor; }
    void setActiveMenuColorOver(quint32 oColor) { activeMenuOver_ = oColor; }
    void setInActiveMenuColor(quint32 oColor) { inactiveMenu_ = oColor; }

    ChromeWindow* hwnd() const override { return window_; }
    void GetTopMarginHeight(int& cy) override;
    void GetLeftMarginWidth(int& cx) override;
    void GetRightMarginWidth(int& cx) override;
    void GetBottomMarginHeight(int& cy) override;
    void NCPaint(QImage* hdc, int lLeft, int lTop, int lRight, int lBottom) override;
    void HitTest(int X, int Y, int& eHitTest) override;
    void NCMouseDown(int X, int Y, bool& bHandled, QImage* hdc, int lLeft, int lTop, int lRight, int lBottom) override;
    void NCMouseUp(int X, int Y, QImage* hdc, int lLeft, int lTop, int lRight, int lBottom) override;
    void InitMenuPopup(QMenu* popup, qintptr lParam) override;
    void ExitMenuLoop() override;
    bool AltKeyAccelerator(int vKey) override;

    // The record a font makes, for a DC of the given vertical resolution.
    static void FontToLogFont(const QFont& font, int logPixelsY, LogFont& lf);

    // The smallest window whose caption holds its icon zone and its buttons whole, and
    // whose frame fits; empty until attached.
    QSize minimumWindowSize() const;

    cNCCalcSize* engine() const { return engine_.get(); }
    cMenuBar* menuBar() const { return menuBar_.get(); }
    QRect buttonRect(Button b) const { return rects_[b]; }
    bool buttonPresent(Button b) const { return present_[b]; }
    bool buttonPressed(Button b) const { return pressed_[b]; }

private:
    void DrawCaptionButton(QImage* dc, int button, int state);
    // Where close, maximise and minimise go for the caption's right end at x; an
    // empty rectangle for a button the style leaves out.
    std::array<QRect, 3> buttonPlaces(int x, int lTop, quint32 style) const;

    std::unique_ptr<cNCCalcSize> engine_;
    QPointer<ChromeWindow> window_;
    std::unique_ptr<cMemDC> border_, caption_, captionWork_, borderWork_;
    std::unique_ptr<cMenuBar> menuBar_;
    quint32 activeCaption_ = 0x00CCCCCC;
    quint32 inactiveCaption_ = 0x00999999;
    QFont captionFont_;
    quint32 activeMenu_ = 0;
    quint32 activeMenuOver_ = 0;
    quint32 inactiveMenu_ = 0x00808080;
    quint32 menuBackground_ = 0x00FFFFFF;
    QFont menuFont_;
    int buttonWidth_ = 0, buttonHeight_ = 0;
    int leftEnd_ = 0, rightStart_ = 0, rightEnd_ = 0, inactiveOffset_ = 0;
    std::array<QRect, 3> rects_{};
    std::array<bool, 3> present_{};
    std::array<bool, 3> pressed_{};
};

} // namespace pk
