#pragma once
// Start-up upkeep of the history database (check, backup, compaction) and the
// temporary distribution database.

#include "platform/db.h"

#include <QString>
#include <stdexcept>

namespace pk {

// A failure of the upkeep, in the system's own words.
class UpkeepError : public std::runtime_error {
public:
    explicit UpkeepError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Writes the engine's lock limit to the program's own user settings.
void SetJetMaxLocksPerFile(int value);

// The private per-user temporary folder, ending with a separator ("" when none can be made safe).
QString GetTempDirectory();

// Checks the database at `path`; when sound, refreshes the backup next to it (when
// `backup`) and compacts it. Never leaves neither a main database nor a backup;
// a failed check leaves the last good backup untouched. Throws UpkeepError.
// A missing file: returns without doing anything.
void CompactDatabaseFile(const QString& path, bool backup);

// Creates an empty distribution database in the private temporary folder
// (replacing one left by an earlier run) and returns its path. Throws UpkeepError.
QString CreateDistributionDatabase();

// Refills 号码分布 from the completed draws of 历史记录, in one transaction.
// Reports nothing to the user: false when it failed, and the table then keeps
// its previous content.
bool RebuildNumberDistribution(Db& main, Db& distribution);

// The file steps of the upkeep. Tests install their own to simulate a full disk
// or a folder that cannot be written.
class UpkeepFileOps {
public:
    virtual ~UpkeepFileOps() = default;
    // A durable byte copy of `from` at `to`, which must not exist yet.
    virtual void copy(const QString& from, const QString& to);
    // Puts `from` in place of `to` in one step; both in the same folder.
    virtual void replace(const QString& from, const QString& to);
    // Removes the file when there is one; throws when it stays.
    virtual void remove(const QString& path);
    // Writes a compacted copy of the open database to `to`.
    virtual void compactInto(Db& db, const QString& to);
};
// nullptr restores the real steps. All steps throw UpkeepError.
void setUpkeepFileOps(UpkeepFileOps* ops);

} // namespace pk
