#include "core/instance.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace pk {

QString SingleInstance::defaultLockPath() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    return dir + QStringLiteral("/pelorapk.lock");
}

SingleInstance::SingleInstance(const QString& lockPath) : path_(lockPath.isEmpty() ? defaultLockPath() : lockPath) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire() {
    if (held_) return true;
    QDir().mkpath(QFileInfo(path_).absolutePath());
    lock_ = std::make_unique<QLockFile>(path_);
    // Only a dead owner makes a lock stale: a long-running first instance keeps it.
    // tryLock takes over the lock of a process that no longer runs; a lock whose
    // owner still runs is never removed here.
    lock_->setStaleLockTime(0);
    held_ = lock_->tryLock(0);
    return held_;
}

} // namespace pk
