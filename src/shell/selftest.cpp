/*
 * Runs the self-check as a chain of event-loop callbacks. start waits for the window to be exposed
 * and reports the time since program start. With screenshots on, it then waits for placement and
 * the optional go file, visits each page in order_, opens and cancels the export dialog, presses
 * the maximise button twice and asks the window to close. Each wait polls with single-shot timers
 * and restarts the shared waiting_ timer when its stage ends, so patience is counted per stage.
 * LogPrompt stands in for message boxes and input boxes, logging each one and answering with its
 * default.
 */
#include "shell/selftest.h"

#include "controls/chrome/chromewindow.h"
#include "engine/betoperations.h"
#include "engine/pages/betpage.h"
#include "shell/mainwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cstdio>

namespace pk {

// Yes for a yes/no box and Ok for any other, so every confirmation asked during the check goes
// ahead.
BoxAnswer LogPrompt::message(const QString& text, BoxIcon, BoxButtons buttons, const QString&) {
    log(QStringLiteral("message"), text);
    return buttons == BoxButtons::YesNo ? BoxAnswer::Yes : BoxAnswer::Ok;
}

// Always returns the default text and never an empty optional, as if the player accepted the box
// unchanged.
std::optional<QString> LogPrompt::input(const QString& text, const QString&, const QString& defaultText) {
    log(QStringLiteral("input"), text);
    return defaultText;
}

// The file is opened anew for each entry in append mode; when the open fails the entry is dropped
// silently.
void LogPrompt::log(const QString& kind, const QString& text) {
    QFile f(file_);
    if (f.open(QIODevice::Append | QIODevice::Text)) f.write((kind + QLatin1Char('\t') + text + QLatin1Char('\n')).toUtf8());
}

QString SelfTest::folder() { return qEnvironmentVariable("PELORAPK_SELFTEST"); }

SelfTest::SelfTest(MainWindow& window, QString dir, const QElapsedTimer& sinceStart)
    : window_(window), dir_(std::move(dir)), sinceStart_(sinceStart) {
    waitFile_ = qEnvironmentVariable("PELORAPK_SELFTEST_WAIT");
    // Screenshots stay on unless the variable is exactly "0"; an unset variable reads as empty and
    // so keeps them on.
    shots_ = qEnvironmentVariable("PELORAPK_SELFTEST_SHOTS") != QLatin1String("0");
    // The pages in navigation order, the news choice last (it switches nothing).
    order_ = {1, 2, 3, 4, 5, 6, 0};
    bool ok = false;
    const qint64 patience = qEnvironmentVariable("PELORAPK_SELFTEST_PATIENCE_MS").toLongLong(&ok);
    // Only a value that parses as a positive integer overrides the 60000 ms default; "abc", "0" or
    // "-5" keep it.
    if (ok && patience > 0) patienceMs_ = patience;
}

// Time is measured from the last start or restart of waiting_. Exit code 3 asks the event loop to
// end, and callers stop rescheduling when this returns true.
bool SelfTest::outOfPatience(const char* what) {
    if (waiting_.elapsed() < patienceMs_) return false;
    write(QStringLiteral("result.txt"), QStringLiteral("gave up waiting for %1\n").arg(QString::fromLatin1(what)));
    QCoreApplication::exit(3);
    return true;
}

void SelfTest::write(const QString& name, const QString& text, bool append) {
    QFile f(dir_ + QLatin1Char('/') + name);
    // WriteOnly truncates the file, so only appended files such as visits.txt and window.txt
    // gather several lines.
    if (f.open((append ? QIODevice::Append : QIODevice::WriteOnly) | QIODevice::Text)) f.write(text.toUtf8());
}

void SelfTest::start() {
    waiting_.start();
    waitShown();
}

void SelfTest::waitShown() {
    QWindow* w = window_.window()->windowHandle();
    // Polls every 10 ms until the native window exists and is exposed.
    if (!w || !w->isExposed()) {
        if (!outOfPatience("the window")) QTimer::singleShot(10, this, &SelfTest::waitShown);
        return;
    }
    // Nanoseconds divided by 1e6 give milliseconds with one decimal, e.g. 1234567 ns gives "1.2".
    const QString line = QStringLiteral("shown ms=%1").arg(double(sinceStart_.nsecsElapsed()) / 1e6, 0, 'f', 1);
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
    write(QStringLiteral("shown.txt"), line + QLatin1Char('\n'));
    if (!shots_) {
        // With screenshots off, the rest is skipped and the close is tried on the next loop turn.
        QTimer::singleShot(0, this, &SelfTest::finish);
        return;
    }
    waiting_.restart();
    waitPlaced([this] { waitGo(); });
}

void SelfTest::waitPlaced(const std::function<void()>& next) {
    // Where the window system, or the window itself where the system does not, puts it.
    ChromeWindow* w = window_.window();
    if (!w->placementSettled()) {
        // The next stage is captured again for each retry, so it runs only once placement settles.
        if (!outOfPatience("the window's place")) QTimer::singleShot(10, this, [this, next] { waitPlaced(next); });
        return;
    }
    const QRect g = w->geometry();
    write(QStringLiteral("window.txt"),
          QStringLiteral("%1 %2,%3 %4x%5\n")
              .arg(w->isMaximized() ? QStringLiteral("maximised") : QStringLiteral("normal"))
              .arg(g.x())
              .arg(g.y())
              .arg(g.width())
              .arg(g.height()),
          true);
    waiting_.restart();
    next();
}

void SelfTest::waitGo() {
    // An empty wait file means no wait; otherwise polls every 50 ms.
    if (!waitFile_.isEmpty() && !QFileInfo::exists(waitFile_)) {
        if (!outOfPatience("the go file")) QTimer::singleShot(50, this, &SelfTest::waitGo);
        return;
    }
    visit(0);
}

QStringList SelfTest::dialogTexts(const QWidget& dialog) {
    QStringList lines;
    auto add = [&lines](const char* kind, const QString& text) {
        if (!text.isEmpty()) lines << QString::fromLatin1(kind) + QLatin1Char('\t') + text;
    };
    // isVisibleTo(&dialog) skips controls hidden inside the dialog, even when the dialog itself is
    // not yet visible.
    for (const QLabel* l : dialog.findChildren<QLabel*>())
        if (l->isVisibleTo(&dialog)) add("label", l->text());
    for (const QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(&dialog)) continue;
        add("button", b->text());
        add("tip", b->toolTip());
    }
    for (const QHeaderView* h : dialog.findChildren<QHeaderView*>()) {
        if (!h->isVisibleTo(&dialog) || !h->model()) continue;
        for (int i = 0; i < h->count(); ++i)
            if (!h->isSectionHidden(i)) add("header", h->model()->headerData(i, h->orientation()).toString());
    }
    // The other places of a file dialog are folder names, not texts of its own.
    if (const auto* files = dialog.findChild<QFileSystemModel*>()) {
        // Only the sidebar entry whose text equals the computer's display name is recorded, once
        // for each matching row.
        const QString computer = files->myComputer().toString();
        for (const QListView* v : dialog.findChildren<QListView*>(QStringLiteral("sidebar"))) {
            for (int r = 0; v->isVisibleTo(&dialog) && v->model() && r < v->model()->rowCount(); ++r)
                if (v->model()->index(r, 0).data().toString() == computer) add("place", computer);
        }
    }
    return lines;
}

