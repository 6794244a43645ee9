/*
 * Lets several handler objects intercept chosen event types of a window through one shared event
 * filter. A registry keyed by window holds the handlers of each event type in attachment order,
 * plus an attachment count that decides when the filter is installed and removed. When a
 * registered type arrives, SubclassWindowProc runs the handlers in turn and calls the window's own
 * event() before the first or after the last, as their responses ask, then consumes the event.
 * Globals record the message and window being dispatched, so CurrentMessage and CallOldWindowProc
 * work from inside a handler.
 */
#include "controls/chrome/subclass.h"

#include "controls/chrome/message.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

namespace pk {

ChromeError::ChromeError(int n, const QString& text)
    : std::runtime_error(text.toStdString()), number(qint32(0x80040000u | unsigned(n))), description(text) {
    const QString exe = QCoreApplication::instance() ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                                                     : QStringLiteral("pelorapk");
    source = exe + QStringLiteral(".WindowProc");
}

void RaiseChromeError(int n, const char* description) { throw ChromeError(n, QString::fromLatin1(description)); }

namespace {

// attachments counts handler-message pairs over all messages, so one handler attached to two
// messages adds 2; the filter stays installed while the count is above 0.
struct Entry {
    int attachments = 0;
    // Per message its handlers in attachment order; a list emptied by the last
    // detachment stays, with no handler.
    std::map<int, std::vector<ISubclass*>> handlers;
};

std::unordered_map<QObject*, Entry>& registry() {
    static std::unordered_map<QObject*, Entry> r;
    return r;
}

bool SubclassWindowProc(QObject* hwnd, QEvent* e);

// The one filter installed on every subclassed window.
class SubclassFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override { return SubclassWindowProc(watched, e); }
};

SubclassFilter& filter() {
    static SubclassFilter f;
    return f;
}

// The dispatch in progress.
QEvent::Type g_current = QEvent::None;
QObject* g_previous = nullptr;

// Calls event() directly; event filters run before event() in normal delivery, not inside it, so
// this does not re-enter SubclassWindowProc.
qintptr callPrevious(QObject* hwnd, QEvent* e) {
    // The window's own handling, as Qt would run it after the filters.
    const bool handled = hwnd->event(e);
    if (auto* m = dynamic_cast<ChromeMessage*>(e)) return m->result;
    return handled ? 1 : 0;
}

// Looks the handler up afresh by its 1-based position, so a detachment during a dispatch is seen:
// with 2 handlers left, position 3 gives nullptr.
ISubclass* handlerAt(QObject* hwnd, QEvent::Type msg, int position) {
    auto it = registry().find(hwnd);
    if (it == registry().end()) return nullptr;
    auto h = it->second.handlers.find(msg);
    if (h == it->second.handlers.end() || position < 1 || position > int(h->second.size())) return nullptr;
    return h->second[size_t(position - 1)];
}

bool SubclassWindowProc(QObject* hwnd, QEvent* e) {
    const QEvent::Type msg = e->type();
    auto it = registry().find(hwnd);
    if (it == registry().end()) return false;
    auto h = it->second.handlers.find(msg);
    // No handler: Qt goes on to the window's own handling.
    if (h == it->second.handlers.end() || h->second.empty()) return false;
    // count is fixed when the dispatch starts, so handlers attached during it are not called in
    // this dispatch.
    const int count = int(h->second.size());

    // A nested dispatch (a message sent from inside a handler) leaves the state
    // of this one as it found it.
    const QEvent::Type savedCurrent = g_current;
    QObject* const savedPrevious = g_previous;
    // alive turns null if a handler destroys the window, which stops the loop.
    QPointer<QObject> alive(hwnd);

    bool calledOld = false;
    qintptr result = 0;
    for (int k = 1; k <= count && alive; ++k) {
        ISubclass* iwp = handlerAt(hwnd, msg, k);
        if (!iwp) {
            // Detached during this dispatch: its place passes the message on,
            // once at most.
            if (!calledOld) {
                result = callPrevious(hwnd, e);
                calledOld = true;
            }
            continue;
        }
        g_current = msg;
        g_previous = hwnd;
        const EMsgResponse response = iwp->MsgResponse();
        // Only the first handler's CallOldBefore runs the window's handling first; that result is
        // dropped, since the handler's own result follows.
        if (k == 1 && response == CallOldBefore && !calledOld) {
            callPrevious(hwnd, e);
            calledOld = true;
            if (!alive) break;
            g_current = msg;
            g_previous = hwnd;
        }
        result = iwp->WindowProc(hwnd, e);
        // Only the last handler's CallOldAfter runs the window's handling afterwards, and that
        // result replaces the handler's. With two handlers answering CallOldAfter then
        // HandleInstead, the window's handling never runs.
        if (k == count && response == CallOldAfter && !calledOld && alive) {
            g_current = msg;
            g_previous = hwnd;
            result = callPrevious(hwnd, e);
            calledOld = true;
        }
    }
    g_current = savedCurrent;
    g_previous = savedPrevious;
    // Returning true stops Qt from delivering the event to the window again.
    if (auto* m = dynamic_cast<ChromeMessage*>(e)) m->result = result;
    return true;
}

} // namespace

