/*
 * Takes over a ChromeWindow's frame messages and answers them itself. It sets the client margins,
 * hit-tests the border, caption and system-menu corner, paints the frame through an
 * INCAreaModifier or a plain default, and turns caption presses into a window drag. Attach
 * registers a fixed message list, allocates a caption buffer and joins the application-wide
 * keyboard hook; Detach undoes all three, and Destroy triggers it. Margins found during NcCalcSize
 * feed HitTest, and the code from the last NcHitTest decides whether the next press drags. One
 * event filter serves every attached engine and hands Alt chords to the first engine whose window
 * is active.
 */
#include "controls/chrome/ncengine.h"

#include "controls/chrome/chromewindow.h"
#include "controls/chrome/message.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QStyleHints>
#include <QThread>
#include <algorithm>
#include <vector>

namespace pk {

namespace {

// The messages the engine takes, in the order it attaches them.
const QEvent::Type kMessages[] = {
    wm::NcCalcSize, wm::NcPaint,  wm::NcActivate,   wm::NcLButtonDown,       wm::NcLButtonUp, wm::NcLButtonDblClk,
    wm::NcHitTest,  wm::SetCursor, wm::InitMenu,    wm::InitMenuPopup,       wm::StyleChanged, QEvent::WindowTitleChange,
    wm::ActivateApp, wm::EnterMenuLoop, wm::ExitMenuLoop, wm::Destroy,
};

// Every frame message is a ChromeMessage. Other events, such as a title change, give null here.
ChromeMessage* frameMessage(QEvent* e) { return dynamic_cast<ChromeMessage*>(e); }

} // namespace

cNCCalcSize::~cNCCalcSize() { Detach(); }

// Attaching and detaching both walk kMessages, so they always cover the same list.
void cNCCalcSize::attachMessages(bool on) {
    for (QEvent::Type m : kMessages) {
        if (on) MSubclass::AttachMessage(this, attachedTo_, m);
        else MSubclass::DetachMessage(this, attachedTo_, m);
    }
}

void cNCCalcSize::Attach(INCAreaModifier* iTo) {
    // Detaching first means a second Attach moves the engine to the new window instead of stacking
    // registrations.
    Detach();
    ChromeWindow* w = iTo ? iTo->hwnd() : nullptr;
    if (!w) RaiseChromeError(13083, "Invalid window");
    window_ = w;
    attachedTo_ = w;
    hMenu_ = w->menu();
    try {
        attachMessages(true);
    } catch (...) {
        // Whatever was attached goes again before the error reaches the caller.
        attachMessages(false);
        window_ = nullptr;
        attachedTo_ = nullptr;
        hMenu_ = nullptr;
        throw;
    }
    // The buffer of the plain frame's caption: the screen's width, four captions high.
    const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    // A worked case: a screen 1920 pixels wide gives a buffer of 1920 by 4 × kCaptionY. With no
    // screen found, the width falls back to 1024.
    captionBuffer_ = QImage(s ? s->geometry().width() : 1024, 4 * ChromeWindow::kCaptionY, QImage::Format_RGB32);
    // The implementation is set only after every registration succeeds, so a failed Attach leaves
    // no implementation behind.
    implementation_ = iTo;
    mDeclares::AttachKeyboardHook(this);
}

void cNCCalcSize::Detach() {
    // Leaving the hook first means ActiveHookClient can no longer return this engine while its
    // fields are being cleared.
    mDeclares::DetachKeyboardHook(this);
    // A window that has gone took its registry entries with it.
    if (attachedTo_ && window_) attachMessages(false);
    captionBuffer_ = QImage();
    implementation_ = nullptr;
    window_ = nullptr;
    attachedTo_ = nullptr;
    hMenu_ = nullptr;
}

// Returns false while detached. In that state HitTest returns 0, paintFrame draws the plain frame,
// and AltKeyAccelerator returns false.
bool cNCCalcSize::GetImplementation(INCAreaModifier*& iTo) const {
    iTo = implementation_;
    return iTo != nullptr;
}

bool cNCCalcSize::AltKeyAccelerator(int vKey) {
    INCAreaModifier* m = nullptr;
    return GetImplementation(m) && m->AltKeyAccelerator(vKey);
}

void cNCCalcSize::Redraw(QWidget* handle) {
    if (!handle) return;
    // On a ChromeWindow the frame is invalidated too, so it is drawn again along with the client
    // area.
    if (auto* w = qobject_cast<ChromeWindow*>(handle)) w->invalidateFrame();
    handle->repaint();
}

void cNCCalcSize::Display(QWidget* form) {
    if (form) form->update();
    if (window_) window_->frameChanged();
}

void cNCCalcSize::TitleBarMouseDown() {
    if (!window_) return;
    // Any widget holding the mouse grab lets go first. The synthetic caption press then runs the
    // window's NcLButtonDown handling synchronously.
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    ChromeMessage m(wm::NcLButtonDown, HTCAPTION);
    m.point = QCursor::pos();
    QCoreApplication::sendEvent(window_, &m);
}

void cNCCalcSize::SysCommand(int eCmd) {
    // Posting rather than sending means the command runs after the current message has returned.
    if (window_) window_->postMessage(wm::SysCommand, eCmd);
}

EMsgResponse cNCCalcSize::MsgResponse() const {
    // The answer depends on the message being dispatched right now, so it only means something
    // during a WindowProc call.
    const QEvent::Type m = MSubclass::CurrentMessage();
    return m == wm::NcLButtonUp || m == wm::ActivateApp || m == wm::Destroy ? CallOldBefore : HandleInstead;
}

int cNCCalcSize::HitTest(int x, int y) {
    INCAreaModifier* m = nullptr;
    if (!window_ || !GetImplementation(m)) return 0;
    // Coordinates are window-local, and the margins come from the last NcCalcSize.
    const int W = window_->width(), H = window_->height();
    const int L = left_, T = top_, R = right_, B = bottom_, CY = ChromeWindow::kCaptionY;
    const bool sizable = window_->windowStyle() & ChromeWindow::WS_THICKFRAME;
    int code = HTCLIENT;
    if (x >= 0 && y >= 0 && x < W && y < H) {
        int border = 0;
        // A worked case with L = R = B = 4 in a 400 by 300 window: (2, 3) is HTTOPLEFT and (200,
        // 298) is HTBOTTOM. Both corner tests compare y against B.
        if (x <= L) border = y <= B ? HTTOPLEFT : y >= H - B ? HTBOTTOMLEFT : HTLEFT;
        else if (x >= W - R) border = y <= B ? HTTOPRIGHT : y >= H - B ? HTBOTTOMRIGHT : HTRIGHT;
        else if (y <= B) border = HTTOP;
        else if (y >= H - B) border = HTBOTTOM;
        // Border codes apply only to a sizable window. A fixed frame answers HTCLIENT on its
        // edges.
        if (border && sizable) code = border;
        // The caption lies between the top band and the menu band.
        if (x > L && x < W - R && y > B && y <= T && y <= B + CY) code = x <= CY ? HTSYSMENU : HTCAPTION;
    }
    // Points outside the window keep HTCLIENT. The modifier is shown the code in every case before
    // it is returned.
    m->HitTest(x, y, code);
    return code;
}

void cNCCalcSize::paintFrame() {
    if (!window_ || !window_->isVisible()) return;
    QImage* dc = window_->windowDC();
    const int w = window_->width(), h = window_->height();
    INCAreaModifier* m = nullptr;
    if (GetImplementation(m)) m->NCPaint(dc, 0, 0, w, h);
    else DefaultNCPaint(dc, 0, 0, w, h);
    // The DC is released on both paths, whether the modifier or the plain frame painted.
    window_->releaseDC();
}

void cNCCalcSize::DefaultNCPaint(QImage* hdc, int lLeft, int lTop, int lRight, int lBottom) {
    if (!window_) return;
    const auto places = PaintPlainFrame(hdc, QRect(lLeft, lTop, lRight - lLeft, lBottom - lTop), windowActive_,
                                        window_->windowTitle(), window_->windowIcon(), window_->windowStyle(),
                                        captionBuffer_.isNull() ? nullptr : &captionBuffer_);
    window_->setCaptionButtonPlaces(places[0], places[1], places[2]);
}

void cNCCalcSize::DragMoveLoop() {
    ChromeWindow* w = window_;
    // A maximised window stays where it is.
    if (!w || w->isMaximized() || w->isFullScreen()) return;
    // Follow the pointer until the button goes up or the window loses the
    // activation. The first drag past the drag distance, with the button still
    // held, offers the move to the window system, which then carries it on.
    const QPointer<ChromeWindow> alive(w);
    // NcActivate increments deactivations_ on each deactivation. Comparing the counts therefore
    // ends the drag even if the window has become active again.
    const int deactivations = deactivations_;
    const QPoint pressedAt = QCursor::pos();
    const int dragDistance = QGuiApplication::styleHints()->startDragDistance();
    bool askSystem = true;
    QPoint last = pressedAt;
    QPoint at = w->pos();
    // alive stops the loop if an event processed inside it destroys the window.
    while (alive && (QGuiApplication::mouseButtons() & Qt::LeftButton) && deactivations_ == deactivations) {
        const QPoint c = QCursor::pos();
        if (c != last) {
            if (askSystem && (c - pressedAt).manhattanLength() >= dragDistance) {
                askSystem = false;
                // If the window system accepts the move, it carries on by itself and this loop
                // returns. If not, the manual move continues and the system is not asked again.
                if (w->startSystemMoveResize({})) return;
            }
            // The window moves by the pointer's change since the last step. Its real position is
            // then read back as the base for the next step.
            w->move(at + (c - last));
            last = c;
            at = w->pos();
        }
        // Processing events lets repaints and activation changes arrive during the drag. The 1 ms
        // sleep keeps the loop from spinning.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

qintptr cNCCalcSize::WindowProc(QObject* hwnd, QEvent* e) {
    ChromeMessage* msg = frameMessage(e);
    const QEvent::Type type = e->type();
    INCAreaModifier* mod = nullptr;
    const bool hasMod = GetImplementation(mod);
    auto callOld = [&] { return MSubclass::CallOldWindowProc(hwnd, e); };
    auto local = [&](const QPoint& global) { return window_ ? window_->mapFromGlobal(global) : global; };

    // Title and style changes reach the window first. The frame is then repainted, except inside
    // SetCursor handling, where cursorHandling_ holds the paint back.
    if (type == QEvent::WindowTitleChange || type == wm::StyleChanged) {
        const qintptr r = callOld();
        if (!cursorHandling_) paintFrame();
        return r;
    }
    // Plain Qt events, and any message that arrives while detached, go to the previous procedure
    // untouched.
    if (!msg || !window_) return callOld();

    if (type == wm::NcCalcSize) {
        // Only wParam 1 carries a rectangle to adjust.
        if (msg->wParam == 0) return callOld();
        auto* r = static_cast<QRect*>(msg->data);
        // The defaults are kFrameX on each side, kFrameY at the bottom and caption plus kFrameY on
        // top. The modifier may override each of these.
        int L = ChromeWindow::kFrameX, T = ChromeWindow::kCaptionY + ChromeWindow::kFrameY, R = ChromeWindow::kFrameX,
            B = ChromeWindow::kFrameY;
        if (hasMod) {
            mod->GetLeftMarginWidth(L);
            mod->GetTopMarginHeight(T);
            mod->GetRightMarginWidth(R);
            mod->GetBottomMarginHeight(B);
        }
        left_ = L, top_ = T, right_ = R, bottom_ = B;
        // A worked case: the rect (0,0)-(399,299) with L = R = 4, T = 30 and B = 4 becomes the
        // client rect (4,30)-(395,295).
        if (r) *r = QRect(QPoint(r->left() + L, r->top() + T), QPoint(r->right() - R, r->bottom() - B));
        return WVR_REDRAW;
    }
    if (type == wm::NcPaint) {
        paintFrame();
        return 0;
    }
    if (type == wm::NcActivate) {
        windowActive_ = msg->wParam != 0;
        // Each deactivation bumps the counter that ends a running DragMoveLoop.
        if (!windowActive_) ++deactivations_;
        const qintptr r = callOld();
        paintFrame();
        return r;
    }
    if (type == wm::NcHitTest) {
        if (!hasMod) return callOld();
        const QPoint p = local(msg->point);
        int code = HitTest(p.x(), p.y());
        // The code is stored before HTMENU is mapped to HTCLIENT. The next press uses it to decide
        // on a drag.
        lastHit_ = code;
        // The menu band is client area: the menu bar takes its clicks.
        if (code == HTMENU) code = HTCLIENT;
        return code;
    }
    if (type == wm::NcLButtonDown) {
        const QPoint p = local(msg->point);
        // Without a modifier, the code the message already carries is used.
        const int code = hasMod ? HitTest(p.x(), p.y()) : int(msg->wParam);
        if (hasMod) {
            // When the last hit test said caption, the window is activated if needed and the drag
            // runs synchronously. The previous procedure never sees this press.
            if (lastHit_ == HTCAPTION) {
                if (!windowActive_) {
                    window_->raise();
                    window_->activateWindow();
                }
                DragMoveLoop();
                return 0;
            }
            bool handled = false;
            // handled reports whether the modifier took the press. If it did, the window's own
            // handling is skipped.
            mod->NCMouseDown(p.x(), p.y(), handled, window_->windowDC(), 0, 0, window_->width(), window_->height());
            window_->releaseDC();
            if (handled) return 0;
        }
        // Otherwise the fresh hit code replaces wParam before the previous procedure runs, and the
        // frame is repainted afterwards.
        msg->wParam = code;
        callOld();
        paintFrame();
        return 0;
    }
    if (type == wm::NcLButtonUp) {
        // Only the release: a caption button acts when it was also pressed.
        if (hasMod) {
            const QPoint p = local(msg->point);
            mod->NCMouseUp(p.x(), p.y(), window_->windowDC(), 0, 0, window_->width(), window_->height());
            window_->releaseDC();
        }
        return 0;
    }
    if (type == wm::NcLButtonDblClk) {
        // A second click on a caption button is a press of that button, not a
        // double click on the window menu (which would close the window).
        if (hasMod && msg->wParam == HTSYSMENU) {
            const QPoint p = local(msg->point);
            bool handled = false;
            mod->NCMouseDown(p.x(), p.y(), handled, window_->windowDC(), 0, 0, window_->width(), window_->height());
            window_->releaseDC();
            if (handled) return 0;
        }
        const qintptr r = callOld();
        if (!cursorHandling_) paintFrame();
        return r;
    }
    if (type == wm::SetCursor) {
        // While the previous procedure handles SetCursor, this flag stops the title, style and
        // double-click paths from repainting the frame.
        cursorHandling_ = true;
        const qintptr r = callOld();
        // The menu is drawn in the caption, not by the window.
        if (window_ && window_->menu()) window_->setMenu(nullptr);
        cursorHandling_ = false;
        return r;
    }
    if (type == wm::InitMenu) {
        callOld();
        paintFrame();
        return 0;
    }
    if (type == wm::InitMenuPopup) {
        callOld();
        paintFrame();
        // Only popups whose lParam high word is zero reach the modifier; ChromeMenu::showing sets
        // that word to 1 for a window menu. The modifier receives the whole lParam, so the
        // position is still in the low word.
        if (((msg->lParam >> 16) & 0xFFFF) == 0 && hasMod && GetImplementation(mod))
            mod->InitMenuPopup(static_cast<QMenu*>(msg->data), msg->lParam);
        return 0;
    }
    if (type == wm::EnterMenuLoop || type == wm::ExitMenuLoop) {
        callOld();
        paintFrame();
        // Both loop boundaries repaint the frame, but only the exit is reported to the modifier.
        if (type == wm::ExitMenuLoop && GetImplementation(mod)) mod->ExitMenuLoop();
        return 0;
    }
    if (type == wm::ActivateApp) {
        appActive_ = msg->wParam != 0;
        return 0;
    }
    if (type == wm::Destroy) {
        // On Destroy the engine detaches itself, unregistering its messages and leaving the
        // keyboard hook.
        Detach();
        return 0;
    }
    return callOld();
}

namespace mDeclares {

namespace {

std::vector<cNCCalcSize*>& clients() {
    // These are the engines sharing the hook, in attach order, which is also the order
    // ActiveHookClient scans.
    static std::vector<cNCCalcSize*> c;
    return c;
}

bool KeyboardHookProc(QObject* receiver, QEvent* e);

class KeyboardHook : public QObject {
public:
    // This tracks whether the filter sits on the application, so it is installed only once however
    // many engines attach.
    bool installed = false;
    bool eventFilter(QObject* receiver, QEvent* e) override { return KeyboardHookProc(receiver, e); }
};

KeyboardHook& hook() {
    static KeyboardHook h;
    return h;
}

bool KeyboardHookProc(QObject* receiver, QEvent* e) {
    // A key once, as it reaches its window, before any widget sees it.
    if (e->type() != QEvent::KeyPress || !receiver->isWindowType() || !hook().installed) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    const int vk = VirtualKey(k->key());
    // Only Alt chords go on. Keys with no mapping (0) and Alt itself (18) are left to normal
    // handling.
    if (!(k->modifiers() & Qt::AltModifier) || vk <= 0 || vk == 18) return false;
    // Ctrl+Alt chords, F1 to F12 (112 to 123), Escape (27) and Delete (46) also go on to the
    // widgets unchanged.
    if ((k->modifiers() & Qt::ControlModifier) || (vk >= 112 && vk <= 123) || vk == 27 || vk == 46) return false;
    // Returning true consumes the key. An exception from the accelerator is swallowed so it never
    // escapes the event filter, and the key then goes on as usual.
    try {
        cNCCalcSize* client = nullptr;
        if (ActiveHookClient(client) && client->AltKeyAccelerator(vk)) return true;
    } catch (...) {
    }
    return false;
}

} // namespace

void AttachKeyboardHook(cNCCalcSize* client) {
    // The filter is installed on first use, and only when an application object exists. A client
    // already listed is not added twice.
    if (!hook().installed && QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(&hook());
        hook().installed = true;
    }
    if (FindHookClient(client) == 0) clients().push_back(client);
}

void DetachKeyboardHook(cNCCalcSize* client) {
    auto& c = clients();
    c.erase(std::remove(c.begin(), c.end(), client), c.end());
    // The filter comes off when the last client leaves.
    if (c.empty() && hook().installed) {
        if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(&hook());
        hook().installed = false;
    }
}

int FindHookClient(const cNCCalcSize* client) {
    const auto& c = clients();
    const auto it = std::find(c.begin(), c.end(), client);
    // The index is one-based, with 0 meaning not registered, so the result also works as a
    // yes-or-no test.
    return it == c.end() ? 0 : int(it - c.begin()) + 1;
}

bool ActiveHookClient(cNCCalcSize*& client) {
    for (cNCCalcSize* c : clients())
        if (c->WindowActive()) {
            client = c;
            return true;
        }
    return false;
}

bool KeyboardHookInstalled() { return hook().installed; }

int VirtualKey(int k) {
    // Letters, digits and Space keep their Qt value. F1 to F24 become 112 to 135, the listed keys
    // get fixed codes, and every other key gets 0.
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9) || k == Qt::Key_Space) return k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Escape: return 27;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Control: return 17;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Home: return 36;
    case Qt::Key_End: return 35;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    default: return 0;
    }
}

} // namespace mDeclares

} // namespace pk
