#pragma once
// The Song typeface the pages are drawn in ("宋体"), with the CJK faces a Linux
// desktop has in its place.

#include <QFont>
#include <QStringList>

namespace pk {

QFont songtiFont(double points, bool bold = false);

} // namespace pk
