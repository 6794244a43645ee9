#include "core/instance.h"

#include "core/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace pk {

namespace {
} // namespace

QString SingleInstance::defaultLockPath() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    return dir + QStringLiteral("/pelorapk.lock");
}

SingleInstance::SingleInstance(const QString& lockPath) : path_(lockPath.isEmpty() ? defaultLockPath() : lockPath) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire() {
    if (held_) return true;
    heldElsewhere_ = false;
    failure_.clear();
    QDir().mkpath(QFileInfo(path_).absolutePath());
    lock_ = std::make_unique<QLockFile>(path_);
    // Only a dead owner makes a lock stale: a long-running first instance keeps it.
    // tryLock takes over the lock of a process that no longer runs; a lock whose
    // owner still runs is never removed here.
    lock_->setStaleLockTime(0);
    held_ = lock_->tryLock(0);
    if (held_) return true;

    // A folder that cannot hold the lock is no proof of another instance, even
    // when a stale lock that could not be removed lies in it.
    const QLockFile::LockError error = lock_->error();
    if (error == QLockFile::LockFailedError && ownerRuns()) {
        heldElsewhere_ = true;
        return false;
    }
    failure_ = folderProblem();
    if (!failure_.isEmpty()) return false;
    const QFileInfo taken(path_);
    if (error != QLockFile::LockFailedError)
        failure_ = systemErrorText(error == QLockFile::PermissionError ? EACCES : EIO);
    else if (taken.exists() && !taken.isFile())
        failure_ = systemErrorText(taken.isDir() ? EISDIR : EEXIST);
    else
        heldElsewhere_ = true;  // being written by a program starting at this moment
    return false;
}

bool SingleInstance::ownerRuns() const {
    qint64 pid = 0;
    QString host, app;
    if (!lock_->getLockInfo(&pid, &host, &app) || pid <= 0) return false;
    // A lock of another machine (a shared home) cannot be checked: it counts as held.
    if (!host.isEmpty() && host != QSysInfo::machineHostName()) return true;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

QString SingleInstance::folderProblem() const {
    // Does what the lock needs, beside it: create a file and write a lock's worth.
    const QString probe = path_ + QStringLiteral(".probe-%1").arg(QCoreApplication::applicationPid());
    const QByteArray name = QFile::encodeName(probe);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return systemErrorText(errno);
    const QByteArray content(256, '\n');
    int err = 0;
    const ssize_t written = ::write(fd, content.constData(), size_t(content.size()));
    if (written < 0)
        err = errno;
    else if (written != content.size())
        err = ENOSPC;
    if (::close(fd) != 0 && !err) err = errno;
    ::unlink(name.constData());
    return err ? systemErrorText(err) : QString();
}

} // namespace pk
