/*
 * Builds ChromeMenu and the by-position item functions on QMenu actions, keeping each item's
 * owner-draw mark, command number and data as dynamic properties of its QAction. TrackPopupMenuEx
 * stores the loop's owner in the file-wide g_owner, and every ChromeMenu shown during that loop
 * reports showing, hovering, hiding and letter keys to it as frame messages. Owner-drawn items are
 * sized and painted by a shared proxy style that forwards those questions as MeasureItem and
 * DrawItem. The previous owner is put back when a loop ends, so a nested loop hands control back
 * to the outer one.
 */
#include "controls/chrome/menus.h"

#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOptionMenuItem>

namespace pk {

namespace {

// These are the property names under which each QAction keeps its owner-draw mark, data and
// command number. GetMenuItemInfo and SetMenuItemInfo read and write these same names.
const char* const kOwnerDraw = "pk.ownerDraw";
const char* const kItemData = "pk.itemData";
const char* const kItemId = "pk.itemId";

// The owner window of the popup loop in progress; none once its object has ended.
class LoopOwner {
public:
    LoopOwner() = default;
    // target_ stays a raw pointer. The QPointer on its message object is what makes the bool test
    // fail once that object is destroyed.
    explicit LoopOwner(MessageTarget* target) : target_(target), object_(target ? target->messageObject() : nullptr) {}
    MessageTarget* operator->() const { return target_; }
    explicit operator bool() const { return target_ && object_; }

private:
    MessageTarget* target_ = nullptr;
    QPointer<QObject> object_;
};

// This is empty outside any TrackPopupMenuEx call. While it is empty, every message sender in this
// file does nothing.
LoopOwner g_owner;
// A worked case: for a 20-pixel row, the arrow square is min(20, 16 - 4) = 12 pixels and sits 2
// pixels in from the item's right edge, vertically centred.
constexpr int kArrowRoom = 16;

// Returns null for a null menu or a position outside 0..count-1, so callers can pass any index.
QAction* itemAt(const QMenu* menu, int position) {
    if (!menu) return nullptr;
    const QList<QAction*> actions = menu->actions();
    return position >= 0 && position < actions.size() ? actions[position] : nullptr;
}

bool isOwnerDrawn(const QAction* a) { return a && a->property(kOwnerDraw).toBool(); }

// The menu that opened this one, if it is a popup of another.
QMenu* parentMenu(const QMenu* menu) {
    // A submenu's menuAction is associated with every menu that holds it. The first of those that
    // is not this menu is taken as the parent.
    for (QObject* o : menu->menuAction()->associatedObjects())
        if (auto* m = qobject_cast<QMenu*>(o); m && m != menu) return m;
    return nullptr;
}

// Asks the owner window of the popup loop to measure and draw the items it
// made owner-drawn; every other item is drawn as the style draws it.
class OwnerDrawStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_MenuItem) {
            const auto* menu = qobject_cast<const ChromeMenu*>(widget);
            const QAction* a = menu ? menu->styledAction() : nullptr;
            // Only items marked owner-drawn, and only while a loop owner exists, are routed to the
            // owner. Without an owner they fall back to the default drawing.
            if (isOwnerDrawn(a) && g_owner) {
                DrawItemStruct d;
                d.itemID = a->property(kItemId).toInt();
                d.menu = const_cast<ChromeMenu*>(menu);
                // The position is looked up in the actions list, so the owner can tell items that
                // share a command number apart.
                d.position = int(menu->actions().indexOf(const_cast<QAction*>(a)));
                d.hDC = painter;
                d.rcItem = option->rect;
                d.itemData = a->property(kItemData).value<qintptr>();
                g_owner->sendMessage(wm::DrawItem, 0, 0, &d);
                // The cascade arrow is the menu's own, whoever draws the item.
                if (a->menu()) {
                    QStyleOption arrow = *option;
                    const int side = std::min(option->rect.height(), kArrowRoom - 4);
                    arrow.rect = QRect(option->rect.right() - side - 2, option->rect.center().y() - side / 2, side, side);
                    QProxyStyle::drawPrimitive(PE_IndicatorArrowRight, &arrow, painter, widget);
                }
                // Returning here skips the base drawing entirely, so the owner paints the item's
                // background, text and checks itself.
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        if (type == CT_MenuItem) {
            const auto* menu = qobject_cast<const ChromeMenu*>(widget);
            const QAction* a = menu ? menu->styledAction() : nullptr;
            if (isOwnerDrawn(a) && g_owner) {
                MeasureItemStruct m;
                m.itemID = a->property(kItemId).toInt();
                m.itemData = a->property(kItemData).value<qintptr>();
                m.menu = const_cast<ChromeMenu*>(menu);
                m.position = int(menu->actions().indexOf(const_cast<QAction*>(a)));
                // The owner fills itemWidth and itemHeight during this synchronous send. For
                // example, 80 by 18 becomes an item of 96 by 18.
                g_owner->sendMessage(wm::MeasureItem, 0, 0, &m);
                // Room for the cascade arrow the menu draws, as for every owner-drawn item.
                return QSize(m.itemWidth + kArrowRoom, m.itemHeight);
            }
        }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
};

// One style instance is shared by every ChromeMenu and parented to the application. The QPointer
// recreates it if that instance has been deleted.
OwnerDrawStyle* ownerDrawStyle() {
    static QPointer<OwnerDrawStyle> style;
    if (!style) {
        style = new OwnerDrawStyle;
        style->setParent(qApp);
    }
    return style;
}

// Builds the flags half of a MenuSelect or MenuChar wParam.
int menuFlags(const QMenu* menu, const QAction* a) {
    int f = 0;
    if (a && a->menu()) f |= 0x10;  // opens a popup
    if (auto* cm = qobject_cast<const ChromeMenu*>(menu); cm && cm->isWindowMenu()) f |= MF_SYSMENU;
    return f;
}

void selectIn(QMenu* menu, QAction* a) {
    if (!g_owner || !a) return;
    // The menus that opened a popup hear of its selection too: the selection
    // is reported by the menu that holds the item.
    const int pos = int(menu->actions().indexOf(a));
    if (pos < 0) return;
    // The flags go into the high 16 bits and the position into the low 16. For example, position 3
    // of a window menu, on an item without a submenu, gives MF_SYSMENU << 16 | 3.
    g_owner->sendMessage(wm::MenuSelect, qintptr(menuFlags(menu, a)) << 16 | pos, 0, menu);
}

} // namespace

ChromeMenu::ChromeMenu(QWidget* parent) : QMenu(parent) { init(); }

ChromeMenu::ChromeMenu(const QString& title, QWidget* parent) : QMenu(title, parent) { init(); }

void ChromeMenu::init() {
    setStyle(ownerDrawStyle());
    connect(this, &QMenu::aboutToShow, this, &ChromeMenu::showing);
    connect(this, &QMenu::hovered, this, &ChromeMenu::hovered);
    connect(this, &QMenu::aboutToHide, this, &ChromeMenu::hiding);
}

void ChromeMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
    // Records the action before the style is consulted. This lets drawControl and sizeFromContents
    // learn, through styledAction, which item they are painting or sizing.
    QMenu::initStyleOption(option, action);
    styled_ = action;
}

