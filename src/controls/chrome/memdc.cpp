#include "controls/chrome/memdc.h"

#include "platform/widgets/units.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace pk {

namespace {
// A new surface in the screen's 32-bit format.
constexpr QImage::Format kFormat = QImage::Format_RGB32;

bool is32(const QImage& im) { return im.depth() == 32; }
} // namespace

void cMemDC::DestroyBuffer() {
    image_ = QImage();
    exists_ = false;
    width_ = 0;
    height_ = 0;
}

void cMemDC::CreateBuffer(int w, int h) {
    DestroyBuffer();
    if (w < 0 || h < 0) return;
    if (w == 0 || h == 0) {
        // A surface with no pixels: nothing to draw on, but its size stands.
        exists_ = true;
        width_ = w;
        height_ = h;
        return;
    }
    QImage im(w, h, kFormat);
    if (im.isNull()) return;  // refused: no surface
    image_ = std::move(im);
    exists_ = true;
    width_ = w;
    height_ = h;
}

void cMemDC::setWidth(int lW) {
    if (lW > width_) CreateBuffer(lW, height_);
}

void cMemDC::setHeight(int lH) {
    if (lH > height_) CreateBuffer(width_, lH);
}

void cMemDC::CreateFromPicture(const QImage& sPic) {
    setWidth(sPic.width());
    setHeight(sPic.height());
    if (!hdc() || sPic.isNull()) return;
    const QImage src = sPic.format() == kFormat ? sPic : sPic.convertToFormat(kFormat);
    BitBlt(&image_, 0, 0, src.width(), src.height(), &src, 0, 0);
}

void BitBlt(QImage* dst, int x, int y, int w, int h, const QImage* src, int sx, int sy) {
    if (!dst || !src || dst->isNull() || src->isNull() || w <= 0 || h <= 0) return;
    // Clip the source to its image, then the destination to its own.
    if (sx < 0) { x -= sx; w += sx; sx = 0; }
    if (sy < 0) { y -= sy; h += sy; sy = 0; }
    w = std::min(w, src->width() - sx);
    h = std::min(h, src->height() - sy);
    if (x < 0) { sx -= x; w += x; x = 0; }
    if (y < 0) { sy -= y; h += y; y = 0; }
    w = std::min(w, dst->width() - x);
    h = std::min(h, dst->height() - y);
    if (w <= 0 || h <= 0) return;
    if (!is32(*dst) || !is32(*src)) {
        QPainter p(dst);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(x, y), *src, QRect(sx, sy, w, h));
        return;
    }
    const bool same = dst == src;
    uchar* dstBits = dst->bits();  // detaches a shared image before writing
    const uchar* srcBits = same ? dstBits : src->constBits();
    const qsizetype srcStride = src->bytesPerLine();
    const qsizetype dstStride = dst->bytesPerLine();
    const size_t bytes = size_t(w) * 4;
    // Within one image, copy downwards from the bottom so that rows are read
    // before they are overwritten.
    const bool upwards = same && sy < y;
    for (int i = 0; i < h; ++i) {
        const int row = upwards ? h - 1 - i : i;
        std::memmove(dstBits + (y + row) * dstStride + qsizetype(x) * 4, srcBits + (sy + row) * srcStride + qsizetype(sx) * 4,
                     bytes);
    }
}

qint64 TranslateColor(quint32 ole) {
    switch (ole >> 24) {
    case 0x00:
    case 0x02:  // a palette-relative value resolves to its own red, green and blue
        return qint64(ole & 0x00FFFFFFu);
    case 0x80: {
        if (ole & 0x00FFFF00u) return -1;
        bool ok = false;
        const QColor c = systemColor(int(ole & 0xFFu), &ok);
        if (!ok) return -1;
        return qint64(quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16);
    }
    default:
        // Palette indexes need a palette, which no caller passes; other high
        // bytes are no colour.
        return -1;
    }
}

QColor colorOf(qint64 bgr) {
    if (bgr < 0) return QColor(0, 0, 0);
    const auto v = quint32(bgr);
    return QColor(int(v & 0xFFu), int((v >> 8) & 0xFFu), int((v >> 16) & 0xFFu));
}

namespace {
void bevel(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight, unsigned sides) {
    if (r.width() <= 0 || r.height() <= 0) return;
    if (sides & BF_TOP) p.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
    if (sides & BF_LEFT) p.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
    if (sides & BF_BOTTOM) p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    if (sides & BF_RIGHT) p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
}
} // namespace

void DrawEdge(QPainter& p, const QRect& r, unsigned edge, unsigned sides) {
    const auto c = [](int index) { return colorOf(TranslateColor(0x80000000u | unsigned(index))); };
    if (edge & BDR_RAISEDOUTER) bevel(p, r, c(22), c(21), sides);
    if (edge & BDR_SUNKENOUTER) bevel(p, r, c(16), c(20), sides);
    const QRect inner = r.adjusted(sides & BF_LEFT ? 1 : 0, sides & BF_TOP ? 1 : 0, sides & BF_RIGHT ? -1 : 0,
                                   sides & BF_BOTTOM ? -1 : 0);
    const bool hasOuter = edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER);
    const QRect in = hasOuter ? inner : r;
    if (edge & BDR_RAISEDINNER) bevel(p, in, c(20), c(16), sides);
    if (edge & BDR_SUNKENINNER) bevel(p, in, c(21), c(22), sides);
}

} // namespace pk
