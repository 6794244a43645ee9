// The window chrome offscreen: one whole frame paint of a large skinned
// window, a resize of the main window (its layout of every page and the frame
// painted again), and the hover timer, which must not tick while no menu item
// is hot.

#include "bench.h"

#include "controls/chrome/chromewindow.h"
#include "controls/chrome/menubar.h"
#include "controls/chrome/menus.h"
#include "controls/chrome/skincaption.h"
#include "controls/chrome/timer.h"
#include "history/shipped.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/widgets/resources.h"
#include "core/scramble.h"
#include "shell/mainwindow.h"
#include "support/scriptedprompt.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>
#include <algorithm>
#include <memory>

namespace {

// Pumps events in 20 ms slices until the native window exists and is exposed, so later paints
// reach a real surface; after 5 seconds it gives up without reporting, and the caller carries on
// regardless.
void waitExposed(QWidget* w) {
    QElapsedTimer t;
    t.start();
    while ((!w->windowHandle() || !w->windowHandle()->isExposed()) && t.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
}

// Keeps turning the event loop for at least ms milliseconds, so queued paints, resizes and timer
// ticks are delivered before the next measure starts; the 1 ms sleep between turns keeps the wait
// from spinning.
void settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

// Median and worst of the runs, in microseconds.
void report(const QString& name, QList<double> us, const QString& extra = {}) {
    // Sorts the copy it was given, so the median is the element at index size/2 (for 200 runs,
    // index 100) and last() is the worst run; callers always pass at least 5 runs, so the list is
    // never empty.
    std::sort(us.begin(), us.end());
    const double median = us[us.size() / 2];
    std::printf("chrome=%s us=%.0f max_us=%.0f runs=%lld%s\n", qPrintable(name), median, us.last(), qlonglong(us.size()),
                qPrintable(extra));
    std::fflush(stdout);
}

// The resources must be registered before the two QImage loads from ":/" paths below; the fonts
// and colours are set before Attach, so the first frame painted after attaching already uses them.
void skin(pk::cSkinCaption& s, pk::ChromeWindow* w) {
    pk::initResources();
    s.setActiveCaptionColor(0x00FFFFFF);
    s.setInActiveCaptionColor(0x00C0C0C0);
    s.setMenuBackgroundColor(0x00CFCBCF);
    QFont f = s.CaptionFont();
    f.setFamily(QStringLiteral("宋体"));
    f.setPointSize(9);
    s.setCaptionFont(f);
    s.setMenuFont(f);
    s.Attach(w, QImage(QStringLiteral(":/assets/caption.png")), QImage(QStringLiteral(":/assets/border.png")), 19, 20, 90, 140,
             240, 400);
}

int chrome(const bench::Args& a) {
    // A missing, zero or non-numeric --runs gives toInt 0 and is raised to 5, so every report has
    // a median and a worst run.
    const int runs = std::max(5, a.get(QStringLiteral("runs"), QStringLiteral("200")).toInt());

    // 1. One whole frame paint of a 1600 × 1000 window: caption, title,
    // buttons, borders, into the window DC; then the same shown on screen.
    {
        pk::ChromeWindow w;
        w.setCentralWidget(new QWidget);
        w.setCaptionText(QStringLiteral("Pelora V6.1  - 22选5投注助手"));
        w.setGeometry(0, 0, 1600, 1000);
        w.show();
        waitExposed(&w);
        pk::cSkinCaption s;
        skin(s, &w);
        settle(50);
        QList<double> paint, shown;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            // The first figure times the frame paint through the message alone; the second
            // invalidates the frame and repaints its region, so it also includes getting the
            // result onto the window.
            w.sendMessage(pk::wm::NcPaint);
            paint << t.nsecsElapsed() / 1e3;
            t.restart();
            w.invalidateFrame();
            w.repaint(w.frameRegion());
            shown << t.nsecsElapsed() / 1e3;
        }
        report(QStringLiteral("frame-paint"), paint);
        report(QStringLiteral("frame-repaint"), shown);

        // Pointer moves over the frame, each with what it paints shown: over
        // the caption buttons (hit-tested and drawn up), and over the caption.
        auto moves = [&](QPoint a, QPoint b) {
            QList<double> us;
            for (int i = 0; i < runs; ++i) {
                // Odd runs use a and even runs use b, so each move leaves one spot for the other;
                // moving to the same point again could change nothing and paint nothing.
                const QPoint at = i % 2 ? a : b;
                QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(w.mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                                 Qt::NoModifier);
                QElapsedTimer t;
                t.start();
                QCoreApplication::sendEvent(&w, &move);
                // The posted events are flushed inside the timed span, so whatever the move queued
                // is counted in that move's measure.
                QCoreApplication::sendPostedEvents();
                us << t.nsecsElapsed() / 1e3;
            }
            return us;
        };
        // The button rectangles are taken after skin() has attached the caption, and their centres
        // are sent as window-local points.
        const QRect minimise = s.buttonRect(pk::cSkinCaption::MinimiseButton);
        const QRect close = s.buttonRect(pk::cSkinCaption::CloseButton);
        report(QStringLiteral("move-buttons"), moves(minimise.center(), close.center()));
        report(QStringLiteral("move-caption"), moves(QPoint(600, 20), QPoint(700, 20)));
    }

    // 2. A resize of the main window: the page layout, the frame measured and
    // painted again. The main window as this build has it, on a shipped database.
    {
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("program"));
        QDir().mkpath(program);
        // A fresh database is built from the schema and content files, and a copy is stored as the
        // backup; readSource throws if either file cannot be read.
        pk::BuildShippedDatabase(pk::stored::mainDatabasePath(program), bench::readSource(QStringLiteral("data/schema.sql")),
                                 bench::readSource(QStringLiteral("data/content.sql")));
        QFile::copy(pk::stored::mainDatabasePath(program), pk::stored::backupDatabasePath(program));
        // The temp directory and the settings file are pointed into the temporary dir for this
        // run, and both are reset after the main window has been destroyed.
        pk::paths::setPrivateTempDir(dir.filePath(QStringLiteral("tmp")));
        pk::settings::setLocation(dir.filePath(QStringLiteral("config/pelorapk.ini")));
        pk::ScriptedPrompt prompt;
        pk::MainWindowOptions o;
        o.programDir = program;
        o.lockPath = dir.filePath(QStringLiteral("run/pelorapk.lock"));
        o.showWindows = false;
        o.openUrl = [](const QUrl&) {};
        {
            pk::MainWindow main(prompt, o);
            // Any load result other than Started ends the whole command with exit code 1, and the
            // hover part is skipped.
            if (main.load() != pk::MainWindow::LoadResult::Started) {
                std::fprintf(stderr, "chrome: the main window did not start\n");
                return 1;
            }
            pk::ChromeWindow* w = main.window();
            w->setGeometry(0, 0, 1600, 1000);
            w->show();
            waitExposed(w);
            settle(50);
            QList<double> resize, arrange;
            for (int i = 0; i < runs; ++i) {
                // The size alternates between 1600×1000 and 1588×992, so every iteration is a real
                // change of size.
                const QSize size = i % 2 ? QSize(1600, 1000) : QSize(1588, 992);
                QElapsedTimer t;
                t.start();
                w->resize(size);
                while (w->size() != size) QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents();
                w->repaint(w->frameRegion());
                resize << t.nsecsElapsed() / 1e3;
                t.restart();
                // The page layout is timed on its own, after the resize and repaint, so the
                // arrange figure does not include any painting.
                main.ArrangeControls();
                arrange << t.nsecsElapsed() / 1e3;
            }
            report(QStringLiteral("resize"), resize);
            report(QStringLiteral("arrange"), arrange);
            // The close is requested while main still exists; the settings and temp-dir overrides
            // are cleared only after its scope ends.
            main.requestClose();
        }
        pk::paths::setPrivateTempDir({});
        pk::settings::setLocation({});
    }

