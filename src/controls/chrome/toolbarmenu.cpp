/*
 * Tracks a menu bar's popups. TrackPopup opens one popup at a time under its item and loops while
 * the user moves to another item. Input that reaches open popups comes through an application-wide
 * filter that is attached only around each popup. The owner's MenuSelect messages come through the
 * subclass registry. Moving to another item sets next_ and posts CancelMode, which closes the open
 * popup so the loop opens the next one.
 */
#include "controls/chrome/toolbarmenu.h"

#include "controls/chrome/chromewindow.h"
#include "controls/chrome/menus.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace pk {

cToolbarMenu::~cToolbarMenu() { DetachOwner(); }

// Detaching any earlier owner first keeps EnterMenuLoop and ExitMenuLoop paired and avoids
// attaching MenuSelect twice, which would throw.
void cToolbarMenu::AttachOwner(ChromeWindow* window, MenuBarItems* bar) {
    DetachOwner();
    window_ = window;
    if (window) {
        window->sendMessage(wm::EnterMenuLoop);
        MSubclass::AttachMessage(this, window, wm::MenuSelect);
        attached_ = true;
    }
    bar_ = bar;
}

void cToolbarMenu::DetachOwner() {
    // window_ is a QPointer, so a destroyed window gets neither ExitMenuLoop nor a detachment.
    if (window_) {
        window_->sendMessage(wm::ExitMenuLoop);
        if (attached_) MSubclass::DetachMessage(this, window_, wm::MenuSelect);
    }
    attached_ = false;
    window_ = nullptr;
    bar_ = nullptr;
}

int cToolbarMenu::ItemFromPoint(const QPoint& screen) const { return bar_ ? bar_->ItemFromPoint(screen) : 0; }

void cToolbarMenu::SetItemPressed(int i, bool on) {
    if (bar_ && i >= 1 && i <= bar_->Count()) bar_->SetPressed(i, on);
}

QRect cToolbarMenu::GetItemRect(int i) const {
    if (!bar_ || i < 1 || i > bar_->Count()) return {};
    return bar_->ItemScreenRect(i);
}

int cToolbarMenu::PressedItem() const { return bar_ ? bar_->PressedItem() : 0; }

void cToolbarMenu::SetHotItem(int i) {
    if (bar_) bar_->SetHotItem(i);
}

int cToolbarMenu::Count() const { return bar_ ? bar_->Count() : 0; }

void cToolbarMenu::PopupParams(const QRect& r, QPoint& point, QRect& exclude) const {
    point = QPoint(r.left(), r.top() + r.height());
    exclude = r;
}

int cToolbarMenu::TrackPopup(int item) {
    if (tracking_) return 0;
    tracking_ = true;
    next_ = item;
    if (!bar_) {
        tracking_ = false;
        return 0;
    }
    int result = 0;
    // Each pass consumes next_, and only SwitchToItem sets it again, so a popup closed any other
    // way ends the loop.
    while (next_ >= 0 && bar_) {
        item = next_;
        next_ = -1;
        result = 0;
        SetItemPressed(item, true);
        SetState(2, item);
        mDeclares::AttachMsgFilterHook(this);
        QPoint point;
        QRect exclude;
        PopupParams(GetItemRect(item), point, exclude);
        if (QMenu* sub = bar_->SubMenu(item)) {
            openPopup_ = sub;
            result = TrackPopupMenuEx(sub, TPM_VERTICAL, point.x(), point.y(), window_, &exclude);
        }
        mDeclares::DetachMsgFilterHook();
        SetItemPressed(item, false);
        SetState(0, item);
    }
    tracking_ = false;
    return result;
}

void cToolbarMenu::SetState(int s, int item) {
    if (s == state_) return;
    // State 0 clears the hot item with -1; state 2 makes the item current and lets both arrows
    // move until MenuSelect narrows them.
    if (s == 0) item = -1;
    SetHotItem(item);
    if (s == 2) {
        canMoveRight_ = true;
        canMoveLeft_ = true;
        current_ = item;
    }
    state_ = s;
}

