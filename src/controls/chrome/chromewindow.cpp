/*
 * Implements a top-level window that draws its own frame and runs all frame behaviour as
 * ChromeMessage events sent to itself. A size change runs frameChanged, whose NcCalcSize answer
 * sets the client rectangle. The next paint sends NcPaint, which by default paints the plain frame
 * into the window DC and reports where the caption buttons went, so the hidden accessibility
 * buttons can be placed after that paint. Mouse presses, releases, double clicks and moves outside
 * the client area become hit tests and frame messages. A caption or border drag is tracked by hand
 * until the window system takes it over. A maximise or restore arms a timer, and if the window
 * system leaves the geometry untouched, the window places itself.
 */
#include "controls/chrome/chromewindow.h"

#include "controls/chrome/memdc.h"
#include "controls/chrome/menus.h"
#include "platform/widgets/resources.h"
#include "platform/widgets/units.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <utility>

namespace pk {

namespace {

// How long the window system has to carry out a maximise or restore before the
// window takes it as left undone.
constexpr int kPlacementGraceMs = 300;

// Gives the restore name while maximised and the maximise name otherwise; changeEvent applies it
// to the text, accessible name and tooltip together.
QString maximiseName(bool maximised) { return maximised ? QStringLiteral("还原") : QStringLiteral("最大化"); }

// A caption button as accessibility and keyboard-less callers see it; the
// frame draws it and the window's mouse handling runs it.
class CaptionButton : public QPushButton {
public:
    // The button stays hidden until placeButtons shows it, never takes focus and lets mouse events
    // pass through, so its clicked signal fires only when something clicks it without the mouse.
    CaptionButton(const QString& name, const char* objectName, QWidget* parent) : QPushButton(name, parent) {
        setObjectName(QString::fromLatin1(objectName));
        setAccessibleName(name);
        setToolTip(name);
        setFocusPolicy(Qt::NoFocus);
        setFlat(true);
        // Without this the button over the caption would take the press, and the window's hit test
        // and NcLButtonDown would never run.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    // Paints nothing, because the glyph already comes from the frame image painted underneath.
    void paintEvent(QPaintEvent*) override {}
};

// Maps the sizing hit-test codes to the edges to drag. Any other code gives no edges, and the
// default NcLButtonDown branch then starts no tracking.
Qt::Edges edgesOf(int code) {
    switch (code) {
    case HTLEFT: return Qt::LeftEdge;
    case HTRIGHT: return Qt::RightEdge;
    case HTTOP: return Qt::TopEdge;
    case HTBOTTOM: return Qt::BottomEdge;
    case HTTOPLEFT: return Qt::TopEdge | Qt::LeftEdge;
    case HTTOPRIGHT: return Qt::TopEdge | Qt::RightEdge;
    case HTBOTTOMLEFT: return Qt::BottomEdge | Qt::LeftEdge;
    case HTBOTTOMRIGHT: return Qt::BottomEdge | Qt::RightEdge;
    default: return {};
    }
}

// Opposite corners share a diagonal cursor. Every non-sizing code, including client and caption,
// gives the arrow, which the SetCursor handler turns into unsetCursor.
Qt::CursorShape cursorOf(int code) {
    switch (code) {
    case HTLEFT:
    case HTRIGHT: return Qt::SizeHorCursor;
    case HTTOP:
    case HTBOTTOM: return Qt::SizeVerCursor;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return Qt::SizeFDiagCursor;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return Qt::SizeBDiagCursor;
    default: return Qt::ArrowCursor;
    }
}

// A frame message is any event whose type lies from wm::make(0) through wm::make(0xFFF), both ends
// included; event() still checks with a cast that the event is a ChromeMessage.
bool isFrameMessage(const QEvent* e) { return e->type() >= wm::make(0) && e->type() <= wm::make(0xFFF); }

// The places of the plain frame's caption parts for a window of size s.
struct PlainLayout {
    QRect caption, icon;
    // A button left out by the style keeps a null rectangle; contains() is false for it, so it is
    // neither hit nor drawn.
    std::array<QRect, 3> buttons;  // close, maximise, minimise
};

// Buttons are laid out from the caption's right end leftwards. The place of a missing button is
// taken by the next one, because x moves only after a button is placed.
PlainLayout plainLayout(const QRect& r, quint32 style) {
    using W = ChromeWindow;
    PlainLayout l;
    l.caption = QRect(r.left() + W::kFrameX, r.top() + W::kFrameY, r.width() - 2 * W::kFrameX, W::kCaptionY);
    l.icon = QRect(l.caption.left() + 2, l.caption.top() + (W::kCaptionY - 16) / 2, 16, 16);
    const int bw = W::kCaptionY - 2, bh = W::kCaptionY - 4;
    // Example for r = (0,0,400,300): the caption is (4,4) at 392x19, so its right() is 395, bw =
    // 17 and bh = 15. Close goes at x 378 (columns 378..394). Maximise goes at x 359 (columns
    // 359..375), two columns short of close. Minimise goes at x 342 and touches maximise.
    int x = l.caption.right() - 1 - bw;
    const int y = l.caption.top() + 2;
    if (style & W::WS_SYSMENU) {
        l.buttons[0] = QRect(x + 1, y, bw, bh);
        x -= bw + 2;
    }
    if (style & W::WS_MAXIMIZEBOX) {
        l.buttons[1] = QRect(x + 1, y, bw, bh);
        x -= bw;
    }
    if (style & W::WS_MINIMIZEBOX) l.buttons[2] = QRect(x + 1, y, bw, bh);
    return l;
}

// kind is the button index. 0 draws a cross and 1 draws a box with a doubled top line, or two
// boxes offset by 3 while maximised. Any other value draws a bar along the bottom, inside the
// button inset by 4.5 at the sides, 3.5 at the top and 4.5 at the bottom.
void drawCaptionGlyph(QPainter& p, const QRect& r, int kind, bool maximised) {
    p.fillRect(r, colorOf(TranslateColor(kSysButtonFace)));
    DrawEdge(p, r, EDGE_RAISED, BF_RECT);
    p.setPen(QPen(colorOf(TranslateColor(kSysButtonText)), 1.6));
    const QRectF g = QRectF(r).adjusted(4.5, 3.5, -4.5, -4.5);
    switch (kind) {
    case 0:
        p.drawLine(g.topLeft(), g.bottomRight());
        p.drawLine(g.topRight(), g.bottomLeft());
        break;
    case 1:
        if (maximised) {
            p.drawRect(g.adjusted(3, 0, 0, -3));
            p.drawRect(g.adjusted(0, 3, -3, 0));
        } else {
            p.drawRect(g);
            p.drawLine(g.topLeft() + QPointF(0, 1), g.topRight() + QPointF(0, 1));
        }
        break;
    default: p.drawLine(QPointF(g.left(), g.bottom()), g.bottomRight()); break;
    }
}

// The locked window, held as a QPointer so a destroyed window reads as null.
QPointer<QWidget> g_locked;

} // namespace

// The layout is computed before the DC check, so a caller with no usable DC still gets the button
// places.
std::array<QRect, 3> PaintPlainFrame(QImage* dc, const QRect& r, bool active, const QString& title, const QIcon& icon,
                                     quint32 style, QImage* captionBuffer) {
    const PlainLayout l = plainLayout(r, style);
    if (!dc || dc->isNull()) return l.buttons;
    using W = ChromeWindow;
    const QColor border = colorOf(TranslateColor(active ? kColorActiveBorder : kColorInactiveBorder));
    const QColor caption = colorOf(TranslateColor(active ? kColorActiveCaption : kColorInactiveCaption));
    const QColor text = colorOf(TranslateColor(active ? kColorCaptionText : kColorInactiveCaptionText));
    {
        QPainter p(dc);
        p.fillRect(QRect(r.left(), r.top(), r.width(), W::kFrameY), border);
        // Starts kFrameY rows above the bottom edge. With top 0 and height 300, bottom() is 299
        // and the strip covers rows 296..299.
        p.fillRect(QRect(r.left(), r.bottom() - W::kFrameY + 1, r.width(), W::kFrameY), border);
        p.fillRect(QRect(r.left(), r.top(), W::kFrameX, r.height()), border);
        p.fillRect(QRect(r.right() - W::kFrameX + 1, r.top(), W::kFrameX, r.height()), border);
    }
    // The caption band, composed apart and copied in one piece.
    QImage local;
    QImage* band = captionBuffer;
    // A caption buffer that is missing or too small is replaced by a local image. Its width is
    // kept at least 1 so that a zero-width caption does not make a null image.
    if (!band || band->width() < l.caption.width() || band->height() < l.caption.height()) {
        local = QImage(std::max(1, l.caption.width()), l.caption.height(), QImage::Format_RGB32);
        band = &local;
    }
    {
        QPainter p(band);
        const QRect c(0, 0, l.caption.width(), l.caption.height());
        p.fillRect(c, caption);
        // Band coordinates put the caption's top-left at the origin, so every place in the layout
        // is shifted by it.
        icon.paint(&p, l.icon.translated(-l.caption.topLeft()));
        QFont f = QApplication::font();
        f.setBold(true);
        p.setFont(f);
        p.setPen(text);
        // The text runs from 4 pixels right of the icon to 2 pixels left of the leftmost present
        // button. In the 400-wide example this is 21 to 336, and the title is elided with an
        // ellipsis to fit that width.
        const int textLeft = l.icon.right() + 4 - l.caption.left();
        int textRight = c.right();
        for (const QRect& b : l.buttons)
            if (!b.isNull()) textRight = std::min(textRight, b.left() - l.caption.left() - 2);
        // On a narrow window the buttons can reach past the icon, so the width is clamped at 0
        // rather than going negative.
        const QRect tr(textLeft, 0, std::max(0, textRight - textLeft), c.height());
        p.drawText(tr, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   p.fontMetrics().elidedText(title, Qt::ElideRight, tr.width()));
        for (int k = 0; k < 3; ++k)
            if (!l.buttons[size_t(k)].isNull())
                drawCaptionGlyph(p, l.buttons[size_t(k)].translated(-l.caption.topLeft()), k, style & W::WS_MAXIMIZE);
    }
    // Only the caption's own width and height are copied from the band's origin, so a larger
    // reused buffer's extra area is never shown.
    BitBlt(dc, l.caption.left(), l.caption.top(), l.caption.width(), l.caption.height(), band, 0, 0);
    QPainter p(dc);
    // The raised edge is drawn last, over the border strips.
    DrawEdge(p, r, EDGE_RAISED, BF_RECT);
    return l.buttons;
}

// A null window unlocks whatever is locked and always succeeds. Locking the window already locked
// succeeds again. Any other window is refused while one is locked.
bool LockWindowUpdate(QWidget* window) {
    if (!window) {
        if (g_locked) g_locked->setUpdatesEnabled(true);
        g_locked = nullptr;
        return true;
    }
    if (g_locked && g_locked != window) return false;
    g_locked = window;
    window->setUpdatesEnabled(false);
    return true;
}

// Inside the constructor, virtual calls go to ChromeWindow's own versions. The frameChanged call
// at the end therefore measures with the default NcCalcSize, unless an event filter answers it.
ChromeWindow::ChromeWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    initResources();
    setWindowIcon(QIcon(QStringLiteral(":/assets/app.png")));
    setMouseTracking(true);
    // The buttons go in the order close, maximise and minimise, matching both buttons_ and the
    // button order that PaintPlainFrame returns.
    buttons_[0] = new CaptionButton(QStringLiteral("关闭"), "close", this);
    buttons_[1] = new CaptionButton(maximiseName(false), "maximise", this);
    buttons_[2] = new CaptionButton(QStringLiteral("最小化"), "minimise", this);
    // Clicks send SysCommand synchronously, so a filter on the window can take the command before
    // systemCommand runs.
    connect(buttons_[0], &QAbstractButton::clicked, this, [this] { sendMessage(wm::SysCommand, SC_CLOSE); });
    connect(buttons_[1], &QAbstractButton::clicked, this,
            [this] { sendMessage(wm::SysCommand, isMaximized() ? SC_RESTORE : SC_MAXIMIZE); });
    connect(buttons_[2], &QAbstractButton::clicked, this, [this] { sendMessage(wm::SysCommand, SC_MINIMIZE); });
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState s) { sendMessage(wm::ActivateApp, s == Qt::ApplicationActive); });
    placementCheck_ = new QTimer(this);
    placementCheck_->setSingleShot(true);
    placementCheck_->setInterval(kPlacementGraceMs);
    connect(placementCheck_, &QTimer::timeout, this, &ChromeWindow::checkPlacement);
    frameChanged();
}

