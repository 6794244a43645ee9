#pragma once
// Runs one stage of work under a write fault at each of its writes and syncs in
// turn, or a read fault at each of its reads, and checks that the database file is
// left exactly as before the stage or exactly as after it, never between, and that
// the outcome says which.

#include "platform/db.h"
#include "support/faultyfiles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace pk::test {

// Every table of a database file, a line per row in stored order, after its
// schema; read through a connection of its own. Empty when the file does not open.
QStringList TableLines(const QString& path);
// The answer of PRAGMA integrity_check ("ok" for a sound file).
QString IntegrityOf(const QString& path);

struct StageOutcome {
    bool succeeded = false;
    QString message;  // what the player was told, "" when nothing
};

struct FaultStage {
    // One run of the stage on the file at `path`; `db` is open on it when `connect` is set.
    std::function<StageOutcome(std::optional<Db>& db, const QString& path)> run;
    // For a failed run: whether the message tells the player that nothing was stored.
    std::function<bool(const QString& message)> saysNothingStored = [](const QString&) { return true; };
    // Further checks of the folder after each run (QTest checks).
    std::function<void(const QString& path)> alsoCheck;
    bool connect = true;
    bool changesTables = true;  // a run without fault changes the tables
    QStringList requiredTables = mainTables();
};

struct FaultReport {
    int points = 0;  // writes and syncs, or reads, of the run without fault: one faulty run each
    int failed = 0;  // faulty runs that reported failure (the others stored everything)
};

// Writes `fixture` to a file of a temporary folder and runs the stage on it once
// without a fault, then once for every write or sync n of that run with the n-th
// failing. Each run: the integrity check passes, a run reporting success stored
// exactly what the run without fault stored, and a failed run left the tables as
// they were and said so. The checks are QTest's: look at QTest::currentTestFailed().
// With `cachePages` > 0 the stage's connection keeps only that many pages in memory,
// so SQLite writes changed pages out while the stage runs, as on a large stage.
void CheckWriteFaults(const QByteArray& fixture, const FaultStage& stage, Fault fault, FaultReport& report,
                      int cachePages = 0);

// The same under read faults: runs the stage once without a fault, then once for
// every read of the database file that run made, with that read and every later
// read of its page failing (a sector that goes bad while the stage runs), with the
// same checks. A stage that reads again after its commit is caught here.
void CheckReadFaults(const QByteArray& fixture, const FaultStage& stage, FaultReport& report);

// The bytes of a database file prepared by `setUp` on a fresh history database.
QByteArray FixtureBytes(const std::function<void(Db&)>& setUp);

} // namespace pk::test
