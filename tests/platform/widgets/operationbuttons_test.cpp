// The buttons of an operation give the focus back when it ends: to the control
// that started it, or the next enabled button, unless the player moved it meanwhile.

#include "platform/widgets/operationbuttons.h"
#include "platform/widgets/widgetprompt.h"
#include "support/whenmodal.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <array>
#include <functional>
#include <memory>

using namespace pk;

namespace {

// An entry box, three operation buttons (the last two in a frame of their own), a
// stop button shown only while the operation runs, and a read-only box after them
// in the tab chain, where Qt puts the focus when the buttons are disabled.
struct Window {
    QWidget window;
    QLineEdit* entry = new QLineEdit(&window);
    QPushButton* first = new QPushButton(QStringLiteral("初始化..."), &window);
    QWidget* frame = new QWidget(&window);
    QPushButton* second = new QPushButton(QStringLiteral("过滤缩水"), frame);
    QPushButton* third = new QPushButton(QStringLiteral("精选号码"), frame);
    QPushButton* stop = new QPushButton(QStringLiteral("停止"), &window);
    QPlainTextEdit* steps = new QPlainTextEdit(&window);
    OperationButtons operations{{first, second, third}, {stop}};

    Window() {
        auto* inner = new QVBoxLayout(frame);
        inner->addWidget(second);
        inner->addWidget(third);
        auto* l = new QVBoxLayout(&window);
        for (QWidget* w : {static_cast<QWidget*>(entry), static_cast<QWidget*>(first), frame, static_cast<QWidget*>(stop),
                           static_cast<QWidget*>(steps)})
            l->addWidget(w);
        steps->setReadOnly(true);
        stop->hide();
        window.show();
        window.activateWindow();
    }
    QPushButton* button(int i) const { return std::array{first, second, third}.at(size_t(i)); }
    // One operation as the pages run one: the buttons disabled and 停止 shown, `during`
    // while it runs, then the buttons enabled before 停止 goes.
    void run(const std::function<void()>& during) {
        operations.setEnabled(false);
        stop->show();
        if (during) during();
        operations.setEnabled(true);
        stop->hide();
    }
};


} // namespace

class OperationButtonsTest : public QObject {
    Q_OBJECT
private slots:
    // Where the focus is once the operation started from `start` has ended.
    void focusComesBack_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("during");
        QTest::addColumn<QString>("after");
        QTest::newRow("back to the first") << 0 << "" << "初始化...";
        QTest::newRow("back to the last") << 2 << "" << "精选号码";
        QTest::newRow("after a message box") << 1 << "message" << "过滤缩水";
        QTest::newRow("after 停止 was pressed") << 0 << "stop" << "初始化...";
        QTest::newRow("still disabled: the next enabled") << 1 << "frame stays disabled" << "初始化...";
        QTest::newRow("moved on purpose: stays") << 0 << "entry" << "entry";
    }
    void focusComesBack() {
        QFETCH(int, start);
        QFETCH(QString, during);
        QFETCH(QString, after);
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.button(start)->setFocus(Qt::TabFocusReason);
        QVERIFY(w.button(start)->hasFocus());
        w.run([&] {
            // Qt moved the focus on to the read-only box.
            QVERIFY(w.steps->hasFocus());
            if (during == QLatin1String("message")) {
                // A real box takes the focus and gives it back to the window when it closes.
                WidgetPrompt prompt(&w.window);
                whenModal([](QWidget* box) { qobject_cast<QMessageBox*>(box)->accept(); });
                prompt.message(QStringLiteral("一共为您精心挑选了 5 注号码！"), BoxIcon::Information);
            } else if (during == QLatin1String("stop")) {
                QTest::keyClick(w.steps, Qt::Key_Backtab, Qt::ShiftModifier);
                QVERIFY(w.stop->hasFocus());
            } else if (during == QLatin1String("frame stays disabled")) {
                w.frame->setEnabled(false);
            } else if (during == QLatin1String("entry")) {
                w.entry->setFocus(Qt::MouseFocusReason);
            }
        });
        // The window system activates the window again once the box has gone.
        if (!QApplication::activeWindow()) w.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        const QWidget* focus = QApplication::focusWidget();
        const QString now = focus == w.entry ? QStringLiteral("entry")
                            : qobject_cast<const QPushButton*>(focus) ? qobject_cast<const QPushButton*>(focus)->text()
                                                                      : focus->metaObject()->className();
        QCOMPARE(now, after);
    }

    // A player gone to another window meanwhile stays there; the operation's window
    // gives the button the focus once it is active again.
    void anotherWindowKeepsTheFocus() {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.second->setFocus(Qt::TabFocusReason);
        QLineEdit other;
        w.run([&] {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            other.setFocus(Qt::ActiveWindowFocusReason);
        });
        QCoreApplication::processEvents();
        QVERIFY(other.isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), &other);
        QCOMPARE(w.window.focusWidget(), w.second);
        w.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QCOMPARE(QApplication::focusWidget(), w.second);
    }

    // Focus elsewhere when the operation started: disabling moves nothing, and
    // nothing is moved at the end.
    void focusElsewhereIsLeftAlone() {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.entry->setFocus(Qt::TabFocusReason);
        w.run([&] { QVERIFY(w.entry->hasFocus()); });
        QCOMPARE(QApplication::focusWidget(), w.entry);
        for (int i = 0; i < 3; ++i) QVERIFY(w.button(i)->isEnabled());
    }
};

QTEST_MAIN(OperationButtonsTest)
#include "operationbuttons_test.moc"
