#pragma once
// The export's file: the workbook is written under a temporary name beside the
// file the player chose, read back whole, and only then put in its place, so a
// failed export leaves whatever was there before untouched.

#include <QString>

namespace pk {

// A new empty file with a unique name in the folder of `target`, removed again
// unless commit() has put it in the target's place.
class StagedFile {
public:
    explicit StagedFile(const QString& target);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Empty when the temporary file was made; otherwise why not, in the system's words.
    const QString& error() const { return error_; }
    const QString& tempPath() const { return temp_; }
    // Syncs the temporary file, renames it over the target and syncs the folder.
    // Empty on success, otherwise why not; the target is then as it was.
    QString commit();

private:
    QString target_;
    QString temp_;
    QString error_;
    bool committed_ = false;
};

// What the written workbook must hold: the sheet's member in the zip container
// and the number of its rows and cells.
struct WorkbookContent {
    QString sheetMember;
    qsizetype rows = 0;
    qsizetype cells = 0;
};

// Reads the workbook at `path` back: every member of its zip container inflates
// to its stored size and CRC, every XML member is well-formed, and the sheet has
// exactly the rows and cells written. Empty when it does; otherwise why not.
QString VerifyWorkbookFile(const QString& path, const WorkbookContent& expected);

} // namespace pk