ChromeWindow::~ChromeWindow() {
    // The handlers hear of the end while the window is still whole.
    sendMessage(wm::Destroy);
    // A QPointer clears only once QObject's destructor runs, so the lock is dropped here to keep
    // LockWindowUpdate from refusing other windows until then.
    if (g_locked == this) g_locked = nullptr;
}

// Setting the same widget does nothing. Deleting a null previous widget does nothing either.
void ChromeWindow::setCentralWidget(QWidget* widget) {
    if (central_ == widget) return;
    delete central_.data();
    central_ = widget;
    if (central_) {
        central_->setParent(this);
        // The frame's sizing cursors are not the client's.
        if (!central_->testAttribute(Qt::WA_SetCursor)) central_->setCursor(Qt::ArrowCursor);
        central_->setGeometry(client_);
        // Lowered so that the caption buttons, which placeButtons raises, stay above it.
        central_->lower();
        central_->show();
    }
}

// style_ holds only the four box bits; the maximise and visible bits are added from the live
// window state at each call.
quint32 ChromeWindow::windowStyle() const {
    quint32 s = style_;
    if (windowState() & Qt::WindowMaximized) s |= WS_MAXIMIZE;
    if (isVisible()) s |= WS_VISIBLE;
    return s;
}

void ChromeWindow::setWindowStyle(quint32 style) {
    // Bits outside the four boxes are dropped, since WS_MAXIMIZE and WS_VISIBLE follow the
    // window's state. StyleChanged goes out before the frame is measured again.
    style_ = style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX | WS_THICKFRAME | WS_SYSMENU);
    sendMessage(wm::StyleChanged);
    frameChanged();
}

