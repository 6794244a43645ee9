#pragma once
// Process-wide run state shared by the pages and the shell: the bet page's busy
// and stop flags, how deep the program is inside a long operation that pumps
// events (so the shell can put off a close until the operation has ended), and
// the one event pump every long operation uses.

#include "platform/progress.h"

#include <QElapsedTimer>
#include <functional>

namespace pk::runstate {

// Set while an operation of the bet page runs; closing is refused meanwhile.
bool busy();
void setBusy(bool on);
// Set only by the stop button; read by the long loops.
bool stopRequested();
void setStopRequested(bool on);

// Depth of nested long operations that are pumping events.
int pumpDepth();

// Paints what waits to be painted and handles nothing else: input, accessibility
// requests (they come as posted events), queued calls and timers all wait for the
// next full pump. For a long write: no handler can run, and so none can join its
// open transaction, while the window still shows the write's progress.
void pumpHoldingInput();

// Called once each time the outermost pumping operation ends.
void setOnPumpingEnded(std::function<void()> callback);

// Held by every long operation for as long as it may pump events.
class PumpScope {
public:
    PumpScope();
    ~PumpScope();
    PumpScope(const PumpScope&) = delete;
    PumpScope& operator=(const PumpScope&) = delete;
};

// The slice of the bet page's operations, which pump once per row: events are
// handled about this often rather than at every row.
inline constexpr qint64 kPumpSliceMs = 10;

// The event pump of one long operation, counted as a pumping operation while it
// lives. A full pump handles pending events; a write's pump only paints
// (pumpHoldingInput above). With a slice, a full pump runs at most once per
// slice, but at once the first time, once a stage has begun and after a write has
// held input back, so what the write held waits no longer; a write paints at most
// once per slice on its own clock, which the full pumps leave alone. Without a
// slice, every call pumps.
class Pump {
public:
    struct Hooks {
        std::function<void()> beforeEvents;  // just before a full pump handles events
        std::function<void()> beforePaint;   // just before a write's pump paints
    };

    explicit Pump(qint64 sliceMs = 0, Hooks hooks = {});

    void pump();
    void pumpHoldingInput();
    // The next full pump runs at once: a stage has begun, and its caption is to show.
    void beginStage() { stageBegun_ = true; }
    // A full pump has run.
    bool pumped() const { return sinceEvents_.isValid(); }

private:
    PumpScope scope_;
    qint64 slice_;
    Hooks hooks_;
    QElapsedTimer sinceEvents_;  // since the last full pump
    QElapsedTimer sincePaint_;   // since the last paint of a write
    bool heldBack_ = false;      // a write has pumped since the last full pump
    bool stageBegun_ = false;
};

// A progress that pumps pending events once per step while it lives, counted
// as a pumping operation; stops when the stop flag is set.
class PumpingProgress : public Progress {
public:
    void step(qint64 done, qint64 total) override;
    bool stopRequested() const override { return runstate::stopRequested(); }

private:
    Pump pump_;
};

// A progress for a write inside its transaction: each step only paints, so no
// handler can run and join the transaction; never stops. Given the operation's
// pump, the steps are that pump's writes: its next full pump handles at once what
// they held back.
class HoldingProgress : public Progress {
public:
    HoldingProgress() = default;
    explicit HoldingProgress(Pump& pump) : pump_(&pump) {}
    void step(qint64 done, qint64 total) override;

private:
    Pump* pump_ = nullptr;
};

} // namespace pk::runstate
