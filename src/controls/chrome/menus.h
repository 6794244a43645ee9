#pragma once
// Popup menus as the window chrome uses them: items read and written by
// position through one record of their information; owner-drawn items, which
// the owner window of the open popup measures and draws (MeasureItem,
// DrawItem); and the popup loop, which tells the owner window what happens
// (EnterMenuLoop, InitMenu, InitMenuPopup, MenuSelect, MenuChar, ExitMenuLoop).

#include "controls/chrome/message.h"

#include <QMenu>
#include <QString>

class QStyleOptionMenuItem;

namespace pk {

// A popup whose items may be owner-drawn. Its submenus are ChromeMenus too.
class ChromeMenu : public QMenu {
    Q_OBJECT
public:
    explicit ChromeMenu(QWidget* parent = nullptr);
    explicit ChromeMenu(const QString& title, QWidget* parent = nullptr);

    // The window's system menu (its items are the window's commands).
    void setWindowMenu(bool on) { windowMenu_ = on; }
    bool isWindowMenu() const { return windowMenu_; }

    // The item the style is asked about (set just before each question).
    const QAction* styledAction() const { return styled_; }

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void init();
    void showing();
    void hovered(QAction* action);
    void hiding();

    mutable const QAction* styled_ = nullptr;
    bool windowMenu_ = false;
};

struct MenuItemInfo {
    unsigned fType = MFT_STRING;
    unsigned fState = 0;
    int wID = 0;
    QMenu* hSubMenu = nullptr;
    qintptr dwItemData = 0;
    QString text;  // the caption, a Tab and the shortcut when the item has one
};

int GetMenuItemCount(const QMenu* menu);
// The item's command number; -1 for an item that opens a popup or a position
// without an item.
int GetMenuItemID(const QMenu* menu, int position);
QMenu* GetSubMenu(const QMenu* menu, int position);
bool GetMenuItemInfo(const QMenu* menu, int position, MenuItemInfo* info);
// Writes the owner-draw mark of the type, the command number and the data.
bool SetMenuItemInfo(QMenu* menu, int position, const MenuItemInfo& info);
void setMenuItemId(QAction* action, int id);

// Shows the popup at (x, y) keeping clear of `exclude` and returns when it
// closes: 1 when it was shown, 0 otherwise. A chosen item triggers its action.
int TrackPopupMenuEx(QMenu* menu, unsigned flags, int x, int y, MessageTarget* owner, const QRect* exclude);
inline constexpr unsigned TPM_VERTICAL = 0x40;

} // namespace pk
