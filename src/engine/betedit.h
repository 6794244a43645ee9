#pragma once
// Editing the bet grid between operations: each edited cell is handed to 日志表
// when the player leaves it, checked first, so the table never holds a bet that
// is no bet. The grid's model shows a stored edit at once; a refused one leaves
// the cell with its stored value and says why.

#include "platform/db.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QString>
#include <QVariant>
#include <array>
#include <limits>
#include <optional>
#include <vector>

namespace pk {

// The outcome of one edit: the row's eight view columns as stored afterwards, or
// the reason it was refused, in the system's words.
struct BetEdit {
    bool stored = false;
    QString refusal;
    std::array<QVariant, 8> row{};
};

// Stores `text` in view column `column` (0 序号, 1 总期数, 2..6 号码1..号码5,
// 7 买中号码个数) of the bet `id`, in one transaction. 号码1 to 号码5 must stay five
// distinct numbers 1 to 22 and are stored in ascending order; 总期数 must be a
// positive issue of at most seven digits; 序号 a positive whole number; 买中号码个数
// 0 to 5. Anything else is refused and changes nothing; so is a database error.
BetEdit StoreBetEdit(Db& db, qint64 id, int column, const QString& text);

// The bet grid's model: the rows of a view of 日志表 (ShowBetRecords), whose eight
// columns can be edited through StoreBetEdit; the key ID that follows them in the
// view is read for the edits and not shown. Every row is loaded at once into a
// packed table, in one reset: 26,334 bets load in a few tens of milliseconds.
class BetGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit BetGridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Runs the view's statement on `db` and loads every row; edits are stored through
    // `db` too. Throws DbError: the model then keeps the rows it had.
    void setSource(Db& db, const QString& sql);
    // Runs the statement again.
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The reason of the last refused edit not yet taken (a grid shows it once its
    // editor has closed).
    std::optional<QString> takeRefusal() { return std::exchange(refusal_, std::nullopt); }

signals:
    // An edit was refused; the reason waits in takeRefusal().
    void editRefused();

private:
    using Row = std::array<qint64, 9>;  // the eight columns and the key; kNull for a NULL
    static constexpr qint64 kNull = std::numeric_limits<qint64>::min();

    Db db_;
    QString sql_;
    QStringList names_;
    std::vector<Row> rows_;
    std::optional<QString> refusal_;
};

} // namespace pk
