#include "platform/numbertext.h"

#include <QString>
#include <cmath>
#include <limits>

namespace pk {

double LeadingValue(QStringView text) {
    // Blanks, tabs and line breaks do not end a number typed as text.
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r')) s += c;

    qsizetype i = 0;
    const qsizetype n = s.size();
    auto isDigit = [&](qsizetype at) { return at < n && s[at] >= QLatin1Char('0') && s[at] <= QLatin1Char('9'); };
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) ++i;
    const qsizetype digitsStart = i;
    while (isDigit(i)) ++i;
    // At least one digit is needed on either side of the point: "." and "-" give 0, while "5." and
    // ".5" parse.
    bool anyDigit = i > digitsStart;
    if (i < n && s[i] == QLatin1Char('.')) {
        const qsizetype f = ++i;
        while (isDigit(i)) ++i;
        anyDigit = anyDigit || i > f;
    }
    if (!anyDigit) return 0;
    qsizetype end = i;
    // An exponent counts only when digits follow it: "2e" and "2e+" stop before the e and give 2,
    // while "2e3" gives 2000.
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))) ++j;
        const qsizetype e = j;
        while (isDigit(j)) ++j;
        if (j > e) end = j;
    }
    bool ok = false;
    const double v = s.left(end).toDouble(&ok);
    // A failed conversion that still produced an infinity, as "1e999" does, is kept; any other
    // failure gives 0.
    if (!ok && !std::isinf(v)) return 0;
    return v;
}

qint64 LeadingNumber(QStringView text) {
    const double v = LeadingValue(text);
    // Far outside anything a caller accepts: saturate rather than wrap.
    constexpr double kLimit = 9.0e18;
    // Written as !(v < kLimit) so that +infinity also saturates. The limit 9e18 lies below the
    // qint64 maximum, so the cast below stays in range.
    if (!(v < kLimit)) return std::numeric_limits<qint64>::max();
    if (!(v > -kLimit)) return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(std::nearbyint(v));  // default rounding: half to even
}

int LeadingNumber32(QStringView text) {
    const qint64 v = LeadingNumber(text);
    // For example, "3000000000" fits 64 bits but not int and gives 0; the saturated extremes from
    // LeadingNumber give 0 as well.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(v);
}

} // namespace pk
