// Mouse, keyboard, focus and container changes; the events they raise; check
// and option modes; the hover timer; drag and drop.

#include "controls/button/optiongroups.h"
#include "controls/button/qxbutton.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace pk {

namespace {
// The window under a point, as the window system finds it: a disabled window is
// passed over for the one it lies on, so a button disabled under the cursor is no
// longer under it.
QWidget* windowFromPoint(const QPoint& global) {
    QWidget* w = QApplication::widgetAt(global);
    while (w && !w->isEnabled()) w = w->isWindow() ? nullptr : w->parentWidget();
    return w;
}

// Maps one Qt button to the event's button bit: left 1, right 2, middle 4, any other 0.
short vbButton(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

short vbButtons(Qt::MouseButtons b) {
    // ORs the bits of every held button; for example, left with middle gives 5.
    return short((b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0));
}

short vbShift(Qt::KeyboardModifiers m) {
    // Shift is 1, Ctrl 2 and Alt 4; for example, Ctrl+Alt gives 6.
    return short((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0));
}

// The key codes the events carry.
short vbKeyCode(int key) {
    // Qt's values for A–Z, 0–9 and space are their ASCII codes, so they pass through unchanged. F1
    // gives 112 and F5 gives 116. Keys not listed give 0, and a 0 code raises no KeyDown or KeyUp.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Space) return short(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return short(112 + key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Meta: return 91;
    case Qt::Key_Menu: return 93;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    // Each punctuation key gets one code for its shifted and unshifted characters.
    case Qt::Key_Semicolon: case Qt::Key_Colon: return 186;
    case Qt::Key_Equal: case Qt::Key_Plus: return 187;
    case Qt::Key_Comma: case Qt::Key_Less: return 188;
    case Qt::Key_Minus: case Qt::Key_Underscore: return 189;
    case Qt::Key_Period: case Qt::Key_Greater: return 190;
    case Qt::Key_Slash: case Qt::Key_Question: return 191;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return 192;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return 219;
    case Qt::Key_Backslash: case Qt::Key_Bar: return 220;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return 221;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return 222;
    default: return 0;
    }
}

// The codes 37–40 are Left, Up, Right and Down as vbKeyCode returns them.
bool isArrow(short code) { return code >= 37 && code <= 40; }

// The scan codes of the arrow keys, as the container's key-down carries them.
quint32 arrowScanCode(int key) {
    switch (key) {
    case Qt::Key_Right: return 0x4D;
    case Qt::Key_Down: return 0x50;
    case Qt::Key_Left: return 0x4B;
    // Only arrow keys reach this function, so the default stands for Up.
    default: return 0x48;
    }
}

// Clipboard format numbers of the drag-and-drop events.
short dataFormat(const QString& mime) {
    if (mime == QLatin1String("text/plain")) return 1;
    if (mime.startsWith(QLatin1String("image/"))) return 2;
    if (mime == QLatin1String("text/uri-list")) return 15;
    if (mime == QLatin1String("text/rtf")) return -16639;
    // Formats not listed give 0.
    return 0;
}

// The effect a handler left decides the drop: the proposed action when it is
// allowed, else copy, else move; no allowed action refuses the drop.
void acceptEffect(QDropEvent* e, qint32 effect) {
    // The handler's effect is masked by what the source allows. For example, if the handler leaves
    // Copy|Move, the source allows Move|Link and proposes Link, then Move is chosen.
    const Qt::DropActions allowed = Qt::DropActions(effect) & e->possibleActions();
    if (!allowed) return e->ignore();
    e->setDropAction(allowed & e->proposedAction() ? e->proposedAction() : (allowed & Qt::CopyAction ? Qt::CopyAction : Qt::MoveAction));
    e->accept();
}
} // namespace

