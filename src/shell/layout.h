#pragma once
// Geometry of the main window's controls as a pure function of the window's
// outer size. Everything is in twips (single precision, as the window keeps
// them); conversion to pixels happens only when a rectangle is applied.

#include "platform/widgets/units.h"

#include <QRect>
#include <QString>
#include <map>

namespace pk {

struct TwipRect {
    float left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TwipRect&) const = default;
};

// Rounds to the nearest whole number, halves to the even neighbour.
double nearest(double x);

// Twips to pixels (nearest, halves to even).
int toPixels(double twips);
QRect toPixels(const TwipRect& r);

// Named rectangles, each relative to its container. Indexed controls are named
// "name(i)", e.g. "FrameSub(3)".
class Layout {
public:
    // The geometry the window definition gives before any rule runs.
    static Layout defined();

    TwipRect& operator[](const QString& name) { return rects_[name]; }
    const TwipRect& at(const QString& name) const;
    bool has(const QString& name) const { return rects_.count(name) != 0; }
    const std::map<QString, TwipRect>& rects() const { return rects_; }

    static QString indexed(const char* name, int i) {
        return QString::fromLatin1(name) + QLatin1Char('(') + QString::number(i) + QLatin1Char(')');
    }

private:
    std::map<QString, TwipRect> rects_;
};

// Applies the layout rules in their fixed order for a window of outer size
// w × h twips; later rules read what earlier ones set.
void ArrangeControls(Layout& layout, double w, double h);

// The layout for a window of that size, from the defined geometry.
Layout ArrangedLayout(double w, double h);

// The main window's normal bounds in pixels: 0.78 × and 0.63 × the screen width,
// centred on the screen, then clamped into the available area when they do not fit.
QRect NormalBounds(const QRect& screen, const QRect& available);

} // namespace pk
