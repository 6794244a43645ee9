#include "controls/button/qxbutton.h"

namespace pk {

QxButton::QxButton(QWidget* parent) : QPushButton(parent) {
    connect(this, &QPushButton::clicked, this, &QxButton::Click);
}

void QxButton::setBackColor(std::uint32_t bgr) {
    backColor_ = bgr;
    if (bgr & 0x80000000u) {
        setStyleSheet(QString());  // a system colour: the style's own face
        return;
    }
    const QColor c(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
    setStyleSheet(QStringLiteral("QPushButton { background-color: %1; }").arg(c.name()));
}

void QxButton::setPicture(const QPixmap& picture) {
    setIcon(QIcon(picture));
    setIconSize(QSize(32, 32));
}

} // namespace pk
