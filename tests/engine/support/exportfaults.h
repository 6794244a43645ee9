#pragma once
// A fault at the n-th write of the files an export writes: the workbook beside
// its target and the workbook library's own temporary files. The C library's
// fopen, fopen64 and fdopen are replaced in the test executable, so the library
// and its zip writer reach them as ever; a file opened for writing in an armed
// folder becomes a stream over the same descriptor, and the faulty write really
// leaves its bytes missing on disk. Everything else passes through untouched.
// Only an executable that uses this class carries the replacement.

#include <QString>
#include <QStringList>

namespace pk::test {

enum class WriteFault {
    Full,     // ENOSPC: that write lands half its bytes, it and every later one fail
    IoError,  // EIO from that one write, which lands nothing; later writes land
    Lost,     // that write reports success, but its bytes never land: nobody is told
};

class ExportFaults {
public:
    // Counts the writes of files opened for writing under `folders` from now on;
    // the n-th (from 1) fails. n = 0 only counts.
    static void arm(const QStringList& folders, int n, WriteFault fault);
    static void disarm();
    static int calls();          // writes since arm()
    static bool fired();         // a write has failed since arm()
    static QStringList files();  // the files taken over since arm(), in order
};

} // namespace pk::test
