#pragma once
// Off-screen drawing surfaces of the window chrome and the few drawing
// primitives the chrome composes its frame with. A surface is an image in the
// screen's 32-bit format; it only ever grows, so a buffer reused for many
// paints is not made again each time.

#include <QColor>
#include <QImage>
#include <QRect>

class QPainter;

namespace pk {

class cMemDC {
public:
    cMemDC() = default;
    cMemDC(const cMemDC&) = delete;
    cMemDC& operator=(const cMemDC&) = delete;

    // Grows the surface to the picture's size and copies the picture into its
    // top-left corner; the rest keeps what it held.
    void CreateFromPicture(const QImage& sPic);
    // The surface; null while none exists.
    QImage* hdc() { return exists_ ? &image_ : nullptr; }
    const QImage* hdc() const { return exists_ ? &image_ : nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Only a larger value makes a new surface (with undefined contents).
    void setWidth(int lW);
    void setHeight(int lH);

private:
    void CreateBuffer(int w, int h);
    void DestroyBuffer();

    QImage image_;
    bool exists_ = false;
    int width_ = 0;
    int height_ = 0;
};

// Copies w × h pixels from (sx, sy) of src to (x, y) of dst; both sides are
// clipped to their images, and a copy within one image may overlap.
void BitBlt(QImage* dst, int x, int y, int w, int h, const QImage* src, int sx, int sy);

// An OLE colour as a &H00BBGGRR& value: plain colours as they are, system
// colours (high bit set) as the current system colour; -1 when it cannot be
// translated.
qint64 TranslateColor(quint32 oleColor);
// A &H00BBGGRR& value to paint with; -1 paints black, as an invalid colour does.
QColor colorOf(qint64 bgr);

inline constexpr quint32 kColorActiveCaption = 0x80000002u;
inline constexpr quint32 kColorInactiveCaption = 0x80000003u;
inline constexpr quint32 kColorCaptionText = 0x80000009u;
inline constexpr quint32 kColorActiveBorder = 0x8000000Au;
inline constexpr quint32 kColorInactiveBorder = 0x8000000Bu;
inline constexpr quint32 kColorBtnShadow = 0x80000010u;
inline constexpr quint32 kColorInactiveCaptionText = 0x80000013u;
inline constexpr quint32 kColor3DHighlight = 0x80000014u;

// Edges: the outer and inner bevel lines, and the sides to draw.
enum EdgeKind : unsigned { BDR_RAISEDOUTER = 1, BDR_SUNKENOUTER = 2, BDR_RAISEDINNER = 4, BDR_SUNKENINNER = 8,
                           EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER };
enum EdgeSides : unsigned { BF_LEFT = 1, BF_TOP = 2, BF_RIGHT = 4, BF_BOTTOM = 8, BF_RECT = 15 };
void DrawEdge(QPainter& p, const QRect& r, unsigned edge, unsigned sides);

} // namespace pk
