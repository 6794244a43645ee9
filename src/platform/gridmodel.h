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
    // Throws DbError: a statement that fails to run leaves the model as it was;
    // a row that cannot be read leaves it empty, never showing part of the rows.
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
