#pragma once
// Several handler objects may intercept single messages of one window. The
// first attachment to a window installs the shared event filter on it; for
// every message the filter calls the message's handlers in the order of their
// attachment and runs the window's own handling before them, after them or not
// at all, as their MsgResponse asks. The last detachment removes the filter.
//
// The registry lives inside the process and holds no reference to a handler:
// a handler detaches every message it attached before it ends.

#include <QEvent>
#include <QString>
#include <stdexcept>

class QObject;

namespace pk {

enum EMsgResponse : int { HandleInstead = 0, CallOldAfter = 1, CallOldBefore = 2 };

class ISubclass {
public:
    virtual ~ISubclass() = default;
    // How the handler wants the window's own handling used for the message
    // being dispatched (see MSubclass::CurrentMessage).
    virtual EMsgResponse MsgResponse() const { return response_; }
    virtual void setMsgResponse(EMsgResponse r) { response_ = r; }
    // Handles one message; the result may become the window procedure's result.
    virtual qintptr WindowProc(QObject* hwnd, QEvent* message) {
        Q_UNUSED(hwnd);
        Q_UNUSED(message);
        return 0;
    }

private:
    EMsgResponse response_ = HandleInstead;
};

// An error of the window chrome: number n combined with the object-error base,
// the executable's name followed by ".WindowProc", and the description.
class ChromeError : public std::runtime_error {
public:
    ChromeError(int n, const QString& description);
    qint32 number;
    QString source;
    QString description;
    int code() const { return number & 0xFFFF; }
};

[[noreturn]] void RaiseChromeError(int n, const char* description);

namespace MSubclass {
// Start subclassing for a particular message.
void AttachMessage(ISubclass* iwp, QObject* hwnd, QEvent::Type iMsg);
// Stop subclassing for a particular message.
void DetachMessage(ISubclass* iwp, QObject* hwnd, QEvent::Type iMsg);
// The message currently being worked on; valid inside MsgResponse and WindowProc.
QEvent::Type CurrentMessage();
// Runs the window's own handling of the message being dispatched, also with
// changed arguments; returns its result (a frame message's result, else 1 when
// the event was handled).
qintptr CallOldWindowProc(QObject* hwnd, QEvent* message);

// The registry as it stands: attachments of the window over all messages
// (0 when not subclassed), handlers of one message (-1 when it never had one).
int AttachmentCount(QObject* hwnd);
int HandlerCount(QObject* hwnd, QEvent::Type iMsg);
} // namespace MSubclass

// The same members for callers that prefer an object.
class GSubclass {
public:
    static void AttachMessage(ISubclass* iwp, QObject* hwnd, QEvent::Type iMsg) { MSubclass::AttachMessage(iwp, hwnd, iMsg); }
    static void DetachMessage(ISubclass* iwp, QObject* hwnd, QEvent::Type iMsg) { MSubclass::DetachMessage(iwp, hwnd, iMsg); }
    static QEvent::Type CurrentMessage() { return MSubclass::CurrentMessage(); }
    static qintptr CallOldWindowProc(QObject* hwnd, QEvent* message) { return MSubclass::CallOldWindowProc(hwnd, message); }
};

} // namespace pk
