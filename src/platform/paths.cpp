/*
 * Resolves the program folder and a per-user temporary folder. Each has a function-local static
 * override that its setter writes and its getter checks first. privateTempDir builds a default
 * under the user's cache folder and returns it only after makePrivate has created or checked it as
 * an owner-only directory, with a trailing separator added.
 */
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace pk::paths {

namespace {
QString& programOverride() {
    static QString p;
    return p;
}
QString& tempOverride() {
    static QString p;
    return p;
}

QString withSep(QString d) {
    if (!d.endsWith(QLatin1Char('/'))) d += QLatin1Char('/');
    return d;
}

// The folder must be a real directory owned by us with no access for others.
bool makePrivate(const QString& dir) {
    QByteArray p = QFile::encodeName(dir);
    struct stat st {};
    // lstat does not follow a symbolic link, so a link at this path fails the S_ISDIR test instead
    // of being followed.
    if (::lstat(p.constData(), &st) != 0) {
        if (!QDir().mkpath(dir)) return false;
        if (::lstat(p.constData(), &st) != 0) return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    // Any group or other permission bit is cleared with chmod 0700; a folder already owner-only is
    // left untouched.
    if ((st.st_mode & 077) != 0 && ::chmod(p.constData(), 0700) != 0) return false;
    return true;
}
} // namespace

QString programDir() {
    if (!programOverride().isEmpty()) return programOverride();
    return QCoreApplication::applicationDirPath();
}

void setProgramDir(const QString& dir) { programOverride() = dir; }

QString privateTempDir() {
    QString dir = tempOverride();
    if (dir.isEmpty()) {
        QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.cache");
        dir = base + QStringLiteral("/pelorapk/tmp");
    }
    // Empty on failure. Otherwise absolutePath turns a relative override into a full path before
    // the separator is added.
    if (!makePrivate(dir)) return {};
    return withSep(QDir(dir).absolutePath());
}

void setPrivateTempDir(const QString& dir) { tempOverride() = dir; }

} // namespace pk::paths
