#pragma once
// The one reading of a number typed into a box or read back from a label or a grid cell.

#include <QStringView>
#include <QtGlobal>

namespace pk {

// The leading number of a text as typed: blanks, tabs and line breaks skipped
// (also inside the number), then sign, digits, fraction and exponent. A text
// without a leading number gives 0; one too large for a double gives an infinity.
double LeadingValue(QStringView text);

// LeadingValue rounded half to even and held in 64 bits, saturating far outside it.
qint64 LeadingNumber(QStringView text);

// The leading number as a 32-bit integer; a number that does not fit gives 0.
int LeadingNumber32(QStringView text);

} // namespace pk
