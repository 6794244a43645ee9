#include "platform/db.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>

namespace pk {

DbError::DbError(QString statement, QString message)
    : std::runtime_error((message + QStringLiteral(" [") + statement + QStringLiteral("]")).toStdString()),
      statement_(std::move(statement)), message_(std::move(message)) {}

namespace {

QString errorText(const QSqlError& e) {
    QString t = e.databaseText();
    if (t.isEmpty()) t = e.text();
    return t;
}

// SQLite URI for an existing file opened read-write: mode=rw refuses to create it.
QString uriFor(const QString& path) {
    QString abs = QFileInfo(path).absoluteFilePath();
    QString enc = QString::fromUtf8(QUrl::toPercentEncoding(abs, "/"));
    return QStringLiteral("file:") + enc + QStringLiteral("?mode=rw");
}

QSqlDatabase addConnection(const QString& name) {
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
    db.exec(QStringLiteral("PRAGMA busy_timeout=5000"));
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
        QSqlDatabase h = QSqlDatabase::database(connectionName, false);
        h.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

QSqlQuery Db::prepare(const QString& sql) {
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw DbError(sql, errorText(q.lastError()));
    return q;
}

void Db::run(QSqlQuery& q) {
    if (!q.exec()) throw DbError(q.lastQuery(), errorText(q.lastError()));
}

bool Db::next(QSqlQuery& q) {
    if (q.next()) return true;
    if (q.lastError().isValid()) throw DbError(q.lastQuery(), errorText(q.lastError()));
    return false;
}

QSqlQuery Db::exec(const QString& sql, std::initializer_list<QVariant> binds) { return exec(sql, QVariantList(binds)); }

QSqlQuery Db::exec(const QString& sql, const QVariantList& binds) {
    QSqlQuery q = prepare(sql);
    for (const QVariant& v : binds) q.addBindValue(v);
    run(q);
    return q;
}

QVariant Db::scalar(const QString& sql, std::initializer_list<QVariant> binds, const QVariant& fallback) {
    QSqlQuery q = exec(sql, binds);
    if (!next(q) || q.value(0).isNull()) return fallback;
    return q.value(0);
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

namespace {
// Open transactions per connection: an inner Transaction becomes a savepoint.
QHash<QString, int>& depths() {
    static QHash<QString, int> d;
    return d;
}
} // namespace

Transaction::Transaction(Db& db) : db_(db) {
    int& depth = depths()[db_.handle().connectionName()];
    if (depth == 0) {
        if (!db_.handle().transaction())
            throw DbError(QStringLiteral("BEGIN"), errorText(db_.handle().lastError()));
    } else {
        db_.exec(QStringLiteral("SAVEPOINT pk%1").arg(depth));
    }
    level_ = ++depth;
}

Transaction::~Transaction() {
    if (done_) return;
    int& depth = depths()[db_.handle().connectionName()];
    depth = level_ - 1;
    if (level_ == 1) {
        db_.handle().rollback();
    } else {
        QSqlQuery q(db_.handle());
        q.exec(QStringLiteral("ROLLBACK TO pk%1").arg(level_ - 1));
        q.exec(QStringLiteral("RELEASE pk%1").arg(level_ - 1));
    }
}

void Transaction::commit() {
    int& depth = depths()[db_.handle().connectionName()];
    done_ = true;
    depth = level_ - 1;
    if (level_ > 1) {
        db_.exec(QStringLiteral("RELEASE pk%1").arg(level_ - 1));
        return;
    }
    if (!db_.handle().commit()) {
        QString msg = errorText(db_.handle().lastError());
        db_.handle().rollback();
        throw DbError(QStringLiteral("COMMIT"), msg);
    }
}

const QStringList& mainTables() {
    static const QStringList t{QStringLiteral("历史记录"), QStringLiteral("日志表"), QStringLiteral("参数表"),
                               QStringLiteral("号码特性"), QStringLiteral("分析表"), QStringLiteral("复式投注中奖表")};
    return t;
}

} // namespace pk
