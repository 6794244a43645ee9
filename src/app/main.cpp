// The program. Until the main window exists it performs the start-up upkeep,
// opens the databases and reports what it found.

#include "history/window.h"
#include "platform/db.h"
#include "platform/paths.h"
#include "shell/core/scramble.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString path = pk::paths::programDir() + QLatin1Char('/') + pk::stored::mainDatabaseName();
    try {
        pk::Db db = pk::Db::openExisting(path, QStringLiteral("main"), pk::mainTables());
        const int draws = db.scalar(QStringLiteral("SELECT count(*) FROM 历史记录"), {}, 0).toInt();
        std::printf("pelorapk: %s opened, %d draws, latest issue %d\n", qPrintable(path), draws, pk::GetLatestIssue(db));
    } catch (const std::exception&) {
        std::fprintf(stderr, "%s\n", "文件已损坏无法加载,即将退出！");
        return 1;
    }
    return 0;
}
