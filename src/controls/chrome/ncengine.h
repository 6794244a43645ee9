#pragma once
// The frame engine: takes over the frame of one ChromeWindow through its frame
// messages and asks a modifier for the margins, the painting of the whole
// frame, hit-test corrections, frame presses and releases, menu popups and
// Alt+key accelerators. It moves the window while the caption is dragged,
// takes the window's menu so that the modifier can draw it in the caption,
// and sends Alt+key presses of the active window to the modifier through an
// application-wide key filter.

#include "controls/chrome/subclass.h"

#include <QImage>
#include <QPointer>

class QKeyEvent;
class QMenu;
class QWidget;

namespace pk {

class ChromeWindow;

class INCAreaModifier {
public:
    virtual ~INCAreaModifier() = default;
    // The window whose frame the modifier draws.
    virtual ChromeWindow* hwnd() const { return nullptr; }
    // Each margin arrives holding the window's own default.
    virtual void GetTopMarginHeight(int& cy) { Q_UNUSED(cy); }
    virtual void GetLeftMarginWidth(int& cx) { Q_UNUSED(cx); }
    virtual void GetRightMarginWidth(int& cx) { Q_UNUSED(cx); }
    virtual void GetBottomMarginHeight(int& cy) { Q_UNUSED(cy); }
    // Paints the whole frame into the window DC; the rectangle is the window's, at (0, 0).
    virtual void NCPaint(QImage* hdc, int lLeft, int lTop, int lRight, int lBottom) {
        Q_UNUSED(hdc); Q_UNUSED(lLeft); Q_UNUSED(lTop); Q_UNUSED(lRight); Q_UNUSED(lBottom);
    }
    // Corrects the engine's code for a point relative to the window's top-left corner.
    virtual void HitTest(int X, int Y, int& eHitTest) { Q_UNUSED(X); Q_UNUSED(Y); Q_UNUSED(eHitTest); }
    // The left button went down in the frame; bHandled keeps it from the window's own handling.
    virtual void NCMouseDown(int X, int Y, bool& bHandled, QImage* hdc, int lLeft, int lTop, int lRight, int lBottom) {
        Q_UNUSED(X); Q_UNUSED(Y); Q_UNUSED(bHandled); Q_UNUSED(hdc);
        Q_UNUSED(lLeft); Q_UNUSED(lTop); Q_UNUSED(lRight); Q_UNUSED(lBottom);
    }
    virtual void NCMouseUp(int X, int Y, QImage* hdc, int lLeft, int lTop, int lRight, int lBottom) {
        Q_UNUSED(X); Q_UNUSED(Y); Q_UNUSED(hdc); Q_UNUSED(lLeft); Q_UNUSED(lTop); Q_UNUSED(lRight); Q_UNUSED(lBottom);
    }
    // A popup that is not the window menu is about to open.
    virtual void InitMenuPopup(QMenu* popup, qintptr lParam) { Q_UNUSED(popup); Q_UNUSED(lParam); }
    virtual void ExitMenuLoop() {}
    // Alt+key while the window is active; true when the key was used.
    virtual bool AltKeyAccelerator(int vKey) { Q_UNUSED(vKey); return false; }
};

class cNCCalcSize : public ISubclass {
public:
    cNCCalcSize() = default;
    cNCCalcSize(const cNCCalcSize&) = delete;
    cNCCalcSize& operator=(const cNCCalcSize&) = delete;
    ~cNCCalcSize() override;

    void Redraw(QWidget* handle);
    // Refreshes the form and measures and paints the frame again.
    void Display(QWidget* form);
    bool WindowActive() const { return windowActive_; }
    bool AppActive() const { return appActive_; }
    // Starts a caption drag from wherever the pointer is.
    void TitleBarMouseDown();
    void SysCommand(int eCmd);
    void Attach(INCAreaModifier* iTo);
    QMenu* hMenu() const { return hMenu_; }
    void Detach();
    void DefaultNCPaint(QImage* hdc, int lLeft, int lTop, int lRight, int lBottom);
    bool GetImplementation(INCAreaModifier*& iTo) const;
    bool AltKeyAccelerator(int vKey);

    // The code of a point relative to the window's top-left corner.
    int HitTest(int x, int y);
    ChromeWindow* window() const { return window_; }
    int lastHitCode() const { return lastHit_; }

    EMsgResponse MsgResponse() const override;
    void setMsgResponse(EMsgResponse) override {}
    qintptr WindowProc(QObject* hwnd, QEvent* message) override;

private:
    void attachMessages(bool on);
    void paintFrame();
    void DragMoveLoop();

    QPointer<ChromeWindow> window_;
    QObject* attachedTo_ = nullptr;
    QPointer<QMenu> hMenu_;
    // The modifier, kept with the attached window; the engine does not own it.
    INCAreaModifier* implementation_ = nullptr;
    bool windowActive_ = false;
    bool appActive_ = false;
    int deactivations_ = 0;
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    int lastHit_ = 0;
    QImage captionBuffer_;
    bool cursorHandling_ = false;
};

namespace mDeclares {
// The key filter runs while at least one engine is registered.
void AttachKeyboardHook(cNCCalcSize* client);
void DetachKeyboardHook(cNCCalcSize* client);
// Position 1.. of the client, 0 when absent.
int FindHookClient(const cNCCalcSize* client);
// The first registered engine whose window is active.
bool ActiveHookClient(cNCCalcSize*& client);
bool KeyboardHookInstalled();
// The virtual-key number of a Qt key: letters and digits as their upper-case
// character, F1..F12 as 112..123, Esc 27, Delete 46, Alt 18; 0 for keys
// without one.
int VirtualKey(int qtKey);
} // namespace mDeclares

} // namespace pk
