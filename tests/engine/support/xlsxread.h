#pragma once
// Reads back what the export wrote: the sheet names of a workbook and the cells
// of one sheet, straight from the zip container.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace pk::test {

// The named member of a zip file, inflated; nullopt when missing or unreadable.
std::optional<QByteArray> zipMember(const QString& zipPath, const QString& member);

struct SheetCells {
    // rows[r][c]: 0-based; a number cell holds a double, a string cell a QString.
    QMap<int, QMap<int, QVariant>> rows;
};

QStringList workbookSheetNames(const QString& xlsxPath);
std::optional<SheetCells> readSheet(const QString& xlsxPath, int sheetNumber);

} // namespace pk::test
