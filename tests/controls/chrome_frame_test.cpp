// The frame engine: margins, the hit-test codes at corners, borders, caption,
// window-menu zone and menu band, the messages it passes to the window's own
// handling, caption drags and border sizing, and the Alt+key filter.

#include "controls/chrome/chromewindow.h"
#include "controls/chrome/ncengine.h"
#include "support/chrome.h"

#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <map>

using namespace pk;
using namespace pk::test;

namespace {

// A window that counts what reaches its own handling and marks two answers.
class CountingWindow : public ChromeWindow {
public:
    // Per message type, how many times it reached the window's own handling; tests read a count
    // before and after one send to prove exactly one pass-through.
    std::map<int, int> calls;

protected:
    // Runs the base handling first, so its side effects such as shrinking the rectangle still
    // happen, then replaces two answers with marker values (77 and 5) that let a test tell the
    // window's answer from one the engine made up.
    qintptr defaultWindowProc(ChromeMessage* m) override {
        ++calls[m->type()];
        const qintptr r = ChromeWindow::defaultWindowProc(m);
        // Only the measure without the window's rectangles (wParam 0) is marked; other NcCalcSize
        // calls keep the base result.
        if (m->type() == wm::NcCalcSize && m->wParam == 0) return 77;
        if (m->type() == wm::NcActivate) return 5;
        return r;
    }
};

// A modifier with the skin's margins that records what the engine asks of it.
class Modifier : public INCAreaModifier {
public:
    explicit Modifier(ChromeWindow* w) : w_(w) {}
    ChromeWindow* hwnd() const override { return w_; }
    // With a 400 × 300 window these margins leave a client of 400 − 10 − 10 = 380 by 300 − 48 − 10
    // = 242 at (10, 48), which is what the margin test expects.
    void GetTopMarginHeight(int& cy) override { cy = 48; }
    void GetLeftMarginWidth(int& cx) override { cx = 10; }
    void GetRightMarginWidth(int& cx) override { cx = 10; }
    void GetBottomMarginHeight(int& cy) override { cy = 10; }
    // Counts only; the activation test needs the count to rise before the answer comes back.
    void NCPaint(QImage*, int, int, int, int) override { ++paints; }
    // Leaves the engine's code untouched outside menuAt; menuAt starts empty, so by default the
    // modifier never changes a code.
    void HitTest(int x, int y, int& code) override {
        if (menuAt.contains(x, y)) code = HTMENU;
    }
    void NCMouseDown(int, int, bool&, QImage*, int, int, int, int) override { ++downs; }
    void NCMouseUp(int, int, QImage*, int, int, int, int) override { ++ups; }
    // Records every key it is offered but claims only 'F', so Alt+F is swallowed and any other
    // offered key still reaches the client.
    bool AltKeyAccelerator(int vKey) override {
        keys << vKey;
        return vKey == 'F';
    }
    QRect menuAt;
    int paints = 0, downs = 0, ups = 0;
    QList<int> keys;

private:
    ChromeWindow* w_;
};

// A client that records the keys it is given.
class KeyRecorder : public QWidget {
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* e) override { keys << e->key(); }
};

// The order matters: the style is set before the window is shown, the engine attaches only after
// the window is exposed, Display binds it to the window, and focus goes to the client last so key
// clicks land on the recorder.
struct Engine {
    explicit Engine(QSize size = QSize(400, 300), quint32 style = ChromeWindow::kOverlapped) {
        window.setWindowStyle(style);
        client = new KeyRecorder;
        client->setFocusPolicy(Qt::StrongFocus);
        window.setCentralWidget(client);
        window.resize(size);
        window.move(200, 150);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) qWarning("not exposed");
        engine.Attach(&modifier);
        engine.Display(&window);
        client->setFocus();
    }
    // The engine is always detached here, before the members are destroyed.
    ~Engine() { engine.Detach(); }
    CountingWindow window;
    // Declared after window, since it takes the window's address.
    Modifier modifier{&window};
    cNCCalcSize engine;
    KeyRecorder* client = nullptr;
};