void ChromeWindow::setMenu(QMenu* menu) {
    if (menu_ == menu) return;
    menu_ = menu;
    frameChanged();
}

// With an empty client rectangle this is the whole window.
QRegion ChromeWindow::frameRegion() const { return QRegion(rect()) - QRegion(client_); }

void ChromeWindow::frameChanged() {
    QRect r = rect();
    // wParam 1 and the full window rectangle go out, and the handler shrinks the rectangle in
    // place. By default a 6-pixel-wide window gives width -2, which is clamped to 0 below.
    sendMessage(wm::NcCalcSize, 1, 0, &r);
    if (r.width() < 0) r.setWidth(0);
    if (r.height() < 0) r.setHeight(0);
    client_ = r;
    if (central_) central_->setGeometry(client_);
    invalidateFrame();
}

void ChromeWindow::invalidateFrame() {
    frameValid_ = false;
    // Only the frame is marked for repaint; the client widget repaints itself.
    update(frameRegion());
}

int ChromeWindow::hitTest(const QPoint& local) {
    ChromeMessage m(wm::NcHitTest);
    // The point travels in global coordinates, and the default handler maps it back.
    m.point = mapToGlobal(local);
    QCoreApplication::sendEvent(this, &m);
    return int(m.result);
}

// The DC only ever grows, so a shrink leaves it larger than the window. If allocation fails, the
// old image is kept even when too small, or null is returned when there is none.
QImage* ChromeWindow::windowDC() {
    const QSize need = size().expandedTo(QSize(1, 1));
    if (dc_.width() < need.width() || dc_.height() < need.height()) {
        // Grows only, so that dragging an edge does not make a new one each time.
        QImage grown(std::max(need.width(), dc_.width()), std::max(need.height(), dc_.height()), QImage::Format_RGB32);
        if (grown.isNull()) return dc_.isNull() ? nullptr : &dc_;
        grown.fill(palette().color(QPalette::Window));
        dc_ = std::move(grown);
        // A new image holds only the fill colour, so the whole frame must be painted into it
        // again.
        frameValid_ = false;
    }
    return &dc_;
}

