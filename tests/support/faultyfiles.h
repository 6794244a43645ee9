#pragma once
// A file layer under SQLite for the fault tests: it wraps the default one and
// makes the n-th write or sync fail, as a full disk or a failing drive would.
// Every connection opened after install() goes through it, Qt's included.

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
    // Stops counting and failing.
    static void disarm();
    static int calls();   // writes and syncs since arm()
    static bool fired();  // a call has failed since arm()
};

} // namespace pk::test
