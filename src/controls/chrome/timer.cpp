/*
 * Runs CTimer objects on system timers started on one shared host object, and maps each firing
 * back to its timer through a fixed table of 100 slots. setInterval stops and starts timers
 * through MTimerAccess, which fills and clears the slots. The host's timerEvent scans the slots up
 * to the highest ever filled and emits ThatTime on the timer whose id matches.
 */
#include "controls/chrome/timer.h"

#include "controls/chrome/subclass.h"

#include <QTimerEvent>
#include <array>

namespace pk {

namespace {

// The thread's timers without a window: one object receives their firings.
class TimerHost : public QObject {
public:
    void timerEvent(QTimerEvent* e) override;
};

TimerHost& host() {
    static TimerHost h;
    return h;
}

// g_highest only grows, and it bounds every scan of the slots.
std::array<CTimer*, MTimer::kSlots> g_slots{};
int g_highest = 0;

void TimerProc(int id) {
    for (int i = 1; i <= g_highest; ++i) {
        CTimer* t = g_slots[size_t(i - 1)];
        if (t && t->TimerID() == id) {
            t->PulseTimer();
            return;
        }
    }
}

void TimerHost::timerEvent(QTimerEvent* e) { TimerProc(e->timerId()); }

} // namespace

struct MTimerAccess {
    static bool StartTimer(CTimer& t);
    static bool StopTimer(CTimer& t);
};

bool MTimerAccess::StartTimer(CTimer& t) {
    t.timerId_ = host().startTimer(t.interval_);
    // startTimer returns 0 on failure; interval_ is already above 0 here, so setInterval(0) resets
    // it.
    if (t.timerId_ == 0) {
        t.setInterval(0);  // finds nothing to stop
        return false;
    }
    for (int i = 1; i <= MTimer::kSlots; ++i) {
        if (!g_slots[size_t(i - 1)]) {
            g_slots[size_t(i - 1)] = &t;
            if (i > g_highest) g_highest = i;
            return true;
        }
    }
    // A full table: the system timer just made would fire into no slot for
    // ever, so it goes again and this timer stays stopped.
    host().killTimer(t.timerId_);
    t.timerId_ = 0;
    t.interval_ = 0;
    RaiseChromeError(13651, "No more than 10 timers allowed per class");
}

bool MTimerAccess::StopTimer(CTimer& t) {
    for (int i = 1; i <= g_highest; ++i) {
        CTimer*& slot = g_slots[size_t(i - 1)];
        // Timers are matched by id, not by address; the slot is freed but g_highest stays.
        if (slot && slot->timerId_ == t.timerId_) {
            host().killTimer(slot->timerId_);
            slot = nullptr;
            return true;
        }
    }
    return false;
}

CTimer::CTimer(QObject* parent) : QObject(parent) {}

CTimer::~CTimer() { setInterval(0); }

void CTimer::setInterval(int v) {
    if (v <= 0) {
        if (interval_ > 0) {
            interval_ = 0;
            MTimerAccess::StopTimer(*this);
        }
        return;
    }
    if (v == interval_) return;
    // The old system timer is stopped before interval_ changes, because StartTimer reads the new
    // value. Going from 500 to 250 stops one timer and starts another under a new id.
    if (interval_ != 0) MTimerAccess::StopTimer(*this);
    interval_ = v;
    if (!MTimerAccess::StartTimer(*this)) RaiseChromeError(13652, "Can't create system timer");
}

namespace MTimer {
int HighestSlot() { return g_highest; }
CTimer* SlotTimer(int slot) { return slot >= 1 && slot <= kSlots ? g_slots[size_t(slot - 1)] : nullptr; }
} // namespace MTimer

} // namespace pk
