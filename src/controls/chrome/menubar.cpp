/*
 * Paints a window frame's menu-bar titles and turns the items of their popups into owner-drawn
 * items drawn with this bar's font and colours. Attach hooks a ChromeWindow's mouse, draw-item,
 * measure-item and menu-char messages through MSubclass, so WindowProc sees them before the
 * window. Render draws the titles through the off-screen memDC_ and records each title's rectangle
 * and submenu; ItemFromPoint, SubMenu and ItemScreenRect read these by 1-based number. A left
 * press or an Alt mnemonic marks a title pressed and hands it to the cToolbarMenu tracker.
 * InitMenuPopup saves each popup item's info in store_ and marks it owner-drawn, and RestoreMenus
 * writes those infos back after tracking. hot_ and pressed_ hold the hovered and pressed title
 * numbers, and a timer polls the cursor while either is set.
 */
#include "controls/chrome/menubar.h"

#include "controls/chrome/chromewindow.h"
#include "controls/chrome/timer.h"
#include "controls/chrome/toolbarmenu.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

namespace pk {

namespace {

// Measuring and drawing share these flags, so the hidden "&" of a mnemonic counts the same in both
// and drawn text fits its measured rectangle.
constexpr int kTextFlags = Qt::TextSingleLine | Qt::TextShowMnemonic;

QSize textSize(const QFont& font, const QString& text) { return QFontMetrics(font).size(kTextFlags, text); }

// The letter after the first "&", when it stands before the last character.
QChar mnemonicOf(const QString& text) {
    const qsizetype at = text.indexOf(QLatin1Char('&'));
    // "&File" gives 'F'; "Save&" gives a null QChar because "&" is last; "a&&b" gives '&'.
    return at >= 0 && at < text.size() - 1 ? text[at + 1].toUpper() : QChar();
}

// The check and radio marks of the symbol font, as characters of any font.
QString symbolText(const QString& text) {
    if (text == QLatin1String("b")) return QString(QChar(0x2713));
    if (text == QLatin1String("h")) return QString(QChar(0x25CF));
    return text;
}

} // namespace

cMenuBar::cMenuBar() {
    font_ = QFont(QStringLiteral("MS Sans Serif"));
    font_.setPointSizeF(8.25);
    FontWithSymbols(font_);
}

cMenuBar::~cMenuBar() { Detach(); }

// The symbol font is 1.2 times the text font's point size. A 10-point font gives 12 points; a font
// sized in pixels reports no point size and falls back to 8.25 × 1.2 = 9.9.
void cMenuBar::FontWithSymbols(const QFont& font) {
    font_ = font;
    symbolFont_ = QFont(QStringLiteral("Marlett"));
    symbolFont_.setPointSizeF((font.pointSizeF() > 0 ? font.pointSizeF() : 8.25) * 1.2);
}

// These are OLE colours kept as given and translated at each paint, so system colours follow the
// current system values.
void cMenuBar::SetColors(quint32 active, quint32 over, quint32 inactive, quint32 background) {
    active_ = active;
    over_ = over;
    inactive_ = inactive;
    background_ = background;
}

// Detach runs first, so a second Attach leaves no hooks on the previous window. A fresh tracker is
// made each time. With a null window only the tracker is made and attached_ stays false.
void cMenuBar::Attach(ChromeWindow* lhWnd) {
    LockWindowUpdate(lhWnd);
    Detach();
    window_ = lhWnd;
    tracker_ = std::make_unique<cToolbarMenu>();
    tracker_->AttachOwner(lhWnd, this);
    if (lhWnd) {
        for (QEvent::Type m : {QEvent::MouseButtonPress, QEvent::MouseMove, wm::DrawItem, wm::MeasureItem, wm::MenuChar})
            MSubclass::AttachMessage(this, lhWnd, m);
        attached_ = true;
    }
    LockWindowUpdate(nullptr);
}

// Only messages hooked by Attach are unhooked, and only while attached. The tracker is released
// and hover polling stopped. The destructor relies on this.
void cMenuBar::Detach() {
    if (attached_ && window_) {
        for (QEvent::Type m : {QEvent::MouseButtonPress, QEvent::MouseMove, wm::DrawItem, wm::MeasureItem, wm::MenuChar})
            MSubclass::DetachMessage(this, window_, m);
    }
    attached_ = false;
    if (tracker_) {
        tracker_->DetachOwner();
        tracker_.reset();
    }
    stopHover();
}

// Each call rebuilds count_, itemRects_ and subMenus_ from scratch. The frame area at (lLeft, lTop
// + 2) is copied into the buffer, the titles are drawn over it, and the buffer is copied back, so
// the frame's background shows around the text.
void cMenuBar::Render(const QFont& hFnt, QImage* lhDC, int lLeft, int lTop, int lWidth, int lHeight, int lYoffset) {
    if (!hMenu_ || !lhDC) return;
    memDC_.setWidth(lWidth);
    memDC_.setHeight(lHeight);
    count_ = 0;
    itemRects_.clear();
    subMenus_.clear();
    const int items = GetMenuItemCount(hMenu_);
    QImage* buf = memDC_.hdc();
    if (items <= 0 || !buf || buf->isNull()) return;

    BitBlt(buf, 0, 0, lWidth, lHeight, lhDC, lLeft, lTop + 2);
    QPainter p(buf);
    p.setFont(hFnt);
    // Titles of text widths 30 and 40 start their text at x = 8 and x = 8 + 30 + 11 = 49. Their
    // item rectangles, widened by 2 on the left and 9 on the right, span 6..46 and 47..97 and so
    // touch.
    int x = 8;
    for (int pos = 0; pos < items; ++pos) {
        if (GetMenuItemID(hMenu_, pos) != -1) continue;  // only items that open a popup
        MenuItemInfo info;
        GetMenuItemInfo(hMenu_, pos, &info);
        const QString text = info.text.left(127);
        const QSize ts = textSize(hFnt, text);
        const QRect textRect(x, 2, ts.width(), std::min(ts.height(), lHeight));
        const QRect item = textRect.adjusted(-2, -2, 2 + 7, 2);
        // Titles are numbered from 1, so 0 in hot_ or pressed_ means none.
        const int i = ++count_;
        const bool pressed = i == pressed_, hot = i == hot_;
        QRect at = textRect;
        // A pressed title under the cursor is sunken with its text nudged by one pixel. Pressed or
        // hot alone gives a raised edge, and neither gives the plain active colour.
        if (pressed && hot) {
            p.setPen(colorOf(TranslateColor(over_)));
            DrawEdge(p, item, BDR_SUNKENOUTER, BF_RECT);
            at.translate(1, 1);
        } else if (pressed || hot) {
            p.setPen(colorOf(TranslateColor(over_)));
            DrawEdge(p, item, BDR_RAISEDINNER, BF_RECT);
        } else {
            p.setPen(colorOf(TranslateColor(active_)));
        }
        p.drawText(at, Qt::AlignLeft | Qt::AlignTop | kTextFlags, text);
        // Rectangles are kept relative to the window's top-left moved down by captionHeight_, the
        // origin ItemFromPoint and ItemScreenRect add back.
        itemRects_.push_back(item.translated(lLeft, lYoffset));
        subMenus_.emplace_back(GetSubMenu(hMenu_, pos));
        x += ts.width() + 11;
    }
    p.end();
    BitBlt(lhDC, lLeft, lTop + 2, lWidth, lHeight, buf, 0, 0);
}

// This is 0 when the last Render drew no titles.
int cMenuBar::HotItemFromCursor() const { return count_ == 0 ? 0 : ItemFromPoint(QCursor::pos()); }

// The result is the 1-based number of the first title rectangle containing the screen point, or 0
// when none does or no window is attached.
int cMenuBar::ItemFromPoint(const QPoint& screen) const {
    if (!window_) return 0;
    const QPoint origin = window_->mapToGlobal(QPoint(0, 0)) + QPoint(0, captionHeight_);
    const QPoint p = screen - origin;
    for (int i = 0; i < int(itemRects_.size()); ++i)
        if (itemRects_[size_t(i)].contains(p)) return i + 1;
    return 0;
}

// Numbers outside 1..count_ give null.
QMenu* cMenuBar::SubMenu(int i) const { return i >= 1 && i <= count_ ? subMenus_[size_t(i - 1)].data() : nullptr; }

QRect cMenuBar::ItemScreenRect(int i) const {
    if (i < 1 || i > count_ || !window_) return {};
    return itemRects_[size_t(i - 1)].translated(window_->mapToGlobal(QPoint(0, 0)) + QPoint(0, captionHeight_));
}

void cMenuBar::repaintFrame() {
    if (window_) window_->sendMessage(wm::NcPaint);
}

void cMenuBar::SetPressed(int i, bool on) {
    // Turning off a title that is not the pressed one leaves pressed_ unchanged.
    if (on) pressed_ = i;
    else if (i == pressed_) pressed_ = -1;
    repaintFrame();
}

void cMenuBar::SetHotItem(int i) {
    hot_ = i;
    repaintFrame();
}

void cMenuBar::stopHover() {
    if (timer_) timer_->setInterval(0);
}

// This runs on each mouse move and, through the timer, every 50 ms while a title is hot or
// pressed, so hot_ follows the cursor even when no move messages arrive. The frame is repainted
// only when the hot title changes.
void cMenuBar::TrackHover() {
    const int hot = HotItemFromCursor();
    if (hot != hot_) {
        hot_ = hot;
        repaintFrame();
    }
    // The timer is made once and connected once, so repeated calls do not stack connections.
    if (!timer_) {
        timer_ = std::make_unique<CTimer>();
        connect(timer_.get(), &CTimer::ThatTime, this, &cMenuBar::TrackHover);
    }
    if (hot_ > 0 || pressed_ > 0) {
        // A pressed title stays pressed only while the left button is held.
        if (pressed_ > 0 && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
            pressed_ = 0;
            repaintFrame();
        }
        timer_->setInterval(50);
    } else {
        timer_->setInterval(0);
    }
}

// vKey is compared with the uppercased mnemonic's code, so "&File" matches 70, the code of 'F'.
// The loop does not stop at a match: every title with that letter is pressed and tracked in turn,
// with the menus restored after each. The result is true if any title matched.
bool cMenuBar::AltKeyAccelerator(int vKey) {
    if (!hMenu_ || !tracker_) return false;
    // A popup of the bar is open: giving its items back or pressing another
    // title now would spoil it, and the key is the popup's.
    if (tracker_->tracking()) return false;
    bool found = false;
    int bar = 0;  // the number the item has on the bar
    const int items = GetMenuItemCount(hMenu_);
    // Checking hMenu_ in the condition ends the loop if the menu is cleared during tracking.
    for (int pos = 0; pos < items && hMenu_; ++pos) {
        // Only the items the bar shows have a number there.
        if (GetMenuItemID(hMenu_, pos) != -1) continue;
        // Counting only popup titles gives the same numbers Render uses.
        ++bar;
        MenuItemInfo info;
        GetMenuItemInfo(hMenu_, pos, &info);
        const QChar m = mnemonicOf(info.text.left(127));
        if (m.isNull() || m.unicode() != vKey) continue;
        SetPressed(bar, true);
        stopHover();
        tracker_->TrackPopup(PressedItem());
        RestoreMenus();
        found = true;
    }
    return found;
}

// The result is true if the popup was already seen since the last RestoreMenus. Otherwise the
// popup is recorded and the result is false.
bool cMenuBar::RegisterPopup(QMenu* popup) {
    for (const auto& m : converted_)
        if (m == popup) return true;
    converted_.emplace_back(popup);
    return false;
}

// The result is the 1-based store_ index, or 0 when the menu and position were never stored.
int cMenuBar::FindItem(const QMenu* menu, int position) const {
    for (size_t i = 0; i < store_.size(); ++i)
        if (store_[i].menu == menu && store_[i].position == position) return int(i) + 1;
    return 0;
}

void cMenuBar::StoreItemInfo(int index, QMenu* menu, int position, const MenuItemInfo& info) {
    // index is 1-based and must already exist in store_.
    StoredItem& e = store_[size_t(index - 1)];
    e.menu = menu;
    e.position = position;
    e.info = info;
    const qsizetype tab = info.text.indexOf(QLatin1Char('\t'));
    // Only the first tab splits: "&Open\tCtrl+O" gives caption "&Open", shortcut "Ctrl+O" and
    // mnemonic 'O'.
    e.caption = tab < 0 ? info.text : info.text.left(tab);
    e.shortcut = tab < 0 ? QString() : info.text.mid(tab + 1);
    e.mnemonic = mnemonicOf(e.caption);
}

int cMenuBar::AddItem(QMenu* menu, int position, const MenuItemInfo& info) {
    store_.emplace_back();
    const int index = int(store_.size());
    StoreItemInfo(index, menu, position, info);
    return index;
}

// On a popup's first sight, each item is appended and, unless already owner-drawn, rewritten as
// owner-drawn with dwItemData set to its store index. On later sights, only stored items refresh,
// and items added since get no entry. Afterwards every stored item of the popup shares the widest
// caption and shortcut widths, so shortcuts line up in one column.
void cMenuBar::InitMenuPopup(QMenu* popup) {
    if (!popup) return;
    const bool known = RegisterPopup(popup);
    int widest = 0, widestShortcut = 0;
    const int items = GetMenuItemCount(popup);
    for (int pos = 0; pos < items; ++pos) {
        MenuItemInfo info;
        GetMenuItemInfo(popup, pos, &info);
        info.text = info.text.left(127);
        int index = 0;
        if (known) {
            // An item is found by its own menu and position, whatever its data says.
            index = FindItem(popup, pos);
            // An item already owner-drawn keeps its saved info, so RestoreMenus still writes back
            // the original rather than the owner-drawn form.
            if (index > 0 && !(info.fType & MFT_OWNERDRAW)) {
                StoreItemInfo(index, popup, pos, info);
                MenuItemInfo drawn = info;
                drawn.fType |= MFT_OWNERDRAW;
                drawn.dwItemData = index;
                SetMenuItemInfo(popup, pos, drawn);
            }
        } else {
            index = AddItem(popup, pos, info);
            if (!(info.fType & MFT_OWNERDRAW)) {
                MenuItemInfo drawn = info;
                drawn.fType |= MFT_OWNERDRAW;
                drawn.dwItemData = index;
                SetMenuItemInfo(popup, pos, drawn);
            }
        }
        if (index >= 1 && index <= int(store_.size())) {
            const StoredItem& e = store_[size_t(index - 1)];
            const QSize cs = textSize(font_, e.caption);
            widest = std::max(widest, cs.width() + 1);
            if (!e.shortcut.isEmpty()) widestShortcut = std::max(widestShortcut, textSize(font_, e.shortcut).width() + 1);
            // The last measured item sets the text height that MeasureItem uses for every item.
            itemTextHeight_ = cs.height() + 1;
        }
    }
    for (StoredItem& e : store_) {
        if (e.menu != popup) continue;
        e.captionWidth = widest;
        e.shortcutWidth = widestShortcut;
    }
}

// Clearing both lists after writing every saved info back makes the next InitMenuPopup treat each
// popup as new.
void cMenuBar::RestoreMenus() {
    for (const StoredItem& e : store_)
        if (e.menu) SetMenuItemInfo(e.menu, e.position, e.info);
    store_.clear();
    converted_.clear();
}

qintptr cMenuBar::MeasureItem(MeasureItemStruct* m) {
    MenuItemInfo info;
    GetMenuItemInfo(m->menu, m->position, &info);
    int captionWidth = 0, shortcutWidth = 0;
    if (const int index = FindItem(m->menu, m->position)) {
        captionWidth = store_[size_t(index - 1)].captionWidth;
        shortcutWidth = store_[size_t(index - 1)].shortcutWidth;
    } else {
        // An item the bar never stored is measured by its own text.
        const qsizetype tab = info.text.indexOf(QLatin1Char('\t'));
        captionWidth = textSize(font_, tab < 0 ? info.text : info.text.left(tab)).width() + 1;
        if (tab >= 0) shortcutWidth = textSize(font_, info.text.mid(tab + 1)).width() + 1;
    }
    // A caption of 60 with a shortcut of 40 gives 60 + 40 + 38 = 138. The same caption without a
    // shortcut gives 90.
    m->itemWidth = shortcutWidth > 0 ? captionWidth + shortcutWidth + 38 : captionWidth + 30;
    m->itemHeight = (info.fType & MFT_SEPARATOR) ? 6 : itemTextHeight_ + 8;
    return 0;
}

void cMenuBar::DrawItemText(QPainter& p, const QString& text, const QRect& r, bool disabled, int format) const {
    // The symbol font is recognised by family name, and its letters are swapped for marks every
    // font has.
    const bool symbol = p.font().family() == QLatin1String("Marlett");
    const QString shown = symbol ? symbolText(text) : text;
    // Disabled text is drawn twice: the highlight one pixel down and right, then the shadow on
    // top, for an embossed look. The caller's pen is restored.
    if (disabled) {
        const QPen pen = p.pen();
        p.setPen(colorOf(TranslateColor(kColor3DHighlight)));
        p.drawText(r.translated(1, 1), format, shown);
        p.setPen(colorOf(TranslateColor(kColorBtnShadow)));
        p.drawText(r, format, shown);
        p.setPen(pen);
    } else {
        p.drawText(r, format, shown);
    }
}

// The buffer only grows, to at least (w + 1) × (h + 1). The item is drawn at its origin and then
// copied to d->hDC at the item's top-left. Captions start at x = 24 and shortcuts at 24 +
// captionWidth + 8, so a caption width of 61 puts the shortcut at 93. An item missing from store_
// gets only its background, check mark and highlight.
void cMenuBar::DrawItem(DrawItemStruct* d) {
    if (!d->hDC || !d->menu) return;
    const QRect item = d->rcItem;
    const int w = item.width(), h = item.height();
    memDC_.setWidth(w + 1);
    memDC_.setHeight(h + 1);
    QImage* buf = memDC_.hdc();
    if (!buf || buf->isNull()) return;
    const QRect rc(0, 0, w, h);
    {
        QPainter p(buf);
        p.setFont(font_);
        p.fillRect(rc, colorOf(TranslateColor(background_)));
        MenuItemInfo info;
        GetMenuItemInfo(d->menu, d->position, &info);
        if (info.fType & MFT_SEPARATOR) {
            const QRect band(rc.left() + 8, rc.top() + (h - 2) / 2, w - 16, 2);
            DrawEdge(p, band, BDR_SUNKENOUTER, BF_TOP | BF_BOTTOM);
        } else {
            const bool disabled = (info.fState & 3) == MFS_GRAYED;
            const bool checked = info.fState & MFS_CHECKED;
            const bool hilite = info.fState & MFS_HILITE;
            const bool radio = info.fType & MFT_RADIOCHECK;
            p.setPen(colorOf(TranslateColor(hilite ? over_ : active_)));
            if (checked) {
                // The check box is square: 4 pixels in from the item, 2 more on the left, and as
                // wide as it is high plus one.
                QRect box = rc.adjusted(4, 4, -4, -4);
                box.setLeft(box.left() + 2);
                box.setWidth(box.height() + 1);
                DrawEdge(p, box, BDR_SUNKENOUTER, BF_RECT);
                QFont symbols = symbolFont_;
                p.setFont(symbols);
                DrawItemText(p, radio ? QStringLiteral("h") : QStringLiteral("b"), box, disabled,
                             Qt::AlignCenter | Qt::TextSingleLine);
                p.setFont(font_);
            }
            if (const int index = FindItem(d->menu, d->position)) {
                const StoredItem& e = store_[size_t(index - 1)];
                DrawItemText(p, e.caption, QRect(24, 0, std::max(0, w - 24), h), disabled, Qt::AlignVCenter | kTextFlags);
                if (!e.shortcut.isEmpty()) {
                    const int sx = 24 + e.captionWidth + 8;
                    DrawItemText(p, e.shortcut, QRect(sx, 0, std::max(0, w - sx), h), disabled, Qt::AlignVCenter | kTextFlags);
                }
            }
            if (hilite && !disabled) DrawEdge(p, rc.adjusted(2, 0, -2, 0), BDR_RAISEDINNER, BF_RECT);
        }
    }
    d->hDC->drawImage(item.topLeft(), *buf, rc);
}

qintptr cMenuBar::MenuChar(QMenu* popup, QChar c) const {
    const QChar up = c.toUpper();
    for (const StoredItem& e : store_)
        if (e.menu == popup && !e.mnemonic.isNull() && e.mnemonic == up) return qintptr(e.position) | 0x20000;
    return 0;
}

qintptr cMenuBar::WindowProc(QObject* hwnd, QEvent* e) {
    auto callOld = [&] { return MSubclass::CallOldWindowProc(hwnd, e); };
    const QEvent::Type type = e->type();
    // A draw request that is not for a menu goes to the old procedure, but 0 is returned either
    // way.
    if (type == wm::DrawItem || type == wm::MeasureItem || type == wm::MenuChar) {
        auto* m = static_cast<ChromeMessage*>(e);
        if (type == wm::DrawItem) {
            auto* d = static_cast<DrawItemStruct*>(m->data);
            if (!d || d->CtlType != ODT_MENU) callOld();
            else DrawItem(d);
            return 0;
        }
        if (type == wm::MeasureItem) {
            auto* s = static_cast<MeasureItemStruct*>(m->data);
            if (!s || s->CtlType != ODT_MENU) return callOld();
            return MeasureItem(s);
        }
        // The high word of wParam carries flags and the low word the character; system-menu
        // characters are always passed on.
        if (!((m->wParam >> 16) & MF_SYSMENU)) {
            const qintptr r = MenuChar(static_cast<QMenu*>(m->data), QChar(char16_t(m->wParam & 0xFFFF)));
            if (r > 0) return r;
        }
        return callOld();
    }
    if (type == QEvent::MouseMove) {
        // The old procedure runs first so the window handles the event before hover tracking
        // repaints the frame.
        const qintptr r = callOld();
        TrackHover();
        return r;
    }
    if (type == QEvent::MouseButtonPress) {
        const qintptr r = callOld();
        if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) return r;
        const int before = pressed_;
        // A left press off every title sets pressed_ to 0.
        pressed_ = HotItemFromCursor();
        if (pressed_ != before) repaintFrame();
        if (pressed_ > 0 && tracker_) {
            stopHover();
            // The menus are restored right after tracking, so owner-drawn items never outlive the
            // popup session.
            tracker_->TrackPopup(pressed_);
            RestoreMenus();
        }
        return r;
    }
    return callOld();
}

} // namespace pk
