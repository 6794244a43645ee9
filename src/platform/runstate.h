#pragma once
// Process-wide run state shared by the pages and the shell: the bet page's busy
// and stop flags, and how deep the program is inside a long operation that pumps
// events (so the shell can put off a close until the operation has ended).

#include "platform/progress.h"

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

// A progress that pumps pending events once per step while it lives, counted
// as a pumping operation; stops when the stop flag is set.
class PumpingProgress : public Progress {
public:
    void step(qint64 done, qint64 total) override;
    bool stopRequested() const override { return runstate::stopRequested(); }

private:
    PumpScope scope_;
};

// A progress for a write inside its transaction: each step only paints
// (pumpHoldingInput), so no handler can run and join the transaction; never stops.
class HoldingProgress : public Progress {
public:
    void step(qint64 done, qint64 total) override;
};

} // namespace pk::runstate
