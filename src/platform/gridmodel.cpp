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
    setQuery(db_.modelQuery(sql_, binds_));
    if (lastError().isValid()) throw DbError(sql_, lastError().text());
    // Every row now: a statement left half-read would keep the file's read lock.
    while (canFetchMore()) fetchMore();
    // A row that could not be read ends the fetch like the last row would.
    if (query().lastError().isValid()) {
        const QString msg = query().lastError().text();
        clear();
        throw DbError(sql_, msg);
    }
}

} // namespace pk
