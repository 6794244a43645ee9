#include "history/upkeep.h"

#include "platform/paths.h"
#include "platform/settings.h"
#include "core/dbfiles.h"
#include "core/files.h"
#include "core/scramble.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pk {

namespace {

const QString kCompactionFile = QStringLiteral("Temp_fu.mdb");
const QString kDistributionFile = QStringLiteral("pelorapkFenBu.tmp");
// A file being written next to its final place carries this ending until it is renamed.
const QString kPartSuffix = QStringLiteral(".part");

// The column of number n in 号码分布: "01" .. "22", quoted.
QString numberColumn(int n) { return QStringLiteral("\"%1\"").arg(n, 2, 10, QLatin1Char('0')); }

UpkeepFileOps& realOps() {
    static UpkeepFileOps ops;
    return ops;
}
UpkeepFileOps*& currentOps() {
    static UpkeepFileOps* ops = nullptr;
    return ops;
}
UpkeepFileOps& ops() { return currentOps() ? *currentOps() : realOps(); }

// Removes a file left behind by a failed step; never throws.
struct FileGuard {
    QString path;
    ~FileGuard() {
        if (!path.isEmpty()) ::unlink(QFile::encodeName(path).constData());
    }
};

// Closes the named connection when the scope ends, once the Db using it is gone.
struct ConnectionGuard {
    QString name;
    ~ConnectionGuard() { Db::closeConnection(name); }
};

// Writes `from` next to `to` under a temporary name, then renames it into place,
// so `to` is at every moment either the old file or the complete new one.
void copyInPlace(const QString& from, const QString& to) {
    const QString part = to + kPartSuffix;
    ops().remove(part);
    FileGuard guard{part};
    ops().copy(from, part);
    ops().replace(part, to);
}

// The database must open with all its tables and pass SQLite's own check.
void checkDatabase(const QString& path) {
    const QString conn = QStringLiteral("pk-upkeep-check");
    QString problem;
    try {
        Db db = Db::openExisting(path, conn, mainTables());
        Query q = db.exec(QStringLiteral("PRAGMA quick_check"));
        const QString verdict = q.next() ? q.value(0).toString() : QString();
        if (verdict != QStringLiteral("ok")) problem = verdict.isEmpty() ? QStringLiteral("检查无结果") : verdict;
    } catch (const DbError& e) {
        problem = e.message();
    }
    Db::closeConnection(conn);
    if (!problem.isEmpty())
        throw UpkeepError(QStringLiteral("数据库文件检查未通过，备份文件未改动: %1 (%2)").arg(QDir::toNativeSeparators(path), problem));
}

} // namespace

void UpkeepFileOps::copy(const QString& from, const QString& to) {
    auto fail = [&](int err) {
        return UpkeepError(QStringLiteral("无法复制 %1 到 %2: %3")
                               .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to), systemErrorText(err)));
    };
    int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) throw fail(errno);
    struct stat st {};
    if (::fstat(in, &st) != 0) {
        int err = errno;
        ::close(in);
        throw fail(err);
    }
    int out = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0666);
    if (out < 0) {
        int err = errno;
        ::close(in);
        throw fail(err);
    }
    int err = 0;
    static constexpr size_t kChunk = 1 << 16;
    std::unique_ptr<char[]> buf(new char[kChunk]);
    for (;;) {
        ssize_t n = ::read(in, buf.get(), kChunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            err = errno;
            break;
        }
        if (n == 0) break;
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buf.get() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) {
                err = errno;
                break;
            }
            done += w;
        }
        if (err) break;
    }
    if (!err && ::fsync(out) != 0) err = errno;
    if (::close(out) != 0 && !err) err = errno;
    ::close(in);
    if (err) {
        ::unlink(QFile::encodeName(to).constData());
        throw fail(err);
    }
}

void UpkeepFileOps::replace(const QString& from, const QString& to) {
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw UpkeepError(QStringLiteral("无法替换文件 %1: %2").arg(QDir::toNativeSeparators(to), systemErrorText(errno)));
    syncFolder(QFileInfo(to).absolutePath());
}

void UpkeepFileOps::remove(const QString& path) {
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        throw UpkeepError(QStringLiteral("无法删除文件 %1: %2").arg(QDir::toNativeSeparators(path), systemErrorText(errno)));
}

void UpkeepFileOps::compactInto(Db& db, const QString& to) {
    try {
        db.exec(QStringLiteral("VACUUM INTO ?"), {to});
    } catch (const DbError& e) {
        throw UpkeepError(QStringLiteral("数据库压缩失败: %1").arg(e.message()));
    }
}

