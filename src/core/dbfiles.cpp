#include "core/dbfiles.h"

#include "core/scramble.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pk {

const QStringList& JournalSuffixes() {
    static const QStringList ends{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
    return ends;
}

namespace {
QString native(const QString& path) { return QDir::toNativeSeparators(path); }

void copyOrThrow(const QString& from, const QString& to) {
    const QString part = to + QStringLiteral(".part");
    QFile::remove(part);
    // Copy under a temporary name first, so a failed copy never leaves half a database.
    QFile source(from);
    if (!source.copy(part))
        throw DatabaseFileError(QStringLiteral("无法复制 %1 到 %2: %3").arg(native(from), native(part), source.errorString()));
    QFile copied(part);
    if (!copied.rename(to)) {
        const QString reason = copied.errorString();
        QFile::remove(part);
        throw DatabaseFileError(QStringLiteral("无法替换文件 %1: %2").arg(native(to), reason));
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
        QFile file(main + end);
        if (!file.rename(aside + end)) {
            const QString reason = file.errorString();
            undo();
            throw DatabaseFileError(QStringLiteral("无法把过大的文件 %1 移到 %2: %3").arg(native(main + end), native(aside + end), reason));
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
        for (const QString& end : JournalSuffixes()) {
            QFile journal(main + end);
            if (present(main + end) && !journal.remove())
                throw DatabaseFileError(QStringLiteral("无法删除文件 %1: %2").arg(native(main + end), journal.errorString()));
        }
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