void ChromeWindow::releaseDC(const QRegion& drawn) {
    // Inside a paint the blit that follows shows it.
    if (!painting_) update(drawn.isEmpty() ? frameRegion() : drawn & frameRegion());
}

qintptr ChromeWindow::sendMessage(QEvent::Type type, qintptr wParam, qintptr lParam, void* data) {
    ChromeMessage m(type, wParam, lParam, data);
    // Sent synchronously; the result is whatever the last handler stored in the message.
    QCoreApplication::sendEvent(this, &m);
    return m.result;
}

void ChromeWindow::postMessage(QEvent::Type type, qintptr wParam, qintptr lParam) {
    // Posted rather than sent, so the command runs after the current mouse or menu handling has
    // returned. Qt deletes the posted event after delivery.
    QCoreApplication::postEvent(this, new ChromeMessage(type, wParam, lParam));
}

void ChromeWindow::setCaptionButtonPlaces(const QRect& close, const QRect& maximise, const QRect& minimise) {
    const std::array<QRect, 3> places{close, maximise, minimise};
    // Unchanged places schedule nothing.
    if (places == places_) return;
    places_ = places;
    // Placed after the paint that found them.
    if (!placesQueued_) {
        // The flag lets many calls before the event loop runs share one placeButtons, which reads
        // the latest places_.
        placesQueued_ = true;
        QMetaObject::invokeMethod(this, [this] { placeButtons(); }, Qt::QueuedConnection);
    }
}

