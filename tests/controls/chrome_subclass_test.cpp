// Message subclassing: the order of the handlers, how each one's MsgResponse
// places the window's own handling, detaching during a dispatch, nested
// dispatches, and the errors of attaching.

#include "controls/chrome/message.h"
#include "controls/chrome/subclass.h"

#include <QMouseEvent>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <functional>

using namespace pk;

namespace {

// Two distinct message types: the handlers in most tests are attached for kMsg only, so kOther
// checks that a window's other messages bypass them; the nested test also uses kOther for its
// inner window.
const QEvent::Type kMsg = wm::make(0x500);
const QEvent::Type kOther = wm::make(0x501);

// A window whose own handling of a frame message logs "old" and answers 100.
class Target : public QObject {
public:
    // Left null by tests that do not log the old handling; event() then only answers.
    QStringList* log = nullptr;
    // Only ChromeMessage events are taken over: each gets result 100 and is accepted, so a result
    // of 100 means the window's own handling ran last. Any other event goes on to QObject::event.
    bool event(QEvent* e) override {
        if (auto* m = dynamic_cast<ChromeMessage*>(e)) {
            if (log) *log << QStringLiteral("old");
            m->result = 100;
            return true;
        }
        return QObject::event(e);
    }
};

// Logs its name to the shared list, records the current message on entry and again after the
// optional `during` hook, and answers its fixed result. Tests use `during` to detach, attach or
// send a nested message while a dispatch is under way.
class Handler : public ISubclass {
public:
    Handler(QString name, EMsgResponse response, qintptr result, QStringList* log)
        : name(std::move(name)), result(result), log(log) {
        // The response is set before any attach, so it is in place for the first dispatch.
        setMsgResponse(response);
    }
    qintptr WindowProc(QObject*, QEvent* e) override {
        *log << name;
        seen = MSubclass::CurrentMessage();
        if (during) during(e);
        // Compared with `seen` after a nested dispatch to check that the outer current message was
        // restored.
        seenAfter = MSubclass::CurrentMessage();
        return result;
    }
    QString name;
    qintptr result;
    QStringList* log;
    std::function<void(QEvent*)> during;
    QEvent::Type seen = QEvent::None, seenAfter = QEvent::None;
};

EMsgResponse responseOf(QChar c) {
    // Any letter other than B or A, such as I, gives HandleInstead.
    return c == QLatin1Char('B') ? CallOldBefore : c == QLatin1Char('A') ? CallOldAfter : HandleInstead;
}

// Handlers h1, h2, ... answering 1, 2, ..., one per letter of `responses`, attached in order.
std::vector<std::unique_ptr<Handler>> attachHandlers(const QString& responses, QObject* w, QStringList* log) {
    std::vector<std::unique_ptr<Handler>> hs;
    for (int k = 0; k < responses.size(); ++k) {
        // Handler k+1 answers k+1, so a test's result names the handler whose answer won; handlers
        // are attached in letter order, which is the order they run.
        hs.push_back(std::make_unique<Handler>(QStringLiteral("h%1").arg(k + 1), responseOf(responses[k]), k + 1, log));
        MSubclass::AttachMessage(hs.back().get(), w, kMsg);
    }
    return hs;
}

// sendEvent dispatches synchronously, so the result read back is what the handlers or the old
// handling left in the stack message.
qintptr send(QObject* w, QEvent::Type t) {
    ChromeMessage m(t);
    QCoreApplication::sendEvent(w, &m);
    return m.result;
}

// A widget that counts the presses its own handling sees.
class PressCounter : public QWidget {
public:
    int presses = 0;

protected:
    // Accepting the press keeps it from propagating, so each press is counted once.
    void mousePressEvent(QMouseEvent* e) override {
        ++presses;
        e->accept();
    }
};

} // namespace

