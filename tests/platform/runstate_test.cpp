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
};

QTEST_GUILESS_MAIN(RunStateTest)
#include "runstate_test.moc"
