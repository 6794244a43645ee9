#pragma once
// The top-level items of a window's menu as a flat bar inside the skinned
// caption, and owner-drawn popups. Clicks and moves over the bar reach the
// window as client mouse events (the frame engine answers the menu band as
// client area), so the bar takes the window's mouse presses and moves, and the
// draw, measure and menu-character messages of its popups. A 50 ms timer
// follows the pointer while an item is hot or pressed.

#include "controls/chrome/memdc.h"
#include "controls/chrome/menus.h"
#include "controls/chrome/subclass.h"
#include "controls/chrome/toolbarmenu.h"

#include <QFont>
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class QPainter;

namespace pk {

class CTimer;
class ChromeWindow;

class cMenuBar : public QObject, public ISubclass, public MenuBarItems {
    Q_OBJECT
public:
    cMenuBar();
    ~cMenuBar() override;

    void sethMenu(QMenu* hTheMenu) { hMenu_ = hTheMenu; }
    QMenu* hMenu() const { return hMenu_; }
    void Attach(ChromeWindow* lhWnd);
    void Detach();
    void setCaptionHeight(int lHeight) { captionHeight_ = lHeight; }
    // Draws the bar into lhDC at (lLeft, lTop + 2); the item rectangles are kept
    // moved by (lLeft, lYoffset).
    void Render(const QFont& hFnt, QImage* lhDC, int lLeft, int lTop, int lWidth, int lHeight, int lYoffset);

    void setFont(const QFont& font) { font_ = font; }
    QFont Font() const { return font_; }
    void FontWithSymbols(const QFont& font);
    void SetColors(quint32 active, quint32 over, quint32 inactive, quint32 background);
    bool AltKeyAccelerator(int vKey);
    int HotItemFromCursor() const;
    int ItemFromPoint(const QPoint& screen) const override;
    int Count() const override { return count_; }
    QMenu* SubMenu(int i) const override;
    void SetPressed(int i, bool on) override;
    QRect ItemScreenRect(int i) const override;
    int PressedItem() const override { return pressed_; }
    int HotItem() const { return hot_; }
    void SetHotItem(int i) override;
    void InitMenuPopup(QMenu* popup);
    void RestoreMenus();

    ChromeWindow* window() const { return window_; }
    cToolbarMenu* tracker() const { return tracker_.get(); }
    CTimer* hoverTimer() const { return timer_.get(); }
    int storeCount() const { return int(store_.size()); }

    EMsgResponse MsgResponse() const override { return HandleInstead; }
    void setMsgResponse(EMsgResponse) override {}
    qintptr WindowProc(QObject* hwnd, QEvent* message) override;

private:
    struct StoredItem {
        QPointer<QMenu> menu;
        int position = 0;
        MenuItemInfo info;
        QString caption, shortcut;
        QChar mnemonic;
        int captionWidth = 0, shortcutWidth = 0;
    };

    void TrackHover();
    void repaintFrame();
    void DrawItem(DrawItemStruct* d);
    qintptr MeasureItem(MeasureItemStruct* m);
    qintptr MenuChar(QMenu* popup, QChar c) const;
    void DrawItemText(QPainter& p, const QString& text, const QRect& r, bool disabled, int format) const;
    int FindItem(const QMenu* menu, int position) const;
    void StoreItemInfo(int index, QMenu* menu, int position, const MenuItemInfo& info);
    int AddItem(QMenu* menu, int position, const MenuItemInfo& info);
    bool RegisterPopup(QMenu* popup);
    void stopHover();

    cMemDC memDC_;
    std::unique_ptr<cToolbarMenu> tracker_;
    QPointer<QMenu> hMenu_;
    QPointer<ChromeWindow> window_;
    bool attached_ = false;
    std::vector<QRect> itemRects_;
    std::vector<QPointer<QMenu>> subMenus_;
    int count_ = 0;
    int pressed_ = 0;
    int hot_ = 0;
    quint32 active_ = 0, over_ = 0, inactive_ = 0, background_ = 0x00FFFFFF;
    int captionHeight_ = 0;
    std::vector<StoredItem> store_;
    std::vector<QPointer<QMenu>> converted_;
    QFont font_;
    QFont symbolFont_;
    int itemTextHeight_ = 0;
    std::unique_ptr<CTimer> timer_;
};

} // namespace pk
