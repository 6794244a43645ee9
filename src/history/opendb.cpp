#include "history/opendb.h"

#include "history/upkeep.h"
#include "core/scramble.h"

namespace pk {

void OpenDatabases(Databases& out, const QString& programDir) {
    try {
        // One connection serves the procedures and every grid, so it opens first.
        out.main = Db::openExisting(stored::mainDatabasePath(programDir), kMainConnection, mainTables());

        out.history = std::make_unique<GridModel>();
        out.history->setSource(out.main, QStringLiteral("SELECT * FROM 历史记录 ORDER BY 总期数 ASC"));
        out.analysis = std::make_unique<GridModel>();
        // The rows in their stored order, one per number; a header click re-sorts them.
        out.analysis->setSource(out.main, QStringLiteral("select * from 分析表 order by rowid"));

        out.distributionPath = CreateDistributionDatabase();
        out.distribution = Db::openExisting(out.distributionPath, kDistributionConnection, {QStringLiteral("号码分布")});
        RebuildNumberDistribution(out.main, out.distribution);
    } catch (...) {
        CloseDatabases(out);
        throw;
    }
}

void CloseDatabases(Databases& dbs) {
    // The models hold queries on the main connection: they go first.
    dbs.history.reset();
    dbs.analysis.reset();
    dbs.main = Db();
    dbs.distribution = Db();
    Db::closeConnection(kMainConnection);
    Db::closeConnection(kDistributionConnection);
}

} // namespace pk
