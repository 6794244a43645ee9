#pragma once
// The state of the number picker's 22 buttons as the condition page keeps it:
// each button's tag and back colour, and the unlikely-number hints that set them.

#include "platform/db.h"
#include "platform/progress.h"

#include <QString>
#include <array>
#include <cstdint>

namespace pk {

// Back colours of a number button (raw &H00BBGGRR& values; the face is the system colour).
inline constexpr std::uint32_t NumberColorFree = 0x8000000Fu;
inline constexpr std::uint32_t NumberColorPicked = 0x0000C000u;
inline constexpr std::uint32_t NumberColorBanker = 0x000000C0u;
inline constexpr std::uint32_t NumberColorUnlikely = 0x00808080u;

// Tag and back colour of the 22 number buttons (index 0 = number 01).
struct NumberMark {
    QString tag = QStringLiteral("OK");
    std::uint32_t color = NumberColorFree;
};
using NumberMarks = std::array<NumberMark, 22>;

// Every tag "OK", then "Kill" for the two numbers with the lowest 开出机率 and the one
// with the highest, then the grey of free numbers follows the tags. A missing second or
// last row ends the work at once, as does a database error (thrown): the colours then
// stay. Progress steps once per number.
void MarkUnlikelyNumbers(Db& db, NumberMarks& marks, Progress& progress = noProgress());

} // namespace pk
