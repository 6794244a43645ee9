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

// Where a member's records lie in the bytes of a zip file (offsets from its start).
struct ZipEntry {
    qsizetype central = 0;  // its central directory record
    qsizetype local = 0;    // its local header
    qsizetype data = 0;     // its compressed bytes
    quint32 method = 0;
    quint32 compressedSize = 0;
    quint32 size = 0;
};
std::optional<ZipEntry> zipEntry(const QByteArray& zip, const QString& member);
// The names of the members, in the order of the central directory.
QStringList zipMemberNames(const QByteArray& zip);

struct SheetCells {
    // rows[r][c]: 0-based; a number cell holds a double, a string cell a QString.
    QMap<int, QMap<int, QVariant>> rows;
};

QStringList workbookSheetNames(const QString& xlsxPath);
std::optional<SheetCells> readSheet(const QString& xlsxPath, int sheetNumber);

} // namespace pk::test