void setUpkeepFileOps(UpkeepFileOps* o) { currentOps() = o; }

void SetJetMaxLocksPerFile(int value) { settings::setValue(stored::lockLimitKey(), value); }

QString GetTempDirectory() { return paths::privateTempDir(); }

void CompactDatabaseFile(const QString& path, bool backup) {
    if (!QFileInfo::exists(path)) return;
    const QString absPath = QFileInfo(path).absoluteFilePath();

    // Nothing is copied from a damaged file: the last good backup must survive it.
    checkDatabase(absPath);

    if (backup) copyInPlace(absPath, stored::backupDatabasePath(QFileInfo(absPath).absolutePath()));

    const QString tempDir = GetTempDirectory();
    if (tempDir.isEmpty()) throw UpkeepError(QStringLiteral("无法建立私有临时文件夹，数据库未压缩"));
    const QString compacted = tempDir + kCompactionFile;
    ops().remove(compacted);
    FileGuard guard{compacted};
    {
        const ConnectionGuard connection{QStringLiteral("pk-upkeep-compact")};
        try {
            Db db = Db::openExisting(absPath, connection.name, mainTables());
            ops().compactInto(db, compacted);
        } catch (const DbError& e) {
            throw UpkeepError(QStringLiteral("数据库压缩失败: %1").arg(e.message()));
        }
    }
    // The temporary folder may be on another file system, where a rename would
    // not be one step: copy next to the database first.
    copyInPlace(compacted, absPath);
    ops().remove(compacted);
}

QString CreateDistributionDatabase() {
    const QString dir = GetTempDirectory();
    if (dir.isEmpty()) throw UpkeepError(QStringLiteral("无法建立私有临时文件夹"));
    const QString path = dir + kDistributionFile;
    // A journal left beside an old file would be replayed into the new one.
    ops().remove(path);
    for (const QString& end : JournalSuffixes()) ops().remove(path + end);

    const ConnectionGuard connection{QStringLiteral("pk-fenbu-create")};
    try {
        Db db = Db::create(path, connection.name);
        QString sql = QStringLiteral("CREATE TABLE 号码分布 (总期数 VARCHAR(7)");
        for (int n = 1; n <= 22; ++n) sql += QStringLiteral(", ") + numberColumn(n) + QStringLiteral(" VARCHAR(2)");
        sql += QStringLiteral(", 已完成 VARCHAR(1), ID INTEGER)");
        db.exec(sql);
    } catch (const DbError& e) {
        throw UpkeepError(QStringLiteral("无法建立号码分布数据库 %1: %2").arg(QDir::toNativeSeparators(path), e.message()));
    }
    return path;
}

bool RebuildNumberDistribution(Db& main, Db& distribution) {
    try {
        Query src = main.exec(QStringLiteral("SELECT 总期数,号码1,号码2,号码3,号码4,号码5 FROM 历史记录 "
                                             "WHERE 已完成='Y' ORDER BY 总期数 ASC"));
        Transaction t(distribution);
        distribution.exec(QStringLiteral("DELETE FROM 号码分布"));
        // Each row binds its issue and five numbers only; SQLite fills the column of
        // each number drawn (a number twice fills its column once) and leaves the others NULL.
        QString sql = QStringLiteral("INSERT INTO 号码分布 (总期数");
        for (int n = 1; n <= 22; ++n) sql += QLatin1Char(',') + numberColumn(n);
        sql += QStringLiteral(",ID) SELECT issue");
        for (int n = 1; n <= 22; ++n) sql += QStringLiteral(",CASE WHEN %1 IN (n1,n2,n3,n4,n5) THEN '%1' END").arg(n);
        sql += QStringLiteral(",id FROM (SELECT ? AS issue,? AS n1,? AS n2,? AS n3,? AS n4,? AS n5,? AS id)");
        Query ins = distribution.prepare(sql);
        const QVariant none{QMetaType(QMetaType::Int)};
        while (src.next()) {
            const QVariant issue = src.value(0);
            ins.addBindValue(issue.toString());
            for (int c = 1; c <= 5; ++c) {
                const QVariant v = src.value(c);
                bool ok = false;
                const int n = v.isNull() ? 0 : v.toInt(&ok);
                // A value outside 1..22 names no column; the other numbers still show.
                ins.addBindValue(ok && n >= 1 && n <= 22 ? QVariant(n) : none);
            }
            ins.addBindValue(issue.toInt());
            ins.run();
        }
        t.commit();
        return true;
    } catch (const DbError&) {
        return false;
    }
}

} // namespace pk