// Overlapped without the thick frame: no sizing border, so corners and borders answer HTCLIENT
// while the caption and window-menu zone stay.
constexpr quint32 kFixed = ChromeWindow::kOverlapped & ~ChromeWindow::WS_THICKFRAME;

} // namespace

class FrameTest : public QObject {
    Q_OBJECT
private slots:
    // No keyboard filter may exist before any engine attaches; later tests check its install and
    // removal against this.
    void initTestCase() { QVERIFY(!mDeclares::KeyboardHookInstalled()); }

    // A 400 × 300 window; margins 10, 48, 10, 10; caption height 19.
    void hitTestCodes_data() {
        // The margin edges are inclusive: x or y equal to 10 is still frame, 11 is inside; the
        // bottom band starts at 300 − 10 = 290 and the right border at 400 − 10 = 390.
        QTest::addColumn<quint32>("style");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("code");
        const quint32 s = ChromeWindow::kOverlapped;
        QTest::newRow("top-left corner") << s << QPoint(0, 0) << int(HTTOPLEFT);
        QTest::newRow("top-left, inner edge") << s << QPoint(10, 10) << int(HTTOPLEFT);
        QTest::newRow("top-right corner") << s << QPoint(399, 0) << int(HTTOPRIGHT);
        QTest::newRow("bottom-left corner") << s << QPoint(0, 290) << int(HTBOTTOMLEFT);
        QTest::newRow("left, above the bottom band") << s << QPoint(0, 289) << int(HTLEFT);
        QTest::newRow("bottom-right corner") << s << QPoint(399, 299) << int(HTBOTTOMRIGHT);
        QTest::newRow("left border") << s << QPoint(10, 150) << int(HTLEFT);
        QTest::newRow("right border") << s << QPoint(390, 150) << int(HTRIGHT);
        QTest::newRow("top band") << s << QPoint(200, 10) << int(HTTOP);
        QTest::newRow("bottom border") << s << QPoint(200, 290) << int(HTBOTTOM);
        // The caption spans rows 11 to 29, its 19 rows under the top band; row 30 starts the menu
        // band, which counts as client.
        QTest::newRow("caption, first row") << s << QPoint(200, 11) << int(HTCAPTION);
        QTest::newRow("caption, last row") << s << QPoint(200, 29) << int(HTCAPTION);
        QTest::newRow("menu band") << s << QPoint(200, 30) << int(HTCLIENT);
        // The window-menu zone ends at x = 19; one pixel further right is caption.
        QTest::newRow("window-menu zone") << s << QPoint(19, 20) << int(HTSYSMENU);
        QTest::newRow("right of the window-menu zone") << s << QPoint(20, 20) << int(HTCAPTION);
        QTest::newRow("client") << s << QPoint(11, 150) << int(HTCLIENT);
        // A point past the right edge gets HTCLIENT, not a frame code.
        QTest::newRow("outside") << s << QPoint(400, 5) << int(HTCLIENT);
        QTest::newRow("fixed: corner") << kFixed << QPoint(0, 0) << int(HTCLIENT);
        QTest::newRow("fixed: left border") << kFixed << QPoint(5, 150) << int(HTCLIENT);
        QTest::newRow("fixed: bottom border") << kFixed << QPoint(200, 295) << int(HTCLIENT);
        QTest::newRow("fixed: caption") << kFixed << QPoint(200, 20) << int(HTCAPTION);
        QTest::newRow("fixed: window-menu zone") << kFixed << QPoint(15, 20) << int(HTSYSMENU);
    }
    void hitTestCodes() {
        QFETCH(quint32, style);
        QFETCH(QPoint, at);
        QFETCH(int, code);
        Engine e(QSize(400, 300), style);
        QCOMPARE(e.window.hitTest(at), code);
    }

