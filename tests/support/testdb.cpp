/*
 * Builds the history databases the tests run on and reads their input files. TempDb::make builds
 * one from the shipped schema and content SQL in a fresh temporary folder and opens it under its
 * own connection name; the destructor releases the Db before closing that connection. Readers of
 * the source tree end the test when a file cannot be read.
 */
#include "support/testdb.h"

#include "history/shipped.h"

#include <QFile>
#include <atomic>

namespace pk::test {

QString readSource(const QString& relativePath) {
    QFile f(QStringLiteral(PK_SOURCE_DIR "/") + relativePath);
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(relativePath));
    return QString::fromUtf8(f.readAll());
}

NumberAttributes LoadedAttributes(Db& db) {
    NumberAttributes a;
    if (!LoadNumberAttributes(db, a)) qFatal("号码特性 did not load");
    return a;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
}

TempDb TempDb::make(const QString& name) {
    static std::atomic<int> counter{0};
    TempDb t;
    t.dir = std::make_unique<QTemporaryDir>();
    t.path = t.dir->filePath(name);
    BuildShippedDatabase(t.path, readSource(QStringLiteral("data/schema.sql")), readSource(QStringLiteral("data/content.sql")));
    // The process-wide counter gives names test-0, test-1 and so on, so each open TempDb has its
    // own connection.
    t.connection = QStringLiteral("test-%1").arg(counter++);
    t.db = Db::openExisting(t.path, t.connection, mainTables());
    return t;
}

TempDb::~TempDb() {
    // A moved-from TempDb has an empty connection name, so only the moved-to one closes it.
    if (!connection.isEmpty()) {
        // Drops this handle first, so no Db still uses the connection when it is closed.
        db = Db();
        Db::closeConnection(connection);
    }
}

void TempDb::addDraw(int issue, std::initializer_list<int> numbers) {
    QVariantList v{issue};
    for (int n : numbers) v << n;
    db.exec(QStringLiteral("INSERT INTO 历史记录 (总期数,号码1,号码2,号码3,号码4,号码5,已完成) VALUES (?,?,?,?,?,?,'Y')"), v);
}

} // namespace pk::test
