#pragma once
// A timer object without a window: while its Interval is above 0 it raises
// ThatTime every Interval milliseconds on the user-interface thread. The
// module keeps one table of running timers and finds a firing timer by its id.
// The table holds no reference: a timer stops when it ends.

#include <QObject>
#include <QVariant>

namespace pk {

class CTimer : public QObject {
    Q_OBJECT
public:
    explicit CTimer(QObject* parent = nullptr);
    ~CTimer() override;

    // Free data of the owner, never read by the timer.
    QVariant Item() const { return item_; }
    void setItem(const QVariant& v) { item_ = v; }

    // Milliseconds; 0 = stopped. Writing 0 or less stops it, the same value
    // changes nothing, another value restarts it.
    int Interval() const { return interval_; }
    void setInterval(int iIntervalA);

    // Raises ThatTime at once.
    void PulseTimer() { emit ThatTime(); }

    // The system id of the running timer; 0 after a failed start.
    int TimerID() const { return timerId_; }

signals:
    void ThatTime();

private:
    friend struct MTimerAccess;
    QVariant item_;
    int interval_ = 0;
    int timerId_ = 0;
};

namespace MTimer {
inline constexpr int kSlots = 100;
// The highest slot ever filled (never lowered) and the timer in a slot (1..100).
int HighestSlot();
CTimer* SlotTimer(int slot);
} // namespace MTimer

} // namespace pk
