// The window itself: its client area inside the frame, the caption buttons
// as callers and accessibility use them, closing through the owner, moving by
// the caption, and its own plain frame when no skin is attached.

#include "controls/chrome/chromewindow.h"
#include "controls/chrome/memdc.h"
#include "support/chrome.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStyleHints>
#include <QTest>
#include <QTimer>

using namespace pk;
using namespace pk::test;

namespace {
// A window whose owner refuses the close while `busy`.
class Refusing : public ChromeWindow {
public:
    bool busy = true;
    int asked = 0;

protected:
    void closeEvent(QCloseEvent* e) override {
        ++asked;
        if (busy) e->ignore();
        else e->accept();
    }
};

// A window the window system moves and sizes: each hand-over is noted, and taken.
class SystemMoved : public ChromeWindow {
public:
    QList<Qt::Edges> asked;
    bool startSystemMoveResize(Qt::Edges edges) override {
        asked << edges;
        return true;
    }
};
} // namespace

class WindowTest : public QObject {
    Q_OBJECT
private slots:
    void theClientFillsTheFrameAndIsReplaced_data() {
        QTest::addColumn<bool>("skinned");
        QTest::addColumn<QRect>("client");
        QTest::newRow("skinned") << true << QRect(10, 48, 620, 422);
        QTest::newRow("own frame") << false << QRect(4, 23, 632, 453);
    }
    void theClientFillsTheFrameAndIsReplaced() {
        QFETCH(bool, skinned);
        QFETCH(QRect, client);
        Skinned s(QSize(640, 480), ChromeWindow::kOverlapped, skinned);
        auto* first = new QLabel(QStringLiteral("client"));
        s.window->setCentralWidget(first);
        QCOMPARE(first->geometry(), client);
        QPointer<QLabel> old = first;
        auto* second = new QLabel(QStringLiteral("second"));
        s.window->setCentralWidget(second);
        QVERIFY(old.isNull());
        QCOMPARE(second->geometry(), client);
        s.window->resize(700, 500);
        QTRY_COMPARE(second->geometry(), client.adjusted(0, 0, 60, 20));
        // A client its owner deletes leaves the window with none, and the
        // window goes on sizing and replacing without it.
        delete second;
        QCOMPARE(s.window->centralWidget(), nullptr);
        s.window->resize(640, 480);
        auto* third = new QLabel(QStringLiteral("third"));
        s.window->setCentralWidget(third);
        QCOMPARE(third->geometry(), client);
    }

    void theCaptionButtonsRunTheirCommands() {
        Skinned s;
        s.window->maximiseButton()->click();
        QTRY_VERIFY(s.window->isMaximized());
        QTRY_COMPARE(s.window->maximiseButton()->accessibleName(), QStringLiteral("还原"));
        s.window->maximiseButton()->click();
        QTRY_VERIFY(!s.window->isMaximized());
        s.window->minimiseButton()->click();
        QTRY_VERIFY(s.window->isMinimized());
        s.window->showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    }

    void closeGoesThroughTheOwner() {
        Refusing w;
        w.resize(400, 300);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.closeButton()->click();
        QCOMPARE(w.asked, 1);
        QVERIFY(w.isVisible());
        w.busy = false;
        w.closeButton()->click();
        QCOMPARE(w.asked, 2);
        QVERIFY(!w.isVisible());
    }

    // Dragging the caption moves the window with the pointer; below the
    // caption nothing moves.
    void draggingTheCaptionMovesTheWindow_data() {
        QTest::addColumn<bool>("skinned");
        QTest::newRow("skinned") << true;
        QTest::newRow("own frame") << false;
    }
    void draggingTheCaptionMovesTheWindow() {
        QFETCH(bool, skinned);
        Skinned s(QSize(400, 300), ChromeWindow::kOverlapped, skinned);
        const QPoint before = s.window->pos();
        const QPoint grab(150, 16);
        QCOMPARE(s.window->hitTest(grab), int(HTCAPTION));
        const QPoint target = s.window->mapToGlobal(grab) + QPoint(50, 30);
        // The move and the release come apart, as a hand gives them.
        bool released = false;
        pressAndThen(*s.window, grab, [&] {
            pointerTo(*s.window, target);
            releaseWhen(*s.window, target, [&] { return s.window->pos() != before; }, &released);
        });
        QTRY_VERIFY(released);
        QCOMPARE(s.window->pos(), before + QPoint(50, 30));
        const QPoint at = s.window->pos();
        const QPoint inside = s.window->mapToGlobal(QPoint(150, 120));
        pressAndThen(*s.window, QPoint(150, 120), [&] {
            pointerTo(*s.window, inside + QPoint(50, 50));
            releaseAt(*s.window, inside + QPoint(50, 50));
        });
        QTest::qWait(20);
        QCOMPARE(s.window->pos(), at);
    }

