/*
 * Wraps Qt's SQLite driver with named connections and statements that throw DbError carrying the
 * driver's text. Transactions nest as savepoints. A process-wide table keyed by the raw sqlite3
 * handle records each connection's depth of open Transactions and whether SQLite has ended the
 * transaction on its own. Every prepare, run and step consults that table, and a failure inside a
 * tracked transaction checks autocommit to mark it broken. Transactions must end in the reverse
 * order of their creation, because each one resets the depth to its own level minus one.
 */
#include "platform/db.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>
#include <sqlite3.h>

namespace pk {

DbError::DbError(QString statement, QString message)
    : std::runtime_error((message + QStringLiteral(" [") + statement + QStringLiteral("]")).toStdString()),
      statement_(std::move(statement)), message_(std::move(message)) {}

namespace {

QString errorText(const QSqlError& e) {
    // The database's own text is preferred; the driver's text is used when the database gave none.
    QString t = e.databaseText();
    if (t.isEmpty()) t = e.text();
    return t;
}

// SQLite URI for an existing file opened read-write: mode=rw refuses to create it.
QString uriFor(const QString& path) {
    QString abs = QFileInfo(path).absoluteFilePath();
    // The absolute path is percent-encoded with '/' kept, so a '?' or '#' in the path cannot end
    // the file part of the URI.
    QString enc = QString::fromUtf8(QUrl::toPercentEncoding(abs, "/"));
    return QStringLiteral("file:") + enc + QStringLiteral("?mode=rw");
}

QSqlDatabase addConnection(const QString& name) {
    // An earlier connection with the same name is closed and removed first, so opening again
    // replaces it.
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    return QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
}

// A connection that fails to open is removed again.
void openOrThrow(QSqlDatabase& h, const QString& connectionName, const QString& step) {
    if (h.open()) return;
    const QString msg = errorText(h.lastError());
    h = QSqlDatabase();  // the last handle must go before the connection is removed
    QSqlDatabase::removeDatabase(connectionName);
    throw DbError(step, msg);
}

void tune(Db& db) {
    db.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    // Waits up to 5000 ms for another holder's lock before a statement fails as busy.
    db.exec(QStringLiteral("PRAGMA busy_timeout=5000"));
}

sqlite3* rawHandle(const QSqlDriver* driver) {
    if (!driver) return nullptr;
    const QVariant v = driver->handle();
    // Any other driver yields nullptr.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

// The open Transactions of a connection, keyed by its SQLite handle; an entry
// lives from the outermost Transaction's start to its end.
struct TransactionState {
    int depth = 0;
    bool broken = false;
    QString reason;  // the failure that ended SQLite's transaction
};

QHash<sqlite3*, TransactionState>& states() {
    static QHash<sqlite3*, TransactionState> s;
    return s;
}

TransactionState* stateOf(sqlite3* h) {
    // When no Transaction is open anywhere, this skips the lookup.
    if (states().isEmpty()) return nullptr;
    auto it = states().find(h);
    return it == states().end() ? nullptr : &it.value();
}

// Autocommit is back on: SQLite has no transaction open on the connection.
bool outsideTransaction(sqlite3* h) { return h && sqlite3_get_autocommit(h) != 0; }

const QString kTransactionGone = QStringLiteral("数据库已撤销本次未完成的改动");

// Marks the state broken when SQLite has ended the transaction under it.
void checkStillInside(sqlite3* h, TransactionState& s, const QString& reason) {
    // Only a live, not-yet-broken Transaction is marked, so the first failure's reason is the one
    // kept.
    if (s.depth > 0 && !s.broken && outsideTransaction(h)) {
        s.broken = true;
        s.reason = reason;
    }
}

// Nothing more runs in a broken transaction: its earlier work is gone.
void refuseIfBroken(sqlite3* h, const QString& sql) {
    if (const TransactionState* s = stateOf(h); s && s->broken) throw DbError(sql, s->reason);
}

[[noreturn]] void fail(sqlite3* h, const QString& sql, const QString& message) {
    // Inside a tracked Transaction, this failure's message becomes the reason every later
    // statement is refused with, once SQLite has returned to autocommit.
    if (TransactionState* s = stateOf(h)) checkStillInside(h, *s, message);
    throw DbError(sql, message);
}

} // namespace

Db Db::openExisting(const QString& path, const QString& connectionName, const QStringList& requiredTables) {
    QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile())
        throw DbError(QStringLiteral("open"), QStringLiteral("数据库文件不存在: ") + path);
    QSqlDatabase h = addConnection(connectionName);
    h.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    h.setDatabaseName(uriFor(path));
    openOrThrow(h, connectionName, QStringLiteral("open"));
    Db db(h);
    try {
        // Reading the schema is what reveals a file that is not a database.
        db.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        for (const QString& t : requiredTables)
            if (!db.hasTable(t)) throw DbError(QStringLiteral("open"), QStringLiteral("缺少数据表: ") + t);
        tune(db);
    } catch (...) {
        // The Db is dropped first, then h, so no handle remains when the connection is removed.
        db = Db();
        h = QSqlDatabase();  // the last handle must go before the connection is removed
        closeConnection(connectionName);
        throw;
    }
    return db;
}

Db Db::create(const QString& path, const QString& connectionName) {
    QSqlDatabase h = addConnection(connectionName);
    h.setDatabaseName(path);
    openOrThrow(h, connectionName, QStringLiteral("create"));
    Db db(h);
    tune(db);
    return db;
}

void Db::closeConnection(const QString& connectionName) {
    if (!QSqlDatabase::contains(connectionName)) return;
    {
        // Scoped so the handle is gone before removeDatabase runs; Qt warns about a connection
        // that is still in use.
        QSqlDatabase h = QSqlDatabase::database(connectionName, false);
        h.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

Query Db::prepare(const QString& sql) {
    sqlite3* h = rawHandle(db_.driver());
    refuseIfBroken(h, sql);
    QSqlQuery q(db_);
    // Forward-only, so the driver does not keep rows already passed.
    q.setForwardOnly(true);
    if (!q.prepare(sql)) fail(h, sql, errorText(q.lastError()));
    return Query(std::move(q));
}

void Query::run() {
    sqlite3* h = rawHandle(q_.driver());
    refuseIfBroken(h, q_.lastQuery());
    if (!q_.exec()) fail(h, q_.lastQuery(), errorText(q_.lastError()));
}

bool Query::next() {
    // With no Transaction open, the handle lookup for every row is skipped; the refusal and fail
    // then find no state.
    sqlite3* h = states().isEmpty() ? nullptr : rawHandle(q_.driver());
    refuseIfBroken(h, q_.lastQuery());
    if (q_.next()) return true;
    // QSqlQuery::next returns false at the end and on an error alike; lastError tells them apart.
    if (q_.lastError().isValid()) fail(h, q_.lastQuery(), errorText(q_.lastError()));
    return false;
}

Query Db::exec(const QString& sql, std::initializer_list<QVariant> binds) { return exec(sql, QVariantList(binds)); }

Query Db::exec(const QString& sql, const QVariantList& binds) {
    Query q = prepare(sql);
    for (const QVariant& v : binds) q.addBindValue(v);
    q.run();
    return q;
}

QVariant Db::scalar(const QString& sql, std::initializer_list<QVariant> binds, const QVariant& fallback) {
    Query q = exec(sql, binds);
    // A NULL first value, such as MAX over no rows, also gives the fallback.
    if (!q.next() || q.value(0).isNull()) return fallback;
    return q.value(0);
}

QSqlQuery Db::modelQuery(const QString& sql, const QVariantList& binds) {
    sqlite3* h = rawHandle(db_.driver());
    refuseIfBroken(h, sql);
    QSqlQuery q(db_);
    // Not forward-only, unlike prepare, because the model scrolls the result.
    if (!q.prepare(sql)) fail(h, sql, errorText(q.lastError()));
    for (const QVariant& v : binds) q.addBindValue(v);
    if (!q.exec()) fail(h, sql, errorText(q.lastError()));
    return q;
}

bool Db::hasTable(const QString& name) {
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?"), {name}, 0).toInt() > 0;
}

QStringList Db::columns(const QString& table) {
    QStringList out;
    QSqlRecord r = db_.record(table);
    for (int i = 0; i < r.count(); ++i) out << r.fieldName(i);
    return out;
}

Transaction::Transaction(Db& db) : db_(db), handle_(rawHandle(db.db_.driver())) {
    // operator[] creates an entry with depth 0 for the first Transaction on this handle.
    TransactionState& s = states()[handle_];
    if (s.depth == 0) {
        if (!db_.db_.transaction()) {
            const QString msg = errorText(db_.db_.lastError());
            // A failed BEGIN removes the entry made just above, so no state is left behind.
            states().remove(handle_);
            throw DbError(QStringLiteral("BEGIN"), msg);
        }
    } else {
        // Outside a transaction a savepoint would begin one and its release commit it.
        checkStillInside(handle_, s, kTransactionGone);
        if (s.broken) throw DbError(QStringLiteral("SAVEPOINT"), s.reason);
        // The savepoint is named after the depth before it. Example: the second nested Transaction
        // opens pk1 and the third opens pk2; commit and the destructor address it as pk(level_-1).
        db_.exec(QStringLiteral("SAVEPOINT pk%1").arg(s.depth));
    }
    level_ = ++states()[handle_].depth;
}

void Transaction::leave() {
    done_ = true;
    TransactionState& s = states()[handle_];
    // The depth is set from level_ rather than decremented. At 0 the entry is removed, which also
    // clears a broken mark.
    s.depth = level_ - 1;
    if (s.depth == 0) states().remove(handle_);
}

Transaction::~Transaction() {
    if (done_) return;
    TransactionState& s = states()[handle_];
    checkStillInside(handle_, s, kTransactionGone);
    // When SQLite has already left the transaction, there is nothing to roll back.
    const bool gone = s.broken || outsideTransaction(handle_);
    leave();
    if (gone) return;  // SQLite has undone it already
    if (level_ == 1) {
        db_.db_.rollback();
    } else {
        QSqlQuery q(db_.db_);
        // ROLLBACK TO undoes the savepoint's work but keeps it open; RELEASE then drops it. Errors
        // are ignored here.
        q.exec(QStringLiteral("ROLLBACK TO pk%1").arg(level_ - 1));
        q.exec(QStringLiteral("RELEASE pk%1").arg(level_ - 1));
    }
}

void Transaction::commit() {
    TransactionState& s = states()[handle_];
    checkStillInside(handle_, s, kTransactionGone);
    // leave() runs before throwing, so the destructor sees done_ and does nothing.
    if (s.broken) {
        const QString reason = s.reason;
        leave();
        throw DbError(level_ > 1 ? QStringLiteral("RELEASE") : QStringLiteral("COMMIT"), reason);
    }
    // done_ is set before RELEASE or COMMIT, so if either throws, the destructor does not try to
    // undo anything.
    leave();
    if (level_ > 1) {
        db_.exec(QStringLiteral("RELEASE pk%1").arg(level_ - 1));
        return;
    }
    if (!db_.db_.commit()) {
        QString msg = errorText(db_.db_.lastError());
        // A COMMIT that failed but left the transaction open is rolled back, so the connection
        // returns to autocommit.
        if (!outsideTransaction(handle_)) db_.db_.rollback();
        throw DbError(QStringLiteral("COMMIT"), msg);
    }
}

bool Transaction::broken(const Db& db) {
    // False when the connection has no open Transaction.
    const TransactionState* s = stateOf(rawHandle(db.db_.driver()));
    return s && s->broken;
}

const QStringList& mainTables() {
    static const QStringList t{QStringLiteral("历史记录"), QStringLiteral("日志表"), QStringLiteral("参数表"),
                               QStringLiteral("号码特性"), QStringLiteral("分析表"), QStringLiteral("复式投注中奖表")};
    return t;
}

} // namespace pk