class SubclassTest : public QObject {
    Q_OBJECT
private slots:
    // Handlers as a list of responses: I instead, B before, A after; handler k
    // is named by its letter position and answers k.
    void handlersRunInOrderAroundTheOldHandling_data() {
        // Only the first handler's B and the last handler's A place the old handling; otherwise it
        // does not run. The answer is the last handler's, or 100 when the old handling runs after
        // it. Worked: "IA" logs h1 h2 old and answers 100; "BI" logs old h1 h2 and answers 2.
        QTest::addColumn<QString>("responses");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("result");
        QTest::newRow("no handler") << "" << "old" << 100;
        QTest::newRow("one instead") << "I" << "h1" << 1;
        QTest::newRow("one before") << "B" << "old h1" << 1;
        QTest::newRow("one after") << "A" << "h1 old" << 100;
        QTest::newRow("first before") << "BI" << "old h1 h2" << 2;
        QTest::newRow("last after") << "IA" << "h1 h2 old" << 100;
        QTest::newRow("after of the first counts not") << "AI" << "h1 h2" << 2;
        QTest::newRow("before of the last counts not") << "IB" << "h1 h2" << 2;
        QTest::newRow("old runs once") << "BIA" << "old h1 h2 h3" << 3;
    }
    void handlersRunInOrderAroundTheOldHandling() {
        QFETCH(QString, responses);
        QFETCH(QString, expected);
        QFETCH(int, result);
        QStringList log;
        Target w;
        w.log = &log;
        std::vector<std::unique_ptr<Handler>> hs = attachHandlers(responses, &w, &log);
        QCOMPARE(send(&w, kMsg), qintptr(result));
        QCOMPARE(log.join(QLatin1Char(' ')), expected);
        // Every handler saw kMsg as the current message while it ran.
        for (auto& h : hs) QCOMPARE(h->seen, kMsg);
        // Another message of the same window reaches its own handling alone.
        log.clear();
        QCOMPARE(send(&w, kOther), qintptr(100));
        QCOMPARE(log, QStringList{QStringLiteral("old")});
        // Detaching every handler must leave the window with no attachments at all.
        for (auto& h : hs) MSubclass::DetachMessage(h.get(), &w, kMsg);
        QCOMPARE(MSubclass::AttachmentCount(&w), 0);
    }

    // What handler 1 does during the dispatch, with three handlers attached.
    void detachingDuringADispatch_data() {
        QTest::addColumn<QString>("responses");
        // Digits are 1-based handler positions, turned into indices by digitValue() - 1.
        QTest::addColumn<QString>("detach");  // handlers handler 1 detaches
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("result");
        // When handler 1 removes later places, the dispatch continues with whatever stays attached
        // and then hands the message to the old handling, which answers 100; with "BII" the old
        // handling already ran first, so it is not repeated and h1's answer 1 stands.
        QTest::newRow("a later one: the next moves up, the emptied end passes on") << "III" << "2" << "h1 h3 old" << 100;
        QTest::newRow("itself: the next moves into a place passed") << "III" << "1" << "h1 h3 old" << 100;
        QTest::newRow("two places emptied: old runs once") << "III" << "23" << "h1 old" << 100;
        QTest::newRow("old already ran before") << "BII" << "23" << "old h1" << 1;
    }
    void detachingDuringADispatch() {
        QFETCH(QString, responses);
        QFETCH(QString, detach);
        QFETCH(QString, expected);
        QFETCH(int, result);
        QStringList log;
        Target w;
        w.log = &log;
        std::vector<std::unique_ptr<Handler>> hs = attachHandlers(responses, &w, &log);
        hs[0]->during = [&](QEvent*) {
            for (QChar c : detach) MSubclass::DetachMessage(hs[size_t(c.digitValue() - 1)].get(), &w, kMsg);
        };
        QCOMPARE(send(&w, kMsg), qintptr(result));
        QCOMPARE(log.join(QLatin1Char(' ')), expected);
        // QString::size counts the letters, so the remaining count is handlers attached minus
        // handlers detached.
        QCOMPARE(MSubclass::HandlerCount(&w, kMsg), responses.size() - detach.size());
        for (auto& h : hs) MSubclass::DetachMessage(h.get(), &w, kMsg);
    }