// Data of a drag that starts on the button: a format promised in OLEStartDrag
// (stored empty) is asked for through OLESetData when a target reads it.
class QxButtonDragData : public QMimeData {
public:
    explicit QxButtonDragData(QxButton* owner) : owner_(owner) {}

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        // The data is asked for only for a promised format whose stored bytes are still empty.
        // asking_ stops a handler that reads the same data from raising the signal again.
        if (owner_ && !asking_ && formats().contains(mimeType) &&
            QMimeData::retrieveData(mimeType, QMetaType(QMetaType::QByteArray)).toByteArray().isEmpty()) {
            asking_ = true;
            short format = dataFormat(mimeType);
            // The const_cast lets the handler store the data on this same object, which the base
            // read below then returns.
            emit owner_->OLESetData(const_cast<QxButtonDragData*>(this), format);
            asking_ = false;
        }
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    // A QPointer, so a button destroyed during the drag leaves owner_ null and no signal is
    // raised.
    QPointer<QxButton> owner_;
    mutable bool asking_ = false;
};

// --- Host events -------------------------------------------------------------

bool QxButton::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::Shortcut:
        // The access-key shortcut is consumed even when the button is disabled or has no key.
        if (isEnabled() && !accessKey_.isNull()) AccessKeyPress(accessKey_.unicode());
        return true;
    case QEvent::UngrabMouse:
        // A lost mouse grab in the middle of a press drops the pressed look, and the event still
        // goes on to QWidget.
        clearPressedLook();
        break;
    case QEvent::ParentChange:
        // A new parent brings a new container, so its back colour and option group are taken
        // again.
        followContainer();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

void QxButton::changeEvent(QEvent* e) {
    switch (e->type()) {
    case QEvent::EnabledChange: {
        // The stored own flag is compared so that enabled changes inherited from an ancestor cause
        // no work.
        const bool own = Enabled();
        if (own == ownEnabled_) break;  // only an ancestor changed
        ownEnabled_ = own;
        // While loading, only the flag is recorded, with no redraw or mark.
        if (loading_) break;
        if (!own) {
            // Disabling drops any press in progress, so a later release cannot click.
            buttonDown_ = buttonHeld_ = false;
            pressedHere_ = {};
        }
        // For command buttons with shapes up to DiagonalBoth whose style ties the region to the
        // enabled state, the region and layout are rebuilt. This is done inside
        // DelayDrawing(true/false), so that only one finished picture is shown.
        if (traits().regionFollowsEnabled && mode_ == CommandButtonMode && shape_ <= DiagonalBoth) {
            DelayDrawing(true);
            CreateButtonRegion();
            CalculateLayout(false);
            DelayDrawing(false);
        } else {
            RedrawButton();
        }
        mark("Enabled");
        break;
    }
    case QEvent::FontChange:
        // The caption font is always rebuilt, even while loading; the layout waits. "Font" is
        // marked only when the font was set on this widget, not inherited.
        UpdateResources(QStringLiteral("Font"));
        if (loading_) break;
        CalculateLayout(false);
        RedrawButton();
        if (testAttribute(Qt::WA_SetFont)) mark("Font");
        break;
    case QEvent::PaletteChange:
        AmbientChanged("BackColor");
        break;
    default:
        break;
    }
    QWidget::changeEvent(e);
}

void QxButton::followContainer() {
    AmbientChanged("BackColor");
    QWidget* c = container();
    // The option group changes only for option buttons whose container differs from the one they
    // joined.
    if (mode_ != OptionButtonMode || joined_ == c) return;
    if (joined_) optiongroups::leave(joined_, this);
    joined_ = nullptr;
    // Joins the new container's group. If this button is selected, the members already there are
    // cleared first.
    OptionToggle(1);
}

bool QxButton::displayAsDefault() const { return hasFocus(); }

