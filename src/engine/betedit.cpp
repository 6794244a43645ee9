#include "engine/betedit.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <algorithm>

namespace pk {

namespace {

const char16_t* const kViewColumns[8] = {u"序号", u"总期数", u"号码1", u"号码2", u"号码3", u"号码4", u"号码5", u"买中号码个数"};
const QString kNotStored = QStringLiteral("修改没有保存。");

// A whole number without sign, blanks around it allowed; nullopt otherwise or past 64 bits.
std::optional<qint64> wholeNumber(const QString& text) {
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

std::array<QVariant, 8> readRow(Db& db, qint64 id, bool* found) {
    std::array<QVariant, 8> row{};
    QSqlQuery q = db.exec(QStringLiteral("SELECT 序号,总期数,号码1,号码2,号码3,号码4,号码5,买中号码个数 FROM 日志表 WHERE ID=?"), {id});
    *found = Db::next(q);
    for (int c = 0; *found && c < 8; ++c) row[std::size_t(c)] = q.value(c);
    return row;
}

} // namespace

BetEdit StoreBetEdit(Db& db, qint64 id, int column, const QString& text) {
    if (column < 0 || column > 7) return refused(QStringLiteral("这一列不能修改！"));
    const std::optional<qint64> v = wholeNumber(text);
    try {
        bool found = false;
        std::array<QVariant, 8> row = readRow(db, id, &found);
        if (!found) return refused(QStringLiteral("这注号码已不存在！"));
        switch (column) {
        case 0:
            if (!v || *v < 1 || *v > 2147483647) return refused(QStringLiteral("序号必须是正整数！"));
            break;
        case 1:
            if (!v || *v < 1 || *v > 9999999) return refused(QStringLiteral("期号必须是不超过七位数字的正整数！"));
            break;
        case 7:
            if (!v || *v > 5) return refused(QStringLiteral("买中号码个数必须是0到5之间的整数！"));
            break;
        default:
            if (!v || *v < 1 || *v > 22) return refused(QStringLiteral("号码必须是01到22之间的整数！"));
            break;
        }

        Transaction t(db);
        if (column >= 2 && column <= 6) {
            std::array<qint64, 5> numbers{};
            for (int c = 0; c < 5; ++c) numbers[std::size_t(c)] = row[std::size_t(c + 2)].toLongLong();
            numbers[std::size_t(column - 2)] = *v;
            std::sort(numbers.begin(), numbers.end());
            for (qint64 n : numbers)
                if (n < 1 || n > 22) return refused(QStringLiteral("号码必须是01到22之间的整数！"));
            if (std::adjacent_find(numbers.begin(), numbers.end()) != numbers.end())
                return refused(QStringLiteral("一注号码中的五个号码不能重复！"));
            db.exec(QStringLiteral("UPDATE 日志表 SET 号码1=?,号码2=?,号码3=?,号码4=?,号码5=? WHERE ID=?"),
                    {numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], id});
        } else {
            db.exec(QStringLiteral("UPDATE 日志表 SET %1=? WHERE ID=?").arg(QString::fromUtf16(kViewColumns[column])), {*v, id});
        }
        BetEdit e;
        e.row = readRow(db, id, &found);
        t.commit();
        e.stored = true;
        return e;
    } catch (const DbError& err) {
        return refused(QStringLiteral("数据库出错！") + err.message() + QStringLiteral("\r\n"));
    }
}

int BetGridModel::columnCount(const QModelIndex& parent) const {
    return std::min(GridModel::columnCount(parent), 8);
}

Qt::ItemFlags BetGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = GridModel::flags(index);
    if (index.isValid() && index.column() < 8 && record().indexOf(QStringLiteral("ID")) >= 0) f |= Qt::ItemIsEditable;
    return f;
}

QVariant BetGridModel::data(const QModelIndex& index, int role) const {
    if (index.isValid() && index.column() < 8 && (role == Qt::DisplayRole || role == Qt::EditRole)) {
        const auto it = edited_.constFind(index.row());
        if (it != edited_.constEnd()) return (*it)[std::size_t(index.column())];
    }
    return GridModel::data(index, role);
}

bool BetGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.column() >= 8) return false;
    const int idColumn = record().indexOf(QStringLiteral("ID"));
    if (idColumn < 0) return false;
    // Leaving a cell unchanged hands nothing on.
    if (data(index, Qt::EditRole).toString() == value.toString()) return true;
    const qint64 id = GridModel::record(index.row()).value(idColumn).toLongLong();
    const BetEdit e = StoreBetEdit(db_, id, index.column(), value.toString());
    if (!e.stored) {
        refusal_ = e.refusal;
        emit editRefused();
        return false;
    }
    edited_.insert(index.row(), e.row);
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), 7));
    return true;
}

void BetGridModel::queryChange() {
    edited_.clear();
    GridModel::queryChange();
}

} // namespace pk
