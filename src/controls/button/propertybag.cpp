/*
 * Stores a control's properties as an ordered list of key and JSON value pairs, and converts them
 * to and from typed values. find, put and remove match keys without regard to case, so "cBhover"
 * and "cBHover" are one entry. Reads return the default for a missing key and throw
 * PropertyBagError through wrongType for a value they cannot convert. A write given a default
 * removes the key when the value equals that default.
 */
#include "controls/button/propertybag.h"

#include "platform/widgets/resources.h"

#include <QBuffer>
#include <QByteArray>
#include <QStringList>
#include <limits>

namespace pk {

namespace {
// [[noreturn]] lets each read function end in this call without a return statement.
[[noreturn]] void wrongType(const QString& key, const char* what) {
    throw PropertyBagError(QStringLiteral("the stored property \"%1\" is not %2").arg(key, QLatin1String(what)).toStdString());
}

// "&H8000000F&", "&H0000C000", "&HC0&": the colour notation of the form files.
std::optional<quint32> parseColorText(const QString& text) {
    QString t = text.trimmed();
    // Example: "&HC0&" loses its prefix and trailing ampersand, leaving "C0", which reads as 0xC0.
    // Text without "&H" gives no colour.
    if (!t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) return std::nullopt;
    t = t.mid(2);
    if (t.endsWith(QLatin1Char('&'))) t.chop(1);
    bool ok = false;
    const qulonglong v = t.toULongLong(&ok, 16);
    // Empty hex text, or a value above 0xFFFFFFFF, is refused, and the caller then reports a wrong
    // type.
    if (!ok || t.isEmpty() || v > 0xFFFFFFFFull) return std::nullopt;
    return quint32(v);
}
} // namespace

PropertyBag PropertyBag::fromJson(const QJsonObject& o) {
    PropertyBag b;
    // Keys follow QJsonObject's iteration order. Two keys differing only in case are both kept,
    // and find returns the first of them.
    for (auto it = o.begin(); it != o.end(); ++it) b.items_.emplace_back(it.key(), it.value());
    return b;
}

QJsonObject PropertyBag::toJson() const {
    QJsonObject o;
    for (const auto& [k, v] : items_) o.insert(k, v);
    return o;
}

QStringList PropertyBag::keys() const {
    QStringList k;
    for (const auto& item : items_) k << item.first;
    return k;
}

const QJsonValue* PropertyBag::find(const QString& key) const {
    for (const auto& item : items_)
        if (item.first.compare(key, Qt::CaseInsensitive) == 0) return &item.second;
    return nullptr;
}

void PropertyBag::remove(const QString& key) {
    std::erase_if(items_, [&](const auto& item) { return item.first.compare(key, Qt::CaseInsensitive) == 0; });
}

void PropertyBag::put(const QString& key, const QJsonValue& v) {
    for (auto& item : items_)
        if (item.first.compare(key, Qt::CaseInsensitive) == 0) {
            // The pair keeps its position but takes the spelling of the key written now.
            item = {key, v};
            return;
        }
    items_.emplace_back(key, v);
}

qint64 PropertyBag::readInt(const QString& key, qint64 def) const {
    const QJsonValue* v = find(key);
    if (!v) return def;
    if (v->isDouble()) {
        // Beyond 64 bits the conversion is undefined: such a number reads as the nearer end.
        const double d = v->toDouble();
        // Example: 1e19 reads as the largest qint64. A fraction is truncated toward zero, so 2.9
        // reads as 2.
        if (d >= 9223372036854775807.0) return std::numeric_limits<qint64>::max();
        if (d <= -9223372036854775808.0) return std::numeric_limits<qint64>::min();
        return qint64(d);
    }
    if (v->isBool()) return v->toBool() ? -1 : 0;  // a stored boolean read as a number
    wrongType(key, "a number");
}

bool PropertyBag::readBool(const QString& key, bool def) const {
    const QJsonValue* v = find(key);
    if (!v) return def;
    if (v->isBool()) return v->toBool();
    // Any non-zero number, including -1, reads as true.
    if (v->isDouble()) return v->toDouble() != 0;
    wrongType(key, "true or false");
}

QString PropertyBag::readString(const QString& key, const QString& def) const {
    const QJsonValue* v = find(key);
    if (!v) return def;
    if (v->isString()) return v->toString();
    wrongType(key, "a text");
}

quint32 PropertyBag::readColor(const QString& key, quint32 def) const {
    const QJsonValue* v = find(key);
    if (!v) return def;
    if (v->isDouble()) {
        const double d = v->toDouble();
        // Negative numbers wrap into 32 bits through qint64, so -1 reads as 0xFFFFFFFF. A number
        // outside the range falls through to the error.
        if (d >= -2147483648.0 && d <= 4294967295.0) return quint32(qint64(d));
    } else if (v->isString()) {
        if (auto c = parseColorText(v->toString())) return *c;
    }
    wrongType(key, "a colour");
}

std::optional<QFont> PropertyBag::readFont(const QString& key) const {
    const QJsonValue* v = find(key);
    if (!v) return std::nullopt;
    if (!v->isObject()) wrongType(key, "a font");
    const QJsonObject o = v->toObject();
    QFont f;
    const QString name = o.value(QLatin1String("name")).toString();
    if (!name.isEmpty()) f.setFamily(name);
    // A missing or non-numeric size reads as 9 points. A size of 0 or less keeps QFont's own size,
    // and missing flags read as false.
    const double size = o.value(QLatin1String("size")).toDouble(9);
    if (size > 0) f.setPointSizeF(size);
    f.setBold(o.value(QLatin1String("bold")).toBool());
    f.setItalic(o.value(QLatin1String("italic")).toBool());
    f.setUnderline(o.value(QLatin1String("underline")).toBool());
    f.setStrikeOut(o.value(QLatin1String("strikeout")).toBool());
    return f;
}

QPixmap PropertyBag::readPicture(const QString& key) const {
    const QJsonValue* v = find(key);
    if (!v) return {};
    if (!v->isObject()) wrongType(key, "a picture");
    const QJsonObject o = v->toObject();
    QPixmap p;
    // An embedded "png" entry wins over a "file" entry.
    if (o.contains(QLatin1String("png"))) {
        p.loadFromData(QByteArray::fromBase64(o.value(QLatin1String("png")).toString().toLatin1()), "PNG");
    } else if (o.contains(QLatin1String("file"))) {
        initResources();  // the program's pictures
        p.load(o.value(QLatin1String("file")).toString());
    }
    // An object with neither entry, or data that does not decode, throws instead of returning a
    // null picture.
    if (p.isNull()) wrongType(key, "a picture that can be read");
    return p;
}

void PropertyBag::writeInt(const QString& key, qint64 v, std::optional<qint64> def) {
    // Writing the default erases any stored value, so the bag holds only values that differ from
    // their defaults.
    if (def && *def == v) return remove(key);
    put(key, QJsonValue(double(v)));
}

void PropertyBag::writeBool(const QString& key, bool v, std::optional<bool> def) {
    if (def && *def == v) return remove(key);
    put(key, QJsonValue(v));
}

void PropertyBag::writeString(const QString& key, const QString& v, std::optional<QString> def) {
    if (def && *def == v) return remove(key);
    put(key, QJsonValue(v));
}

QString PropertyBag::colorText(quint32 c) {
    // Example: 0xC0 becomes "&H000000C0&", eight upper-case hex digits padded with zeros.
    return QStringLiteral("&H%1&").arg(c, 8, 16, QLatin1Char('0')).toUpper();
}

void PropertyBag::writeColor(const QString& key, quint32 v, std::optional<quint32> def) {
    if (def && *def == v) return remove(key);
    put(key, QJsonValue(colorText(v)));
}

void PropertyBag::writeFont(const QString& key, const QFont& f) {
    QJsonObject o;
    o.insert(QLatin1String("name"), f.family());
    // A pixel-sized font reports no point size, so its pixel size is scaled: 12 px is stored as 9.
    o.insert(QLatin1String("size"), f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 0.75);
    o.insert(QLatin1String("bold"), f.bold());
    o.insert(QLatin1String("italic"), f.italic());
    o.insert(QLatin1String("underline"), f.underline());
    o.insert(QLatin1String("strikeout"), f.strikeOut());
    put(key, o);
}

void PropertyBag::writePicture(const QString& key, const QPixmap& p) {
    if (p.isNull()) return remove(key);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    // Every picture is re-encoded as PNG, so one read from a "file" entry is written back
    // embedded.
    p.save(&buf, "PNG");
    QJsonObject o;
    o.insert(QLatin1String("png"), QString::fromLatin1(bytes.toBase64()));
    put(key, o);
}

} // namespace pk