void QxButton::AmbientChanged(const char* name) {
    const QByteArray n(name);
    if (n == "DisplayAsDefault") {
        // The default look is shown when the button has the focus and either draws its focus
        // rectangle or is in design mode.
        defaultLook_ = displayAsDefault() && (showFocusRect_ || designMode());
        const bool frameCustom = (shape_ == Custom || shape_ == CustomShadedEdge) && designMode();
        // For custom shapes in design mode, the hover flag is set only for this one redraw, so the
        // default look is drawn as the hover frame.
        if (frameCustom) hoverFlag_ = defaultLook_;
        RedrawButton();
        if (frameCustom) hoverFlag_ = false;
    } else if (n == "BackColor") {
        QWidget* c = container();
        if (!c) return;
        // With no container, the old colour stays. The colour is the container's palette colour
        // for its background role.
        containerBackColor_ = button::fromQRgb(c->palette().color(c->backgroundRole()).rgb());
        // Only shapes past DiagonalBoth, or styles that read the container's colour, need a
        // redraw.
        if (shape_ > DiagonalBoth || traits().readsContainerBack) RedrawButton();
    }
}

void QxButton::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // A focused button shown in design mode draws its default look at once.
    if (designMode() && showFocusRect_ && displayAsDefault()) {
        defaultLook_ = true;
        RedrawButton();
    }
}

void QxButton::hideEvent(QHideEvent* e) {
    clearPressedLook();
    QWidget::hideEvent(e);
}

void QxButton::clearPressedLook() {
    // The record of presses is always cleared, but a redraw happens only if the button looked
    // pressed.
    pressedHere_ = {};
    if (!buttonDown_ && !buttonHeld_) return;
    buttonDown_ = buttonHeld_ = false;
    RedrawButton();
}

// --- Mouse -------------------------------------------------------------------

void QxButton::MouseDownHandling(short button, short shift, float x, float y) {
    // The button is kept for HostClick and DoubleClick, which act only when it is 1.
    clickButton_ = button;
    if (button == 1) {
        buttonDown_ = true;
        buttonHeld_ = true;
        drawingDelayed_ = false;
        RedrawButton();  // the mouse stays with the button until released
    }
    emit MouseDown(button, shift, x, y);
}

void QxButton::mousePressEvent(QMouseEvent* e) {
    // This flag tells mouseDoubleClickEvent that the second press has already had its press
    // handling.
    pressSinceRelease_ = true;
    // A release clicks only for a button whose press was recorded here.
    pressedHere_ |= e->button();
    MouseDownHandling(vbButton(e->button()), vbShift(e->modifiers()), float(e->position().x()), float(e->position().y()));
    e->accept();
}

void QxButton::mouseMoveEvent(QMouseEvent* e) {
    short button = vbButtons(e->buttons()), shift = vbShift(e->modifiers());
    float x = float(e->position().x()), y = float(e->position().y());
    // A handler may destroy the button, so each emit is followed by a check of alive.
    QPointer<QxButton> alive(this);
    // Hover is entered only once, until HoverTimerCheck clears hoverFlag_. windowFromPoint makes
    // sure this button is the enabled widget on top under the cursor.
    if (!hoverFlag_ && windowFromPoint(e->globalPosition().toPoint()) == this) {
        cursorOver_ = true;
        bool on = true;
        emit MouseOnButton(on);
        if (!alive) return;
        hoverTimer_.start();
        hoverFlag_ = true;
        drawingDelayed_ = false;
        // Coming back over the button with the left button held shows the held look again.
        if (button == 1) buttonHeld_ = true;
        RedrawButton();
    }
    emit MouseMove(button, shift, x, y);
}