void ChromeWindow::placeButtons() {
    placesQueued_ = false;
    for (size_t k = 0; k < 3; ++k) {
        QAbstractButton* b = buttons_[k];
        if (places_[k].isEmpty()) {
            // An empty place means the frame did not draw that button.
            b->hide();
        } else {
            b->setGeometry(places_[k]);
            // Raised above the central widget, which setCentralWidget lowers.
            b->raise();
            b->show();
        }
    }
}

bool ChromeWindow::event(QEvent* e) {
    // Frame messages reach this point only if no event filter has taken them. Returning true keeps
    // QWidget from seeing these custom types.
    if (isFrameMessage(e)) {
        if (auto* m = dynamic_cast<ChromeMessage*>(e)) {
            m->result = defaultWindowProc(m);
            return true;
        }
    }
    if (e->type() == QEvent::WindowTitleChange) invalidateFrame();
    const bool result = QWidget::event(e);
    // Geometry equal to placing_ is the echo of the window's own placement. Any other geometry
    // change while a check is pending means the window system acted, so the check runs at once.
    if (e->type() == QEvent::Move || e->type() == QEvent::Resize) {
        if (geometry() == placing_) {
            placing_ = QRect();
        } else if (placementPending_ && !placing_.isValid() && geometry() != placementAsked_) {
            // The window system has answered: no need to wait any longer.
            placementCheck_->stop();
            checkPlacement();
        }
    }
    return result;
}

void ChromeWindow::paintEvent(QPaintEvent* e) {
    // Shown on the screen: the window system's answer to the state asked for is under way.
    if (placementPending_ && !placementCheck_->isActive()) placementCheck_->start();
    painting_ = true;
    // Called before the validity test, because growing the DC clears frameValid_ and must force
    // NcPaint in this same paint.
    windowDC();
    if (!frameValid_) {
        // Cleared before sending, so a handler that calls invalidateFrame during NcPaint still
        // gets another paint.
        frameValid_ = true;
        sendMessage(wm::NcPaint);
    }
    painting_ = false;
    QPainter p(this);
    // Only the parts of the paint region inside the frame are copied; the client area belongs to
    // the central widget.
    for (const QRect& r : e->region() & frameRegion()) p.drawImage(r.topLeft(), dc_, r);
}

void ChromeWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    frameChanged();
}

void ChromeWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Showing a window activates it, with a window manager or without one.
    if (!e->spontaneous() && isWindow()) activateWindow();
}

void ChromeWindow::changeEvent(QEvent* e) {
    // wParam is 1 when the window became active; the default handler repaints the frame.
    if (e->type() == QEvent::ActivationChange) sendMessage(wm::NcActivate, isActiveWindow() ? 1 : 0);
    if (e->type() == QEvent::WindowStateChange) {
        const QString name = maximiseName(isMaximized());
        buttons_[1]->setText(name);
        buttons_[1]->setAccessibleName(name);
        buttons_[1]->setToolTip(name);
        frameChanged();
        // A maximise, or the restore of a maximise the window carried out itself; not
        // the return of a maximised window from the task bar, which stands where it was.
        const auto* change = dynamic_cast<QWindowStateChangeEvent*>(e);
        const bool wasMaximised = change && change->oldState().testFlag(Qt::WindowMaximized);
        // Example: a minimised window that was maximised comes back with the old state minimised
        // and maximised and the new state maximised. wasMaximised is then true, so no check is
        // armed.
        if (!isMinimized() && !isFullScreen() && (isMaximized() ? !wasMaximised : selfPlaced_ && wasMaximised)) {
            // A placement of its own still on its way counts as done.
            placementAsked_ = placing_.isValid() ? placing_ : geometry();
            placementPending_ = true;
            placementCheck_->stop();
            if (windowHandle() && windowHandle()->isExposed()) placementCheck_->start();
        }
    }
    QWidget::changeEvent(e);
}

void ChromeWindow::checkPlacement() {
    // Both flags clear first, so placementSettled() turns true whatever follows.
    placementPending_ = false;
    placing_ = QRect();
    if (isMinimized() || isFullScreen()) return;
    // Moved or sized by the window system: its placement stands.
    const bool untouched = geometry() == placementAsked_;
    if (isMaximized()) {
        const QRect available = screen() ? screen()->availableGeometry() : QRect();
        // Nothing is done if the system moved the window, there is no screen, or the window
        // already fills the available area.
        if (!untouched || !available.isValid() || geometry() == available) return;
        // The bounds from before the maximise are kept for a restore, and placing_ lets event()
        // recognise the geometry echo.
        selfNormal_ = geometry();
        selfPlaced_ = true;
        placing_ = available;
        // Through the window: the widget's own setGeometry would take the window
        // out of its maximised state.
        if (QWindow* w = windowHandle()) w->setGeometry(available);
    } else if (std::exchange(selfPlaced_, false) && untouched) {
        placing_ = selfNormal_;
        setGeometry(selfNormal_);
    }
}

