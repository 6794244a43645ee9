#include "platform/runstate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QThread>
#include <QTimer>

using namespace pk;

namespace {
// Counts the repaint requests it is sent.
class Painted : public QObject {
public:
    int updates = 0;
    bool event(QEvent* e) override {
        if (e->type() == QEvent::UpdateRequest) ++updates;
        return QObject::event(e);
    }
};
} // namespace

class RunStateTest : public QObject {
    Q_OBJECT
private slots:
    // Inside a write only painting goes on: a queued call (as an accessibility action
    // arrives) and a due timer wait for the next full pump, so neither can touch the
    // open transaction.
    void holdingInputPaintsAndRunsNothingElse() {
        Painted target;
        bool queuedRan = false, timerFired = false;
        QCoreApplication::postEvent(&target, new QEvent(QEvent::UpdateRequest));
        QMetaObject::invokeMethod(&target, [&] { queuedRan = true; }, Qt::QueuedConnection);
        QTimer::singleShot(0, &target, [&] { timerFired = true; });
        QThread::msleep(5);  // the timer is due
        runstate::pumpHoldingInput();
        QCOMPARE(target.updates, 1);
        QVERIFY(!queuedRan);
        QVERIFY(!timerFired);

        QCoreApplication::processEvents();
        QVERIFY(queuedRan);
        QTRY_VERIFY(timerFired);
    }

    // A sliced pump handles events at most once per slice, but at once the first time,
    // once a stage has begun and after a write has held input back; what the write held
    // runs at that pump.
    void slicedPumpRunsWhenDue_data() {
        QTest::addColumn<qint64>("sliceMs");
        QTest::addColumn<QString>("between");  // what happens between two full pumps
        QTest::addColumn<bool>("runs");        // the second full pump handles events
        QTest::newRow("within the slice") << qint64(60000) << "nothing" << false;
        QTest::newRow("slice over") << qint64(200) << "wait" << true;
        QTest::newRow("stage begun") << qint64(60000) << "stage" << true;
        QTest::newRow("write") << qint64(60000) << "write" << true;
        QTest::newRow("write within its paint slice") << qint64(60000) << "write after a paint" << true;
        QTest::newRow("holding step of the pump") << qint64(60000) << "holding step" << true;
        QTest::newRow("holding step of no pump") << qint64(60000) << "plain holding step" << false;
    }
    void slicedPumpRunsWhenDue() {
        QFETCH(qint64, sliceMs);
        QFETCH(QString, between);
        QFETCH(bool, runs);
        int events = 0, paints = 0;
        runstate::Pump pump(sliceMs, {[&] { ++events; }, [&] { ++paints; }});
        QVERIFY(!pump.pumped());
        // A write that paints, then the full pump that handles what it held back.
        if (between == QLatin1String("write after a paint")) pump.pumpHoldingInput();
        pump.pump();
        QCOMPARE(events, 1);
        QVERIFY(pump.pumped());

        QObject context;  // drops the call should a check fail before it has run
        bool queuedRan = false;
        QMetaObject::invokeMethod(&context, [&] { queuedRan = true; }, Qt::QueuedConnection);
        const int paintsBefore = paints;
        if (between == QLatin1String("wait")) QThread::msleep(250);
        if (between == QLatin1String("stage")) pump.beginStage();
        if (between == QLatin1String("write") || between == QLatin1String("write after a paint")) pump.pumpHoldingInput();
        if (between == QLatin1String("holding step")) runstate::HoldingProgress(pump).step(1, 2);
        if (between == QLatin1String("plain holding step")) runstate::HoldingProgress().step(1, 2);
        QVERIFY(!queuedRan);  // a write's pump runs nothing
        // The write after a paint did not paint, and holds input back all the same.
        if (between == QLatin1String("write after a paint")) QCOMPARE(paints, paintsBefore);
        pump.pump();
        QCOMPARE(queuedRan, runs);
        QCOMPARE(events, runs ? 2 : 1);
        // The slice starts again at the pump that ran.
        pump.pump();
        QCOMPARE(events, runs ? 2 : 1);
    }

    // A write paints at most once per slice on its own clock: the full pumps neither
    // hold its first paint back nor start its slice again.
    void writePaintsOnItsOwnClock() {
        Painted target;
        int events = 0, paints = 0;
        runstate::Pump pump(60000, {[&] { ++events; }, [&] {
                                        ++paints;
                                        QCOMPARE(target.updates, paints - 1);  // before the paint
                                    }});
        pump.pump();
        QCoreApplication::postEvent(&target, new QEvent(QEvent::UpdateRequest));
        pump.pumpHoldingInput();
        QCOMPARE(paints, 1);
        QCOMPARE(target.updates, 1);
        QCoreApplication::postEvent(&target, new QEvent(QEvent::UpdateRequest));
        pump.pumpHoldingInput();
        pump.pump();
        QCOMPARE(events, 2);
        pump.pumpHoldingInput();
        QCOMPARE(paints, 1);
        QCOMPARE(target.updates, 2);  // delivered by the full pump, not by the later writes
    }

    // Without a slice every call pumps: a step of a pumping progress handles what is
    // pending, a write's pump always paints.
    void unslicedPumpsEveryCall() {
        int events = 0, paints = 0;
        runstate::Pump pump(0, {[&] { ++events; }, [&] { ++paints; }});
        runstate::PumpingProgress progress;
        for (int i = 1; i <= 3; ++i) {
            QObject context;
            bool ran = false, stepRan = false;
            QMetaObject::invokeMethod(&context, [&] { ran = true; }, Qt::QueuedConnection);
            pump.pump();
            pump.pumpHoldingInput();
            QMetaObject::invokeMethod(&context, [&] { stepRan = true; }, Qt::QueuedConnection);
            progress.step(i, 3);
            QVERIFY(ran);
            QVERIFY(stepRan);
            QCOMPARE(events, i);
            QCOMPARE(paints, i);
        }
    }

    // A pump counts as a pumping operation for as long as it lives; a write that only
    // paints does not.
    void pumpsCountWhileTheyLive() {
        int ended = 0;
        runstate::setOnPumpingEnded([&] { ++ended; });
        QCOMPARE(runstate::pumpDepth(), 0);
        {
            runstate::Pump pump(runstate::kPumpSliceMs);
            QCOMPARE(runstate::pumpDepth(), 1);
            {
                runstate::PumpingProgress progress;
                QCOMPARE(runstate::pumpDepth(), 2);
            }
            runstate::HoldingProgress holding;
            holding.step(0, 1);
            QCOMPARE(runstate::pumpDepth(), 1);
            QCOMPARE(ended, 0);
        }
        QCOMPARE(runstate::pumpDepth(), 0);
        {
            runstate::HoldingProgress holding;
            holding.step(0, 1);
        }
        QCOMPARE(ended, 1);
        runstate::setOnPumpingEnded({});
    }
};

QTEST_GUILESS_MAIN(RunStateTest)
#include "runstate_test.moc"
