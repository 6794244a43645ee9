/*
 * Makes sure the main database file exists and is not oversized before it is opened, restoring it
 * from the backup file as needed and reporting what was done. Failures throw: BothDatabasesMissing
 * when neither file exists, and DatabaseFileError for every other failure.
 */
#include "shell/core/dbfiles.h"

#include "shell/core/scramble.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace pk {

namespace {
void copyOrThrow(const QString& from, const QString& to) {
    // QFile::copy does not overwrite, so a part file left by an earlier failed copy is removed
    // first.
    QFile::remove(to + QStringLiteral(".part"));
    // Copy under a temporary name first, so a failed copy never leaves half a database.
    if (!QFile::copy(from, to + QStringLiteral(".part")))
        throw DatabaseFileError("cannot copy the database backup");
    if (!QFile::rename(to + QStringLiteral(".part"), to)) {
        QFile::remove(to + QStringLiteral(".part"));
        throw DatabaseFileError("cannot place the restored database");
    }
}

QString freeAsideName(const QString& path) {
    const QString base = path + QStringLiteral(".oversized-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    // Adds -1, -2 and so on until the name is unused, so two moves within the same second keep
    // separate files.
    for (int i = 1; QFileInfo::exists(name); ++i) name = base + QStringLiteral("-%1").arg(i);
    return name;
}
} // namespace

DatabaseFileCheck EnsureDatabaseFile(const QString& programDir) {
    const QString main = programDir + QLatin1Char('/') + stored::mainDatabaseName();
    const QString backup = programDir + QLatin1Char('/') + stored::backupDatabaseName();
    DatabaseFileCheck r;
    if (!QFileInfo::exists(main)) {
        if (!QFileInfo::exists(backup)) throw BothDatabasesMissing();
        copyOrThrow(backup, main);
        r.restored = true;
    }
    // Also runs after a restore, on whichever main file exists at that point.
    if (QFileInfo(main).size() > kMaxDatabaseBytes) {
        if (!QFileInfo::exists(backup)) throw DatabaseFileError("the oversized database has no backup");
        r.movedAside = freeAsideName(main);
        // Moving the file aside frees the main name, which QFile::rename inside copyOrThrow needs,
        // since it does not replace an existing file.
        if (!QFile::rename(main, r.movedAside)) throw DatabaseFileError("cannot move the oversized database aside");
        copyOrThrow(backup, main);
        r.replaced = true;
    }
    return r;
}

} // namespace pk
