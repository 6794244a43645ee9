#pragma once
// The stored properties of one control: keys to values, keys matched without
// regard to case, a value equal to its default not stored. Kept as JSON:
// numbers, booleans and texts as they are, colours as "&H00BBGGRR&" texts, a
// font as {"name", "size", "bold", "italic", "underline", "strikeout"}, a
// picture as {"png": base64} or {"file": path} (a path may name a resource).

#include <QFont>
#include <QJsonObject>
#include <QJsonValue>
#include <QPixmap>
#include <QString>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace pk {

// A stored value that cannot be read as the type asked for.
class PropertyBagError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PropertyBag {
public:
    PropertyBag() = default;
    static PropertyBag fromJson(const QJsonObject& o);
    QJsonObject toJson() const;

    bool contains(const QString& key) const { return find(key) != nullptr; }
    // Keys in the order written (or read from JSON).
    QStringList keys() const;
    void remove(const QString& key);

    // Reads: the default for a missing key; PropertyBagError for a value of the wrong type.
    qint64 readInt(const QString& key, qint64 def) const;
    bool readBool(const QString& key, bool def) const;
    QString readString(const QString& key, const QString& def) const;
    quint32 readColor(const QString& key, quint32 def) const;
    std::optional<QFont> readFont(const QString& key) const;
    QPixmap readPicture(const QString& key) const;

    // Writes: a value equal to the default is not stored (and an older value of
    // the key is removed); the overloads without a default always store.
    void writeInt(const QString& key, qint64 v, std::optional<qint64> def = std::nullopt);
    void writeBool(const QString& key, bool v, std::optional<bool> def = std::nullopt);
    void writeString(const QString& key, const QString& v, std::optional<QString> def = std::nullopt);
    void writeColor(const QString& key, quint32 v, std::optional<quint32> def = std::nullopt);
    void writeFont(const QString& key, const QFont& f);
    // A null picture is not stored.
    void writePicture(const QString& key, const QPixmap& p);

    static QString colorText(quint32 c);

private:
    const QJsonValue* find(const QString& key) const;
    void put(const QString& key, const QJsonValue& v);

    std::vector<std::pair<QString, QJsonValue>> items_;
};

} // namespace pk
