#pragma once
// Window messages of the chrome. Where Qt has an event of the same meaning the
// message is that event (mouse press and move on the window itself, title
// change, resize); the frame messages Qt lacks are ChromeMessage events with
// numbers of their own, sent by ChromeWindow to itself and answered by its own
// handling unless a subclassing handler takes them first.

#include <QEvent>
#include <QPoint>
#include <QRect>

class QMenu;
class QObject;
class QPainter;

namespace pk {

namespace wm {
constexpr QEvent::Type make(int n) { return QEvent::Type(QEvent::User + 0x4000 + n); }

inline constexpr QEvent::Type Destroy = make(0x02);
inline constexpr QEvent::Type ActivateApp = make(0x1C);      // wParam: the application is active
inline constexpr QEvent::Type CancelMode = make(0x1F);       // closes open popups
inline constexpr QEvent::Type SetCursor = make(0x20);        // wParam: hit-test code
inline constexpr QEvent::Type DrawItem = make(0x2B);         // data: DrawItemStruct
inline constexpr QEvent::Type MeasureItem = make(0x2C);      // data: MeasureItemStruct
inline constexpr QEvent::Type StyleChanged = make(0x7D);
inline constexpr QEvent::Type NcCalcSize = make(0x83);       // wParam 1; data: QRect, window rect in, client rect out
inline constexpr QEvent::Type NcHitTest = make(0x84);        // point; result: hit-test code
inline constexpr QEvent::Type NcPaint = make(0x85);
inline constexpr QEvent::Type NcActivate = make(0x86);       // wParam: the window is active
inline constexpr QEvent::Type NcLButtonDown = make(0xA1);    // wParam: hit-test code; point
inline constexpr QEvent::Type NcLButtonUp = make(0xA2);
inline constexpr QEvent::Type NcLButtonDblClk = make(0xA3);
inline constexpr QEvent::Type SysCommand = make(0x112);      // wParam: SC_ command
inline constexpr QEvent::Type InitMenu = make(0x116);        // data: the menu
inline constexpr QEvent::Type InitMenuPopup = make(0x117);   // data: the popup; lParam: window-menu flag << 16 | position
inline constexpr QEvent::Type MenuSelect = make(0x11F);      // data: the menu; wParam: flags << 16 | position
inline constexpr QEvent::Type MenuChar = make(0x120);        // data: the menu; wParam: flags << 16 | character
inline constexpr QEvent::Type EnterMenuLoop = make(0x211);
inline constexpr QEvent::Type ExitMenuLoop = make(0x212);
} // namespace wm

// A frame message: the two arguments, the screen point of the mouse messages,
// the record some messages point to, and the window procedure's result.
class ChromeMessage : public QEvent {
public:
    explicit ChromeMessage(QEvent::Type type, qintptr wParam = 0, qintptr lParam = 0, void* data = nullptr)
        : QEvent(type), wParam(wParam), lParam(lParam), data(data) {}
    qintptr wParam;
    qintptr lParam;
    QPoint point;
    void* data;
    qintptr result = 0;
};

// Where frame messages are sent: the menus reach the owner window of their
// popup loop through this alone. The object is the one the messages go to as
// events, so a holder can watch it end.
class MessageTarget {
public:
    virtual qintptr sendMessage(QEvent::Type type, qintptr wParam = 0, qintptr lParam = 0, void* data = nullptr) = 0;
    virtual QObject* messageObject() = 0;

protected:
    ~MessageTarget() = default;
};

// Hit-test codes.
enum HitCode : int {
    HTNOWHERE = 0, HTCLIENT = 1, HTCAPTION = 2, HTSYSMENU = 3, HTMENU = 5, HTMINBUTTON = 8, HTMAXBUTTON = 9,
    HTLEFT = 10, HTRIGHT = 11, HTTOP = 12, HTTOPLEFT = 13, HTTOPRIGHT = 14, HTBOTTOM = 15, HTBOTTOMLEFT = 16,
    HTBOTTOMRIGHT = 17, HTCLOSE = 20
};

// System commands.
enum SysCmd : int { SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030, SC_CLOSE = 0xF060, SC_RESTORE = 0xF120 };

inline constexpr int WVR_REDRAW = 0x400;
inline constexpr int MF_SYSMENU = 0x2000;
inline constexpr int MNC_EXECUTE = 2;

// Menu item information as a popup keeps it.
inline constexpr unsigned MFT_STRING = 0, MFT_OWNERDRAW = 0x100, MFT_RADIOCHECK = 0x200, MFT_SEPARATOR = 0x800;
inline constexpr unsigned MFS_GRAYED = 0x3, MFS_CHECKED = 0x8, MFS_HILITE = 0x80;
inline constexpr unsigned ODT_MENU = 1;

// The measure and draw records of an owner-drawn menu item. Both name the item
// itself by its menu and position, so that items sharing a command number are
// told apart; the drawing reads the item's state from its menu.
struct MeasureItemStruct {
    unsigned CtlType = ODT_MENU;
    int itemID = 0;
    int itemWidth = 0;
    int itemHeight = 0;
    qintptr itemData = 0;
    QMenu* menu = nullptr;
    int position = -1;
};

struct DrawItemStruct {
    unsigned CtlType = ODT_MENU;
    int itemID = 0;
    QMenu* menu = nullptr;
    int position = -1;
    QPainter* hDC = nullptr;
    QRect rcItem;
    qintptr itemData = 0;
};

} // namespace pk
