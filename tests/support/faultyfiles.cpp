/*
 * Adds a SQLite file layer (VFS) that wraps the previous default layer and is registered as the
 * new default, so connections opened after install() use it. Each opened file is a File header
 * followed in the same allocation by the inner layer's file. Every method forwards to the inner
 * file, except that writes and syncs are counted and can fail, and reads of main database files
 * are recorded by page and can fail. The shared state in armed and reads is set by arm, armReads
 * and disarm and read back by calls, fired and pagesRead.
 */
#include "support/faultyfiles.h"

#include <QtGlobal>
#include <sqlite3.h>

namespace pk::test {

namespace {

struct Armed {
    bool on = false;
    // 0 means count only and never fail.
    int failAt = 0;
    Fault fault = Fault::Full;
    int calls = 0;
    bool fired = false;
};
Armed armed;

struct ArmedReads {
    bool on = false;
    int failPage = 0;
    int pageSize = 0;
    int passing = 0;  // reads of failPage still to succeed
    std::vector<int> pages;
};
ArmedReads reads;

// inner is the default layer found by install; layer is its copy with only xOpen replaced.
sqlite3_vfs* inner = nullptr;
sqlite3_vfs layer;

// Our file, followed in the same allocation by the file of the layer beneath.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
    bool database;  // the main file of a connection, not a journal
};

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
// Journal and other non-main files are never recorded or failed on reads.
bool readsArmed(sqlite3_file* f) { return reads.on && reinterpret_cast<File*>(f)->database; }

// One more write or sync: SQLITE_OK, or the error this call must fail with.
int count(bool sync) {
    if (!armed.on) return SQLITE_OK;
    ++armed.calls;
    // With failAt 3, a full disk fails calls 3, 4, 5 and every later one, while any other fault
    // fails call 3 only.
    const bool fail = armed.failAt > 0 &&
                      (armed.calls == armed.failAt || (armed.fault == Fault::Full && armed.calls > armed.failAt));
    if (!fail) return SQLITE_OK;
    armed.fired = true;
    if (armed.fault == Fault::Full) return SQLITE_FULL;
    return sync ? SQLITE_IOERR_FSYNC : SQLITE_IOERR_WRITE;
}

int xClose(sqlite3_file* f) { return realOf(f)->pMethods->xClose(realOf(f)); }
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    if (readsArmed(f)) {
        // Pages are numbered from 1: with a 4096-byte page, offset 0 is page 1 and offset 4096 is
        // page 2.
        const int page = static_cast<int>(off / reads.pageSize) + 1;
        reads.pages.push_back(page);
        if (page == reads.failPage) {
            if (reads.passing > 0) {
                --reads.passing;
            } else {
                // A read fault also sets armed.fired, so fired() reports read and write faults
                // alike.
                armed.fired = true;
                return SQLITE_IOERR_READ;
            }
        }
    }
    return realOf(f)->pMethods->xRead(realOf(f), buf, n, off);
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    if (const int rc = count(false)) return rc;
    return realOf(f)->pMethods->xWrite(realOf(f), buf, n, off);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) { return realOf(f)->pMethods->xTruncate(realOf(f), size); }
// Counted, but never passed on: a test file needs no durability, and a real
// flush at every sync would make each run wait for the disk.
int xSync(sqlite3_file*, int) { return count(true); }
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); }
int xLock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); }
int xUnlock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    // The shared-memory methods exist only from version 2 of the inner methods table, so older
    // tables get an error here or a no-op.
    if (realOf(f)->pMethods->iVersion < 2) return SQLITE_IOERR_SHMMAP;
    return realOf(f)->pMethods->xShmMap(realOf(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    if (realOf(f)->pMethods->iVersion < 2) return SQLITE_IOERR_SHMLOCK;
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    if (realOf(f)->pMethods->iVersion >= 2) realOf(f)->pMethods->xShmBarrier(realOf(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    if (realOf(f)->pMethods->iVersion < 2) return SQLITE_OK;
    return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag);
}
int xFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
    // A mapped page would be read without xRead.
    if (realOf(f)->pMethods->iVersion < 3 || readsArmed(f)) {
        *out = nullptr;
        return SQLITE_OK;
    }
    return realOf(f)->pMethods->xFetch(realOf(f), off, n, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    if (realOf(f)->pMethods->iVersion < 3) return SQLITE_OK;
    return realOf(f)->pMethods->xUnfetch(realOf(f), off, p);
}

// Version 3 declares every method through xFetch and xUnfetch.
const sqlite3_io_methods methods = {
    3,        xClose,        xRead,      xWrite,     xTruncate,          xSync,     xFileSize,
    xLock,    xUnlock,       xCheckReservedLock,     xFileControl,       xSectorSize, xDeviceCharacteristics,
    xShmMap,  xShmLock,      xShmBarrier, xShmUnmap, xFetch,             xUnfetch,
};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    // The inner file's storage starts right after the File header; szOsFile in install() reserves
    // both.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    // Cleared first, so the check after the open shows whether the inner open set its methods.
    file->real->pMethods = nullptr;
    file->database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    const int rc = inner->xOpen(inner, name, file->real, flags, outFlags);
    // SQLite closes a file whose methods are set, also after a failed open.
    file->base.pMethods = file->real->pMethods ? &methods : nullptr;
    return rc;
}

} // namespace

void FaultyFiles::install() {
    if (inner) return;
    inner = sqlite3_vfs_find(nullptr);
    if (!inner) qFatal("no default SQLite file layer");
    // Everything but opening is the layer beneath's own, with its own data.
    layer = *inner;
    layer.pNext = nullptr;
    layer.zName = "pk-faulty";
    // Each allocation holds the File header plus the inner layer's own file.
    layer.szOsFile = static_cast<int>(sizeof(File)) + inner->szOsFile;
    layer.xOpen = xOpen;
    // The second argument makes this layer the default; install() returns early once inner is set,
    // so it registers only once.
    if (sqlite3_vfs_register(&layer, 1) != SQLITE_OK) qFatal("cannot register the faulty file layer");
}

void FaultyFiles::arm(int n, Fault fault) { armed = Armed{true, n, fault, 0, false}; }
void FaultyFiles::armReads(int page, int pageSize, int passing) {
    // Only the fired flag of the write state is reset, and the list of pages read starts empty.
    armed.fired = false;
    reads = ArmedReads{true, page, pageSize, passing, {}};
}
void FaultyFiles::disarm() {
    armed.on = false;
    reads.on = false;
}
int FaultyFiles::calls() { return armed.calls; }
bool FaultyFiles::fired() { return armed.fired; }
const std::vector<int>& FaultyFiles::pagesRead() { return reads.pages; }

} // namespace pk::test
