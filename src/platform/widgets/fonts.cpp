/*
 * Builds the program's two fonts at a point size: each asks for the Song face first, then its
 * Windows name, then Linux CJK faces (serif, or monospaced for half-width text).
 */
#include "platform/widgets/fonts.h"

namespace pk {

QFont songtiFont(double points, bool bold) {
    QFont f;
    f.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"),
                   QStringLiteral("Noto Sans CJK SC")});
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QFont halfWidthFont(double points) {
    QFont f;
    f.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Sans Mono CJK SC"),
                   QStringLiteral("Noto Sans CJK SC")});
    f.setPointSizeF(points);
    return f;
}

} // namespace pk
