#pragma once
// Opening the databases at start-up: the main connection, the query models of the
// history and analysis grids (on the main connection), and the distribution database.

#include "platform/db.h"
#include "platform/gridmodel.h"

#include <memory>

namespace pk {

inline const QString kMainConnection = QStringLiteral("main");
inline const QString kDistributionConnection = QStringLiteral("distribution");

struct Databases {
    Db main;
    Db distribution;
    QString distributionPath;
    // The data controls: history (record view), analysis. The bet grid's model is
    // the bet page's own (BetGridModel).
    std::unique_ptr<GridModel> history;
    std::unique_ptr<GridModel> analysis;
};

// Opens everything in order; throws DbError or UpkeepError on the first failure,
// after closing what it had opened. `programDir` holds the main database.
void OpenDatabases(Databases& out, const QString& programDir);
// Closes models and connections.
void CloseDatabases(Databases& dbs);

} // namespace pk
