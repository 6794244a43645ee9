#pragma once
// Long operations stay on the one thread: they report each step here, and the
// implementation decides when to pump events and whether a stop was asked for.

#include <QtGlobal>

namespace pk {

class Progress {
public:
    virtual ~Progress() = default;
    // Called once per row or step; may process pending events.
    virtual void step(qint64 done, qint64 total) { Q_UNUSED(done); Q_UNUSED(total); }
    // Read after every step; true ends the loop, keeping what was written.
    virtual bool stopRequested() const { return false; }
};

// For callers that neither show progress nor stop.
inline Progress& noProgress() {
    static Progress p;
    return p;
}

} // namespace pk
