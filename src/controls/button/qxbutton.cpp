#include "controls/button/qxbutton.h"

#include "platform/widgets/resources.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace pk {

QxButton::QxButton(QWidget* parent) : QAbstractButton(parent) {
    initResources();  // the navigation images
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, [this] { emit Click(); });
}

void QxButton::setCaption(const QString& caption) {
    setText(caption);
    update();
}

void QxButton::setBackColor(std::uint32_t raw) {
    // Kept exactly as written: the pages compare it with their colour constants.
    backColor_ = raw;
    update();
}

void QxButton::setPicture(const QPixmap& picture) {
    picture_ = picture;
    greyed_ = QPixmap();
    updateGeometry();
    update();
}

QSize QxButton::sizeHint() const {
    const QFontMetrics fm = fontMetrics();
    int w = fm.horizontalAdvance(text()) + 16;
    int h = fm.height() + 10;
    if (!picture_.isNull()) {
        w = std::max(w, 32 + 12);
        h += 32 + 4;
    }
    return {w, h};
}

void QxButton::paintEvent(QPaintEvent*) {
    QPainter g(this);
    const QRect r = rect();
    QColor face = colorFromRaw(backColor_);
    if (!isEnabled()) face = face.lighter(108);
    else if (isDown()) face = face.darker(112);
    g.fillRect(r, face);

    // A plain raised (or, while pressed, sunken) bevel.
    const QColor light = face.lighter(150), dark = face.darker(160);
    const bool down = isDown();
    g.setPen(down ? dark : light);
    g.drawLine(r.topLeft(), r.topRight());
    g.drawLine(r.topLeft(), r.bottomLeft());
    g.setPen(down ? light : dark);
    g.drawLine(r.bottomLeft(), r.bottomRight());
    g.drawLine(r.topRight(), r.bottomRight());

    const int shift = down ? 1 : 0;
    QRect textRect = r.adjusted(3 + shift, 3 + shift, -3 + shift, -3 + shift);
    if (!picture_.isNull()) {
        // 32 pixels at the top centre, the caption under it.
        const QRect img((r.width() - 32) / 2 + shift, 4 + shift, 32, 32);
        if (!isEnabled() && greyed_.isNull()) {
            // Made once per picture, not on every paint.
            QImage im = picture_.toImage().convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < im.height(); ++y)
                for (int x = 0; x < im.width(); ++x) {
                    const QColor c = im.pixelColor(x, y);
                    const int grey = qGray(c.rgb());
                    im.setPixelColor(x, y, QColor(grey, grey, grey, c.alpha() / 2));
                }
            greyed_ = QPixmap::fromImage(im);
        }
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        g.drawPixmap(img, isEnabled() ? picture_ : greyed_);
        textRect.setTop(img.bottom() + 2);
    }
    if (!text().isEmpty()) {
        g.setPen(isEnabled() ? colorFromRaw(kSysButtonText) : palette().color(QPalette::Disabled, QPalette::ButtonText));
        g.setFont(font());
        g.drawText(textRect, Qt::AlignCenter | Qt::TextWordWrap, text());
    }
    if (hasFocus()) {
        QStyleOptionFocusRect fo;
        fo.initFrom(this);
        fo.rect = r.adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fo, &g, this);
    }
}

} // namespace pk
