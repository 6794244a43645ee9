#pragma once
// The Song typeface the pages are drawn in ("宋体"), with the CJK faces a Linux
// desktop has in its place.

#include <QFont>
#include <QStringList>

namespace pk {

QFont songtiFont(double points, bool bold = false);

// The program's text face at `points`, where the Song face is missing in a CJK face
// with the same half-width digits and letters: grid columns and options sized for
// the Song face then hold their texts.
QFont halfWidthFont(double points = 9);

} // namespace pk
