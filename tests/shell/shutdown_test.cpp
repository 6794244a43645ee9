/*
 * Checks how MainWindow closes after a successful load, driven through requestClose. A close
 * writes the number attributes back to the main database file, closes it and emits unloaded once.
 * While the process-wide runstate busy flag is set, a close is refused with kCloseRefused and
 * never carried out later on its own. While a runstate pumping scope is open, a close is only
 * marked pending and runs from the event loop after the scope ends. When both apply, busy wins.
 * cleanup clears the shared runstate flags after every test so one test's state cannot reach the
 * next.
 */
#include "support/programfolder.h"

#include "controls/button/qxbutton.h"
#include "engine/pages/betpage.h"
#include "engine/pages/conditionpage.h"

#include "platform/db.h"
#include "platform/runstate.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace pk;
using namespace pk::test;

namespace {
// Reads 所属自定义区间 for one number through a separate named connection. The inner block destroys the
// Db before closeConnection drops the name, so no object still holds the connection when it is
// removed.
QString customZoneOf(const QString& dbPath, int number) {
    QString v;
    {
        Db db = Db::openExisting(dbPath, QStringLiteral("check-zone"));
        v = db.scalar(QStringLiteral("SELECT 所属自定义区间 FROM 号码特性 WHERE 号码=?"), {number}).toString();
    }
    Db::closeConnection(QStringLiteral("check-zone"));
    return v;
}
} // namespace

class ShutdownTest : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this after every test function, including failed ones; the runstate flags are
    // process-wide and would otherwise stay set for the next test.
    void cleanup() {
        runstate::setBusy(false);
        runstate::setStopRequested(false);
    }

    void closingWritesTheAttributesBack() {
        ProgramFolder f;
        auto w = f.window();
        QCOMPARE(w->load(), MainWindow::LoadResult::Started);
        QSignalSpy spy(w.get(), &MainWindow::unloaded);
        // Changes the attributes in memory only; the check after the close reads the file, so it
        // passes only if closing wrote them back.
        w->attributes().customZone[5] = QStringLiteral("B");
        QVERIFY(w->requestClose());
        QCOMPARE(spy.count(), 1);
        QVERIFY(!w->databases().main.isOpen());
        QCOMPARE(customZoneOf(f.mainDb(), 5), QStringLiteral("B"));
        // A second close is a no-op.
        QVERIFY(w->requestClose());
        // Still one unloaded signal, so the repeated close returned true without unloading again.
        QCOMPARE(spy.count(), 1);
    }

    void refusedWhileTheBetPageIsBusy() {
        ProgramFolder f;
        auto w = f.window();
        QCOMPARE(w->load(), MainWindow::LoadResult::Started);
        // Sets the flag by hand instead of running a real operation, so the refusal depends on the
        // flag alone.
        runstate::setBusy(true);
        QVERIFY(!w->requestClose());
        QVERIFY(!w->requestClose());
        // Each refused attempt shows its own message: two attempts give two entries.
        QCOMPARE(f.prompt.texts(), (QStringList{kCloseRefused, kCloseRefused}));
        QVERIFY(!w->isUnloaded());
        QVERIFY(w->databases().main.isOpen());
        // Not carried out later on its own: the user closes again.
        runstate::setBusy(false);
        // Gives any queued close a chance to run; the window staying loaded shows the refused
        // close was never queued.
        QCoreApplication::processEvents();
        QVERIFY(!w->isUnloaded());
        QVERIFY(w->requestClose());
    }

    // A close that arrives while another long operation pumps events waits for it.
    void deferredWhilePumping() {
        ProgramFolder f;
        auto w = f.window();
        QCOMPARE(w->load(), MainWindow::LoadResult::Started);
        Db& db = w->databases().main;
        int rowsSeen = 0;
        bool unloadedInside = false;
        // A zero-delay single shot is delivered only when something processes events, which here
        // happens inside progress.step during the loop.
        QTimer::singleShot(0, w.get(), [&] { w->requestClose(); });
        {
            runstate::PumpingProgress progress;
            for (int i = 0; i < 20; ++i) {
                progress.step(i, 20);
                // The operation keeps using the connection after the close request.
                rowsSeen += db.scalar(QStringLiteral("SELECT count(*) FROM 号码特性")).toInt();
                unloadedInside = unloadedInside || w->isUnloaded();
            }
            // Checked before the scope ends, while the close is still being held back.
            QVERIFY(w->closePending());
        }
        QVERIFY(!unloadedInside);
        // 20 passes, each counting the table's 22 rows, give 440; every query succeeded, so the
        // connection stayed open while the close waited.
        QCOMPARE(rowsSeen, 20 * 22);
        // The scope's end does not unload by itself; the deferred close runs only once the event
        // loop turns, which QTRY_VERIFY does while it polls.
        QVERIFY(!w->isUnloaded());
        QTRY_VERIFY(w->isUnloaded());
        QVERIFY(f.prompt.shown.empty());
    }

    // A close asked for while a bet-page operation runs is refused; the operation goes
    // on to its end and the window stays open.
    void refusedWhileAnOperationRuns() {
        ProgramFolder f;
        auto w = f.window();
        QCOMPARE(w->load(), MainWindow::LoadResult::Started);
        w->selectPage(4);
        for (int i = 0; i < 22; ++i) QTest::mouseClick(w->conditionPage()->numberButton(i), Qt::LeftButton);
        bool asked = false, refused = false;
        QTimer timer;
        timer.setInterval(0);
        // A zero-interval timer fires each time the running operation lets events through. It acts
        // once, and only after the operation has set the busy flag, so the close arrives
        // mid-operation.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (asked || !runstate::busy()) return;
            asked = true;
            refused = !w->requestClose();
        });
        timer.start();
        // Queued answer for the input prompt the operation asks.
        f.prompt.inputs = {QStringLiteral("2030001")};
        // Returns only when the operation has finished; the timer fires from inside it.
        QTest::mouseClick(w->betPage()->operationButton(0), Qt::LeftButton);
        timer.stop();
        QVERIFY(asked && refused);
        // The refusal comes before the operation's own completion message, which shows it was
        // refused while the operation ran.
        QCOMPARE(f.prompt.texts(), (QStringList{kCloseRefused, QStringLiteral("初始化选号完成!共 26334 注！")}));
        QCoreApplication::processEvents();
        QVERIFY(!w->isUnloaded());
        // The log holds 26334 rows for the issue, the count the completion message reports, so the
        // refusal did not cut the operation short.
        QCOMPARE(w->databases().main.scalar(QStringLiteral("SELECT count(*) FROM 日志表 WHERE 总期数=2030001")).toInt(), 26334);
        QVERIFY(w->requestClose());
    }

    // With the busy flag set and a PumpScope open together, a close is refused outright and not
    // recorded as pending, so nothing unloads once the scope ends and events run.
    void busyWinsOverPumping() {
        ProgramFolder f;
        auto w = f.window();
        QCOMPARE(w->load(), MainWindow::LoadResult::Started);
        runstate::setBusy(true);
        {
            runstate::PumpScope scope;
            QVERIFY(!w->requestClose());
            QVERIFY(!w->closePending());
        }
        QCoreApplication::processEvents();
        QVERIFY(!w->isUnloaded());
        QCOMPARE(f.prompt.texts(), QStringList{kCloseRefused});
    }
};

// Generates main, which creates the application object and runs every private slot of ShutdownTest
// in order.
QTEST_MAIN(ShutdownTest)
#include "shutdown_test.moc"
