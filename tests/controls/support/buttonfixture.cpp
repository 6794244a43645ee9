/*
 * Places a test form at a fixed size and position, drives the real cursor plus a synthetic mouse
 * move over a button, and turns what a button paints into 0x00BBGGRR integers; picture packs
 * colours the same way in reverse, so expected and shown pixels compare as plain numbers.
 */
#include "support/buttonfixture.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QTest>

namespace test {

ButtonForm::ButtonForm() {
    resize(400, 300);
    move(40, 40);
}

bool ButtonForm::showActive() {
    show();
    if (!QTest::qWaitForWindowExposed(this)) return false;
    activateWindow();
    return QTest::qWaitForWindowActive(this);
}

pk::QxButton* ButtonForm::add(const QRect& geometry, const pk::PropertyBag& bag) {
    auto* b = new pk::QxButton(bag, this);
    b->setGeometry(geometry);
    b->show();
    return b;
}

void hover(pk::QxButton* b, QPoint at) {
    // (-1, -1) is the default that stands for the centre, so a caller can't target that exact
    // point.
    if (at == QPoint(-1, -1)) at = b->rect().center();
    QCursor::setPos(b->mapToGlobal(at));
    QTest::mouseMove(b, at);
    QApplication::processEvents();
}

void cursorAway() {
    QCursor::setPos(QPoint(5000, 5000));
    QApplication::processEvents();
}

QImage shown(pk::QxButton* b) { return b->grab().toImage().convertToFormat(QImage::Format_RGB32); }

quint32 shownAt(const QImage& img, int x, int y) {
    const QRgb c = img.pixel(x, y);
    // Red goes to the low byte and blue to the third: pure red (255, 0, 0) gives 0x000000FF.
    return quint32(qRed(c)) | (quint32(qGreen(c)) << 8) | (quint32(qBlue(c)) << 16);
}

QImage picture(int w, int h, quint32 fill, const QRect& solid, quint32 ink) {
    auto rgb = [](quint32 c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); };
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(rgb(fill));
    QPainter p(&img);
    p.fillRect(solid, rgb(ink));
    return img;
}

} // namespace test