    // The menu band belongs to the client, also when the modifier calls it a menu.
    void aMenuAnswerBecomesClient() {
        Engine e;
        e.modifier.menuAt = QRect(100, 30, 50, 15);
        // The modifier answers HTMENU here; the engine keeps that as its last code but hands the
        // window HTCLIENT.
        QCOMPARE(e.window.hitTest(QPoint(120, 35)), int(HTCLIENT));
        QCOMPARE(e.engine.lastHitCode(), int(HTMENU));
        // Same column above the menu band: menuAt misses, so the engine's own caption code stands.
        QCOMPARE(e.window.hitTest(QPoint(120, 20)), int(HTCAPTION));
    }

    void theModifierGivesTheMargins() {
        Engine e;
        QCOMPARE(e.window.clientRect(), QRect(10, 48, 380, 242));
        QCOMPARE(e.client->geometry(), QRect(10, 48, 380, 242));
        // A measure without the window's rectangles is the window's own affair.
        const int before = e.window.calls[wm::NcCalcSize];
        QRect r(0, 0, 100, 100);
        QCOMPARE(e.window.sendMessage(wm::NcCalcSize, 0, 0, &r), qintptr(77));
        QCOMPARE(e.window.calls[wm::NcCalcSize], before + 1);
        QCOMPARE(r, QRect(0, 0, 100, 100).adjusted(ChromeWindow::kFrameX, ChromeWindow::kFrameY + ChromeWindow::kCaptionY,
                                                   -ChromeWindow::kFrameX, -ChromeWindow::kFrameY));
        // Detached, the window measures its own frame again.
        e.engine.Detach();
        // After detaching, a frame change makes the window measure itself: 4 on three sides and 23
        // at the top instead of the skin's margins.
        e.window.frameChanged();
        QCOMPARE(e.window.clientRect(), QRect(0, 0, 400, 300).adjusted(4, 23, -4, -4));
    }

    void activationReachesTheOwnHandlingOnceAndRepaints() {
        Engine e;
        // Both states are tried in turn; each must pass through once, return the window's 5,
        // repaint the frame first, and leave WindowActive matching wParam.
        for (int active : {0, 1}) {
            const int calls = e.window.calls[wm::NcActivate], paints = e.modifier.paints;
            QCOMPARE(e.window.sendMessage(wm::NcActivate, active), qintptr(5));
            QCOMPARE(e.window.calls[wm::NcActivate], calls + 1);
            QVERIFY(e.modifier.paints > paints);  // painted before the answer
            QCOMPARE(e.engine.WindowActive(), active == 1);
        }
    }

    // The window's menu goes to the engine; the window shows none itself.
    void theEngineTakesTheWindowsMenu() {
        ChromeWindow w;
        QMenu menu;
        w.setMenu(&menu);
        Modifier m(&w);
        cNCCalcSize engine;
        w.resize(300, 200);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        engine.Attach(&m);
        engine.Display(&w);
        // Display takes the window's menu over; the pointer over the caption checks the window has
        // not got it back.
        QCOMPARE(engine.hMenu(), &menu);
        movePointer(w, QPoint(150, 20));
        QCOMPARE(w.menu(), nullptr);
        QCOMPARE(engine.hMenu(), &menu);
    }

