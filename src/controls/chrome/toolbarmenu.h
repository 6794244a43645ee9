#pragma once
// Opens the popup of a menu-bar item under the item and keeps bar and popup in
// step while it is open: the item shows pressed, Left and Right move to the
// neighbouring item, moving the pointer onto another item opens that item's
// popup instead, and clicking the open item's own title closes the popup. The
// tracker sees the popup loop's input through an application-wide filter that
// runs only while a popup is open, and the selection through MenuSelect.

#include "controls/chrome/subclass.h"

#include <QPointer>
#include <QRect>

class QMenu;

namespace pk {

class ChromeWindow;

// What the tracker uses of the bar it serves: its items, numbered from 1.
class MenuBarItems {
public:
    virtual int ItemFromPoint(const QPoint& screen) const = 0;
    virtual int Count() const = 0;
    virtual QMenu* SubMenu(int i) const = 0;
    virtual void SetPressed(int i, bool on) = 0;
    virtual QRect ItemScreenRect(int i) const = 0;
    virtual int PressedItem() const = 0;
    virtual void SetHotItem(int i) = 0;

protected:
    ~MenuBarItems() = default;
};

class cToolbarMenu : public ISubclass {
public:
    cToolbarMenu() = default;
    cToolbarMenu(const cToolbarMenu&) = delete;
    cToolbarMenu& operator=(const cToolbarMenu&) = delete;
    ~cToolbarMenu() override;

    void AttachOwner(ChromeWindow* window, MenuBarItems* bar);
    void DetachOwner();
    // Opens the item's popup, and the popups the user moves to; returns the
    // result of the last popup shown (0 when none was).
    int TrackPopup(int item);

    MenuBarItems* MenuBar() const { return bar_; }
    int ItemFromPoint(const QPoint& screen) const;
    bool IsItem(int i) const { return i > 0; }
    void SetItemPressed(int i, bool on);
    QRect GetItemRect(int i) const;
    int PressedItem() const;
    void SetHotItem(int i);
    bool ItemSelectable(int) const { return true; }
    int Count() const;
    void PopupParams(const QRect& r, QPoint& point, QRect& exclude) const;

    void SetState(int s, int item);
    void MenuSelect(QMenu* menu, int position);
    // A message of the popup loop; true when it was used and must be dropped.
    bool FilterMessage(QEvent* e);
    void SwitchToItem(int i);
    int NextItem(int from, bool backwards) const;

    bool tracking() const { return tracking_; }

    EMsgResponse MsgResponse() const override;
    void setMsgResponse(EMsgResponse) override {}
    qintptr WindowProc(QObject* hwnd, QEvent* message) override;

private:
    int state_ = 0;
    bool canMoveRight_ = false;
    bool canMoveLeft_ = false;
    QPointer<QMenu> openPopup_;
    int current_ = 0;
    int next_ = -1;
    bool tracking_ = false;
    QPointer<ChromeWindow> window_;
    bool attached_ = false;
    MenuBarItems* bar_ = nullptr;
};

namespace mDeclares {
void AttachMsgFilterHook(cToolbarMenu* tracker);
void DetachMsgFilterHook();
bool MsgFilterHookInstalled();
} // namespace mDeclares

} // namespace pk
