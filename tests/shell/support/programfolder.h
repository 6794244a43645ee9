#pragma once
// A program folder with a fresh shipped database and its backup, private
// settings, temporary folder and lock, for start-up and shutdown tests.

#include "support/scriptedprompt.h"
#include "shell/mainwindow.h"

#include <QTemporaryDir>
#include <memory>

namespace pk::test {

struct ProgramFolder {
    QTemporaryDir dir;
    QString program;   // holds the databases
    ScriptedPrompt prompt;

    ProgramFolder();
    ~ProgramFolder();
    QString mainDb() const;
    QString backupDb() const;
    QString lockPath() const;
    QString settingsFile() const;

    MainWindowOptions options() const;
    std::unique_ptr<MainWindow> window(MainWindowOptions o);
    std::unique_ptr<MainWindow> window() { return window(options()); }
};


} // namespace pk::test
