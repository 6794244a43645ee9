/*
 * Fakes failing writes in the test executable. It defines its own fopen, fopen64 and fdopen, and
 * each hands any other call on to the C library's real function. While armed, a file opened for
 * writing under an armed folder comes back as an fopencookie stream over a plain descriptor. Every
 * write through such a stream goes to streamWrite, which counts it and may fail it. All of these
 * streams share one Armed record under `lock`, plus the `on` flag. A test calls arm before the
 * export, reads calls, fired and files afterwards, and then calls disarm.
 */
#include "support/exportfaults.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace pk::test {

namespace {

// The state set by one arm(). Every field is read and changed under `lock`, and arm replaces the
// whole record, so counts never carry over from one arm to the next.
struct Armed {
    std::vector<std::string> folders;  // each ends with '/'
    int failAt = 0;
    WriteFault fault = WriteFault::Full;
    // One counter for all taken-over streams together, so the failing n-th write may fall in any
    // of the files.
    int calls = 0;
    bool fired = false;
    QStringList files;
};
std::mutex lock;
Armed armed;
// Checked before the mutex is taken, so hooked calls made while disarmed never contend for `lock`.
std::atomic<bool> on{false};

// RTLD_NEXT skips this executable's definitions and finds the next one, the C library's. The hooks
// cannot work without it, so a missing symbol aborts.
template <typename F> F real(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (!f) std::abort();
    return reinterpret_cast<F>(f);
}

// Any mode containing 'w', 'a' or '+' counts as writing. Plain "r" and a null mode pass through.
bool writes(const char* mode) { return mode && (std::strchr(mode, 'w') || std::strchr(mode, 'a') || std::strchr(mode, '+')); }

// A prefix match on folders that end in '/', so "/x/a/" never matches "/x/ab/f". Callers hold
// `lock`.
bool armedPath(const std::string& path) {
    for (const std::string& f : armed.folders)
        if (path.compare(0, f.size(), f) == 0) return true;
    return false;
}

// Loops because write may land fewer bytes than asked, and retries on EINTR. An error or a
// zero-byte write gives false.
bool fullWrite(int fd, const char* buf, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, buf, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        buf += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

struct Stream {
    int fd;
};

ssize_t streamRead(void* c, char* buf, size_t n) {
    const ssize_t r = ::read(static_cast<Stream*>(c)->fd, buf, n);
    return r < 0 ? -1 : r;
}

// For example, with failAt 3 and Full, calls 1 and 2 write normally. Call 3 lands n/2 bytes and
// returns that count with ENOSPC, and calls 4 and later return 0. With IoError, only call 3 fails.
// The lock is dropped before a normal write so that streams do not wait on each other's I/O.
ssize_t streamWrite(void* c, const char* buf, size_t n) {
    const int fd = static_cast<Stream*>(c)->fd;
    std::unique_lock<std::mutex> g(lock);
    const int call = ++armed.calls;
    const bool fail = armed.failAt > 0 &&
                      (call == armed.failAt || (armed.fault == WriteFault::Full && call > armed.failAt));
    if (!fail) {
        g.unlock();
        return fullWrite(fd, buf, n) ? static_cast<ssize_t>(n) : 0;
    }
    armed.fired = true;
    switch (armed.fault) {
    case WriteFault::Full: {
        // A disk that fills up takes the start of the write, then nothing more.
        const size_t part = call == armed.failAt ? n / 2 : 0;
        if (part > 0) fullWrite(fd, buf, part);
        errno = ENOSPC;
        return static_cast<ssize_t>(part);
    }
    case WriteFault::IoError:
        errno = EIO;
        return 0;
    case WriteFault::Lost:
        // The position moves on as if the bytes had landed; they read back as zeros, or not at all.
        ::lseek(fd, static_cast<off_t>(n), SEEK_CUR);
        return static_cast<ssize_t>(n);
    }
    return 0;
}

// Passes the new position back through *offset, as the fopencookie seek contract requires.
int streamSeek(void* c, off64_t* offset, int whence) {
    const off64_t r = ::lseek64(static_cast<Stream*>(c)->fd, *offset, whence);
    if (r < 0) return -1;
    *offset = r;
    return 0;
}

// Runs once, from fclose. It closes the descriptor and frees the Stream that faultyStream
// allocated.
int streamClose(void* c) {
    auto* s = static_cast<Stream*>(c);
    const int r = ::close(s->fd);
    delete s;
    return r;
}

// A stream over `fd` whose writes go through the fault; the stream owns the descriptor.
FILE* faultyStream(int fd, const char* mode, const std::string& path) {
    // If fopencookie fails, only the Stream is freed and the descriptor stays with the caller:
    // openFaulty closes it, and the fdopen hook leaves it with its own caller.
    auto* s = new Stream{fd};
    FILE* f = fopencookie(s, mode, cookie_io_functions_t{streamRead, streamWrite, streamSeek, streamClose});
    if (!f) {
        delete s;
        return nullptr;
    }
    std::lock_guard<std::mutex> g(lock);
    armed.files << QFile::decodeName(QByteArray::fromStdString(path));
    return f;
}

bool takesOver(const char* path, const char* mode) {
    if (!on.load() || !path || !writes(mode)) return false;
    std::lock_guard<std::mutex> g(lock);
    return armedPath(path);
}

// Turns the fopen mode into open flags. For example, "w" gives O_WRONLY|O_CREAT|O_TRUNC and "a+"
// gives O_RDWR|O_CREAT|O_APPEND.
FILE* openFaulty(const char* path, const char* mode) {
    int flags = O_CLOEXEC | O_CREAT;
    flags |= std::strchr(mode, '+') ? O_RDWR : O_WRONLY;
    flags |= std::strchr(mode, 'a') ? O_APPEND : O_TRUNC;
    if (std::strchr(mode, 'x')) flags |= O_EXCL;
    const int fd = ::open(path, flags, 0666);
    if (fd < 0) return nullptr;
    FILE* f = faultyStream(fd, mode, path);
    if (!f) ::close(fd);
    return f;
}

} // namespace

// Resets calls, fired and files as well. Each folder is stored in both forms because the fdopen
// hook sees the /proc link target, with symlinks resolved. canonicalPath is empty for a folder
// that does not exist, and that form is skipped.
void ExportFaults::arm(const QStringList& folders, int n, WriteFault fault) {
    std::lock_guard<std::mutex> g(lock);
    armed = Armed{};
    // A folder as it was named and as the system names its open files.
    for (const QString& f : folders) {
        for (const QString& form : {QDir(f).absolutePath(), QDir(f).canonicalPath()}) {
            if (form.isEmpty()) continue;
            std::string p = QFile::encodeName(form).toStdString();
            if (p.back() != '/') p += '/';
            armed.folders.push_back(p);
        }
    }
    armed.failAt = n;
    armed.fault = fault;
    // Set last, so a hook that sees `on` also finds the folders already filled in.
    on = true;
}

// Streams that are already open keep counting with failAt 0 and never fail. calls, fired and files
// stay readable after this.
void ExportFaults::disarm() {
    on = false;
    std::lock_guard<std::mutex> g(lock);
    armed.folders.clear();
    armed.failAt = 0;
}

int ExportFaults::calls() {
    std::lock_guard<std::mutex> g(lock);
    return armed.calls;
}

bool ExportFaults::fired() {
    std::lock_guard<std::mutex> g(lock);
    return armed.fired;
}

QStringList ExportFaults::files() {
    std::lock_guard<std::mutex> g(lock);
    return armed.files;
}

} // namespace pk::test