void ChromeMenu::showing() {
    if (!g_owner) return;
    int position = 0;
    // A top-level popup reports position 0. A submenu reports where its action sits in its parent.
    if (QMenu* parent = parentMenu(this)) position = int(parent->actions().indexOf(menuAction()));
    // The window-menu flag goes in the high word and the position in the low word. The engine
    // passes only popups whose high word is zero on to its modifier.
    g_owner->sendMessage(wm::InitMenuPopup, 0, qintptr(windowMenu_ ? 1 : 0) << 16 | position, this);
}

void ChromeMenu::hovered(QAction* action) { selectIn(this, action); }

void ChromeMenu::hiding() {
    // Back in the menu that opened this one: its selection is the current one again.
    if (QMenu* parent = parentMenu(this); parent && parent->isVisible()) selectIn(parent, parent->activeAction());
}

void ChromeMenu::keyPressEvent(QKeyEvent* e) {
    const QString text = e->text();
    const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    bool ownerDrawn = false;
    for (const QAction* a : actions()) ownerDrawn = ownerDrawn || isOwnerDrawn(a);
    // The owner is asked only when at least one item is owner-drawn, no Ctrl, Alt or Meta is held,
    // and the key gives exactly one printable non-space character. Every other key gets QMenu's
    // default handling.
    if (g_owner && ownerDrawn && plain && text.size() == 1 && text[0].isPrint() && !text[0].isSpace()) {
        // The items' texts are the owner's: the owner finds the item of the letter.
        const qintptr r = g_owner->sendMessage(wm::MenuChar, qintptr(menuFlags(this, nullptr)) << 16 | text[0].unicode(), 0, this);
        // The reply carries an action code in its high 16 bits and an item position in its low 16.
        // For example, 0x00020004 is MNC_EXECUTE on position 4.
        const int how = int((r >> 16) & 0xFFFF), position = int(r & 0xFFFF);
        if (how == MNC_EXECUTE || how == 3) {
            if (QAction* a = itemAt(this, position); a && a->isEnabled() && !a->isSeparator()) {
                setActiveAction(a);
                if (how == MNC_EXECUTE) {
                    // A synthetic Return makes QMenu trigger the active action just set, exactly
                    // as a normal choice would.
                    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                    QMenu::keyPressEvent(&enter);
                }
            }
        } else if (how == 1) {
            close();
        }
        // Every owner reply consumes the key, even one that names no usable item, so QMenu's own
        // mnemonic search never runs.
        e->accept();
        return;
    }
    QMenu::keyPressEvent(e);
}

