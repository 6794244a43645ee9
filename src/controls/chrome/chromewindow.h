#pragma once
// A top-level window without the window system's frame that keeps a frame of
// its own, as a window system keeps the non-client area of its windows: it
// asks for the frame's margins (NcCalcSize), paints the frame into its window
// DC (NcPaint), turns presses, releases and moves outside its client area into
// hit tests and frame messages, and answers every frame message with a plain
// frame of its own unless a subclassing handler takes the message first.
//
// The client widget fills the area inside the margins. Close goes through
// QWidget::close(), so an owner may refuse it in closeEvent or an event filter.

#include "controls/chrome/message.h"

#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <array>

class QAbstractButton;
class QTimer;
class QIcon;

namespace pk {

class ChromeWindow : public QWidget, public MessageTarget {
    Q_OBJECT
public:
    // Style bits the frame reads; WS_MAXIMIZE and WS_VISIBLE follow the window's state.
    enum StyleBit : quint32 {
        WS_MAXIMIZEBOX = 0x10000,
        WS_MINIMIZEBOX = 0x20000,
        WS_THICKFRAME = 0x40000,
        WS_SYSMENU = 0x80000,
        WS_MAXIMIZE = 0x1000000,
        WS_VISIBLE = 0x10000000,
    };
    static constexpr quint32 kOverlapped = WS_MAXIMIZEBOX | WS_MINIMIZEBOX | WS_THICKFRAME | WS_SYSMENU;
    // The window's own frame: border widths and caption height.
    static constexpr int kFrameX = 4, kFrameY = 4, kCaptionY = 19;

    explicit ChromeWindow(QWidget* parent = nullptr);
    ~ChromeWindow() override;

    // The client area inside the margins; the window takes ownership and
    // deletes the previous one.
    void setCentralWidget(QWidget* widget);
    QWidget* centralWidget() const { return central_.data(); }
    void setCaptionText(const QString& text) { setWindowTitle(text); }
    QString captionText() const { return windowTitle(); }

    // The caption buttons as accessibility sees them: push buttons named
    // 最小化, 最大化 (还原 while maximised) and 关闭, placed where the frame
    // draws them; pressing one runs its system command.
    QAbstractButton* minimiseButton() const { return buttons_[2]; }
    QAbstractButton* maximiseButton() const { return buttons_[1]; }
    QAbstractButton* closeButton() const { return buttons_[0]; }
    // Where the frame drew close, maximise and minimise (window coordinates;
    // an empty rectangle: not shown).
    void setCaptionButtonPlaces(const QRect& close, const QRect& maximise, const QRect& minimise);

    quint32 windowStyle() const;
    void setWindowStyle(quint32 style);

    // The window's menu; the window does not own it and shows it only through
    // a frame that draws it.
    QMenu* menu() const { return menu_; }
    void setMenu(QMenu* menu);

    // The client rectangle of the last frame measure, in window coordinates.
    QRect clientRect() const { return client_; }
    QRegion frameRegion() const;

    // Measures the frame again and paints it at the next paint.
    void frameChanged();
    // Paints the frame again at the next paint.
    void invalidateFrame();

    // The hit-test code of a point of the window, as its handlers answer it.
    int hitTest(const QPoint& local);

    // The window DC: the image the frame is painted into, at least the size of
    // the window; what is drawn shows once the DC is released: the part of the
    // frame that `drawn` names, or all of it.
    QImage* windowDC();
    void releaseDC(const QRegion& drawn = QRegion());

    qintptr sendMessage(QEvent::Type type, qintptr wParam = 0, qintptr lParam = 0, void* data = nullptr) override;
    QObject* messageObject() override { return this; }
    void postMessage(QEvent::Type type, qintptr wParam = 0, qintptr lParam = 0);

    // False while the window waits to see whether the window system carried out its
    // last maximise or restore, and while a placement of its own is on its way: where
    // the system leaves one undone (no window manager), the window places itself,
    // maximised on its screen's available area, restored back on the bounds it had.
    bool placementSettled() const { return !placementPending_ && !placing_.isValid(); }

    // Hands a move (no edges) or a sizing by those edges to the window system, which
    // then follows the pointer until the button goes up; false when it does not move
    // windows. Asked only while the left button is held and the pointer has been
    // dragged: asked on the press, a click already over would leave the window
    // following a pointer whose button is up.
    virtual bool startSystemMoveResize(Qt::Edges edges);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

    // The window's own handling of a frame message.
    virtual qintptr defaultWindowProc(ChromeMessage* m);

private:
    int defaultHitTest(const QPoint& local) const;
    void showSystemMenu(const QPoint& pressedAt);
    void systemCommand(int command);
    void startTracking(Qt::Edges edges, const QPoint& global);
    void track(const QPoint& global);
    void placeButtons();
    void checkPlacement();

    QPointer<QWidget> central_;  // a client its owner deletes leaves none
    QPointer<QMenu> menu_;
    quint32 style_ = kOverlapped;
    QRect client_;
    QImage dc_;
    bool frameValid_ = false;
    bool painting_ = false;
    bool framePress_ = false;  // the left button went down outside the client area
    int defaultPressed_ = 0;   // a button of the window's own frame held down
    Qt::CursorShape frameCursor_ = Qt::ArrowCursor;  // the cursor the frame last set
    std::array<QAbstractButton*, 3> buttons_{};
    std::array<QRect, 3> places_{};
    bool placesQueued_ = false;
    // A maximise or restore the window system may not carry out.
    QTimer* placementCheck_ = nullptr;
    bool placementPending_ = false;
    QRect placementAsked_;  // the geometry when the state changed
    bool selfPlaced_ = false;  // maximised by the window itself
    QRect selfNormal_;  // the bounds it had then
    QRect placing_;  // a placement of its own the window system has not reported yet
    // Moving or sizing by hand, until the window system takes it over.
    struct Tracking {
        bool active = false;
        bool askSystem = false;  // the first drag past the drag distance offers it to the window system
        Qt::Edges edges;  // none: a move
        QPoint start;
        QRect geometry;
    } tracking_;
};

// Paints the window's own plain frame into dc over the window rectangle r:
// borders, the caption with icon, title and buttons, and a raised edge. The
// caption is composed in captionBuffer when one is given. Returns the places of
// close, maximise and minimise.
std::array<QRect, 3> PaintPlainFrame(QImage* dc, const QRect& r, bool active, const QString& title, const QIcon& icon,
                                     quint32 style, QImage* captionBuffer = nullptr);

// Stops the painting of one window until it is released with no window; one
// window at a time.
bool LockWindowUpdate(QWidget* window);

} // namespace pk