    // The window system is offered a move or a sizing only while the button is held, at
    // the first drag past the drag distance: a click hands over nothing (it would leave
    // the window following a pointer whose button is up), nor does a press that hardly
    // moves, which the window follows itself; a drag hands over once, and the window
    // itself moves no more.
    void onlyADragIsHandedToTheWindowSystem_data() {
        QTest::addColumn<bool>("skinned");
        QTest::addColumn<QPoint>("grab");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("edges");
        QTest::addColumn<QString>("gesture");
        struct Place {
            const char* name;
            bool skinned;
            QPoint grab;
            int code;
            int edges;
        };
        const Place places[] = {
            {"skinned caption", true, QPoint(150, 16), HTCAPTION, 0},
            {"own caption", false, QPoint(150, 12), HTCAPTION, 0},
            {"skinned left border", true, QPoint(3, 150), HTLEFT, int(Qt::LeftEdge)},
            {"own bottom-right corner", false, QPoint(398, 298), HTBOTTOMRIGHT, int(Qt::BottomEdge | Qt::RightEdge)}};
        for (const Place& p : places)
            for (const char* gesture : {"click", "short", "drag"})
                QTest::addRow("%s, %s", p.name, gesture) << p.skinned << p.grab << p.code << p.edges
                                                         << QString::fromLatin1(gesture);
    }
    void onlyADragIsHandedToTheWindowSystem() {
        QFETCH(bool, skinned);
        QFETCH(QPoint, grab);
        QFETCH(int, code);
        QFETCH(int, edges);
        QFETCH(QString, gesture);
        auto own = std::make_unique<SystemMoved>();
        SystemMoved* w = own.get();
        Skinned s(std::move(own), QSize(400, 300), ChromeWindow::kOverlapped, skinned);
        QCOMPARE(w->hitTest(grab), code);
        const int distance = QGuiApplication::styleHints()->startDragDistance();
        const QPoint by = gesture == QLatin1String("click") ? QPoint()
                          : gesture == QLatin1String("short") ? QPoint(std::max(1, distance - 1), 0)
                                                               : QPoint(-(distance + 30), distance + 20);
        const QRect before = w->geometry();
        const QPoint from = w->mapToGlobal(grab);
        bool released = false;
        pressAndThen(*w, grab, [&] {
            if (!by.isNull()) pointerTo(*w, from + by);
            releaseWhen(*w, from + by, [&] {
                if (by.isNull()) return true;
                return gesture == QLatin1String("drag") ? !w->asked.isEmpty() : w->geometry() != before;
            }, &released);
        });
        QTRY_VERIFY(released);
        // The button is up: the pointer moves the window no more, and nothing is handed over.
        pointerTo(*w, from + by + QPoint(25, 25));
        QTest::qWait(20);
        if (gesture == QLatin1String("drag")) {
            QCOMPARE(w->asked, QList<Qt::Edges>{Qt::Edges(edges)});
            QCOMPARE(w->geometry(), before);
        } else {
            QCOMPARE(w->asked, QList<Qt::Edges>());
            QCOMPARE(w->geometry() == before, gesture == QLatin1String("click"));
        }
    }

    // Without a skin the window draws and answers a plain frame of its own.
    void theOwnFrame_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("code");
        QTest::newRow("left border") << QPoint(1, 150) << int(HTLEFT);
        QTest::newRow("bottom-right") << QPoint(398, 298) << int(HTBOTTOMRIGHT);
        QTest::newRow("caption") << QPoint(200, 12) << int(HTCAPTION);
        QTest::newRow("icon") << QPoint(8, 12) << int(HTSYSMENU);
        QTest::newRow("close") << QPoint(385, 12) << int(HTCLOSE);
        QTest::newRow("client") << QPoint(200, 150) << int(HTCLIENT);
    }
    void theOwnFrame() {
        QFETCH(QPoint, at);
        QFETCH(int, code);
        Skinned s(QSize(400, 300), ChromeWindow::kOverlapped, false);
        QCOMPARE(s.window->hitTest(at), code);
        const QImage shot = s.shot();
        const QColor caption = colorOf(TranslateColor(s.window->isActiveWindow() ? kColorActiveCaption : kColorInactiveCaption));
        QCOMPARE(QColor(shot.pixel(200, 20)), caption);
    }

    void theOwnCloseButtonClosesOnItsOwnRelease() {
        Refusing w;
        w.resize(400, 300);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        press(w, QPoint(385, 12));
        release(w, QPoint(200, 12));
        QTest::qWait(20);
        QCOMPARE(w.asked, 0);
        press(w, QPoint(385, 12));
        release(w, QPoint(385, 12));
        QTRY_COMPARE(w.asked, 1);
    }
};

QTEST_MAIN(WindowTest)
#include "chrome_window_test.moc"