void ChromeWindow::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        const QPoint g = e->globalPosition().toPoint();
        const int code = hitTest(e->position().toPoint());
        // A left press in the client area falls through to QWidget.
        if (code != HTCLIENT) {
            framePress_ = true;
            ChromeMessage m(wm::NcLButtonDown, code);
            m.point = g;
            QCoreApplication::sendEvent(this, &m);
            e->accept();
            return;
        }
    }
    QWidget::mousePressEvent(e);
}

void ChromeWindow::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        // Tracking ends on any left release, even one in the client area.
        tracking_.active = false;
        if (framePress_) {
            // Every press in the frame ends with a release in it, wherever the
            // pointer went meanwhile.
            framePress_ = false;
            const QPoint g = e->globalPosition().toPoint();
            // The code comes from the release point. A press on close that is released elsewhere
            // gives a different code, so NcLButtonUp runs no command.
            ChromeMessage m(wm::NcLButtonUp, hitTest(e->position().toPoint()));
            m.point = g;
            QCoreApplication::sendEvent(this, &m);
            e->accept();
            return;
        }
    }
    QWidget::mouseReleaseEvent(e);
}

void ChromeWindow::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        const int code = hitTest(e->position().toPoint());
        if (code != HTCLIENT) {
            // Qt follows a double click with another release, which this flag routes to
            // NcLButtonUp.
            framePress_ = true;
            ChromeMessage m(wm::NcLButtonDblClk, code);
            m.point = e->globalPosition().toPoint();
            QCoreApplication::sendEvent(this, &m);
            e->accept();
            return;
        }
    }
    QWidget::mouseDoubleClickEvent(e);
}

void ChromeWindow::mouseMoveEvent(QMouseEvent* e) {
    if (tracking_.active) {
        if (e->buttons() & Qt::LeftButton) {
            const QPoint g = e->globalPosition().toPoint();
            // The first drag past the start-drag distance is offered to the window system once. If
            // it takes it, tracking by hand stops.
            if (tracking_.askSystem &&
                (g - tracking_.start).manhattanLength() >= QGuiApplication::styleHints()->startDragDistance()) {
                tracking_.askSystem = false;
                if (startSystemMoveResize(tracking_.edges)) tracking_.active = false;
            }
            if (tracking_.active) track(g);
            e->accept();
            return;
        }
        // A move without the left button means the release was missed, so tracking ends.
        tracking_.active = false;
    }
    // Every move outside tracking asks for a cursor by hit-test code.
    ChromeMessage m(wm::SetCursor, hitTest(e->position().toPoint()));
    m.point = e->globalPosition().toPoint();
    QCoreApplication::sendEvent(this, &m);
    QWidget::mouseMoveEvent(e);
}

int ChromeWindow::defaultHitTest(const QPoint& p) const {
    if (!rect().contains(p)) return HTNOWHERE;
    if (client_.contains(p)) return HTCLIENT;
    const int w = width(), h = height();
    // Sizing zones need a thick frame and a window that is not maximised. At a width of 400, x < 4
    // is left and x >= 396 is right, and corners win where two strips meet.
    if ((style_ & WS_THICKFRAME) && !isMaximized()) {
        const bool left = p.x() < kFrameX, right = p.x() >= w - kFrameX;
        const bool top = p.y() < kFrameY, bottom = p.y() >= h - kFrameY;
        if (top && left) return HTTOPLEFT;
        if (top && right) return HTTOPRIGHT;
        if (bottom && left) return HTBOTTOMLEFT;
        if (bottom && right) return HTBOTTOMRIGHT;
        if (left) return HTLEFT;
        if (right) return HTRIGHT;
        if (top) return HTTOP;
        if (bottom) return HTBOTTOM;
    }
    // The layout uses windowStyle(), so a button left out by the style is never hit.
    const PlainLayout l = plainLayout(rect(), windowStyle());
    if (l.caption.contains(p)) {
        if (l.buttons[0].contains(p)) return HTCLOSE;
        if (l.buttons[1].contains(p)) return HTMAXBUTTON;
        if (l.buttons[2].contains(p)) return HTMINBUTTON;
        // The icon zone ends 2 columns past the icon: with the icon's right at 21, x 4..22 of the
        // caption. Without a system menu it counts as caption.
        if (p.x() < l.icon.right() + 2) return (style_ & WS_SYSMENU) ? HTSYSMENU : HTCAPTION;
        return HTCAPTION;
    }
    // Border pixels outside the caption are not sizing zones here; they answer HTNOWHERE.
    return HTNOWHERE;
}

