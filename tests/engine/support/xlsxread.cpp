/*
 * Reads an xlsx back by walking the zip format directly. centralDirectory finds the end record,
 * zipEntry walks the central directory records to a member's local header and data offset, and
 * zipMember reads the whole file and returns the stored bytes or inflates them with zlib.
 * workbookSheetNames and readSheet then parse the member XML with QXmlStreamReader. Each step
 * returns nullopt or an empty list as soon as a signature, bound or size does not match.
 */
#include "xlsxread.h"

#include <QFile>
#include <QXmlStreamReader>
#include <zlib.h>

namespace pk::test {

namespace {

// Little-endian, built from the highest byte down: the bytes 50 4b 05 06 give 0x06054b50. Callers
// check that the bytes lie in range.
quint32 le(const QByteArray& d, qsizetype at, int bytes) {
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<quint8>(d[at + i]);
    return v;
}

// Negative window bits mean raw deflate with no zlib header, which is how zip stores data. The
// output is sized to the declared size, and anything other than a stream ending at exactly that
// size is refused.
std::optional<QByteArray> inflateRaw(const QByteArray& in, quint32 size) {
    QByteArray out(static_cast<qsizetype>(size), '\0');
    z_stream s{};
    if (inflateInit2(&s, -MAX_WBITS) != Z_OK) return std::nullopt;
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&s, Z_FINISH);
    inflateEnd(&s);
    if (rc != Z_STREAM_END || s.total_out != size) return std::nullopt;
    return out;
}

// Cell reference "C12" to 0-based column and row.
bool cellRef(const QString& ref, int& row, int& col) {
    // Letters form a base-26 number with A=1. For example, "AB12" gives col 1*26+2=28, so 27, and
    // row 11. A missing or non-numeric row makes ok false.
    col = 0;
    qsizetype i = 0;
    while (i < ref.size() && ref[i].isLetter()) col = col * 26 + (ref[i++].toUpper().unicode() - 'A' + 1);
    bool ok = false;
    row = ref.mid(i).toInt(&ok) - 1;
    --col;
    return ok && col >= 0 && row >= 0;
}

// The central directory: where it starts and how many records it has.
std::optional<std::pair<qsizetype, quint32>> centralDirectory(const QByteArray& d) {
    // End of central directory: the last signature within the final 64 KiB + 22 bytes.
    for (qsizetype i = d.size() - 22; i >= 0 && i >= d.size() - 65557; --i)
        if (le(d, i, 4) == 0x06054b50) return std::pair<qsizetype, quint32>(le(d, i + 16, 4), le(d, i + 10, 2));
    // The end record holds the central directory's start at offset 16 and its entry count at
    // offset 10. No signature means the bytes are not a zip or are cut short.
    return std::nullopt;
}

} // namespace

// Each record is 46 fixed bytes followed by a name, extra and comment whose lengths sit at 28, 30
// and 32. A bad record gives an empty list, not a partial one.
QStringList zipMemberNames(const QByteArray& d) {
    QStringList names;
    const auto dir = centralDirectory(d);
    if (!dir) return names;
    qsizetype at = dir->first;
    for (quint32 e = 0; e < dir->second; ++e) {
        if (at + 46 > d.size() || le(d, at, 4) != 0x02014b50) return {};
        const quint32 nlen = le(d, at + 28, 2), xlen = le(d, at + 30, 2), clen = le(d, at + 32, 2);
        names << QString::fromUtf8(d.mid(at + 46, nlen));
        at += 46 + nlen + xlen + clen;
    }
    return names;
}

// The first record with the name wins. The data offset is taken from the local header's own name
// and extra lengths at 26 and 28, because these may differ from the central record's.
std::optional<ZipEntry> zipEntry(const QByteArray& d, const QString& member) {
    const auto dir = centralDirectory(d);
    if (!dir) return std::nullopt;
    qsizetype at = dir->first;
    for (quint32 e = 0; e < dir->second; ++e) {
        if (at + 46 > d.size() || le(d, at, 4) != 0x02014b50) return std::nullopt;
        ZipEntry z;
        z.central = at;
        z.method = le(d, at + 10, 2);
        z.compressedSize = le(d, at + 20, 4);
        z.size = le(d, at + 24, 4);
        const quint32 nlen = le(d, at + 28, 2), xlen = le(d, at + 30, 2), clen = le(d, at + 32, 2);
        z.local = le(d, at + 42, 4);
        const QString name = QString::fromUtf8(d.mid(at + 46, nlen));
        at += 46 + nlen + xlen + clen;
        if (name != member) continue;
        if (z.local + 30 > d.size() || le(d, z.local, 4) != 0x04034b50) return std::nullopt;
        z.data = z.local + 30 + le(d, z.local + 26, 2) + le(d, z.local + 28, 2);
        return z;
    }
    return std::nullopt;
}

// Method 0 (stored) is returned as it is and method 8 (deflate) is inflated. Any other method
// gives nullopt.
std::optional<QByteArray> zipMember(const QString& zipPath, const QString& member) {
    QFile f(zipPath);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray d = f.readAll();
    const auto z = zipEntry(d, member);
    if (!z) return std::nullopt;
    const QByteArray raw = d.mid(z->data, z->compressedSize);
    if (z->method == 0) return raw;
    if (z->method == 8) return inflateRaw(raw, z->size);
    return std::nullopt;
}

// Every "sheet" element is listed, in document order. A missing workbook.xml gives an empty list.
QStringList workbookSheetNames(const QString& xlsxPath) {
    QStringList names;
    const auto xml = zipMember(xlsxPath, QStringLiteral("xl/workbook.xml"));
    if (!xml) return names;
    QXmlStreamReader r(*xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QStringLiteral("sheet"))
            names << r.attributes().value(QStringLiteral("name")).toString();
    }
    return names;
}

// sheetNumber picks the file sheetN.xml. The <c> element's t attribute applies to the <v> or <t>
// text that follows it. Only an empty type or "n" becomes a double; any other type, shared-string
// indexes included, is kept as text.
std::optional<SheetCells> readSheet(const QString& xlsxPath, int sheetNumber) {
    const auto xml = zipMember(xlsxPath, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheetNumber));
    if (!xml) return std::nullopt;
    SheetCells cells;
    QXmlStreamReader r(*xml);
    int row = -1, col = -1;
    QString type;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QStringLiteral("c")) {
            // One unreadable cell reference fails the whole sheet.
            if (!cellRef(r.attributes().value(QStringLiteral("r")).toString(), row, col)) return std::nullopt;
            type = r.attributes().value(QStringLiteral("t")).toString();
        } else if (r.isStartElement() && (r.name() == QStringLiteral("v") || r.name() == QStringLiteral("t"))) {
            const QString text = r.readElementText();
            if (type.isEmpty() || type == QStringLiteral("n")) cells.rows[row][col] = text.toDouble();
            else cells.rows[row][col] = text;
        }
    }
    // Malformed XML gives nullopt even when some cells were read.
    if (r.hasError()) return std::nullopt;
    return cells;
}

} // namespace pk::test