    void attachedDuringADispatchRunsFromTheNextMessage() {
        QStringList log;
        Target w;
        w.log = &log;
        Handler a(QStringLiteral("a"), HandleInstead, 1, &log), late(QStringLiteral("late"), HandleInstead, 2, &log);
        MSubclass::AttachMessage(&a, &w, kMsg);
        a.during = [&](QEvent*) {
            MSubclass::AttachMessage(&late, &w, kMsg);
            // Cleared so the second dispatch does not attach `late` again, which would raise the
            // duplicate-attachment error.
            a.during = nullptr;
        };
        // `late` was attached mid-dispatch but does not run for that message; on the next one it
        // runs after `a` and its answer 2 wins.
        QCOMPARE(send(&w, kMsg), qintptr(1));
        QCOMPARE(log, QStringList{QStringLiteral("a")});
        QCOMPARE(send(&w, kMsg), qintptr(2));
        QCOMPARE(log, (QStringList{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("late")}));
        MSubclass::DetachMessage(&a, &w, kMsg);
        MSubclass::DetachMessage(&late, &w, kMsg);
    }

    // A message sent from inside a handler leaves the outer dispatch as it was:
    // its current message and the old handling it calls are its own.
    void aNestedDispatchRestoresTheOuterOne() {
        QStringList log;
        Target outer, inner;
        outer.log = &log;
        Handler a(QStringLiteral("a"), HandleInstead, 1, &log), b(QStringLiteral("b"), HandleInstead, 2, &log);
        MSubclass::AttachMessage(&a, &outer, kMsg);
        MSubclass::AttachMessage(&b, &inner, kOther);
        qintptr old = 0;
        a.during = [&](QEvent* e) {
            // The inner window's handler answers 2 and logs "b" before the outer call below.
            QCOMPARE(send(&inner, kOther), qintptr(2));
            // Calling the outer window's old handling after the nested send must still reach
            // Target::event, which logs "old" and answers 100.
            old = MSubclass::CallOldWindowProc(&outer, e);
        };
        QCOMPARE(send(&outer, kMsg), qintptr(1));
        QCOMPARE(b.seen, kOther);
        // CurrentMessage is kMsg again after the nested kOther dispatch returned.
        QCOMPARE(a.seenAfter, kMsg);
        QCOMPARE(old, qintptr(100));
        QCOMPARE(log, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("old")}));
        MSubclass::DetachMessage(&a, &outer, kMsg);
        MSubclass::DetachMessage(&b, &inner, kOther);
    }

    // Qt's own events are messages too: the widget's handling runs or not.
    void qtEventsGoThroughTheSameDispatch_data() {
        QTest::addColumn<int>("response");
        QTest::addColumn<int>("presses");
        // With HandleInstead the widget's mousePressEvent never runs; before or after, it runs
        // once.
        QTest::newRow("instead") << int(HandleInstead) << 0;
        QTest::newRow("before") << int(CallOldBefore) << 1;
        QTest::newRow("after") << int(CallOldAfter) << 1;
    }
    void qtEventsGoThroughTheSameDispatch() {
        QFETCH(int, response);
        QFETCH(int, presses);
        QStringList log;
        PressCounter w;
        w.resize(50, 50);
        Handler h(QStringLiteral("h"), EMsgResponse(response), 1, &log);
        MSubclass::AttachMessage(&h, &w, QEvent::MouseButtonPress);
        // A real MouseButtonPress goes through the same dispatch as the chrome messages.
        QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(log, QStringList{QStringLiteral("h")});
        QCOMPARE(w.presses, presses);
        MSubclass::DetachMessage(&h, &w, QEvent::MouseButtonPress);
        QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(5, 5));
        // After detaching, only the widget's own handling sees the second press: presses rises by
        // one and the log keeps its single entry.
        QCOMPARE(w.presses, presses + 1);
        QCOMPARE(log.size(), 1);
    }

    void attachingRaisesItsErrors() {
        QStringList log;
        Target w;
        Handler h(QStringLiteral("h"), HandleInstead, 1, &log);
        MSubclass::AttachMessage(&h, &w, kMsg);
        try {
            // Attaching the same handler twice for one message must fail and leave the registry
            // unchanged, as the counts below check.
            MSubclass::AttachMessage(&h, &w, kMsg);
            QFAIL("a second attachment of the same handler was accepted");
        } catch (const ChromeError& e) {
            // The error number combines 0x80040000 with 13082; code() in the later checks reads
            // just the low part.
            QCOMPARE(e.number, qint32(0x80040000u | 13082u));
            QCOMPARE(e.description, QStringLiteral("Message already handled by another class"));
            QVERIFY(e.source.endsWith(QStringLiteral(".WindowProc")));
        }
        QCOMPARE(MSubclass::AttachmentCount(&w), 1);
        QCOMPARE(MSubclass::HandlerCount(&w, kMsg), 1);

        // A null window is refused with code 13083.
        QVERIFY_THROWS_EXCEPTION(ChromeError, MSubclass::AttachMessage(&h, nullptr, kMsg));
        try {
            MSubclass::AttachMessage(&h, nullptr, kMsg);
        } catch (const ChromeError& e) {
            QCOMPARE(e.code(), 13083);
            QCOMPARE(e.description, QStringLiteral("Invalid window"));
        }
        QThread other;
        QObject foreign;
        // The thread is never started; moveToThread only changes the object's affinity, which is
        // enough for the attach to be refused with 13084.
        foreign.moveToThread(&other);
        try {
            MSubclass::AttachMessage(&h, &foreign, kMsg);
            QFAIL("a window of another thread was subclassed");
        } catch (const ChromeError& e) {
            QCOMPARE(e.code(), 13084);
            QCOMPARE(e.description, QStringLiteral("Can't modify external window"));
        }
        QCOMPARE(MSubclass::AttachmentCount(&foreign), 0);
        MSubclass::DetachMessage(&h, &w, kMsg);
    }

    void detachingKeepsTheRegistryTrue() {
        QStringList log;
        Target w;
        w.log = &log;
        Handler a(QStringLiteral("a"), HandleInstead, 1, &log), b(QStringLiteral("b"), HandleInstead, 2, &log);
        MSubclass::AttachMessage(&a, &w, kMsg);
        MSubclass::AttachMessage(&a, &w, kOther);
        // Not registered for that message, or not at all: nothing changes.
        MSubclass::DetachMessage(&b, &w, kMsg);
        // Detaching for a message the handler never registered is a no-op, as is detaching a
        // handler that was never attached.
        MSubclass::DetachMessage(&a, &w, wm::make(0x502));
        QCOMPARE(MSubclass::AttachmentCount(&w), 2);
        QCOMPARE(MSubclass::HandlerCount(&w, kMsg), 1);
        // -1 marks a message with no entry at all, unlike 0 for a message whose handlers were all
        // detached.
        QCOMPARE(MSubclass::HandlerCount(&w, wm::make(0x502)), -1);
        MSubclass::DetachMessage(&a, &w, kMsg);
        MSubclass::DetachMessage(&a, &w, kOther);
        // The last detachment takes the filter away; the counts stay at 0.
        QCOMPARE(MSubclass::AttachmentCount(&w), 0);
        QCOMPARE(MSubclass::HandlerCount(&w, kMsg), 0);
        // With no attachments left, the message reaches the old handling alone.
        QCOMPARE(send(&w, kMsg), qintptr(100));
        QCOMPARE(log, QStringList{QStringLiteral("old")});
        // A later attachment subclasses the window again.
        MSubclass::AttachMessage(&b, &w, kMsg);
        QCOMPARE(send(&w, kMsg), qintptr(2));
        MSubclass::DetachMessage(&b, &w, kMsg);
    }

    // A window that ends takes its entries with it: a new window, even one at
    // the same address, starts unsubclassed.
    void aWindowThatEndsTakesItsEntriesWithIt() {
        QStringList log;
        Handler a(QStringLiteral("a"), HandleInstead, 1, &log), b(QStringLiteral("b"), HandleInstead, 2, &log);
        auto* w = new Target;
        MSubclass::AttachMessage(&a, w, kMsg);
        MSubclass::AttachMessage(&a, w, kOther);
        // Deleting the window must drop both of its entries without an explicit detach.
        delete w;
        auto w2 = std::make_unique<Target>();
        // Even if the allocator reuses the old address, the new window has no attachments.
        QCOMPARE(MSubclass::AttachmentCount(w2.get()), 0);
        MSubclass::AttachMessage(&b, w2.get(), kMsg);
        QCOMPARE(send(w2.get(), kMsg), qintptr(2));
        QCOMPARE(log, QStringList{QStringLiteral("b")});
        MSubclass::DetachMessage(&b, w2.get(), kMsg);
    }
};

// Runs every private slot, once per row of its _data table.
QTEST_MAIN(SubclassTest)
#include "chrome_subclass_test.moc"
