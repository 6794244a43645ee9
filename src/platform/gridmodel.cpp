#include "platform/gridmodel.h"

#include <QSqlError>

namespace pk {

void GridModel::setSource(Db& db, const QString& sql, const QVariantList& binds) {
    Db oldDb = db_;
    QString oldSql = sql_;
    QVariantList oldBinds = binds_;
    db_ = db;
    sql_ = sql;
    binds_ = binds;
    try {
        load();
    } catch (...) {
        db_ = oldDb;
        sql_ = oldSql;
        binds_ = oldBinds;
        throw;
    }
}

void GridModel::refresh() {
    if (sql_.isEmpty()) return;
    load();
}

void GridModel::load() {
    QSqlQuery q = db_.modelQuery(sql_, binds_);
    // Every row is read before the model takes the statement: a row that cannot be
    // read leaves the rows shown as they were, and no statement stays half-read (it
    // would keep the file's read lock).
    while (q.next()) {
    }
    // A row that could not be read ends the rows like the last one would.
    if (q.lastError().isValid()) throw DbError(sql_, q.lastError().text());
    setQuery(std::move(q));
    if (lastError().isValid()) throw DbError(sql_, lastError().text());
    while (canFetchMore()) fetchMore();
}

} // namespace pk
