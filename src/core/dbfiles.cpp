#include "core/dbfiles.h"

#include "core/scramble.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace pk {

const QStringList& JournalSuffixes() {
    static const QStringList ends{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
    return ends;
}

namespace {
void copyOrThrow(const QString& from, const QString& to) {
    QFile::remove(to + QStringLiteral(".part"));
    // Copy under a temporary name first, so a failed copy never leaves half a database.
    if (!QFile::copy(from, to + QStringLiteral(".part")))
        throw DatabaseFileError("cannot copy the database backup");
    if (!QFile::rename(to + QStringLiteral(".part"), to)) {
        QFile::remove(to + QStringLiteral(".part"));
        throw DatabaseFileError("cannot place the restored database");
    }
}

bool present(const QString& path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

QString freeAsideName(const QString& path) {
    const QString base = path + QStringLiteral(".oversized-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    auto taken = [](const QString& n) {
        if (present(n)) return true;
        for (const QString& end : JournalSuffixes())
            if (present(n + end)) return true;
        return false;
    };
    for (int i = 1; taken(name); ++i) name = base + QStringLiteral("-%1").arg(i);
    return name;
}

// Moves the oversized file and its journals aside together: a journal left behind
// would be replayed into the copy of the backup, and one parted from its file would
// leave that file damaged. A failed move puts back what was moved.
void moveAside(const QString& main, const QString& aside) {
    QStringList moved;
    auto undo = [&] {
        for (qsizetype i = moved.size() - 1; i >= 0; --i) QFile::rename(aside + moved[i], main + moved[i]);
    };
    for (const QString& end : QStringList{QString()} + JournalSuffixes()) {
        if (!end.isEmpty() && !present(main + end)) continue;
        if (!QFile::rename(main + end, aside + end)) {
            undo();
            throw DatabaseFileError("cannot move the oversized database aside");
        }
        moved << end;
    }
}
} // namespace

DatabaseFileCheck EnsureDatabaseFile(const QString& programDir) {
    const QString main = stored::mainDatabasePath(programDir);
    const QString backup = stored::backupDatabasePath(programDir);
    DatabaseFileCheck r;
    if (!QFileInfo::exists(main)) {
        if (!QFileInfo::exists(backup)) throw BothDatabasesMissing();
        // A journal belongs to the lost file it was written for; replayed into the
        // copy of the backup it would damage it.
        for (const QString& end : JournalSuffixes())
            if (present(main + end) && !QFile::remove(main + end))
                throw DatabaseFileError("cannot remove the journal of the lost database");
        copyOrThrow(backup, main);
        r.restored = true;
    }
    // Only a backup within the limit can stand in for an oversized file: without one
    // the file is kept and used (it is large, not damaged), and an oversized backup
    // would put every start through another copy set aside.
    const QFileInfo backupInfo(backup);
    if (QFileInfo(main).size() > kMaxDatabaseBytes && backupInfo.isFile() && backupInfo.size() <= kMaxDatabaseBytes) {
        r.movedAside = freeAsideName(main);
        moveAside(main, r.movedAside);
        copyOrThrow(backup, main);
        r.replaced = true;
    }
    return r;
}

} // namespace pk
