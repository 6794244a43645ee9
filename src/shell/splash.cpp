/*
 * Shows a frameless, always-on-top start-up picture centred on the primary screen. The picture
 * comes from the resources, or is drawn here when that load fails. showNow repaints synchronously
 * instead of waiting for the event loop, so the picture is visible even while the caller keeps the
 * thread busy.
 */
#include "shell/splash.h"

#include "platform/widgets/resources.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace pk {

namespace {
// Used when the picture is missing from the resources.
QPixmap drawnPicture() {
    // The fallback is a fixed 480×300 black picture with three centred lines; the font families
    // are tried in order, so whichever is installed is used.
    QPixmap p(480, 300);
    p.fill(Qt::black);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QColor(230, 190, 60));
    QFont f;
    f.setFamilies({QStringLiteral("宋体"), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei")});
    f.setPixelSize(40);
    g.setFont(f);
    g.drawText(QRect(0, 70, 480, 60), Qt::AlignCenter, QStringLiteral("Pelora V6.1"));
    f.setPixelSize(22);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(QRect(0, 150, 480, 40), Qt::AlignCenter, QStringLiteral("22选5投注助手"));
    f.setPixelSize(14);
    g.setFont(f);
    g.setPen(QColor(160, 160, 160));
    g.drawText(QRect(0, 240, 480, 30), Qt::AlignCenter, QStringLiteral("正在加载，请稍候……"));
    return p;
}
} // namespace

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    initResources();
    if (!picture_.load(QStringLiteral(":/assets/splash.png"))) picture_ = drawnPicture();
    // paintEvent fills every pixel itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    // The window has the size of its picture, which sits at 0, 0.
    setFixedSize(picture_.deviceIndependentSize().toSize());
    // Centre minus centre: a 480×300 window on a 1920×1080 screen at 0,0 goes to (959,539) −
    // (239,149) = (720,390).
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
}

void SplashWindow::showNow() {
    show();
    repaint();
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.fillRect(rect(), Qt::black);
    g.drawPixmap(0, 0, picture_);
}

} // namespace pk
