// Input and events: mouse, keyboard, access key and focus, the order of the
// events they raise, check and option modes with their groups, the hover
// timer, drag and drop, and what assistive technology sees.

#include "support/buttonfixture.h"

#include "controls/button/optiongroups.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>

using namespace pk;

namespace {
// Every event a button raises, in order, with its arguments.
struct Recorder {
    // Entries for a button are kept in the order its signals fire, one string per event.
    QStringList log;
    // The signals pass their arguments by reference; the recorder only reads them.
    explicit Recorder(QxButton* b) {
        QObject::connect(b, &QxButton::MouseDown, [this](short& btn, short& sh, float&, float&) { log << QStringLiteral("MouseDown %1 %2").arg(btn).arg(sh); });
        QObject::connect(b, &QxButton::MouseUp, [this](short& btn, short& sh, float&, float&) { log << QStringLiteral("MouseUp %1 %2").arg(btn).arg(sh); });
        QObject::connect(b, &QxButton::KeyDown, [this](short& k, short&) { log << QStringLiteral("KeyDown %1").arg(k); });
        QObject::connect(b, &QxButton::KeyPress, [this](short& k) { log << QStringLiteral("KeyPress %1").arg(k); });
        QObject::connect(b, &QxButton::KeyUp, [this](short& k, short&) { log << QStringLiteral("KeyUp %1").arg(k); });
        // The bool is logged as 1 or 0, so entering reads "MouseOnButton 1".
        QObject::connect(b, &QxButton::MouseOnButton, [this](bool& on) { log << QStringLiteral("MouseOnButton %1").arg(on); });
        QObject::connect(b, &QxButton::Click, [this] { log << QStringLiteral("Click"); });
        QObject::connect(b, &QxButton::DoubleClick, [this](short& btn) { log << QStringLiteral("DoubleClick %1").arg(btn); });
    }
    // Clears after joining, so each check sees only the events since the last take; an empty log
    // gives an empty string.
    QString take() {
        const QString s = log.join(QStringLiteral(", "));
        log.clear();
        return s;
    }
};

// One tick of `timer`, given by the test: its timeout runs now, whatever the clock.
void tick(QTimer* timer) {
    // A QTimerEvent carrying the timer's own id is delivered synchronously, so the QTimer emits
    // timeout at once while its own schedule stays as it was.
    QTimerEvent e(timer->timerId());
    QCoreApplication::sendEvent(timer, &e);
}

// Catches the key presses a widget receives.
struct KeyCatcher : QObject {
    QList<int> keys;
    QList<quint32> scanCodes;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            keys << static_cast<QKeyEvent*>(e)->key();
            scanCodes << static_cast<QKeyEvent*>(e)->nativeScanCode();
        }
        // Returning false lets every key go on to its target; the filter only watches.
        return false;
    }
};
} // namespace

class ButtonInputTest : public QObject {
    Q_OBJECT

    test::ButtonForm* form = nullptr;

    // The mode is written into the property bag before construction, so the button is born in that
    // mode and, for option buttons, in its container's group. A button given a parent is placed
    // and shown here; otherwise the form does both.
    QxButton* add(int y, int mode = QxButton::CommandButtonMode, QWidget* parent = nullptr) {
        PropertyBag bag = QxButton::standardBag();
        bag.writeInt(QStringLiteral("Mode"), mode);
        QxButton* b = parent ? new QxButton(bag, parent) : form->add(QRect(10, y, 100, 30), bag);
        if (parent) {
            b->setGeometry(10, y, 100, 30);
            b->show();
        }
        return b;
    }

private slots:
    void init() {
        // The cursor is moved away before and after each test, so a hover cannot carry over into
        // the next one.
        test::cursorAway();
        form = new test::ButtonForm;
        QVERIFY(form->showActive());
    }
    void cleanup() {
        delete form;
        form = nullptr;
        test::cursorAway();
    }

