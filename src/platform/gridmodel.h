#pragma once
// The data source of a grid: a query model on the one main connection that
// always holds every row of its statement, so a row written elsewhere shows
// after refresh().

#include "platform/db.h"

#include <QSqlQueryModel>

namespace pk {

class GridModel : public QSqlQueryModel {
public:
    explicit GridModel(QObject* parent = nullptr) : QSqlQueryModel(parent) {}

    // Runs the statement with its bound values on `db` and loads every row.
    // Throws DbError when the statement fails to run or a row cannot be read, and
    // leaves the model as it was: its statement and its rows, never part of the new ones.
    void setSource(Db& db, const QString& sql, const QVariantList& binds = {});
    // Runs the statement again and loads every row. Throws DbError as above.
    void refresh();

private:
    void load();

    Db db_;
    QString sql_;
    QVariantList binds_;
};

} // namespace pk