namespace MSubclass {

void AttachMessage(ISubclass* iwp, QObject* hwnd, QEvent::Type iMsg) {
    if (!hwnd) RaiseChromeError(13083, "Invalid window");
    if (hwnd->thread() != QThread::currentThread()) RaiseChromeError(13084, "Can't modify external window");
    if (!iwp) RaiseChromeError(13081, "Can't subclass window");
    auto& reg = registry();
    auto it = reg.find(hwnd);
    if (it != reg.end()) {
        auto h = it->second.handlers.find(iMsg);
        // Only the same handler on the same message is refused; other handlers are appended behind
        // it.
        if (h != it->second.handlers.end() && std::find(h->second.begin(), h->second.end(), iwp) != h->second.end())
            RaiseChromeError(13082, "Message already handled by another class");
    } else {
        it = reg.emplace(hwnd, Entry{}).first;
        // The window's entry goes with the window.
        QObject::connect(hwnd, &QObject::destroyed, &filter(), [hwnd] { registry().erase(hwnd); });
    }
    Entry& entry = it->second;
    if (entry.attachments == 0) {
        hwnd->installEventFilter(&filter());
        entry.attachments = 1;
    } else {
        ++entry.attachments;
    }
    entry.handlers[iMsg].push_back(iwp);
}

void DetachMessage(ISubclass* iwp, QObject* hwnd, QEvent::Type iMsg) {
    auto it = registry().find(hwnd);
    if (it == registry().end()) return;
    Entry& entry = it->second;
    auto h = entry.handlers.find(iMsg);
    if (h == entry.handlers.end()) return;
    auto pos = std::find(h->second.begin(), h->second.end(), iwp);
    if (pos == h->second.end()) return;
    // The filter goes only when the last pair does; the entry and the emptied list stay, so
    // HandlerCount then gives 0, not -1.
    if (entry.attachments == 1) {
        hwnd->removeEventFilter(&filter());
        entry.attachments = 0;
    } else {
        --entry.attachments;
    }
    h->second.erase(pos);
}

QEvent::Type CurrentMessage() { return g_current; }

// Runs on the dispatched window, not on hwnd; outside a dispatch g_previous is null and 0 is
// returned.
qintptr CallOldWindowProc(QObject* hwnd, QEvent* message) {
    Q_UNUSED(hwnd);
    if (!g_previous) return 0;
    return callPrevious(g_previous, message);
}

int AttachmentCount(QObject* hwnd) {
    auto it = registry().find(hwnd);
    return it == registry().end() ? 0 : it->second.attachments;
}

int HandlerCount(QObject* hwnd, QEvent::Type iMsg) {
    auto it = registry().find(hwnd);
    if (it == registry().end()) return -1;
    auto h = it->second.handlers.find(iMsg);
    return h == it->second.handlers.end() ? -1 : int(h->second.size());
}

} // namespace MSubclass

} // namespace pk