    void aPressOnABorderSizesTheWindow_data() {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        // The rectangle holds deltas: its top-left adds to the window's left and top, its
        // bottom-right to its right and bottom.
        QTest::addColumn<QRect>("grown");  // left, top, right, bottom added
        // A press at x = 3 on the left border dragged to x = −27 moves the left edge by −30; the
        // 10-pixel vertical drift is ignored by a side border.
        QTest::newRow("left") << QPoint(3, 150) << QPoint(-27, 160) << QRect(QPoint(-30, 0), QPoint(0, 0));
        QTest::newRow("bottom-right") << QPoint(398, 298) << QPoint(438, 318) << QRect(QPoint(0, 0), QPoint(40, 20));
        QTest::newRow("top") << QPoint(200, 2) << QPoint(200, 12) << QRect(QPoint(0, 10), QPoint(0, 0));
    }
    void aPressOnABorderSizesTheWindow() {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QRect, grown);
        Engine e;
        const QRect before = e.window.geometry();
        // Mapped before the press, since sizing moves the window and later mapping would shift the
        // target.
        const QPoint target = e.window.mapToGlobal(to);
        press(e.window, from);
        pointerTo(e.window, target);
        releaseAt(e.window, target);
        // Polled because the resize arrives asynchronously after the release.
        QTRY_COMPARE(e.window.geometry(), QRect(QPoint(before.left() + grown.left(), before.top() + grown.top()),
                                                QPoint(before.right() + grown.right(), before.bottom() + grown.bottom())));
        // The engine passed the press on: the modifier saw it, and the release.
        QCOMPARE(e.modifier.downs, 1);
        QCOMPARE(e.modifier.ups, 1);
    }

    // Pressing the caption of an inactive window brings it forward and moves it
    // with the pointer until the button goes up; a maximised window stays.
    void draggingTheCaption_data() {
        QTest::addColumn<bool>("maximised");
        QTest::newRow("normal") << false;
        QTest::newRow("maximised") << true;
    }
    void draggingTheCaption() {
        QFETCH(bool, maximised);
        Engine e;
        // A second window is made active so the dragged one starts inactive and the press has to
        // bring it forward.
        ChromeWindow other;
        other.resize(200, 100);
        other.move(700, 500);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        other.activateWindow();
        QTRY_VERIFY(other.isActiveWindow());
        QTRY_VERIFY(!e.engine.WindowActive());
        if (maximised) {
            e.window.showMaximized();
            QTRY_COMPARE(e.window.geometry(), e.window.screen()->availableGeometry());
        }
        const QPoint before = e.window.pos();
        // Row 20 lies inside the caption rows, away from the window-menu zone.
        const QPoint grab(200, 20);
        const QPoint start = e.window.mapToGlobal(grab);
        const QPoint target = start + QPoint(40, 25);
        bool released = false;
        pressAndThen(e.window, grab, [&] {
            QCursor::setPos(target);
            // Let go once the window has followed (a maximised one never does).
            releaseWhen(e.window, target, [&] { return e.window.pos() != before; }, &released, maximised ? 200 : 3000);
        });
        QTRY_VERIFY(released);
        // The release must have really happened, or later tests would start with the button held.
        QVERIFY(!(QGuiApplication::mouseButtons() & Qt::LeftButton));
        QTRY_VERIFY(e.window.isActiveWindow());
        QCOMPARE(e.window.pos(), maximised ? before : before + QPoint(40, 25));
        QCOMPARE(e.modifier.downs, 0);  // a drag, not a press the modifier handles
    }

    // Alt+key of the active window reaches the first registered engine whose
    // window is active; the skip list never reaches a modifier.
    void altKeysGoToTheActiveEngine_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("aActive");
        QTest::addColumn<bool>("bActive");
        QTest::addColumn<int>("toA");
        QTest::addColumn<int>("toB");
        QTest::addColumn<bool>("swallowed");
        const int alt = Qt::AltModifier;
        QTest::newRow("Alt+F, used") << int(Qt::Key_F) << alt << true << false << int('F') << 0 << true;
        QTest::newRow("Alt+X, not used") << int(Qt::Key_X) << alt << true << false << int('X') << 0 << false;
        QTest::newRow("Alt+1") << int(Qt::Key_1) << alt << true << false << int('1') << 0 << false;
        QTest::newRow("both active: the first") << int(Qt::Key_F) << alt << true << true << int('F') << 0 << true;
        QTest::newRow("only the second active") << int(Qt::Key_F) << alt << false << true << 0 << int('F') << true;
        QTest::newRow("none active") << int(Qt::Key_F) << alt << false << false << 0 << 0 << false;
        // These rows form the skip list: Alt+F4, Alt alone, Alt+Esc, Alt+Delete, Ctrl+Alt and a
        // key without Alt reach no modifier and are not swallowed.
        QTest::newRow("Alt+F4") << int(Qt::Key_F4) << alt << true << false << 0 << 0 << false;
        QTest::newRow("Ctrl+Alt+F") << int(Qt::Key_F) << int(alt | Qt::ControlModifier) << true << false << 0 << 0 << false;
        QTest::newRow("Alt alone") << int(Qt::Key_Alt) << alt << true << false << 0 << 0 << false;
        QTest::newRow("Alt+Esc") << int(Qt::Key_Escape) << alt << true << false << 0 << 0 << false;
        QTest::newRow("Alt+Delete") << int(Qt::Key_Delete) << alt << true << false << 0 << 0 << false;
        QTest::newRow("F without Alt") << int(Qt::Key_F) << 0 << true << false << 0 << 0 << false;
    }
    void altKeysGoToTheActiveEngine() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, aActive);
        QFETCH(bool, bActive);
        QFETCH(int, toA);
        QFETCH(int, toB);
        QFETCH(bool, swallowed);
        // Registered in construction order, so a is client 1 and b client 2; the first active one
        // in that order gets the key.
        Engine a, b(QSize(300, 200));
        QCOMPARE(mDeclares::FindHookClient(&a.engine), 1);
        QCOMPARE(mDeclares::FindHookClient(&b.engine), 2);
        a.window.activateWindow();
        QTRY_VERIFY(a.client->hasFocus());
        // Activity is set by messages, not by real focus: the keys always go to a's window, but
        // the engine routes them by its own active flag.
        a.window.sendMessage(wm::NcActivate, aActive);
        b.window.sendMessage(wm::NcActivate, bActive);
        a.client->keys.clear();
        QTest::keyClick(a.window.windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(a.modifier.keys, toA ? QList<int>{toA} : QList<int>{});
        QCOMPARE(b.modifier.keys, toB ? QList<int>{toB} : QList<int>{});
        // A swallowed key never reaches the client; any other key does.
        QCOMPARE(a.client->keys.contains(key), !swallowed);
    }

    void detachingTwiceIsHarmlessAndTheLastTakesTheFilter() {
        auto a = std::make_unique<Engine>();
        auto b = std::make_unique<Engine>();
        QVERIFY(mDeclares::KeyboardHookInstalled());
        a->engine.Detach();
        // The second Detach finds nothing to undo; a leaves the list, b moves up to 1, and the
        // filter stays while any engine is registered.
        a->engine.Detach();
        QCOMPARE(mDeclares::FindHookClient(&a->engine), 0);
        QCOMPARE(mDeclares::FindHookClient(&b->engine), 1);
        QVERIFY(mDeclares::KeyboardHookInstalled());
        QCOMPARE(MSubclass::AttachmentCount(&a->window), 0);
        b.reset();
        // Destroying b detaches the last engine, which removes the filter.
        QVERIFY(!mDeclares::KeyboardHookInstalled());
        // A window that ends first leaves its engine detached.
        auto c = std::make_unique<Engine>();
        ChromeWindow* w = new ChromeWindow;
        Modifier m(w);
        cNCCalcSize engine;
        engine.Attach(&m);
        // Deleting the window first must clear the engine's window and take it off the client
        // list, so the later Detach has nothing to undo.
        delete w;
        QCOMPARE(engine.window(), nullptr);
        QCOMPARE(mDeclares::FindHookClient(&engine), 0);
        engine.Detach();
    }
};

QTEST_MAIN(FrameTest)
#include "chrome_frame_test.moc"
