#pragma once
// Colours and lengths as the pages keep them, converted only when painting or
// placing: raw &H00BBGGRR& values (high bit: a system colour) and twips.

#include <QColor>
#include <QRect>
#include <QtGlobal>
#include <array>
#include <cmath>
#include <cstddef>

namespace pk {

inline constexpr quint32 kSysButtonFace = 0x8000000Fu;
inline constexpr quint32 kSysButtonText = 0x80000012u;

// A raw colour value as a colour to paint with; system colours come from the
// application palette, an index without one as the button face.
QColor colorFromRaw(quint32 raw);

// The application palette's stand-in for system colour `index`; false in *ok for
// an index without one.
QColor systemColor(int index, bool* ok = nullptr);

inline constexpr int kTwipsPerPixel = 15;

// Twips to pixels (nearest, halves to even).
inline int twipsToPixels(double twips) { return static_cast<int>(std::nearbyint(twips / kTwipsPerPixel)); }

// A control's geometry relative to its container, in twips, single precision as
// the window keeps it.
struct TwipRect {
    float left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TwipRect&) const = default;
};

// The geometry of a control array, indexed as the array is. An index outside the
// array is a programming error and throws std::out_of_range.
template <std::size_t N>
struct TwipRects {
    std::array<TwipRect, N> rects{};

    TwipRects() = default;
    explicit TwipRects(const TwipRect& each) { rects.fill(each); }
    TwipRect& operator[](int i) { return rects.at(static_cast<std::size_t>(i)); }
    const TwipRect& operator[](int i) const { return rects.at(static_cast<std::size_t>(i)); }
    static constexpr int size() { return static_cast<int>(N); }
    bool operator==(const TwipRects&) const = default;
};

// Rounds to the nearest whole number, halves to the even neighbour.
inline double nearest(double x) { return std::nearbyint(x); }  // default rounding mode

// The single-precision value the window stores for a computed length.
inline float single(double v) { return static_cast<float>(v); }

// Twips to pixels (nearest, halves to even).
inline int toPixels(double twips) { return twipsToPixels(twips); }
inline QRect toPixels(const TwipRect& r) {
    return QRect(toPixels(r.left), toPixels(r.top), toPixels(r.width), toPixels(r.height));
}

} // namespace pk
