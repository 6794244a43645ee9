#pragma once
// One running instance per user: a lock file in the user's runtime folder.
// A lock left by a process that no longer runs is taken over.

#include <QLockFile>
#include <QString>
#include <memory>

namespace pk {

class SingleInstance {
public:
    // `lockPath` empty: "pelorapk.lock" in the user's runtime folder.
    explicit SingleInstance(const QString& lockPath = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process now holds the lock (it keeps it until destroyed);
    // false when another live process holds it or the lock cannot be made.
    bool acquire();
    bool held() const { return held_; }
    const QString& path() const { return path_; }

    // After a refused acquire(): true when a running program holds the lock,
    // false when it could not be made; then `failure()` says why, in the system's words.
    bool heldByRunningProgram() const { return heldElsewhere_; }
    const QString& failure() const { return failure_; }

    static QString defaultLockPath();

private:
    bool ownerRuns() const;
    QString folderProblem() const;

    QString path_;
    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
    bool heldElsewhere_ = false;
    QString failure_;
};

} // namespace pk
