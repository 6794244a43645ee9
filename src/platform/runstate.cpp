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

void PumpingProgress::step(qint64, qint64) { QCoreApplication::processEvents(); }

void HoldingProgress::step(qint64, qint64) { pumpHoldingInput(); }

} // namespace pk::runstate
