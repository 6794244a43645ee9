// The program: one main window, started and ended by the shell.

#include "platform/widgets/widgetprompt.h"
#include "shell/mainwindow.h"
#include "shell/qttranslations.h"
#include "shell/selftest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <memory>

int main(int argc, char** argv) {
    // The timer starts before QApplication is built, so the time handed to the self test also
    // covers the application's own start-up.
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pelorapk"));
    // Before any widget: standard buttons take their texts as they are made.
    pk::installQtTranslations();
    // The window decides when the program ends: a refused close keeps it running.
    QApplication::setQuitOnLastWindowClosed(false);
    QFont font = QApplication::font();
    // QFont tries these families in order and uses the first one installed.
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei")});
    font.setPointSizeF(9);
    QApplication::setFont(font);

    const QString selfTestDir = pk::SelfTest::folder();
    std::unique_ptr<pk::Prompt> prompt;
    pk::MainWindowOptions options;
    // An empty self-test folder means a normal run with dialog prompts. Otherwise prompts are
    // logged to prompts.txt in that folder, and links are written to opened.txt instead of being
    // opened.
    if (selfTestDir.isEmpty()) {
        prompt = std::make_unique<pk::WidgetPrompt>();
    } else {
        prompt = std::make_unique<pk::LogPrompt>(selfTestDir + QStringLiteral("/prompts.txt"));
        options.openUrl = [selfTestDir](const QUrl& url) {
            pk::LogPrompt(selfTestDir + QStringLiteral("/opened.txt")).message(url.toString(), pk::BoxIcon::None,
                                                                               pk::BoxButtons::Ok, {});
        };
    }

    pk::MainWindow window(*prompt, options);
    // The connection is queued, so exit is called from the event loop only after the code that
    // emitted unloaded has returned.
    QObject::connect(&window, &pk::MainWindow::unloaded, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    // Every outcome except Started ends the program before the event loop runs: a second instance
    // exits with 0, and a lock or load failure with 1.
    switch (window.load()) {
    case pk::MainWindow::LoadResult::SecondInstance:
        return 0;
    case pk::MainWindow::LoadResult::LockUnavailable:
    case pk::MainWindow::LoadResult::Failed:
        return 1;
    case pk::MainWindow::LoadResult::Started:
        break;
    }
    // The self test is created only after a successful load, because it drives the window that is
    // already running.
    std::unique_ptr<pk::SelfTest> selfTest;
    if (!selfTestDir.isEmpty()) {
        selfTest = std::make_unique<pk::SelfTest>(window, selfTestDir, sinceStart);
        selfTest->start();
    }
    return QApplication::exec();
}
