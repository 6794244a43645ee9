// Shared by the layout tables: a row names a control of an arranged window and
// the rectangle worked out by hand for it.
#pragma once

#include "platform/widgets/units.h"

#include <QMetaType>
#include <QString>
#include <cmath>

Q_DECLARE_METATYPE(pk::TwipRect)

namespace pk::test {

// Which control of `Arranged` a row looks at.
template <class Arranged>
struct ControlPick {
    TwipRect (*get)(const Arranged&) = nullptr;
};

// Empty when `got` is `expected` to a hundredth of a twip, else what was got.
inline QString rectMismatch(const TwipRect& got, const TwipRect& expected) {
    const auto close = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    if (close(got.left, expected.left) && close(got.top, expected.top) && close(got.width, expected.width) &&
        close(got.height, expected.height))
        return {};
    return QStringLiteral("got %1,%2 %3x%4").arg(got.left).arg(got.top).arg(got.width).arg(got.height);
}

} // namespace pk::test

// Fails the row when `got` is not `expected`, naming the row and what was got.
#define PK_COMPARE_TWIPS(got, expected)                                                                          \
    do {                                                                                                          \
        const QString mismatch_ = ::pk::test::rectMismatch(got, expected);                                       \
        QVERIFY2(mismatch_.isEmpty(),                                                                             \
                 qPrintable(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(": ") + mismatch_));   \
    } while (false)

// A row's pick of one member of the arranged window.
#define AT(member) Pick{[](const Arranged& l) { return l.member; }}
