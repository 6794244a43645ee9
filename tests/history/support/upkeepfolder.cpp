/*
 * Builds the throw-away folders the upkeep tests run in, and the history databases they work on.
 * The constructor points the private temporary folder and the settings file into one temporary
 * root. The destructor resets the temporary folder and the upkeep file operations. writeDatabase
 * fills a fresh temporary database and copies its file to the given path. contentOf sums up a
 * database's rows, so a test can tell whether a compacted or copied file still holds the same
 * data.
 */
#include "support/upkeepfolder.h"

#include "history/upkeep.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "core/scramble.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>

namespace pk::test {

UpkeepFolder::UpkeepFolder() : root(std::make_unique<QTemporaryDir>()) {
    QDir().mkpath(program());
    paths::setPrivateTempDir(root->filePath(QStringLiteral("private")));
    settings::setLocation(root->filePath(QStringLiteral("settings.ini")));
}

UpkeepFolder::~UpkeepFolder() {
    // A moved-from folder has a null root, so it leaves the temporary-folder and file-operation
    // settings to the folder that now owns them.
    if (!root) return;
    paths::setPrivateTempDir(QString());
    // Drops any file operations a test installed, so a later test does not reach an object that no
    // longer exists.
    setUpkeepFileOps(nullptr);
}

QString UpkeepFolder::program() const { return root->filePath(QStringLiteral("program")); }
QString UpkeepFolder::main() const { return program() + QLatin1Char('/') + stored::mainDatabaseName(); }
QString UpkeepFolder::backup() const { return program() + QLatin1Char('/') + stored::backupDatabaseName(); }
// The trailing separator lets callers append a file name directly.
QString UpkeepFolder::temp() const { return root->filePath(QStringLiteral("private")) + QLatin1Char('/'); }

void UpkeepFolder::writeDatabase(const QString& path, int draws, int bets, bool holes) {
    TempDb t = TempDb::make();
    {
        Transaction tr(t.db);
        for (int i = 0; i < draws; ++i)
            t.addDraw(2010001 + i, {1 + i % 18, 2 + i % 18, 3 + i % 18, 4 + i % 18, 5 + i % 18});
        // All bets go to the issue after the last draw. 号码5 is 5+i%17, so bet 1 stores 6.
        for (int i = 1; i <= bets; ++i)
            t.db.exec(QStringLiteral("INSERT INTO 日志表 (ID,序号,总期数,号码1,号码2,号码3,号码4,号码5,过滤标记) "
                                     "VALUES (?,?,?,1,2,3,4,?,0)"),
                      {i, i, 2010001 + draws, 5 + i % 17});
        if (holes) t.db.exec(QStringLiteral("DELETE FROM 日志表 WHERE ID % 2 = 0"));
        tr.commit();
    }
    // The handle and its connection are released before the file is copied, so nothing still holds
    // it open.
    t.db = Db();
    Db::closeConnection(t.connection);
    t.connection.clear();
    // QFile::copy does not overwrite, so any old file at path is removed first.
    QFile::remove(path);
    if (!QFile::copy(t.path, path)) qFatal("cannot place %s", qPrintable(path));
}

QString contentOf(const QString& path) {
    const QString conn = QStringLiteral("content-of");
    QString out;
    try {
        Db db = Db::openExisting(path, conn, mainTables());
        // The sum acts as a checksum: issue plus 号码5 over the draws, plus ID times 号码5 over the
        // bets. coalesce gives 0 for an empty table.
        out = QStringLiteral("draws=%1 bets=%2 sum=%3")
                  .arg(db.scalar(QStringLiteral("SELECT count(*) FROM 历史记录")).toInt())
                  .arg(db.scalar(QStringLiteral("SELECT count(*) FROM 日志表")).toInt())
                  .arg(db.scalar(QStringLiteral("SELECT coalesce(sum(总期数 + 号码5), 0) FROM 历史记录")).toLongLong() +
                       db.scalar(QStringLiteral("SELECT coalesce(sum(ID * 号码5), 0) FROM 日志表")).toLongLong());
    } catch (const DbError&) {
        // A file that does not open, or lacks the main tables, yields "". The connection is still
        // closed below.
        out.clear();
    }
    Db::closeConnection(conn);
    return out;
}

} // namespace pk::test