void cToolbarMenu::MenuSelect(QMenu* menu, int position) {
    // Right may leave for the next bar item only when the selected entry opens no submenu. Left
    // may leave only while the selection is in the popup opened from the bar.
    if (state_ <= 0) return;
    canMoveRight_ = GetSubMenu(menu, position) == nullptr;
    canMoveLeft_ = menu == openPopup_;
}

bool cToolbarMenu::FilterMessage(QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Left && canMoveLeft_) {
            SwitchToItem(NextItem(current_, true));
            return true;
        }
        if (key == Qt::Key_Right && canMoveRight_) {
            SwitchToItem(NextItem(current_, false));
            return true;
        }
        return false;
    }
    case QEvent::MouseMove: {
        const int i = ItemFromPoint(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
        if (IsItem(i) && i != current_) SwitchToItem(i);
        return false;
    }
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        // The current_ > 0 test keeps a click outside every item, which ItemFromPoint reports as
        // 0, from matching.
        if (m->button() == Qt::LeftButton && ItemFromPoint(m->globalPosition().toPoint()) == current_ && current_ > 0) {
            // The open item's own title closes its popup; nothing follows.
            if (window_) window_->postMessage(wm::CancelMode);
            return true;
        }
        return false;
    }
    default: return false;
    }
}

void cToolbarMenu::SwitchToItem(int i) {
    // Only items with a submenu are switched to; the posted CancelMode closes the open popup so
    // TrackPopup's loop picks up next_.
    if (i <= 0 || i == current_ || !bar_) return;
    if (bar_->SubMenu(i)) {
        if (window_) window_->postMessage(wm::CancelMode);
        next_ = i;
    }
}

int cToolbarMenu::NextItem(int from, bool backwards) const {
    const int n = Count();
    if (n <= 0) return -1;
    // Wraps round: with 5 items, from 1 backwards gives 5, and from 5 forwards gives 1.
    const int i = backwards ? (from <= 1 ? n : from - 1) : (from + 1 > n ? 1 : from + 1);
    return ItemSelectable(i) ? i : -1;
}

EMsgResponse cToolbarMenu::MsgResponse() const {
    return MSubclass::CurrentMessage() == wm::MenuSelect ? CallOldBefore : HandleInstead;
}

qintptr cToolbarMenu::WindowProc(QObject*, QEvent* e) {
    if (e->type() == wm::MenuSelect) {
        auto* m = static_cast<ChromeMessage*>(e);
        // The low 16 bits of wParam are the entry position; data is the menu.
        MenuSelect(static_cast<QMenu*>(m->data), int(m->wParam & 0xFFFF));
    }
    return 0;
}

namespace mDeclares {

namespace {

// g_tracker is not cleared on detach, so the installed flag guards its use.
cToolbarMenu* g_tracker = nullptr;

bool MsgFilterHookProc(QObject* receiver, QEvent* e);

class MsgFilterHook : public QObject {
public:
    bool installed = false;
    bool eventFilter(QObject* receiver, QEvent* e) override { return MsgFilterHookProc(receiver, e); }
};

MsgFilterHook& hook() {
    static MsgFilterHook h;
    return h;
}

bool MsgFilterHookProc(QObject* receiver, QEvent* e) {
    // Input of the popup loop: what reaches an open popup.
    if (!hook().installed || !g_tracker || !qobject_cast<QMenu*>(receiver)) return false;
    const QEvent::Type t = e->type();
    if (t != QEvent::KeyPress && t != QEvent::MouseMove && t != QEvent::MouseButtonPress) return false;
    return g_tracker->FilterMessage(e);
}

} // namespace

void AttachMsgFilterHook(cToolbarMenu* tracker) {
    DetachMsgFilterHook();
    g_tracker = tracker;
    if (QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(&hook());
        hook().installed = true;
    }
}

void DetachMsgFilterHook() {
    if (hook().installed && QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(&hook());
    hook().installed = false;
}

bool MsgFilterHookInstalled() { return hook().installed; }

} // namespace mDeclares

} // namespace pk
