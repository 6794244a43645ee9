#pragma once
// Making sure a usable history database file is present before the upkeep runs.

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace pk {

// Largest accepted size of the main database file; a larger one is replaced by the backup.
inline constexpr qint64 kMaxDatabaseBytes = 11685168;

// What SQLite keeps next to a database file while it writes to it: "-journal", "-wal", "-shm".
const QStringList& JournalSuffixes();

// Neither the database nor its backup is there.
class BothDatabasesMissing : public std::runtime_error {
public:
    BothDatabasesMissing() : std::runtime_error("both database files are missing") {}
};
// A file operation failed (copy, rename, removal): which file, and the system's reason.
class DatabaseFileError : public std::runtime_error {
public:
    explicit DatabaseFileError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

struct DatabaseFileCheck {
    bool restored = false;   // the main file was missing and was copied from the backup
    bool replaced = false;   // the main file was oversized and was replaced by the backup
    QString movedAside;      // where the oversized file went with its journals (kept, never deleted)
};

// In `programDir`: a missing main database is copied from the backup, after the
// journals its lost file left behind are removed; one larger than kMaxDatabaseBytes
// is renamed aside with its journals and replaced by a copy of the backup.
// Throws BothDatabasesMissing or DatabaseFileError.
DatabaseFileCheck EnsureDatabaseFile(const QString& programDir);

} // namespace pk
