// The program. Until the main window exists it examines the database files, runs
// the start-up upkeep, opens the databases and reports what it found.

#include "history/opendb.h"
#include "history/upkeep.h"
#include "history/window.h"
#include "platform/paths.h"
#include "shell/core/scramble.h"

#include <QCoreApplication>
#include <cstdio>

namespace {
const char* const kFailure = "文件已损坏无法加载,即将退出！";
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString dir = pk::paths::programDir();
    try {
        if (!pk::ExamineDatabaseFiles(dir)) {
            std::fprintf(stderr, "%s\n", qPrintable(pk::stored::bothMissingMessage()));
            std::fprintf(stderr, "%s\n", kFailure);
            return 1;
        }
        pk::SetJetMaxLocksPerFile(143165576);
        pk::CompactDatabaseFile(dir + QLatin1Char('/') + pk::stored::mainDatabaseName(), true);
        pk::Databases dbs;
        pk::OpenDatabases(dbs, dir);
        std::printf("pelorapk: %d draws, latest issue %d, %d bets, %d distribution rows\n", dbs.history->rowCount(),
                    pk::GetLatestIssue(dbs.main), dbs.bets->rowCount(),
                    dbs.distribution.scalar(QStringLiteral("SELECT count(*) FROM 号码分布"), {}, 0).toInt());
        pk::CloseDatabases(dbs);
    } catch (const pk::UpkeepError& e) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(e.message()), kFailure);
        return 1;
    } catch (const pk::DbError& e) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(e.message()), kFailure);
        return 1;
    } catch (const std::exception&) {
        std::fprintf(stderr, "%s\n", kFailure);
        return 1;
    }
    return 0;
}
