#include "platform/runstate.h"

#include <QCoreApplication>
#include <QEvent>

namespace pk::runstate {

namespace {
struct State {
    bool busy = false;
    bool stop = false;
    int depth = 0;
    std::function<void()> onEnded;
};
State& state() {
    static State s;
    return s;
}
} // namespace

bool busy() { return state().busy; }
void setBusy(bool on) { state().busy = on; }
bool stopRequested() { return state().stop; }
void setStopRequested(bool on) { state().stop = on; }
int pumpDepth() { return state().depth; }
void setOnPumpingEnded(std::function<void()> callback) { state().onEnded = std::move(callback); }

void pumpHoldingInput() {
    // Not processEvents with ExcludeUserInputEvents: that still delivers posted events
    // (an accessibility client's actions among them) and fires timers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

PumpScope::PumpScope() { ++state().depth; }

PumpScope::~PumpScope() {
    if (--state().depth == 0 && state().onEnded) {
        // Copy first: the callback may replace itself.
        auto cb = state().onEnded;
        cb();
    }
}

Pump::Pump(qint64 sliceMs, Hooks hooks) : slice_(sliceMs), hooks_(std::move(hooks)) {}

void Pump::pump() {
    if (!stageBegun_ && !heldBack_ && sinceEvents_.isValid() && sinceEvents_.elapsed() < slice_) return;
    stageBegun_ = false;
    heldBack_ = false;
    if (hooks_.beforeEvents) hooks_.beforeEvents();
    QCoreApplication::processEvents();
    sinceEvents_.start();
}

void Pump::pumpHoldingInput() {
    // Handles no event, so the slice of the full pumps runs on.
    heldBack_ = true;
    if (sincePaint_.isValid() && sincePaint_.elapsed() < slice_) return;
    if (hooks_.beforePaint) hooks_.beforePaint();
    runstate::pumpHoldingInput();
    sincePaint_.start();
}

void PumpingProgress::step(qint64, qint64) { pump_.pump(); }

void HoldingProgress::step(qint64, qint64) {
    if (pump_) pump_->pumpHoldingInput();
    else pumpHoldingInput();
}

} // namespace pk::runstate
