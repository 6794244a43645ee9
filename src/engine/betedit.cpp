/*
 * Validates one grid cell against 日志表 and writes it, and provides a table model that shows the
 * rows of a bet view. StoreBetEdit re-reads the bet by ID, checks the value for its column, writes
 * inside a transaction, and returns the row as re-read before commit. BetGridModel loads nine
 * integer columns per row in setSource and shows the first eight. Its setData sends an edit to
 * StoreBetEdit, keyed by the ninth column. A refusal is kept for takeRefusal and signalled by
 * editRefused. setSource must run before edits, since refresh and setData use the Db and statement
 * it saved.
 */
#include "engine/betedit.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <algorithm>

namespace pk {

namespace {

// Used only for columns 0, 1 and 7, whose names go into the single-column UPDATE.
const char16_t* const kViewColumns[8] = {u"序号", u"总期数", u"号码1", u"号码2", u"号码3", u"号码4", u"号码5", u"买中号码个数"};
const QString kNotStored = QStringLiteral("修改没有保存。");

// A whole number without sign, blanks around it allowed; nullopt otherwise or past 64 bits.
std::optional<qint64> wholeNumber(const QString& text) {
    // The 18-digit limit keeps toLongLong within qint64, so 19 or more digits give nullopt. A sign
    // is refused, and leading zeros pass: " 07 " gives 7.
    static const QRegularExpression digits(QStringLiteral("^\\s*([0-9]{1,18})\\s*$"));
    const QRegularExpressionMatch m = digits.match(text);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(1).toLongLong();
}

BetEdit refused(const QString& why) {
    BetEdit e;
    e.refusal = why + kNotStored;
    return e;
}

// When no row has that ID, `found` is false and every value stays a null QVariant.
std::array<QVariant, 8> readRow(Db& db, qint64 id, bool* found) {
    std::array<QVariant, 8> row{};
    Query q = db.exec(QStringLiteral("SELECT 序号,总期数,号码1,号码2,号码3,号码4,号码5,买中号码个数 FROM 日志表 WHERE ID=?"), {id});
    *found = q.next();
    for (int c = 0; *found && c < 8; ++c) row[std::size_t(c)] = q.value(c);
    return row;
}

} // namespace

BetEdit StoreBetEdit(Db& db, qint64 id, int column, const QString& text) {
    if (column < 0 || column > 7) return refused(QStringLiteral("这一列不能修改！"));
    // Parsed once, before the checks; a nullopt is refused by each case of the switch below.
    const std::optional<qint64> v = wholeNumber(text);
    try {
        bool found = false;
        std::array<QVariant, 8> row = readRow(db, id, &found);
        // The bet's existence is checked before the value, so a vanished bet gets this message
        // whatever the text was.
        if (!found) return refused(QStringLiteral("这注号码已不存在！"));
        switch (column) {
        case 0:
            if (!v || *v < 1 || *v > 2147483647) return refused(QStringLiteral("序号必须是正整数！"));
            break;
        case 1:
            if (!v || *v < 1 || *v > 9999999) return refused(QStringLiteral("期号必须是不超过七位数字的正整数！"));
            break;
        case 7:
            // The regex allows no minus sign, so only the upper bound needs checking here.
            if (!v || *v > 5) return refused(QStringLiteral("买中号码个数必须是0到5之间的整数！"));
            break;
        default:
            if (!v || *v < 1 || *v > 22) return refused(QStringLiteral("号码必须是01到22之间的整数！"));
            break;
        }

        Transaction t(db);
        if (column >= 2 && column <= 6) {
            std::array<qint64, 5> numbers{};
            // A NULL stored number reads as 0, which then fails the 1 to 22 check below even when
            // the edited cell is valid.
            for (int c = 0; c < 5; ++c) numbers[std::size_t(c)] = row[std::size_t(c + 2)].toLongLong();
            // The edited slot is replaced, then all five are sorted. Editing 号码1 of 3,8,12,15,20
            // to 17 stores 8,12,15,17,20.
            numbers[std::size_t(column - 2)] = *v;
            std::sort(numbers.begin(), numbers.end());
            for (qint64 n : numbers)
                if (n < 1 || n > 22) return refused(QStringLiteral("号码必须是01到22之间的整数！"));
            // After sorting, duplicates sit side by side. Editing 号码1 of 3,8,12,15,20 to 12 gives
            // 8,12,12,15,20, which is refused.
            if (std::adjacent_find(numbers.begin(), numbers.end()) != numbers.end())
                return refused(QStringLiteral("一注号码中的五个号码不能重复！"));
            db.exec(QStringLiteral("UPDATE 日志表 SET 号码1=?,号码2=?,号码3=?,号码4=?,号码5=? WHERE ID=?"),
                    {numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], id});
        } else {
            db.exec(QStringLiteral("UPDATE 日志表 SET %1=? WHERE ID=?").arg(QString::fromUtf16(kViewColumns[column])), {*v, id});
        }
        BetEdit e;
        // The row is re-read before commit(), so it reports exactly what this transaction wrote.
        e.row = readRow(db, id, &found);
        t.commit();
        e.stored = true;
        return e;
    } catch (const DbError& err) {
        // The database text is followed by a line break, then by kNotStored appended in `refused`.
        return refused(QStringLiteral("数据库出错！") + err.message() + QStringLiteral("\r\n"));
    }
}

