#pragma once
// The program's own check, run when PELORAPK_SELFTEST names a folder: messages
// are written to prompts.txt instead of shown, outside targets to opened.txt; once
// the main window is up the program reports "shown ms=..." on standard output;
// once it is placed it writes its state and geometry to window.txt ("maximised
// 0,0 1600x1000"), visits every page taking a screenshot of each (page-<i>.png),
// opens the export's save dialog (its screenshot export-dialog.png, its texts
// export-dialog.txt) and cancels it, presses the caption's 还原 and then 最大化
// (a line of window.txt each), closes itself and writes result.txt.
// PELORAPK_SELFTEST_SHOTS=0 closes right after showing; PELORAPK_SELFTEST_WAIT=file
// waits for that file to appear before the visits. No wait is endless: after
// PELORAPK_SELFTEST_PATIENCE_MS (60000 by default) without the window shown or
// placed, or the file, it writes result.txt and exits with 3, so a checker that
// went away never leaves the program running.

#include "platform/prompt.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace pk {

class MainWindow;

// Answers every box with its default and records it.
class LogPrompt : public Prompt {
public:
    explicit LogPrompt(QString file) : file_(std::move(file)) {}
    BoxAnswer message(const QString& text, BoxIcon icon, BoxButtons buttons, const QString& title) override;
    std::optional<QString> input(const QString& text, const QString& title, const QString& defaultText) override;

private:
    void log(const QString& kind, const QString& text);
    QString file_;
};

class SelfTest : public QObject {
    Q_OBJECT
public:
    SelfTest(MainWindow& window, QString dir, const QElapsedTimer& sinceStart);
    static QString folder();  // the folder named by the environment, or empty
    void start();

    // What a dialog says to the player, one "kind<TAB>text" line each: the texts of
    // its labels and buttons, the tips of its buttons, its column headers and, in
    // a file dialog, its place for the whole computer. Only what it shows.
    static QStringList dialogTexts(const QWidget& dialog);

private:
    void waitShown();
    void waitPlaced(const std::function<void()>& next);
    void pressMaximise(int times);
    void waitGo();
    void visit(int index);
    void exportDialog();
    void catchExportDialog();
    void finish();
    bool outOfPatience(const char* what);
    void write(const QString& name, const QString& text, bool append = false);

    MainWindow& window_;
    QString dir_;
    QElapsedTimer sinceStart_;
    QElapsedTimer waiting_;
    qint64 patienceMs_ = 60000;
    QString waitFile_;
    bool shots_ = true;
    QList<int> order_;
    bool exporting_ = false;  // the export's save dialog is awaited
    bool gaveUp_ = false;
};

} // namespace pk
