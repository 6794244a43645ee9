#include "xlsxread.h"

#include <QFile>
#include <QXmlStreamReader>
#include <zlib.h>

namespace pk::test {

namespace {

quint32 le(const QByteArray& d, qsizetype at, int bytes) {
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<quint8>(d[at + i]);
    return v;
}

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
    col = 0;
    qsizetype i = 0;
    while (i < ref.size() && ref[i].isLetter()) col = col * 26 + (ref[i++].toUpper().unicode() - 'A' + 1);
    bool ok = false;
    row = ref.mid(i).toInt(&ok) - 1;
    --col;
    return ok && col >= 0 && row >= 0;
}

} // namespace

std::optional<QByteArray> zipMember(const QString& zipPath, const QString& member) {
    QFile f(zipPath);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray d = f.readAll();
    // End of central directory: the last signature within the final 64 KiB + 22 bytes.
    qsizetype eocd = -1;
    for (qsizetype i = d.size() - 22; i >= 0 && i >= d.size() - 65557; --i)
        if (le(d, i, 4) == 0x06054b50) {
            eocd = i;
            break;
        }
    if (eocd < 0) return std::nullopt;
    const quint32 entries = le(d, eocd + 10, 2);
    qsizetype at = le(d, eocd + 16, 4);
    for (quint32 e = 0; e < entries; ++e) {
        if (at + 46 > d.size() || le(d, at, 4) != 0x02014b50) return std::nullopt;
        const quint32 method = le(d, at + 10, 2);
        const quint32 csize = le(d, at + 20, 4);
        const quint32 usize = le(d, at + 24, 4);
        const quint32 nlen = le(d, at + 28, 2), xlen = le(d, at + 30, 2), clen = le(d, at + 32, 2);
        const quint32 local = le(d, at + 42, 4);
        const QString name = QString::fromUtf8(d.mid(at + 46, nlen));
        at += 46 + nlen + xlen + clen;
        if (name != member) continue;
        if (local + 30 > d.size() || le(d, local, 4) != 0x04034b50) return std::nullopt;
        const qsizetype data = local + 30 + le(d, local + 26, 2) + le(d, local + 28, 2);
        const QByteArray raw = d.mid(data, csize);
        if (method == 0) return raw;
        if (method == 8) return inflateRaw(raw, usize);
        return std::nullopt;
    }
    return std::nullopt;
}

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
            if (!cellRef(r.attributes().value(QStringLiteral("r")).toString(), row, col)) return std::nullopt;
            type = r.attributes().value(QStringLiteral("t")).toString();
        } else if (r.isStartElement() && (r.name() == QStringLiteral("v") || r.name() == QStringLiteral("t"))) {
            const QString text = r.readElementText();
            if (type.isEmpty() || type == QStringLiteral("n")) cells.rows[row][col] = text.toDouble();
            else cells.rows[row][col] = text;
        }
    }
    if (r.hasError()) return std::nullopt;
    return cells;
}

} // namespace pk::test