void QxButton::mouseReleaseEvent(QMouseEvent* e) {
    const Qt::MouseButton qb = e->button();
    // Read before the bit is cleared.
    const bool pressedHere = pressedHere_ & qb;
    pressedHere_ &= ~Qt::MouseButtons(qb);
    short button = vbButton(qb), shift = vbShift(e->modifiers());
    float x = float(e->position().x()), y = float(e->position().y());
    buttonHeld_ = false;
    if (button == 1) {
        buttonDown_ = false;
        drawingDelayed_ = false;
        // Only command buttons redraw here on a left release.
        if (mode_ == CommandButtonMode) RedrawButton();
    }
    QPointer<QxButton> alive(this);
    const short released = button;
    emit MouseUp(button, shift, x, y);
    if (!alive) return;
    // Set to the released button after MouseUp, so HostClick acts only on a left release.
    clickButton_ = released;
    pressSinceRelease_ = false;
    e->accept();
    if (afterDoubleClick_) {
        // One click per double click: the release that ends it is none.
        afterDoubleClick_ = false;
        return;
    }
    const QPoint at = e->position().toPoint();
    // The release must fall inside the widget and, when the widget has a mask, inside the mask. A
    // release over a corner cut away by the mask does not click.
    const bool inside = rect().contains(at) && (mask().isEmpty() || mask().contains(at));
    if (pressedHere && inside) HostClick();
}

void QxButton::mouseDoubleClickEvent(QMouseEvent* e) {
    float x = float(e->position().x()), y = float(e->position().y());
    // Holds the button of the last press, which the DoubleClick handler receives.
    short button = clickButton_;
    QPointer<QxButton> alive(this);
    emit DoubleClick(button);
    if (!alive) return;
    if (clickButton_ == 1) {
        // Where the second press has come as a press, its handling has run.
        if (!pressSinceRelease_) MouseDownHandling(1, 0, x, y);
        if (!alive) return;
        // Stays at -1 until the closing release sets it again.
        clickButton_ = -1;
    } else {
        short one = 1, none = 0;
        // A double click after a press with another button raises MouseDown as a left button with
        // no shift.
        emit MouseDown(one, none, x, y);
        if (!alive) return;
    }
    pressedHere_ |= e->button();
    pressSinceRelease_ = true;
    // Makes the next release skip its click.
    afterDoubleClick_ = true;
    e->accept();
}

void QxButton::HostClick() {
    // Only a left click, or a keyboard or accessibility press that sets 1, does anything.
    if (clickButton_ != 1) return;
    if (mode_ == CheckBoxMode || mode_ == OptionButtonMode) {
        // A selected option button clicked again neither changes nor raises Click. A check box
        // flips: true becomes false, then Click is raised.
        if (value_ && mode_ == OptionButtonMode) return;
        setValue(!value_);
    }
    emit Click();
}

void QxButton::click() {
    // A disabled button ignores the press.
    if (!isEnabled()) return;
    clickButton_ = 1;
    HostClick();
}

// --- Keyboard ----------------------------------------------------------------

void QxButton::AccessKeyPress(int keyAscii) {
    // Escape (27) and Enter (13) do nothing on check boxes and option buttons. On a command button
    // they click without the redraw that other keys get when the default look is off.
    if ((keyAscii == 27 || keyAscii == 13) && (mode_ == CheckBoxMode || mode_ == OptionButtonMode)) return;
    if (keyAscii != 27 && keyAscii != 13 && !defaultLook_) RedrawButton();
    clickButton_ = 1;
    HostClick();
}

void QxButton::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    // Shift is allowed with Enter; Alt and Ctrl are not.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(e->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
        // The focused button is the one Enter presses.
        if (!e->isAutoRepeat()) AccessKeyPress(13);
        e->accept();
        return;
    }
    short code = vbKeyCode(key), shift = vbShift(e->modifiers());
    bool handled = false;
    if (isArrow(code)) {
        // Arrows never raise KeyDown; the code is cleared and the key counts as handled.
        code = 0;
        handled = true;
        // A new key press with the arrow's scan code is posted to the container and handled later.
        // With no container, the arrow is swallowed.
        if (QWidget* c = container()) {
            // The container handles the arrow keys itself.
            QCoreApplication::postEvent(c, new QKeyEvent(QEvent::KeyPress, key, e->modifiers(), arrowScanCode(key), e->nativeVirtualKey(),
                                                         e->nativeModifiers(), QString(), false, 1));
        }
    } else if (code == 32) {
        handled = true;
        // Only the first space press draws the pressed look; auto-repeats find buttonDown_ already
        // set. cursorOver_ is true only for that redraw, unless the cursor really hovers.
        if (!buttonDown_) {
            cursorOver_ = true;
            buttonHeld_ = true;
            buttonDown_ = true;
            RedrawButton();
            if (!hoverFlag_) cursorOver_ = false;
        }
    }
    QPointer<QxButton> alive(this);
    if (code != 0) {
        emit KeyDown(code, shift);
        if (!alive) return;
    }
    if (!e->text().isEmpty()) {
        // KeyPress carries the first UTF-16 unit of the key's text.
        short ascii = short(e->text().at(0).unicode());
        emit KeyPress(ascii);
        if (!alive) return;
    }
    // Keys left unhandled are ignored, so they go on to the parent.
    if (handled) e->accept();
    else e->ignore();
}