    // Rows give the mode as a plain number: 0 for the command rows, 1 for the check box row. In
    // the events column, the first number after a mouse event is the button (1 left, 2 right) and
    // the second is shift (1 held).
    void mouseEventsInOrder_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("events");
        QTest::newRow("left click") << 0 << "left" << "MouseDown 1 0, MouseUp 1 0, Click";
        QTest::newRow("with shift") << 0 << "shift left" << "MouseDown 1 1, MouseUp 1 1, Click";
        QTest::newRow("right click: no Click") << 0 << "right" << "MouseDown 2 0, MouseUp 2 0";
        QTest::newRow("released outside: no Click") << 0 << "out" << "MouseDown 1 0, MouseUp 1 0";
        QTest::newRow("double click: one Click") << 0 << "double" << "MouseDown 1 0, MouseUp 1 0, Click, DoubleClick 1, MouseDown 1 0, MouseUp 1 0";
        // Here a second press comes before the double-click event, so DoubleClick falls between
        // that press and its release, and there is still only one Click.
        QTest::newRow("double click with its second press") << 0 << "double with press"
                                                            << "MouseDown 1 0, MouseUp 1 0, Click, MouseDown 1 0, DoubleClick 1, MouseUp 1 0";
        QTest::newRow("check box") << 1 << "left" << "MouseDown 1 0, MouseUp 1 0, Click";
    }
    void mouseEventsInOrder() {
        QFETCH(int, mode);
        QFETCH(QString, gesture);
        QFETCH(QString, events);
        QxButton* b = add(10, mode);
        Recorder r(b);
        const QPoint c = b->rect().center();
        if (gesture == QLatin1String("left")) {
            QTest::mouseClick(b, Qt::LeftButton, {}, c);
        } else if (gesture == QLatin1String("shift left")) {
            QTest::mouseClick(b, Qt::LeftButton, Qt::ShiftModifier, c);
        } else if (gesture == QLatin1String("right")) {
            QTest::mouseClick(b, Qt::RightButton, {}, c);
        } else if (gesture == QLatin1String("out")) {
            QTest::mousePress(b, Qt::LeftButton, {}, c);
            // The release lands outside the 100 × 30 button, so the press raises no Click.
            QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(300, 200));
        } else if (gesture.startsWith(QLatin1String("double"))) {
            QTest::mouseClick(b, Qt::LeftButton, {}, c);
            if (gesture.endsWith(QLatin1String("press"))) QTest::mousePress(b, Qt::LeftButton, {}, c);
            // The double-click event is built and sent by hand so it arrives exactly between the
            // click and the final release.
            QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(c), b->mapToGlobal(QPointF(c)), Qt::LeftButton, Qt::LeftButton, {});
            QApplication::sendEvent(b, &dbl);
            QTest::mouseRelease(b, Qt::LeftButton, {}, c);
        }
        QCOMPARE(r.take(), events);
        // After a single left click, a check box is checked.
        if (mode == QxButton::CheckBoxMode) QVERIFY(b->Value());
    }

    void checkBoxTogglesOptionButtonSelects() {
        QxButton* check = add(10, QxButton::CheckBoxMode);
        QSignalSpy checkClicks(check, &QxButton::Click);
        QTest::mouseClick(check, Qt::LeftButton);
        QVERIFY(check->Value());
        QTest::mouseClick(check, Qt::LeftButton);
        QVERIFY(!check->Value());
        // Both toggles raise Click, turning the box on and then off again.
        QCOMPARE(checkClicks.count(), 2);

        auto* frame = new QWidget(form);
        frame->setGeometry(150, 0, 200, 200);
        frame->show();
        QxButton* a = add(10, QxButton::OptionButtonMode, frame);
        // Both option buttons sit in the same frame, so they form one group apart from the check
        // box on the form.
        QxButton* b = add(50, QxButton::OptionButtonMode, frame);
        QSignalSpy aClicks(a, &QxButton::Click), bClicks(b, &QxButton::Click);
        QTest::mouseClick(a, Qt::LeftButton);
        QVERIFY(a->Value());
        QTest::mouseClick(a, Qt::LeftButton);  // the selected one: nothing at all
        QCOMPARE(aClicks.count(), 1);
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY(b->Value());
        // Selecting b clears a without raising Click on a.
        QVERIFY(!a->Value());
        QCOMPARE(aClicks.count(), 1);
        QCOMPARE(bClicks.count(), 1);
        // The check box on the form is in no group.
        check->setValue(true);
        // Checking the box leaves b selected, because the box is not in the frame's group.
        QVERIFY(b->Value());
    }

    void keyboardEventsInOrder_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("events");
        // Space raises Click before KeyUp on a command button, but after KeyUp on a check box.
        QTest::newRow("space, command: Click before KeyUp") << 0 << int(Qt::Key_Space) << "KeyDown 32, KeyPress 32, Click, KeyUp 32";
        QTest::newRow("space, check box: KeyUp before Click") << 1 << int(Qt::Key_Space) << "KeyDown 32, KeyPress 32, KeyUp 32, Click";
        // Return clicks only the focused command button and raises no key events; on a check box
        // it does nothing.
        QTest::newRow("Enter on the focused button") << 0 << int(Qt::Key_Return) << "Click";
        QTest::newRow("Enter on a check box: nothing") << 1 << int(Qt::Key_Return) << "";
        // KeyDown carries the key code, 81 for Qt::Key_Q, and KeyPress carries the character, 113
        // for lowercase q.
        QTest::newRow("a letter") << 0 << int(Qt::Key_Q) << "KeyDown 81, KeyPress 113, KeyUp 81";
        QTest::newRow("shift alone") << 0 << int(Qt::Key_Shift) << "KeyDown 16";
        // An arrow key on a command button raises nothing on the button; it is passed on to the
        // container, which the filter below catches.
        QTest::newRow("arrow on a command button: to the container") << 0 << int(Qt::Key_Down) << "";
        QTest::newRow("arrow on an option button: selects it") << 2 << int(Qt::Key_Right) << "Click";
    }
    void keyboardEventsInOrder() {
        QFETCH(int, mode);
        QFETCH(int, key);
        QFETCH(QString, events);
        QxButton* b = add(10, mode);
        if (mode == QxButton::OptionButtonMode) {
            // Another member is selected, so the focus alone selects nothing.
            add(50, mode)->setValue(true);
        }
        b->setFocus();
        // Focus-in is handled before the recorder exists, so only the key's own events are logged.
        QApplication::processEvents();
        Recorder r(b);
        KeyCatcher container;
        // The filter on the form records any key the button hands on to its container.
        form->installEventFilter(&container);
        QTest::keyClick(b, Qt::Key(key));
        QApplication::processEvents();
        QCOMPARE(r.take(), events);
        if (key == Qt::Key_Down) {
            QCOMPARE(container.keys, QList<int>{Qt::Key_Down});
            QCOMPARE(container.scanCodes, QList<quint32>{0x50});
        }
        // Both the arrow row and the Return row leave the focused option button selected.
        if (mode == QxButton::OptionButtonMode) QVERIFY(b->Value());
    }

    // Holding Space shows the pressed look once; the repeats raise only KeyDown.
    void heldSpaceRepeatsOnlyKeyDown() {
        QxButton* b = add(10);
        b->setFocus();
        Recorder r(b);
        QTest::keyPress(b, Qt::Key_Space);
        const QImage pressed = test::shown(b);
        // The repeat flag is true; a repeated press raises KeyDown and KeyPress again but does not
        // repaint the button.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, {}, QStringLiteral(" "), true);
        QApplication::sendEvent(b, &repeat);
        QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Space, {}, QStringLiteral(" "), true);
        // A repeated release neither ends the pressed look nor raises KeyUp or Click.
        QApplication::sendEvent(b, &repeatUp);
        QCOMPARE(test::shown(b), pressed);
        QTest::keyRelease(b, Qt::Key_Space);
        QCOMPARE(r.take(), QStringLiteral("KeyDown 32, KeyPress 32, KeyDown 32, KeyPress 32, Click, KeyUp 32"));
        // Only the real release ends the pressed look, and it raises the single Click.
        QVERIFY(test::shown(b) != pressed);
    }

    void accessKeyClicks() {
        QxButton* b = add(10);
        // The & in the caption makes Alt+A the access key.
        b->setCaption(QStringLiteral("增加条件(&A)"));
        add(50)->setFocus();  // the focus elsewhere
        QApplication::processEvents();
        QSignalSpy clicks(b, &QxButton::Click);
        // The keys go to the other, focused button, so the click can only come from the access
        // key.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        QCOMPARE(clicks.count(), 1);
        b->setEnabled(false);
        // A disabled button ignores its access key.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        QCOMPARE(clicks.count(), 1);
    }

    // Entering raises MouseOnButton(true) once, leaving MouseOnButton(false)
    // at the next tick of the hover timer, which then stops. The test gives the
    // ticks itself, handling no other events meanwhile, so no clock decides.
    void hoverStartsOnceAndEndsAtTheNextTick() {
        QxButton* b = add(10);
        Recorder r(b);
        test::hover(b, QPoint(10, 10));
        test::hover(b, QPoint(20, 12));
        test::hover(b, QPoint(30, 14));
        // Three moves over the button raise MouseOnButton(true) once.
        QCOMPARE(r.log.count(QStringLiteral("MouseOnButton 1")), 1);
        // The cursor is looked for every 50 ms while it is over the button.
        QTimer* ticks = b->findChild<QTimer*>();
        QVERIFY(ticks && ticks->isActive());
        QCOMPARE(ticks->interval(), 50);
        r.log.clear();
        for (int i = 0; i < 3; ++i) tick(ticks);  // ticks while the cursor stays find it there
        QCOMPARE(r.take(), QString());
        QVERIFY(ticks->isActive());
        // Moving the cursor raises nothing by itself; only the timer notices that it has gone.
        QCursor::setPos(QPoint(5000, 5000));
        QCOMPARE(r.take(), QString());  // nothing before the timer looks
        tick(ticks);
        QCOMPARE(r.take(), QStringLiteral("MouseOnButton 0"));
        // The tick that finds the cursor gone also stops the timer.
        QVERIFY(!ticks->isActive());
        // No timer runs while the cursor is away.
        test::cursorAway();
        // 150 ms of real event handling covers three 50 ms intervals, enough for a stray timer to
        // show itself.
        QTest::qWait(150);
        QCOMPARE(r.take(), QString());
        QVERIFY(!ticks->isActive());
    }

    // A button disabled under the cursor is under it no more: its hot look ends at the
    // next tick of the hover timer, with MouseOnButton(false); enabled again, the next
    // move over it starts the hover anew.
    void disabledUnderTheCursorLosesItsHotLook() {
        QxButton* b = add(10);
        // A twin given the same settings but never hovered: matching its picture proves that b
        // looks plain again.
        QxButton* twin = add(50);  // the same button, never hovered
        // A hover back colour makes the hot look visibly differ from the plain one.
        for (QxButton* x : {b, twin}) x->setHoverBackColor(0x000000FF);
        Recorder r(b);
        test::hover(b);
        QCOMPARE(r.take(), QStringLiteral("MouseOnButton 1"));
        QVERIFY(test::shown(b) != test::shown(twin));
        b->setEnabled(false);
        twin->setEnabled(false);
        QVERIFY(test::shown(b) != test::shown(twin));  // still hot until the timer looks
        QCOMPARE(r.take(), QString());
        QTimer* ticks = b->findChild<QTimer*>();
        QVERIFY(ticks && ticks->isActive());
        tick(ticks);
        QCOMPARE(r.take(), QStringLiteral("MouseOnButton 0"));
        // After the tick, the disabled b is drawn exactly like the disabled twin.
        QCOMPARE(test::shown(b), test::shown(twin));
        QVERIFY(!ticks->isActive());
        b->setEnabled(true);
        // Once enabled again, a single move is enough to raise MouseOnButton(true) again.
        test::hover(b, QPoint(20, 12));
        QCOMPARE(r.take(), QStringLiteral("MouseOnButton 1"));
    }

    // Leaving with the button held ends the pressed look at the next tick;
    // coming back brings it again; releasing outside is no click.
    void leavingWhilePressed() {
        QxButton* b = add(10);
        QSignalSpy clicks(b, &QxButton::Click);
        test::hover(b);
        const QImage plainHover = test::shown(b);
        QTest::mousePress(b, Qt::LeftButton, {}, b->rect().center());
        const QImage pressed = test::shown(b);
        QVERIFY(pressed != plainHover);
        test::cursorAway();
        // QTRY_VERIFY waits for the look to change at the hover timer's next real tick, since this
        // test does not drive the ticks itself.
        QTRY_VERIFY(test::shown(b) != pressed);
        test::hover(b);  // back, the button still held
        // The left button is held but no new button is pressed, as in a drag back over the button;
        // this brings back the pressed look.
        QMouseEvent move(QEvent::MouseMove, QPointF(b->rect().center()), b->mapToGlobal(QPointF(b->rect().center())), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(b, &move);
        QCOMPARE(test::shown(b), pressed);
        test::cursorAway();
        // Releasing away from the button after leaving again raises no Click.
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(400, 300));
        QCOMPARE(clicks.count(), 0);
    }

    // A disabled button or one that loses the focus keeps no pressed look.
    void pressedLookEndsWithTheFocusOrTheEnabledState() {
        QxButton* a = add(10);
        QxButton* other = add(50);
        const QImage plain = test::shown(a);
        a->setFocus();
        QTest::keyPress(a, Qt::Key_Space);
        // Losing the focus while Space is down ends the pressed look.
        other->setFocus();
        QApplication::processEvents();
        QCOMPARE(test::shown(a), plain);
        QSignalSpy clicks(a, &QxButton::Click);
        a->setFocus();
        // The press was cancelled, so releasing Space after the focus comes back raises no Click.
        QTest::keyRelease(a, Qt::Key_Space);
        QCOMPARE(clicks.count(), 0);
        QTest::keyPress(a, Qt::Key_Space);
        a->setEnabled(false);
        // Disabling and enabling again also drops the pending press, so the look is plain after
        // the focus leaves.
        a->setEnabled(true);
        other->setFocus();
        QApplication::processEvents();
        QCOMPARE(test::shown(a), plain);
    }

    void optionButtonSelectsItselfWhenTabbedTo() {
        auto* frame = new QWidget(form);
        frame->setGeometry(0, 0, 300, 200);
        frame->show();
        QxButton* start = add(10, QxButton::CommandButtonMode, frame);
        QxButton* a = add(50, QxButton::OptionButtonMode, frame);
        QxButton* b = add(90, QxButton::OptionButtonMode, frame);
        start->setFocus();
        QSignalSpy aClicks(a, &QxButton::Click);
        // Tabbing into a group that has no selection selects the first member and raises Click
        // once.
        QTest::keyClick(start, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), a);
        QVERIFY(a->Value());
        QCOMPARE(aClicks.count(), 1);
        // With a selection in the group, the focus alone selects nothing.
        QTest::keyClick(a, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), b);
        // Once a has been selected, tabbing on to b only moves the focus.
        QVERIFY(!b->Value());
        QVERIFY(a->Value());
    }

    // Three buttons join in order; leaving removes only the one that leaves.
    void optionGroupMembers() {
        auto* frame = new QWidget(form);
        QxButton* a = add(10, QxButton::OptionButtonMode, frame);
        QxButton* b = add(50, QxButton::OptionButtonMode, frame);
        QxButton* c = add(90, QxButton::OptionButtonMode, frame);
        // Members are listed in the order they joined, which here is the order of creation.
        QCOMPARE(optiongroups::members(frame), (QList<QxButton*>{a, b, c}));
        // Switching a member away from option mode removes it from the group.
        b->setMode(QxButton::CheckBoxMode);
        QCOMPARE(optiongroups::members(frame), (QList<QxButton*>{a, c}));
        c->setMode(QxButton::CommandButtonMode);
        QCOMPARE(optiongroups::members(frame), QList<QxButton*>{a});
        // Leaving when not a member, or joining twice, changes nothing.
        optiongroups::leave(frame, b);
        optiongroups::join(frame, a);
        QCOMPARE(optiongroups::members(frame), QList<QxButton*>{a});
        // A button moved to another container moves to its group.
        b->setMode(QxButton::OptionButtonMode);
        auto* other = new QWidget(form);
        // Reparenting moves a member from the old container's group to the new one.
        b->setParent(other);
        QCOMPARE(optiongroups::members(frame), QList<QxButton*>{a});
        QCOMPARE(optiongroups::members(other), QList<QxButton*>{b});
    }

    // A destroyed member is out of its group: selecting another reaches only the living.
    void destroyedMemberLeavesItsGroup() {
        auto* frame = new QWidget(form);
        QxButton* a = add(10, QxButton::OptionButtonMode, frame);
        QxButton* b = add(50, QxButton::OptionButtonMode, frame);
        QxButton* c = add(90, QxButton::OptionButtonMode, frame);
        b->setValue(true);
        delete b;
        // Deleting the selected member b leaves the group, with a and c still in it.
        QCOMPARE(optiongroups::members(frame), (QList<QxButton*>{a, c}));
        c->setValue(true);
        a->setValue(true);
        // Selecting a clears c, and the deleted b is never touched.
        QVERIFY(!c->Value());
        QPointer<QWidget> gone = frame;
        delete frame;  // the group goes with its container
        QVERIFY(gone.isNull());
        // A container that no longer exists, passed as null, has no members.
        QVERIFY(optiongroups::members(gone.data()).isEmpty());
    }

    void dropOnTheButton() {
        QxButton* b = add(10);
        b->setAcceptDrops(true);
        QStringList seen;
        bool refuse = false;
        // The handler logs the state, the allowed effect and the text; when refusing, it sets the
        // effect to 0.
        connect(b, &QxButton::OLEDragOver, this, [&](const QMimeData* d, qint32& effect, short&, short&, float&, float&, short& state) {
            seen << QStringLiteral("over %1 %2 %3").arg(state).arg(effect).arg(d ? d->text() : QString());
            if (refuse) effect = 0;
        });
        connect(b, &QxButton::OLEDragDrop, this, [&](const QMimeData* d, qint32& effect, short&, short&, float& x, float& y) {
            seen << QStringLiteral("drop %1 %2 at %3,%4").arg(effect).arg(d->text()).arg(x).arg(y);
            effect = 1;
        });
        QMimeData data;
        data.setText(QStringLiteral("03 08 12 17 21"));
        // Copy and Move together arrive as effect 3, from Qt's values 1 | 2.
        QDragEnterEvent enter(QPoint(5, 6), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(b, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(7, 8), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(b, &drop);
        QVERIFY(drop.isAccepted());
        // The effect 1 set in the drop handler becomes Qt::CopyAction.
        QCOMPARE(drop.dropAction(), Qt::CopyAction);
        refuse = true;
        // Only Copy is offered, so effect 1 is logged; the handler then sets it to 0 and the enter
        // is refused.
        QDragEnterEvent refused(QPoint(5, 6), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(b, &refused);
        QVERIFY(!refused.isAccepted());
        QCOMPARE(seen, (QStringList{"over 0 3 03 08 12 17 21", "drop 3 03 08 12 17 21 at 7,8", "over 0 1 03 08 12 17 21"}));
    }

    // A drag from the button: the start, its end, and a promised format
    // filled when it is read. (Offscreen drags end at once, without a target.)
    void dragFromTheButton() {
        QxButton* source = add(10);
        QStringList seen;
        QPointer<QMimeData> data;
        connect(source, &QxButton::OLEStartDrag, this, [&](QMimeData* d, qint32& allowed) {
            seen << QStringLiteral("start %1").arg(allowed);
            // An empty text/plain entry promises the data without supplying it.
            d->setData(QStringLiteral("text/plain"), QByteArray());  // promised, filled when asked for
            data = d;
            // The start handler receives 3 as the allowed effect and narrows it to 1 before the
            // drag begins.
            allowed = 1;
        });
        connect(source, &QxButton::OLESetData, this, [&](QMimeData* d, short& format) {
            seen << QStringLiteral("set data %1").arg(format);
            d->setText(QStringLiteral("05"));
        });
        connect(source, &QxButton::OLECompleteDrag, this, [&](qint32& effect) {
            seen << QStringLiteral("complete %1").arg(effect);
            // data is a QPointer, so if the mime data is already gone the read is skipped instead
            // of touching freed memory.
            if (data) seen << QStringLiteral("read %1").arg(data->text());
        });
        source->OLEDrag();
        // Reading the text after the drag completes triggers OLESetData with format 1, which fills
        // in "05" before the read returns.
        QCOMPARE(seen, (QStringList{"start 3", "complete 0", "set data 1", "read 05"}));
        // A start handler that allows nothing starts no drag.
        seen.clear();
        disconnect(source, &QxButton::OLEStartDrag, this, nullptr);
        connect(source, &QxButton::OLEStartDrag, this, [&](QMimeData*, qint32& allowed) { allowed = 0; });
        source->OLEDrag();
        // When the start handler allows nothing, no completion or data request follows either.
        QCOMPARE(seen, QStringList());
    }

    void accessibility() {
        QxButton* b = add(10);
        b->setCaption(QStringLiteral("修改&条件"));
        b->setToolTip(QStringLiteral("修改所选条件的范围"));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::Button);
        // The accessible name is the caption with the & removed; the description comes from the
        // tooltip.
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("修改条件"));
        QCOMPARE(a->text(QAccessible::Description), QStringLiteral("修改所选条件的范围"));
        QVERIFY(!a->text(QAccessible::Accelerator).isEmpty());
        QAccessibleActionInterface* act = a->actionInterface();
        QVERIFY(act);
        QVERIFY(act->actionNames().contains(QAccessibleActionInterface::pressAction()));
        QSignalSpy clicks(b, &QxButton::Click);
        // The press action raises Click exactly as a mouse click does.
        act->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicks.count(), 1);

        b->setMode(QxButton::CheckBoxMode);
        // The interface already queried follows the mode changes, so its role switches without a
        // new query.
        QCOMPARE(a->role(), QAccessible::CheckBox);
        QVERIFY(a->state().checkable);
        QVERIFY(!a->state().checked);
        // On a check box the press action checks it, and the accessible state reports that.
        act->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(b->Value());
        QVERIFY(a->state().checked);
        b->setMode(QxButton::OptionButtonMode);
        QCOMPARE(a->role(), QAccessible::RadioButton);

        // A picture button is named by what it opens.
        QxButton* nav = add(50);
        // A button can have its accessible name set directly, as a picture button is named by what
        // it opens.
        nav->setAccessibleName(QStringLiteral("历史数据"));
        QCOMPARE(QAccessible::queryAccessibleInterface(nav)->text(QAccessible::Name), QStringLiteral("历史数据"));
        nav->setEnabled(false);
        // A disabled button offers no press action.
        QVERIFY(!QAccessible::queryAccessibleInterface(nav)->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
};

// QTEST_MAIN creates a full QApplication, since these tests show widgets, move the cursor and
// query accessibility.
QTEST_MAIN(ButtonInputTest)
#include "button_input_test.moc"