// The C library's own entry points, found first in the executable. The zip writer
// opens the workbook with fopen64; the workbook library opens its temporary files
// with open and fdopen.
extern "C" {

FILE* fopen64(const char* path, const char* mode) {
    // The static local resolves the real function once, on the first call.
    static const auto next = pk::test::real<FILE* (*)(const char*, const char*)>("fopen64");
    if (pk::test::takesOver(path, mode)) return pk::test::openFaulty(path, mode);
    return next(path, mode);
}

FILE* fopen(const char* path, const char* mode) {
    static const auto next = pk::test::real<FILE* (*)(const char*, const char*)>("fopen");
    if (pk::test::takesOver(path, mode)) return pk::test::openFaulty(path, mode);
    return next(path, mode);
}

// A descriptor from open carries no path, so the path comes from the /proc/self/fd link. readlink
// does not add a terminating NUL, so the returned length builds the string, and the buffer keeps
// one byte spare. If readlink fails, the call passes through.
FILE* fdopen(int fd, const char* mode) noexcept {
    static const auto next = pk::test::real<FILE* (*)(int, const char*)>("fdopen");
    if (pk::test::on.load() && pk::test::writes(mode)) {
        char link[64];
        char target[PATH_MAX];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t n = ::readlink(link, target, sizeof target - 1);
        if (n > 0) {
            const std::string path(target, static_cast<size_t>(n));
            bool take = false;
            {
                std::lock_guard<std::mutex> g(pk::test::lock);
                take = pk::test::armedPath(path);
            }
            if (take) return pk::test::faultyStream(fd, mode, path);
        }
    }
    return next(fd, mode);
}

} // extern "C"
