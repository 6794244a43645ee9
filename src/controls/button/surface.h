#pragma once
// The button's back buffer: a picture of the control's size in which every
// drawing step works on whole pixels of the control (rectangles exclude their
// right and bottom edges, lines their end point), clipped to an optional
// region. The picture itself is held at the screen's device pixel ratio, so a
// pixel of the control may cover several device pixels.

#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QtGlobal>
#include <utility>
#include <vector>

namespace pk::button {

// Colours here are 24-bit &H00BBGGRR& values.
inline QRgb toQRgb(quint32 bgr) { return qRgb(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }
inline quint32 fromQRgb(QRgb c) { return quint32(qRed(c)) | (quint32(qGreen(c)) << 8) | (quint32(qBlue(c)) << 16); }

// Pen styles as the drawing code passes them.
enum PenStyle { PenSolid = 0, PenDash = 1, PenDot = 2 };

class Surface {
public:
    // A black picture of w by h pixels; nothing for an empty size.
    void create(int w, int h, qreal dpr);
    void release() { image_ = QImage(); w_ = h_ = 0; }
    bool isNull() const { return image_.isNull(); }
    int width() const { return w_; }
    int height() const { return h_; }
    qreal dpr() const { return dpr_; }
    const QImage& image() const { return image_; }

    void setClip(const QRegion& r) { clip_ = r; clipped_ = true; }
    void clearClip() { clip_ = QRegion(); clipped_ = false; }
    bool clipped() const { return clipped_; }
    const QRegion& clip() const { return clip_; }

    // Columns left .. right-1 and rows top .. bottom-1.
    void fill(int left, int top, int right, int bottom, quint32 rgb);
    void fillRegion(const QRegion& r, quint32 rgb);
    // The pixels of r that touch a pixel outside it (a frame one pixel wide).
    void frameRegion(const QRegion& r, quint32 rgb);
    void setPixel(int x, int y, quint32 rgb);
    quint32 pixel(int x, int y) const;
    // From a to b, b itself not drawn; dotted pens leave gaps of three pixels.
    void line(QPoint a, QPoint b, quint32 rgb, int style);
    // Outline of the ellipse inside (left, top, right, bottom), no fill.
    void ellipse(int left, int top, int right, int bottom, quint32 rgb, int style);
    // The dotted focus rectangle: every other pixel of the border inverted.
    void focusRect(int left, int top, int right, int bottom);
    // Caption text in a box, with the given alignment flags.
    void text(int left, int top, int right, int bottom, int flags, const QString& s, const QFont& font, quint32 rgb);
    // A picture with its own transparency, scaled to the box.
    void drawPixmap(const QRect& box, const QPixmap& pm);
    // Per device pixel of the clipped box: out = (s AND d) OR (NOT s AND p),
    // with s from `src` (a surface of the box's size) and p the brush colour.
    void stamp(const QRect& box, const Surface& src, quint32 brush);
    // Copies `src` (already sized in pixels of this surface) to (x, y),
    // leaving out the pixels equal to `key`.
    void keyedCopy(int x, int y, const QImage& src, quint32 key);

private:
    // Calls f(deviceRect) for every part of the box that lies inside the clip and the picture.
    template <class F> void forEachDevice(const QRect& box, F f);
    QRect toDevice(const QRect& r) const;

    QImage image_;
    int w_ = 0, h_ = 0;
    qreal dpr_ = 1;
    QRegion clip_;
    bool clipped_ = false;
};

// The pixels of r that touch a pixel outside it (a frame one pixel wide).
QRegion frameOf(const QRegion& r);
// Pixel coverage of a polygon filled with the winding rule: a pixel is inside
// when its centre is inside or on an edge.
QRegion polygonRegion(const QPolygon& points);
// A region from spans of pixels per row (row k is y = top + k; each span
// holds its first and last column).
QRegion regionFromRows(const std::vector<std::vector<std::pair<int, int>>>& rows, int top);

} // namespace pk::button
