/*
 * A top-level widget with no system frame that paints its own caption band and outline, and lays
 * out a caption label, three caption buttons and an optional central widget inside fixed margins.
 * The constructor builds the children, and placeChildren positions them from the current size
 * after each resize and each central-widget change. A left press first asks the window system to
 * resize from an edge or move from the caption. Only where the move is refused does the window
 * follow the mouse itself, using dragging_ and dragOffset_ until the left button is released.
 * changeEvent keeps the maximise button's glyph and tooltip in step with the window state.
 */
#include "controls/chrome/frameless.h"

#include "platform/widgets/resources.h"

#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWindow>

namespace pk {

// Qt::Window makes the widget top-level even with a parent. The minimum height leaves 20 client
// pixels below the caption and border: 48 + 10 + 20 = 78.
FramelessWindow::FramelessWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    initResources();
    setWindowIcon(QIcon(QStringLiteral(":/assets/app.png")));
    // Mouse tracking delivers moves with no button held, so mouseMoveEvent can show the resize
    // cursor while merely hovering over the border.
    setMouseTracking(true);
    setMinimumSize(200, kCaptionHeight + kBorder + 20);
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("caption"));
    // The label passes mouse events through, so presses and double-clicks on the caption text
    // reach this window and start a move or toggle maximising.
    caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont f = caption_->font();
    f.setBold(true);
    caption_->setFont(f);
    caption_->setStyleSheet(QStringLiteral("color: white;"));
    // Each button is 28 by 24 and takes no focus, so clicking one leaves keyboard focus where it
    // was.
    auto makeButton = [this](const char* name, const QString& text, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(tip);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(28, 24);
        b->setStyleSheet(QStringLiteral("QToolButton { color: white; } QToolButton:hover { background: rgba(255,255,255,60); }"));
        return b;
    };
    minimise_ = makeButton("minimise", QStringLiteral("—"), QStringLiteral("最小化"));
    maximise_ = makeButton("maximise", QStringLiteral("□"), QStringLiteral("最大化"));
    close_ = makeButton("close", QStringLiteral("✕"), QStringLiteral("关闭"));
    connect(minimise_, &QToolButton::clicked, this, [this] { showMinimized(); });
    connect(maximise_, &QToolButton::clicked, this, [this] { toggleMaximised(); });
    // The owner may refuse: close() sends the close event it can ignore.
    connect(close_, &QToolButton::clicked, this, [this] { close(); });
}

void FramelessWindow::setCentralWidget(QWidget* widget) {
    // Setting the current widget again returns here, so it is not deleted and then reused. A null
    // widget deletes the old one and leaves the client area empty.
    if (central_ == widget) return;
    delete central_;
    central_ = widget;
    if (central_) {
        central_->setParent(this);
        central_->show();
    }
    placeChildren();
}

void FramelessWindow::setCaptionText(const QString& text) {
    caption_->setText(text);
    setWindowTitle(text);
}

QString FramelessWindow::captionText() const { return caption_->text(); }

void FramelessWindow::toggleMaximised() { isMaximized() ? showNormal() : showMaximized(); }

// Buttons are placed right to left, each centred in the caption. With width 400, close lands at x
// = 400 - 10 - 28 = 362, maximise at 332 and minimise at 302, all at y = 12, and x ends at 272.
// The label then spans 14 to 272, and the central widget fills the margins. The std::max calls
// keep sizes at zero on windows narrower than the buttons.
void FramelessWindow::placeChildren() {
    const int w = width();
    int x = w - kBorder - close_->width();
    for (QToolButton* b : {close_, maximise_, minimise_}) {
        b->move(x, (kCaptionHeight - b->height()) / 2);
        x -= b->width() + 2;
    }
    caption_->setGeometry(kBorder + 4, 0, std::max(0, x - kBorder - 4), kCaptionHeight);
    if (central_)
        central_->setGeometry(kBorder, kCaptionHeight, std::max(0, w - 2 * kBorder),
                              std::max(0, height() - kCaptionHeight - kBorder));
}

void FramelessWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    placeChildren();
}