void QxButton::keyReleaseEvent(QKeyEvent* e) {
    const int key = e->key();
    // Auto-repeat releases and Enter releases raise nothing.
    if (e->isAutoRepeat() || key == Qt::Key_Return || key == Qt::Key_Enter) {
        e->accept();
        return;
    }
    short code = vbKeyCode(key), shift = vbShift(e->modifiers());
    buttonHeld_ = false;
    QPointer<QxButton> alive(this);
    bool handled = false;
    // Space clicks only if buttonDown_ is still set. Check boxes and option buttons raise KeyUp
    // before the click and not again after it; command buttons redraw, click, then raise KeyUp.
    if (code == 32 && buttonDown_) {
        handled = true;
        clickButton_ = 1;
        buttonDown_ = false;
        if (mode_ == CheckBoxMode || mode_ == OptionButtonMode) {
            emit KeyUp(code, shift);
            if (!alive) return;
            code = 0;
        } else {
            RedrawButton();
        }
        HostClick();
        if (!alive) return;
    } else if (isArrow(code)) {
        handled = true;
        code = 0;
        // Releasing an arrow on an unselected option button selects it.
        if (mode_ == OptionButtonMode && !value_) {
            clickButton_ = 1;
            HostClick();
            if (!alive) return;
        }
    } else if (code == 16) {
        // A Shift release raises no KeyUp.
        code = 0;
    }
    if (code != 0) emit KeyUp(code, shift);
    if (!alive) return;
    if (handled) e->accept();
    else e->ignore();
}

// --- Focus -------------------------------------------------------------------

void QxButton::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    AmbientChanged("DisplayAsDefault");
    // OptionToggle(2) is true when any member of the container's group is selected.
    if (mode_ == OptionButtonMode && !value_ && !OptionToggle(2)) {
        // An option button that gets the focus in a group without a selection selects itself.
        clickButton_ = 1;
        HostClick();
    }
}

void QxButton::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    // Focus loss cancels any press. The redraw comes from AmbientChanged below.
    pressedHere_ = {};
    if (buttonDown_ || buttonHeld_) {
        buttonDown_ = buttonHeld_ = false;
        drawingDelayed_ = false;
    }
    AmbientChanged("DisplayAsDefault");
}

// --- Option groups -----------------------------------------------------------

bool QxButton::OptionToggle(int action) {
    QWidget* c = container();
    if (!c) return false;
    const QList<QxButton*> members = optiongroups::members(c);
    // Whatever the action, a selected button first clears the value of every other member of the
    // group.
    if ((action == 1 || !members.isEmpty()) && value_) {
        for (QxButton* m : members)
            if (m && m != this) m->setValue(false);
    }
    switch (action) {
    case -1:
        optiongroups::leave(c, this);
        // joined_ is cleared only when it is this container.
        if (joined_ == c) joined_ = nullptr;
        return false;
    case 1:
        optiongroups::join(c, this);
        joined_ = c;
        return false;
    case 2:
        for (QxButton* m : optiongroups::members(c))
            if (m && m->Value()) return true;
        return false;
    default:
        return false;
    }
}

