#pragma once
// A program folder, a private temporary folder and a settings file, all inside
// one temporary folder, with a sound history database to keep up.

#include "platform/db.h"

#include <QTemporaryDir>
#include <memory>

namespace pk::test {

struct UpkeepFolder {
    std::unique_ptr<QTemporaryDir> root;

    UpkeepFolder();
    ~UpkeepFolder();
    UpkeepFolder(UpkeepFolder&&) = default;

    QString program() const;
    QString main() const;    // the history database in the program folder
    QString backup() const;  // its backup copy
    QString temp() const;    // the private temporary folder, with a separator

    // Writes a history database with `draws` completed draws and `bets` bets at
    // `path`; `holes` deletes every other bet afterwards so compaction has room to win.
    static void writeDatabase(const QString& path, int draws, int bets, bool holes = false);
};

// "draws=N bets=M sum=S" of the history database at `path`; "" when it does not open.
QString contentOf(const QString& path);

} // namespace pk::test
