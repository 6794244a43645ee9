#include "controls/chrome/frameless.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWindow>

namespace pk {

FramelessWindow::FramelessWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    caption_ = new QLabel(this);
    caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont f = caption_->font();
    f.setBold(true);
    caption_->setFont(f);
    caption_->setStyleSheet(QStringLiteral("color: white;"));
    auto makeButton = [this](const QString& text, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setText(text);
        b->setToolTip(tip);
        b->setAutoRaise(true);
        b->setFixedSize(28, 24);
        return b;
    };
    minimise_ = makeButton(QStringLiteral("—"), QStringLiteral("最小化"));
    maximise_ = makeButton(QStringLiteral("□"), QStringLiteral("最大化"));
    close_ = makeButton(QStringLiteral("✕"), QStringLiteral("关闭"));
    connect(minimise_, &QToolButton::clicked, this, [this] { showMinimized(); });
    connect(maximise_, &QToolButton::clicked, this, [this] { isMaximized() ? showNormal() : showMaximized(); });
    connect(close_, &QToolButton::clicked, this, [this] { close(); });
}

void FramelessWindow::setCentralWidget(QWidget* widget) {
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

void FramelessWindow::placeChildren() {
    const int w = width();
    caption_->setGeometry(kBorder + 4, 0, std::max(0, w - 2 * kBorder - 100), kCaptionHeight);
    int x = w - kBorder - close_->width();
    for (QToolButton* b : {close_, maximise_, minimise_}) {
        b->move(x, (kCaptionHeight - b->height()) / 2);
        x -= b->width() + 2;
    }
    if (central_)
        central_->setGeometry(kBorder, kCaptionHeight, std::max(0, w - 2 * kBorder),
                              std::max(0, height() - kCaptionHeight - kBorder));
}

void FramelessWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    placeChildren();
}

bool FramelessWindow::inCaption(const QPoint& p) const { return p.y() >= 0 && p.y() < kCaptionHeight; }

void FramelessWindow::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && inCaption(e->position().toPoint()) && windowHandle()) {
        // The window system moves the window while the caption is dragged.
        windowHandle()->startSystemMove();
        e->accept();
        return;
    }
    QWidget::mousePressEvent(e);
}

void FramelessWindow::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && inCaption(e->position().toPoint())) {
        isMaximized() ? showNormal() : showMaximized();
        return;
    }
    QWidget::mouseDoubleClickEvent(e);
}

void FramelessWindow::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.fillRect(rect(), palette().window());
    g.fillRect(QRect(0, 0, width(), kCaptionHeight), QColor(0x3a, 0x5f, 0x9a));
    g.setPen(QColor(0x2a, 0x45, 0x70));
    g.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace pk