// --- Hover timer -------------------------------------------------------------

void QxButton::HoverTimerCheck() {
    // While the cursor is still over the button, nothing changes.
    if (windowFromPoint(QCursor::pos()) == this) return;
    hoverTimer_.stop();
    cursorOver_ = false;
    hoverFlag_ = false;
    drawingDelayed_ = false;
    QPointer<QxButton> alive(this);
    bool off = false;
    emit MouseOnButton(off);
    if (!alive) return;
    // Cleared only after the handler has run, so leaving with the left button held drops the held
    // look.
    buttonHeld_ = false;
    RedrawButton();
}

// --- Drag and drop -----------------------------------------------------------

void QxButton::answerDragOver(QDragMoveEvent* e, short state) {
    // The effect starts as every action the source allows. The handler may change it, and
    // acceptEffect then decides the drop.
    qint32 effect = qint32(e->possibleActions());
    short button = vbButtons(e->buttons()), shift = vbShift(e->modifiers());
    float x = float(e->position().x()), y = float(e->position().y());
    emit OLEDragOver(e->mimeData(), effect, button, shift, x, y, state);
    acceptEffect(e, effect);
}

void QxButton::dragEnterEvent(QDragEnterEvent* e) {
    // Kept for the leave event, which carries no data.
    dragData_ = e->mimeData();
    // The state is 0 on enter, 2 while moving over, and 1 on leave.
    answerDragOver(e, 0);
}

void QxButton::dragMoveEvent(QDragMoveEvent* e) { answerDragOver(e, 2); }

void QxButton::dragLeaveEvent(QDragLeaveEvent* e) {
    qint32 effect = 0;
    short button = vbButtons(QApplication::mouseButtons()), shift = vbShift(QApplication::keyboardModifiers()), state = 1;
    // The leave event has no position, so the cursor's position is used.
    const QPointF at = mapFromGlobal(QCursor::pos());
    float x = float(at.x()), y = float(at.y());
    emit OLEDragOver(dragData_, effect, button, shift, x, y, state);
    dragData_ = nullptr;
    e->accept();
}

void QxButton::dropEvent(QDropEvent* e) {
    qint32 effect = qint32(e->possibleActions());
    short button = vbButtons(e->buttons()), shift = vbShift(e->modifiers());
    float x = float(e->position().x()), y = float(e->position().y());
    // A drop ends the drag over the button without a leave event, so the kept data is dropped
    // here.
    dragData_ = nullptr;
    emit OLEDragDrop(e->mimeData(), effect, button, shift, x, y);
    acceptEffect(e, effect);
}

void QxButton::OLEDrag() {
    // QDrag takes the data through setMimeData; if no drag starts, it is deleted here.
    auto* data = new QxButtonDragData(this);
    qint32 allowed = qint32(Qt::CopyAction | Qt::MoveAction);
    QPointer<QxButton> alive(this);
    emit OLEStartDrag(data, allowed);
    // The handler may narrow the allowed actions. With none of Copy, Move or Link left, or with
    // the button gone, no drag starts.
    if (!alive || (allowed & (Qt::CopyAction | Qt::MoveAction | Qt::LinkAction)) == 0) {
        delete data;
        return;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // Raises OLEGiveFeedback each time the target changes the drop action.
    connect(drag, &QDrag::actionChanged, this, [this](Qt::DropAction a) {
        qint32 effect = qint32(a);
        bool defaultCursors = true;
        emit OLEGiveFeedback(effect, defaultCursors);
    });
    // exec runs a nested event loop until the drag ends, so the button may be destroyed meanwhile.
    const Qt::DropAction done = drag->exec(Qt::DropActions(allowed & (Qt::CopyAction | Qt::MoveAction | Qt::LinkAction)));
    if (!alive) return;
    qint32 effect = qint32(done);
    // A refused drag reports Qt::IgnoreAction, which is 0.
    emit OLECompleteDrag(effect);
}

} // namespace pk
