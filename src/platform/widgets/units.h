#pragma once
// Colours and lengths as the pages keep them, converted only when painting or
// placing: raw &H00BBGGRR& values (high bit: a system colour) and twips.

#include <QColor>
#include <QtGlobal>
#include <cmath>

namespace pk {

inline constexpr quint32 kSysButtonFace = 0x8000000Fu;
inline constexpr quint32 kSysButtonText = 0x80000012u;

// A raw colour value as a colour to paint with; system colours come from the
// application palette.
QColor colorFromRaw(quint32 raw);

inline constexpr int kTwipsPerPixel = 15;

// Twips to pixels (nearest, halves to even).
inline int twipsToPixels(double twips) { return static_cast<int>(std::nearbyint(twips / kTwipsPerPixel)); }

} // namespace pk