void SelfTest::visit(int at) {
    if (at >= order_.size()) {
        exportDialog();
        return;
    }
    const int page = order_[at];
    window_.selectPage(page);
    // Paint now, whatever the machine's speed: the capture then sees this page.
    window_.window()->repaint();
    // The capture waits one loop turn so pending events are handled first; grabWindow(0) takes the
    // whole screen.
    QTimer::singleShot(0, this, [this, at, page] {
        QPixmap shot;
        if (QScreen* s = window_.window()->screen()) shot = s->grabWindow(0);
        // Platforms without a real screen: render the window itself.
        if (shot.isNull()) shot = window_.window()->grab();
        // Files are named by page index, not by visit position, so page-0.png is written last.
        shot.save(dir_ + QStringLiteral("/page-%1.png").arg(page));
        write(QStringLiteral("visits.txt"),
              QStringLiteral("%1 shown=%2 option=%3\n").arg(page).arg(window_.shownPage()).arg(window_.selectedOption()),
              true);
        visit(at + 1);
    });
}

void SelfTest::exportDialog() {
    window_.selectPage(page::BetPage);
    exporting_ = true;
    waiting_.restart();
    // The timer is queued before the click because the click runs a modal dialog that blocks here.
    // The timer then fires inside the dialog's own event loop.
    QTimer::singleShot(0, this, &SelfTest::catchExportDialog);
    // Returns once the dialog is closed.
    window_.betPage()->qxButtons_Htouzhu_Click(int(BetOperation::Export));
    exporting_ = false;
    // gaveUp_ means the dialog never appeared and exit 3 was already asked for, so no further
    // stage starts.
    if (!gaveUp_) pressMaximise(2);
}

void SelfTest::pressMaximise(int times) {
    // Each press is followed by waitPlaced, which adds a window.txt line; at zero the close is
    // tried.
    if (times == 0) {
        finish();
        return;
    }
    // 还原, then 最大化: each placement is written down.
    window_.window()->maximiseButton()->click();
    waiting_.restart();
    waitPlaced([this, times] { pressMaximise(times - 1); });
}

void SelfTest::catchExportDialog() {
    // Does nothing once exportDialog has returned, so a late timer has no effect.
    if (!exporting_) return;
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    QWindow* w = dialog ? dialog->windowHandle() : nullptr;
    if (!w || !w->isExposed()) {
        if (outOfPatience("the save dialog"))
            gaveUp_ = true;
        else
            QTimer::singleShot(10, this, &SelfTest::catchExportDialog);
        return;
    }
    dialog->repaint();
    // A QPointer guards the deferred capture in case the dialog has gone by the next turn.
    QTimer::singleShot(0, this, [this, dialog = QPointer<QFileDialog>(dialog)] {
        if (!dialog) return;
        QPixmap shot;
        if (QScreen* s = dialog->screen()) shot = s->grabWindow(0);
        if (shot.isNull()) shot = dialog->grab();
        shot.save(dir_ + QStringLiteral("/export-dialog.png"));
        write(QStringLiteral("export-dialog.txt"), dialogTexts(*dialog).join(QLatin1Char('\n')) + QLatin1Char('\n'));
        // Cancelled: nothing is exported.
        dialog->reject();
    });
}

void SelfTest::finish() {
    const bool closed = window_.requestClose();
    write(QStringLiteral("result.txt"), closed ? QStringLiteral("closed\n") : QStringLiteral("still open\n"));
    // Exit code 2 marks a close the window refused; a successful close does not end the loop here.
    if (!closed) QCoreApplication::exit(2);
}

} // namespace pk