qintptr ChromeWindow::defaultWindowProc(ChromeMessage* m) {
    const int code = int(m->wParam);
    switch (int(m->type())) {
    case wm::NcCalcSize:
        if (auto* r = static_cast<QRect*>(m->data))
            *r = r->adjusted(kFrameX, kFrameY + kCaptionY, -kFrameX, -kFrameY);
        return 0;
    case wm::NcPaint:
        if (isVisible()) {
            // No caption buffer is passed, and the releaseDC that follows schedules nothing while
            // painting_ is set.
            const auto places = PaintPlainFrame(windowDC(), rect(), isActiveWindow(), windowTitle(), windowIcon(), windowStyle());
            releaseDC();
            setCaptionButtonPlaces(places[0], places[1], places[2]);
        }
        return 0;
    case wm::NcActivate:
        invalidateFrame();
        return 1;
    case wm::NcHitTest: return defaultHitTest(mapFromGlobal(m->point));
    case wm::NcLButtonDown:
        switch (code) {
        case HTCAPTION:
            activateWindow();
            raise();
            // A maximised window is raised but not moved.
            if (!isMaximized()) startTracking({}, m->point);
            break;
        case HTSYSMENU: showSystemMenu(m->point); break;
        case HTCLOSE:
        case HTMAXBUTTON:
        // Only the pressed button is remembered; the command waits for a release on the same
        // button.
        case HTMINBUTTON: defaultPressed_ = code; break;
        default:
            if (const Qt::Edges edges = edgesOf(code); edges && (style_ & WS_THICKFRAME) && !isMaximized())
                startTracking(edges, m->point);
            break;
        }
        return 0;
    case wm::NcLButtonUp: {
        tracking_.active = false;
        // The press is forgotten on every release, matched or not.
        const int pressed = defaultPressed_;
        defaultPressed_ = 0;
        if (pressed == code) {
            if (code == HTCLOSE) postMessage(wm::SysCommand, SC_CLOSE);
            if (code == HTMAXBUTTON) postMessage(wm::SysCommand, isMaximized() ? SC_RESTORE : SC_MAXIMIZE);
            if (code == HTMINBUTTON) postMessage(wm::SysCommand, SC_MINIMIZE);
        }
        return 0;
    }
    case wm::NcLButtonDblClk:
        // Runs systemCommand directly, so a caption double click sends no SysCommand message.
        if (code == HTCAPTION && (style_ & WS_MAXIMIZEBOX)) systemCommand(isMaximized() ? SC_RESTORE : SC_MAXIMIZE);
        if (code == HTSYSMENU && (style_ & WS_SYSMENU)) systemCommand(SC_CLOSE);
        return 0;
    case wm::SetCursor:
        // Every pointer move asks; the window system hears only of a change.
        if (const Qt::CursorShape shape = cursorOf(code); shape != frameCursor_) {
            frameCursor_ = shape;
            if (shape == Qt::ArrowCursor) unsetCursor();
            else setCursor(shape);
        }
        return 1;
    case wm::SysCommand: systemCommand(code); return 0;
    case wm::CancelMode:
        tracking_.active = false;
        // Every open popup closes; one that refuses ends the round.
        while (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            // A popup that stays open after close() would otherwise make this loop endless.
            if (QApplication::activePopupWidget() == popup) break;
        }
        return 0;
    default: return 0;
    }
}

void ChromeWindow::systemCommand(int command) {
    switch (command) {
    case SC_CLOSE: close(); break;
    case SC_MINIMIZE: showMinimized(); break;
    case SC_MAXIMIZE: showMaximized(); break;
    case SC_RESTORE:
        // A window minimised from the maximised state keeps the maximised flag, so restoring it
        // maximises it again.
        if (isMinimized() && (windowState() & Qt::WindowMaximized)) showMaximized();
        else showNormal();
        break;
    // Commands other than these four are ignored.
    default: break;
    }
}

