#pragma once
// A file layer under SQLite for the fault tests: it wraps the default one and
// makes the n-th write or sync fail, as a full disk or a failing drive would, or
// every read of one page of a database file, as a bad sector would.
// Every connection opened after install() goes through it, Qt's included.

#include <vector>

namespace pk::test {

enum class Fault {
    Full,     // SQLITE_FULL from that call and every later one: the disk stays full
    IoError,  // SQLITE_IOERR_WRITE / SQLITE_IOERR_FSYNC from that one call only
};

class FaultyFiles {
public:
    // Makes the layer the default file layer of the process; once is enough.
    static void install();
    // Counts the writes and syncs from now on; the n-th (from 1) fails. n = 0 only counts.
    static void arm(int n, Fault fault);
    // Reads of database files (not of their journals) from now on: each read of page
    // `page` (from 1, pages of `pageSize` bytes) fails with SQLITE_IOERR_READ, but for
    // its first `passing` reads: a sector that goes bad while the work runs.
    // page = 0 only records the pages read.
    static void armReads(int page, int pageSize, int passing = 0);
    // Stops counting and failing, writes and reads.
    static void disarm();
    static int calls();   // writes and syncs since arm()
    static bool fired();  // a call has failed since arm() or armReads()
    static const std::vector<int>& pagesRead();  // since armReads(), in order
};

} // namespace pk::test
