/*
 * Builds a throwaway program folder inside a temporary directory for shell tests. The constructor
 * creates the program subfolder, builds the shipped database there from the schema and content
 * sources, and copies it as the backup. It then points the platform's private temporary folder and
 * the settings file into this directory, and the destructor resets both. options() aims window
 * options at the folder, with windows hidden and link opening stubbed out, and window() builds a
 * MainWindow around the folder's scripted prompt.
 */
#include "support/programfolder.h"

#include "history/shipped.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "core/scramble.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>

namespace pk::test {

ProgramFolder::ProgramFolder() {
    program = dir.filePath(QStringLiteral("program"));
    QDir().mkpath(program);
    BuildShippedDatabase(mainDb(), readSource(QStringLiteral("data/schema.sql")), readSource(QStringLiteral("data/content.sql")));
    // The copy is taken only after the build, so the backup starts identical to the main database.
    QFile::copy(mainDb(), backupDb());
    paths::setPrivateTempDir(dir.filePath(QStringLiteral("tmp")));
    settings::setLocation(settingsFile());
}

ProgramFolder::~ProgramFolder() {
    paths::setPrivateTempDir({});
    settings::setLocation({});
}

QString ProgramFolder::mainDb() const { return program + QLatin1Char('/') + stored::mainDatabaseName(); }
QString ProgramFolder::backupDb() const { return program + QLatin1Char('/') + stored::backupDatabaseName(); }
QString ProgramFolder::lockPath() const { return dir.filePath(QStringLiteral("run/pelorapk.lock")); }
QString ProgramFolder::settingsFile() const { return dir.filePath(QStringLiteral("config/pelorapk.ini")); }

MainWindowOptions ProgramFolder::options() const {
    MainWindowOptions o;
    o.programDir = program;
    o.lockPath = lockPath();
    o.showWindows = false;
    o.openUrl = [](const QUrl&) {};
    return o;
}

std::unique_ptr<MainWindow> ProgramFolder::window(MainWindowOptions o) { return std::make_unique<MainWindow>(prompt, std::move(o)); }

} // namespace pk::test
