#pragma once
// The one database layer: prepared statements with bound values, a typed error,
// an RAII transaction. Every procedure and grid model uses the same connection.

#include <QSqlDatabase>
#include <QSqlQuery>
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
    QSqlDatabase& handle() { return db_; }
    const QSqlDatabase& handle() const { return db_; }
    QString path() const { return db_.databaseName(); }

    // Prepares and runs one statement with positional bound values; throws DbError.
    QSqlQuery exec(const QString& sql, std::initializer_list<QVariant> binds = {});
    QSqlQuery exec(const QString& sql, const QVariantList& binds);
    // Prepares a statement for repeated execution with different binds.
    QSqlQuery prepare(const QString& sql);
    // Runs a query made by prepare() after binding; throws DbError.
    static void run(QSqlQuery& q);
    // Moves to the next row: false after the last one. A failed step throws
    // DbError, so a read error is never taken for the end of the rows.
    static bool next(QSqlQuery& q);
    // First column of the first row, or `fallback` when there is no row / it is NULL.
    QVariant scalar(const QString& sql, std::initializer_list<QVariant> binds = {},
                    const QVariant& fallback = {});

    bool hasTable(const QString& name);
    QStringList columns(const QString& table);

private:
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