void FramelessWindow::changeEvent(QEvent* e) {
    // A repaint on activation lets paintEvent switch between the active and inactive caption
    // colours.
    if (e->type() == QEvent::ActivationChange) update();
    // While maximised, the maximise button shows the restore glyph and tooltip.
    if (e->type() == QEvent::WindowStateChange) {
        const bool max = isMaximized();
        maximise_->setText(max ? QStringLiteral("❐") : QStringLiteral("□"));
        maximise_->setToolTip(max ? QStringLiteral("还原") : QStringLiteral("最大化"));
    }
    QWidget::changeEvent(e);
}

// This covers the whole top band, buttons included. The buttons take their own presses, so in
// practice only the label and the empty band lead here.
bool FramelessWindow::inCaption(const QPoint& p) const {
    return p.y() >= 0 && p.y() < kCaptionHeight && p.x() >= 0 && p.x() < width();
}

Qt::Edges FramelessWindow::edgesAt(const QPoint& p) const {
    // No edges are reported while maximised or full screen, so the resize cursor and system resize
    // are both off then.
    if (isMaximized() || isFullScreen()) return {};
    // The grip is 6 pixels deep inside each side, and a corner sets two flags: at (2, 3) in a 400
    // by 300 window the result is LeftEdge | TopEdge.
    const int grip = 6;
    Qt::Edges e;
    if (p.x() < grip) e |= Qt::LeftEdge;
    if (p.x() >= width() - grip) e |= Qt::RightEdge;
    if (p.y() < grip) e |= Qt::TopEdge;
    if (p.y() >= height() - grip) e |= Qt::BottomEdge;
    return e;
}

void FramelessWindow::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    const QPoint p = e->position().toPoint();
    const Qt::Edges edges = edgesAt(p);
    // Resize is tried before move, so the top 6 pixels of the caption resize rather than move when
    // the window system allows it.
    if (edges && windowHandle() && windowHandle()->startSystemResize(edges)) {
        e->accept();
        return;
    }
    if (inCaption(p)) {
        // The window system moves the window while the caption is dragged;
        // where it cannot, the window follows the mouse itself.
        if (!(windowHandle() && windowHandle()->startSystemMove()) && !isMaximized()) {
            dragging_ = true;
            // The offset keeps the same point of the frame under the cursor. A press 100 pixels
            // right of the frame's left edge keeps the frame 100 pixels left of the cursor.
            dragOffset_ = e->globalPosition().toPoint() - frameGeometry().topLeft();
        }
        e->accept();
        return;
    }
    QWidget::mousePressEvent(e);
}

void FramelessWindow::mouseMoveEvent(QMouseEvent* e) {
    // The move applies only while the left button is still down, since the release that clears
    // dragging_ may arrive elsewhere.
    if (dragging_ && (e->buttons() & Qt::LeftButton)) {
        move(e->globalPosition().toPoint() - dragOffset_);
        e->accept();
        return;
    }
    const Qt::Edges edges = edgesAt(e->position().toPoint());
    // Corner pairs take the diagonal cursors, and a single side takes the horizontal or vertical
    // one.
    if ((edges & Qt::LeftEdge && edges & Qt::TopEdge) || (edges & Qt::RightEdge && edges & Qt::BottomEdge))
        setCursor(Qt::SizeFDiagCursor);
    else if ((edges & Qt::RightEdge && edges & Qt::TopEdge) || (edges & Qt::LeftEdge && edges & Qt::BottomEdge))
        setCursor(Qt::SizeBDiagCursor);
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        setCursor(Qt::SizeHorCursor);
    else if (edges & (Qt::TopEdge | Qt::BottomEdge))
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(e);
}

void FramelessWindow::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) dragging_ = false;
    QWidget::mouseReleaseEvent(e);
}

void FramelessWindow::mouseDoubleClickEvent(QMouseEvent* e) {
    // A double-click on the caption toggles maximising and is not passed on.
    if (e->button() == Qt::LeftButton && inCaption(e->position().toPoint())) {
        toggleMaximised();
        return;
    }
    QWidget::mouseDoubleClickEvent(e);
}

void FramelessWindow::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.fillRect(rect(), palette().window());
    const bool active = isActiveWindow();
    // The caption band is drawn over the window-colour fill in one colour while active and a
    // greyer one while inactive.
    g.fillRect(QRect(0, 0, width(), kCaptionHeight), active ? QColor(0x3a, 0x5f, 0x9a) : QColor(0x80, 0x8c, 0xa0));
    g.setPen(QColor(0x2a, 0x45, 0x70));
    // The -1 adjustment keeps the outline's right and bottom lines inside the widget.
    g.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace pk
