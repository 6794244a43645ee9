#pragma once
// The bet grid's views of 日志表, its column format, the deletion of every bet,
// the export to a workbook and the operation-tip box text.

#include "platform/db.h"
#include "platform/gridmodel.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace pk {

// Points the model at the full view (every bet by issue and 序号) or at the
// empty view (the eight columns, no row); the key ID follows the eight columns.
// The model lives on the main connection.
void ShowBetRecords(GridModel& model, Db& db, bool empty);
class BetGridModel;
void ShowBetRecords(BetGridModel& model, Db& db, bool empty);

// The bet grid's columns in view order: width in twips, back colour (&H00BBGGRR&)
// when the column has its own; every column is centred.
struct BetColumnFormat {
    const char16_t* name;
    int widthTwips;
    std::optional<std::uint32_t> backColor;
};
const std::array<BetColumnFormat, 8>& BetGridFormat();

// Deletes every bet (one transaction). The caller then shows the empty view.
void DeleteBetRecords(Db& db);

// Writes the whole bet table (by 序号, then ID; eight columns; no header row;
// numbers as numbers) to sheet "sheet1" of a new workbook at `path`, all or
// nothing: the file there is replaced only by a workbook read back whole.
// Empty on success, otherwise the reason the player is told.
QString ExportBetsToWorkbook(Db& db, const QString& path);

// The tip box after ShowOperationTip: prepend puts the text, a blank line and the
// old text; otherwise the box becomes the text and its blank line.
QString ComposeOperationTip(const QString& oldText, const QString& text, bool prepend);

} // namespace pk