    // 3. The hover timer: none of its ticks while the pointer rests away from
    // the menu items, its 50 ms beat while an item is hot.
    {
        pk::ChromeMenu top;
        auto* file = new pk::ChromeMenu(QStringLiteral("&File"), &top);
        file->addAction(QStringLiteral("&Open"));
        top.addMenu(file);
        pk::ChromeWindow w;
        w.setCentralWidget(new QWidget);
        w.setMenu(&top);
        w.setGeometry(0, 0, 800, 600);
        w.show();
        waitExposed(&w);
        pk::cSkinCaption s;
        skin(s, &w);
        w.repaint();
        pk::cMenuBar* bar = s.menuBar();
        // This moves the cursor, waits 20 ms, then counts the hover timer's ThatTime signals for
        // 500 ms; at the 50 ms beat that comes to about 10 while an item is hot. If there is no
        // hover timer, nothing is connected, and disconnecting the empty connection does nothing.
        auto ticksWith = [&](QPoint at) {
            QCursor::setPos(at);
            settle(20);
            int ticks = 0;
            QMetaObject::Connection c;
            if (bar->hoverTimer()) c = QObject::connect(bar->hoverTimer(), &pk::CTimer::ThatTime, [&] { ++ticks; });
            settle(500);
            QObject::disconnect(c);
            int running = 0;
            // This counts the occupied MTimer slots from 1 to HighestSlot, giving the number of
            // chrome timers still alive at the end of each wait.
            for (int i = 1; i <= pk::MTimer::HighestSlot(); ++i) running += pk::MTimer::SlotTimer(i) != nullptr;
            return std::pair{ticks, running};
        };
        // The three calls run in this order, over the window away from the items, over item 1,
        // then well below the bar, so the last one shows whether ticking stops once the pointer
        // leaves.
        const auto [idle, idleRunning] = ticksWith(w.mapToGlobal(QPoint(400, 36)));
        const auto [hot, hotRunning] = ticksWith(bar->ItemScreenRect(1).center());
        const auto [after, afterRunning] = ticksWith(w.mapToGlobal(QPoint(400, 300)));
        // us=500000 is the fixed 500 ms counting window, written in microseconds so that it
        // matches the format of the other lines.
        std::printf("chrome=hover-idle us=500000 ticks=%d running_timers=%d\n", idle, idleRunning);
        std::printf("chrome=hover-hot us=500000 ticks=%d running_timers=%d\n", hot, hotRunning);
        std::printf("chrome=hover-left us=500000 ticks=%d running_timers=%d\n", after, afterRunning);
        std::fflush(stdout);
        // The menu is detached while both the window and top still exist.
        w.setMenu(nullptr);
    }
    return 0;
}

const bench::Register reg("chrome", "[--runs N]  (offscreen) frame paint, main-window resize, hover timer", chrome,
                          bench::Gui::Widgets);

} // namespace
