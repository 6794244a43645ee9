/*
 * Turns errno values into text and flushes a folder's entries to disk after a rename.
 */
#include "core/files.h"

#include <QFile>

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace pk {

QString systemErrorText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

void syncFolder(const QString& dir) {
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened is skipped silently.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace pk
