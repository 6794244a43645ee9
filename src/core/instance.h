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

    static QString defaultLockPath();

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
};

} // namespace pk
