#pragma once
// The one database layer: prepared statements with bound values, a typed error,
// an RAII transaction. Every procedure and grid model uses the same connection.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <stdexcept>

struct sqlite3;

namespace pk {

class DbError : public std::runtime_error {
public:
    DbError(QString statement, QString message);
    const QString& statement() const { return statement_; }
    const QString& message() const { return message_; }

private:
    QString statement_;
    QString message_;
};

// One statement on a Db connection and the cursor over its rows, made by
// Db::exec (run at once) or Db::prepare (bound and run by the caller, as often
// as needed). next() throws DbError on a failed step, so a read error is never
// taken for the end of the rows.
class Query {
public:
    Query() = default;

    // Values by position (from 0), or appended in order.
    void bindValue(int position, const QVariant& value) { q_.bindValue(position, value); }
    void addBindValue(const QVariant& value) { q_.addBindValue(value); }
    // Runs the statement with the values bound; throws DbError.
    void run();
    // Moves to the next row: false after the last one. A failed step throws DbError.
    bool next();

    QVariant value(int column) const { return q_.value(column); }
    // The result's columns, with the values of the current row.
    QSqlRecord record() const { return q_.record(); }
    int numRowsAffected() const { return q_.numRowsAffected(); }
    QVariant lastInsertId() const { return q_.lastInsertId(); }
    // Lets go of the result (and its read lock); the statement can run again.
    void finish() { q_.finish(); }

private:
    friend class Db;
    explicit Query(QSqlQuery q) : q_(std::move(q)) {}

    QSqlQuery q_;
};

class Db {
public:
    Db() = default;
    explicit Db(QSqlDatabase db) : db_(std::move(db)) {}

    // Opens an existing SQLite file for reading and writing. Never creates a file:
    // a missing file, a file that is not a database, or one that lacks any of
    // `requiredTables` throws DbError.
    static Db openExisting(const QString& path, const QString& connectionName,
                           const QStringList& requiredTables = {});
    // Creates (or opens) a database file; for files the program makes itself.
    static Db create(const QString& path, const QString& connectionName);
    // Closes and removes the named connection.
    static void closeConnection(const QString& connectionName);

    bool isOpen() const { return db_.isValid() && db_.isOpen(); }
    QString connectionName() const { return db_.connectionName(); }
    QString path() const { return db_.databaseName(); }

    // Prepares and runs one statement with positional bound values; throws DbError.
    Query exec(const QString& sql, std::initializer_list<QVariant> binds = {});
    Query exec(const QString& sql, const QVariantList& binds);
    // Prepares a statement for repeated execution with different binds; throws DbError.
    Query prepare(const QString& sql);
    // First column of the first row, or `fallback` when there is no row / it is NULL.
    QVariant scalar(const QString& sql, std::initializer_list<QVariant> binds = {},
                    const QVariant& fallback = {});

    // The statement of a Qt query model, run with its bound values; throws DbError.
    // Scrollable, as the model needs; the model steps it itself, so its owner checks
    // the query's error once the rows are fetched (GridModel does).
    QSqlQuery modelQuery(const QString& sql, const QVariantList& binds = {});

    bool hasTable(const QString& name);
    QStringList columns(const QString& table);

private:
    friend class Transaction;

    QSqlDatabase db_;
};

// Rolls back unless commit() was called. One stage, one transaction: a
// Transaction opened while another is open on the same connection is a savepoint
// inside it, so procedures that write can be composed into a larger stage.
//
// On a full disk or an I/O error SQLite rolls the whole transaction back by
// itself. From then on the stage is broken: every statement on the connection
// and every commit throws DbError (with the first failure's message) until the
// outermost Transaction has ended, and no savepoint is opened, since outside a
// transaction it would start and commit one of its own. A statement SQLite
// refuses while the transaction lives (a constraint) breaks nothing: an inner
// Transaction undoes it alone.
class Transaction {
public:
    explicit Transaction(Db& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

    // True while the connection has an open Transaction that SQLite has ended on its own.
    static bool broken(const Db& db);

private:
    void leave();

    Db& db_;
    sqlite3* handle_ = nullptr;
    int level_ = 0;
    bool done_ = false;
};

// The six tables every history database ships with.
const QStringList& mainTables();

} // namespace pk