void BetGridModel::setSource(Db& db, const QString& sql) {
    Query q = db.exec(sql);
    QStringList names;
    const QSqlRecord rec = q.record();
    for (int c = 0; c < rec.count(); ++c) names << rec.fieldName(c);
    // Only the first nine columns are read; any beyond them are ignored.
    if (names.size() < 9) throw DbError(sql, QStringLiteral("the bet view needs eight columns and the key"));
    std::vector<Row> rows;
    while (q.next()) {
        Row r{};
        for (int c = 0; c < 9; ++c) {
            const QVariant v = q.value(c);
            // A NULL becomes kNull, so data() can show it as empty again.
            r[std::size_t(c)] = v.isNull() ? kNull : v.toLongLong();
        }
        rows.push_back(r);
    }
    // Every row is loaded before the reset begins, so a throw above leaves the model's old state
    // untouched.
    beginResetModel();
    db_ = db;
    sql_ = sql;
    names_ = names;
    rows_ = std::move(rows);
    endResetModel();
}

void BetGridModel::refresh() {
    // Does nothing before the first setSource. A DbError from the rerun propagates to the caller.
    if (!sql_.isEmpty()) setSource(db_, sql_);
}

int BetGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int BetGridModel::columnCount(const QModelIndex& parent) const {
    // The ninth column, the key, is never counted, so views never show it.
    return parent.isValid() || names_.isEmpty() ? 0 : 8;
}

QVariant BetGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= 8) return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    const qint64 v = rows_[std::size_t(index.row())][std::size_t(index.column())];
    return v == kNull ? QVariant() : QVariant(v);
}

QVariant BetGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 8 && section < names_.size())
        return names_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags BetGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() < 8) f |= Qt::ItemIsEditable;
    return f;
}

bool BetGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount() || index.column() >= 8) return false;
    // Leaving a cell unchanged hands nothing on.
    if (data(index, Qt::EditRole).toString() == value.toString()) return true;
    Row& row = rows_[std::size_t(index.row())];
    // row[8] is the bet's ID, loaded from the view's ninth column.
    const BetEdit e = StoreBetEdit(db_, row[8], index.column(), value.toString());
    if (!e.stored) {
        // This replaces any earlier refusal not yet taken.
        refusal_ = e.refusal;
        emit editRefused();
        return false;
    }
    // The row shows what is stored now; it keeps its place until the next view.
    for (int c = 0; c < 8; ++c) row[std::size_t(c)] = e.row[std::size_t(c)].isNull() ? kNull : e.row[std::size_t(c)].toLongLong();
    // The whole row is signalled, because sorting can move numbers between columns 2 to 6.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), 7));
    return true;
}

} // namespace pk