namespace {
// The second press of a double click on the window-menu zone reaches the menu
// the first one opened: it closes the menu, and the window hears of the double
// click.
class SecondPressWatch : public QObject {
public:
    // The timer starts as the watch is made, just before the menu opens, so elapsed() measures
    // from the first press.
    SecondPressWatch(QMenu* menu, const QPoint& pressedAt) : menu_(menu), at_(pressedAt) { since_.start(); }
    bool doubleClicked = false;

    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonDblClick) return false;
        const auto* m = static_cast<QMouseEvent*>(e);
        const QStyleHints* hints = QGuiApplication::styleHints();
        // Only a left press within the double-click interval and distance of the first press
        // counts. Every other event reaches the menu as usual.
        if (m->button() != Qt::LeftButton || since_.elapsed() > hints->mouseDoubleClickInterval() ||
            (m->globalPosition().toPoint() - at_).manhattanLength() > hints->mouseDoubleClickDistance())
            return false;
        doubleClicked = true;
        menu_->close();
        // The second press is taken away from the menu.
        return true;
    }

private:
    QMenu* menu_;
    QPoint at_;
    QElapsedTimer since_;
};
} // namespace

void ChromeWindow::showSystemMenu(const QPoint& pressedAt) {
    // The menu and the watch live only for this call, so the watch's verdict is read once
    // TrackPopupMenuEx has returned.
    ChromeMenu menu;
    SecondPressWatch watch(&menu, pressedAt);
    menu.installEventFilter(&watch);
    menu.setWindowMenu(true);
    const quint32 s = windowStyle();
    auto add = [&](const QString& text, int command, bool enabled) {
        QAction* a = menu.addAction(text);
        a->setEnabled(enabled);
        // Items post SysCommand, so the command runs after the menu has closed.
        connect(a, &QAction::triggered, this, [this, command] { postMessage(wm::SysCommand, command); });
    };
    add(QStringLiteral("还原(&R)"), SC_RESTORE, (s & WS_MAXIMIZE) || isMinimized());
    add(QStringLiteral("最小化(&N)"), SC_MINIMIZE, s & WS_MINIMIZEBOX);
    add(QStringLiteral("最大化(&X)"), SC_MAXIMIZE, (s & WS_MAXIMIZEBOX) && !(s & WS_MAXIMIZE));
    menu.addSeparator();
    add(QStringLiteral("关闭(&C)\tAlt+F4"), SC_CLOSE, s & WS_SYSMENU);
    // The menu opens below the caption, at the left border and the client area's top.
    const QPoint at = mapToGlobal(QPoint(kFrameX, clientRect().top()));
    const QPointer<ChromeWindow> alive(this);
    TrackPopupMenuEx(&menu, 0, at.x(), at.y(), this, nullptr);
    // The QPointer keeps a window deleted while the menu was up from being touched. framePress_
    // makes the release that ends the second click a frame release.
    if (alive && watch.doubleClicked) {
        framePress_ = true;
        ChromeMessage dbl(wm::NcLButtonDblClk, HTSYSMENU);
        dbl.point = pressedAt;
        QCoreApplication::sendEvent(this, &dbl);
    }
}

bool ChromeWindow::startSystemMoveResize(Qt::Edges edges) {
    QWindow* w = windowHandle();
    // A window with no native handle cannot be handed over, and the QWindow calls return false
    // where the platform does not support them.
    return w && (edges ? w->startSystemResize(edges) : w->startSystemMove());
}

void ChromeWindow::startTracking(Qt::Edges edges, const QPoint& global) {
    tracking_.active = true;
    tracking_.askSystem = true;
    tracking_.edges = edges;
    tracking_.start = global;
    // The start point and geometry are kept so each move is measured from the start, not added up
    // step by step.
    tracking_.geometry = geometry();
}

void ChromeWindow::track(const QPoint& global) {
    const QPoint d = global - tracking_.start;
    QRect g = tracking_.geometry;
    if (!tracking_.edges) {
        move(g.topLeft() + d);
        return;
    }
    // The smallest size is both borders plus one column wide and both borders plus the caption
    // high: 9 by 27 by default.
    const QSize least = minimumSize().expandedTo(QSize(2 * kFrameX + 1, 2 * kFrameY + kCaptionY));
    // The opposite edge stays fixed. For columns 100..499 and a least width of 9, dragging the
    // left edge 500 to the right gives min(600, 491), so left becomes 491 and the width is 9.
    if (tracking_.edges & Qt::LeftEdge) g.setLeft(std::min(g.left() + d.x(), g.right() + 1 - least.width()));
    if (tracking_.edges & Qt::RightEdge) g.setRight(std::max(g.right() + d.x(), g.left() + least.width() - 1));
    if (tracking_.edges & Qt::TopEdge) g.setTop(std::min(g.top() + d.y(), g.bottom() + 1 - least.height()));
    if (tracking_.edges & Qt::BottomEdge) g.setBottom(std::max(g.bottom() + d.y(), g.top() + least.height() - 1));
    setGeometry(g);
}

} // namespace pk
