#pragma once
// Number attributes (fixed-zone and custom-zone letter of each number) and the
// per-draw statistics written to 历史记录.

#include "platform/db.h"
#include "platform/progress.h"

#include <QString>
#include <array>

namespace pk {

struct NumberAttributes {
    // Index 1..22; index 0 unused. zone: "A" 01-07, "B" 08-14, "C" 15-22.
    // customZone: "A", "B", "C" for custom zones I, II, III, or "N".
    std::array<QString, 23> zone;
    std::array<QString, 23> customZone;
    bool loaded = false;  // filled by LoadNumberAttributes
};

// True when 号码特性 held at least 22 rows, one for each number 1..22 with both letters,
// and `attributes` was filled (rows keyed by 号码). Otherwise `attributes` is untouched.
bool LoadNumberAttributes(Db& db, NumberAttributes& attributes);
// True when the 22 rows were written (one transaction, rows keyed by 号码). False, writing
// nothing, otherwise: fewer than 22 rows, a number without its row, an empty letter (an
// unloaded copy), or a database error.
bool SaveNumberAttributes(Db& db, const NumberAttributes& attributes);

// Writes the statistics of every stored draw with first <= 总期数 <= last (one transaction).
// A draw's window is the nine stored draws before it (fewer at the start of the history);
// without a previous draw its 邻号, 重号 and 温度值 are 0. A stored number outside 1..22
// throws DbError before anything is written; a stop keeps the rows done so far.
void ComputeDrawStatistics(Db& db, const NumberAttributes& attributes, int first, int last,
                           Progress& progress = noProgress());
// Saves the attributes, then rewrites the three custom-zone counts of every draw (one transaction).
// A stored number outside 1..22 throws DbError before anything is written; attributes
// that were never loaded (empty letters) write nothing.
void RecountCustomZones(Db& db, const NumberAttributes& attributes, Progress& progress = noProgress());

} // namespace pk