// -1 marks a null menu, as distinct from an empty one.
int GetMenuItemCount(const QMenu* menu) { return menu ? int(menu->actions().size()) : -1; }

int GetMenuItemID(const QMenu* menu, int position) {
    const QAction* a = itemAt(menu, position);
    if (!a || a->menu()) return -1;
    return a->property(kItemId).toInt();
}

QMenu* GetSubMenu(const QMenu* menu, int position) {
    const QAction* a = itemAt(menu, position);
    return a ? a->menu() : nullptr;
}

bool GetMenuItemInfo(const QMenu* menu, int position, MenuItemInfo* info) {
    const QAction* a = itemAt(menu, position);
    if (!a || !info) return false;
    info->fType = (a->isSeparator() ? MFT_SEPARATOR : MFT_STRING) | (isOwnerDrawn(a) ? MFT_OWNERDRAW : 0);
    // Radio check is reported only for checkable actions in an exclusive group.
    if (a->isCheckable() && a->actionGroup() && a->actionGroup()->isExclusive()) info->fType |= MFT_RADIOCHECK;
    info->fState = (a->isEnabled() ? 0 : MFS_GRAYED) | (a->isChecked() ? MFS_CHECKED : 0) |
                   (menu->activeAction() == a ? MFS_HILITE : 0);
    info->wID = a->property(kItemId).toInt();
    info->hSubMenu = a->menu();
    info->dwItemData = a->property(kItemData).value<qintptr>();
    info->text = a->text();
    // The shortcut is appended after a Tab only when the text has no Tab already.
    if (!info->text.contains(QLatin1Char('\t')) && !a->shortcut().isEmpty())
        info->text += QLatin1Char('\t') + a->shortcut().toString(QKeySequence::NativeText);
    return true;
}

bool SetMenuItemInfo(QMenu* menu, int position, const MenuItemInfo& info) {
    QAction* a = itemAt(menu, position);
    if (!a) return false;
    // Only the owner-draw bit, the data and the command number are written. The state, text and
    // submenu in info are not used.
    const bool ownerDraw = info.fType & MFT_OWNERDRAW;
    const bool changed = ownerDraw != isOwnerDrawn(a);
    a->setProperty(kOwnerDraw, ownerDraw);
    a->setProperty(kItemData, QVariant::fromValue(info.dwItemData));
    a->setProperty(kItemId, info.wID);
    // The StyleChange event goes out only when the owner-draw mark flips. It makes the menu
    // recompute its item sizes through the proxy style.
    if (changed) {
        // Owner-drawn items are measured again.
        QEvent e(QEvent::StyleChange);
        QCoreApplication::sendEvent(menu, &e);
    }
    return true;
}

void setMenuItemId(QAction* action, int id) { action->setProperty(kItemId, id); }

int TrackPopupMenuEx(QMenu* menu, unsigned flags, int x, int y, MessageTarget* owner, const QRect* exclude) {
    Q_UNUSED(flags);
    // A null menu, or one already showing, returns 0 without touching the owner or sending any
    // message.
    if (!menu || menu->isVisible()) return 0;
    // The current owner is saved here and restored at the end, so a loop started inside another
    // leaves the outer loop's owner in place afterwards.
    const LoopOwner previous = g_owner;
    const LoopOwner own(owner);
    g_owner = own;
    if (owner) {
        owner->sendMessage(wm::EnterMenuLoop, 1);
        owner->sendMessage(wm::InitMenu, 0, 0, menu);
    }
    QPoint at(x, y);
    if (exclude) {
        // Below the excluded rectangle, or above it where there is no room below.
        const QScreen* s = QGuiApplication::screenAt(at);
        const QRect area = s ? s->availableGeometry() : QRect();
        const int h = menu->sizeHint().height();
        // A worked case: a 300-pixel menu asked for at y = 900, on a screen whose usable bottom is
        // 1039, would end at 1200. It is therefore lifted to exclude->top() - 300, provided that
        // is not above the usable top.
        if (area.isValid() && at.y() + h > area.bottom() + 1 && exclude->top() - h >= area.top()) at.setY(exclude->top() - h);
    }
    // exec blocks in a nested event loop until the menu closes. Its return value is not used,
    // because the chosen action fires its own signals.
    menu->exec(at);
    if (own) own->sendMessage(wm::ExitMenuLoop, 1);
    g_owner = previous;
    return 1;
}

} // namespace pk
