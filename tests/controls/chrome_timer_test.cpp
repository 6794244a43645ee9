// Timer objects: starting, stopping, changing the interval, the table of
// running timers and its limit, and the end of a timer.

#include "controls/chrome/subclass.h"
#include "controls/chrome/timer.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <vector>

using namespace pk;

namespace {
int slotOf(const CTimer* t) {
    for (int i = 1; i <= MTimer::kSlots; ++i)
        if (MTimer::SlotTimer(i) == t) return i;
    return 0;
}
} // namespace

class TimerTest : public QObject {
    Q_OBJECT
private slots:
    void startsStopsAndChanges() {
        CTimer t;
        QCOMPARE(t.Interval(), 0);
        QCOMPARE(t.TimerID(), 0);
        QSignalSpy fired(&t, &CTimer::ThatTime);
        t.setInterval(15);
        QVERIFY(t.TimerID() != 0);
        QVERIFY(slotOf(&t) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(fired.count() >= 2, 2000);
        // The same value again changes nothing.
        const int id = t.TimerID();
        t.setInterval(15);
        QCOMPARE(t.TimerID(), id);
        // Another value restarts it at the new pace.
        t.setInterval(30);
        QCOMPARE(t.Interval(), 30);
        QVERIFY(t.TimerID() != 0);
        QVERIFY(slotOf(&t) > 0);
        const int before = int(fired.count());
        QTRY_VERIFY_WITH_TIMEOUT(fired.count() > before, 2000);
        // Zero or less stops it; on a stopped timer it does nothing.
        t.setInterval(-5);
        QCOMPARE(t.Interval(), 0);
        QCOMPARE(slotOf(&t), 0);
        const int stopped = int(fired.count());
        QTest::qWait(80);
        QCOMPARE(fired.count(), stopped);
        t.setInterval(-1);
        QCOMPARE(t.Interval(), 0);
        // Pulsing raises the event at once, running or not; Item is the owner's.
        t.PulseTimer();
        QCOMPARE(fired.count(), stopped + 1);
        t.setItem(QStringLiteral("bar"));
        QCOMPARE(t.Item().toString(), QStringLiteral("bar"));
    }

    // Writing the interval a running timer already has leaves it running as it was: an
    // owner that writes it at every mouse move still gets its firings, and the timer
    // keeps its slot although a lower one is free.
    void theSameIntervalDoesNotRestartIt() {
        CTimer lower, t;
        lower.setInterval(10000);
        t.setInterval(200);
        const int slot = slotOf(&t);
        QVERIFY(slotOf(&lower) > 0 && slotOf(&lower) < slot);
        lower.setInterval(0);
        QSignalSpy fired(&t, &CTimer::ThatTime);
        // Some time on, the same write leaves the time to the next firing as it was;
        // a restart would give it the whole interval again.
        QTest::qWait(50);
        QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance();
        const int left = events->remainingTime(t.TimerID());
        QVERIFY(left >= 0);
        t.setInterval(200);
        QVERIFY(events->remainingTime(t.TimerID()) <= left);
        // Written at every turn, it still fires. The time limit only ends a test
        // that would wait for ever; it measures nothing.
        QElapsedTimer patience;
        patience.start();
        while (fired.count() < 2 && patience.elapsed() < 20000) {
            t.setInterval(200);
            QTest::qWait(20);
        }
        QVERIFY2(fired.count() >= 2, qPrintable(QString::number(fired.count())));
        QCOMPARE(slotOf(&t), slot);
        QCOMPARE(t.Interval(), 200);
    }

    void eachTimerRaisesOnlyItsOwnEvent() {
        CTimer fast, slow;
        QSignalSpy fastFired(&fast, &CTimer::ThatTime), slowFired(&slow, &CTimer::ThatTime);
        fast.setInterval(10);
        slow.setInterval(5000);
        QTRY_VERIFY_WITH_TIMEOUT(fastFired.count() >= 3, 2000);
        QCOMPARE(slowFired.count(), 0);
    }

    void aHandlerMayStopItsOwnTimer() {
        CTimer t;
        int calls = 0;
        connect(&t, &CTimer::ThatTime, &t, [&] {
            ++calls;
            t.setInterval(0);
        });
        t.setInterval(5);
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 2000);
        QTest::qWait(50);
        QCOMPARE(calls, 1);
    }

    // A timer that ends stops: its slot is free and nothing fires into it.
    void theEndOfATimerStopsIt() {
        auto t = std::make_unique<CTimer>();
        t->setInterval(5);
        const int slot = slotOf(t.get());
        QVERIFY(slot > 0);
        t.reset();
        QCOMPARE(MTimer::SlotTimer(slot), nullptr);
        QTest::qWait(40);  // no firing reaches the ended timer
    }

    void aFreedSlotIsTakenAgainFirst() {
        CTimer a, b, c, d;
        a.setInterval(1000);
        b.setInterval(1000);
        c.setInterval(1000);
        const int sb = slotOf(&b), high = MTimer::HighestSlot();
        QVERIFY(sb > 0 && slotOf(&c) > sb);
        b.setInterval(0);
        d.setInterval(1000);
        QCOMPARE(slotOf(&d), sb);
        QCOMPARE(MTimer::HighestSlot(), high);
    }

    // The table holds 100 running timers; the 101st is refused with the
    // message the program has always given, and is left stopped.
    void theHundredAndFirstIsRefused() {
        std::vector<std::unique_ptr<CTimer>> running;
        for (int i = 0; i < MTimer::kSlots; ++i) {
            running.push_back(std::make_unique<CTimer>());
            running.back()->setInterval(10000);
        }
        CTimer extra;
        QSignalSpy fired(&extra, &CTimer::ThatTime);
        try {
            extra.setInterval(10);
            QFAIL("a 101st running timer was accepted");
        } catch (const ChromeError& e) {
            QCOMPARE(e.code(), 13651);
            QCOMPARE(e.description, QStringLiteral("No more than 10 timers allowed per class"));
        }
        QCOMPARE(extra.Interval(), 0);
        QCOMPARE(extra.TimerID(), 0);
        QCOMPARE(MTimer::HighestSlot(), MTimer::kSlots);
        // Once a slot is free it starts normally.
        running.front().reset();
        extra.setInterval(10);
        QTRY_VERIFY_WITH_TIMEOUT(fired.count() >= 1, 2000);
    }
};

QTEST_MAIN(TimerTest)
#include "chrome_timer_test.moc"
