// The clickable label on its own: what counts as a click by the mouse, the keys
// of a link, the link as a tab stop, what screen readers see and the press they
// may give.

#include "platform/widgets/clicklabel.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace pk;

Q_DECLARE_METATYPE(QAccessible::Role)

namespace {

// A window with an entry box before the label and one after it, all in a titled group.
struct Form {
    QWidget window;
    QGroupBox* group = new QGroupBox(QStringLiteral("分组标题"), &window);
    QLineEdit* before = new QLineEdit(group);
    ClickLabel* label = new ClickLabel(QStringLiteral("帮助"), group);
    QLineEdit* after = new QLineEdit(group);

    Form() {
        auto* l = new QVBoxLayout(group);
        l->addWidget(before);
        l->addWidget(label);
        l->addWidget(after);
        auto* outer = new QVBoxLayout(&window);
        outer->addWidget(group);
        window.resize(240, 160);
    }
    bool shown() {
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }
};

QAccessibleInterface* accessible(QObject* o) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o);
    if (!a) qFatal("no accessible interface");
    return a;
}

} // namespace

class ClickLabelTest : public QObject {
    Q_OBJECT
private slots:
    // A click is the left button pressed on the label and released over it.
    void mouseClick_data() {
        QTest::addColumn<bool>("pressHere");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("releaseInside");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("clicks");
        QTest::newRow("left button") << true << int(Qt::LeftButton) << true << true << 1;
        QTest::newRow("released outside") << true << int(Qt::LeftButton) << false << true << 0;
        QTest::newRow("right button") << true << int(Qt::RightButton) << true << true << 0;
        QTest::newRow("released without a press here") << false << int(Qt::LeftButton) << true << true << 0;
        QTest::newRow("disabled") << true << int(Qt::LeftButton) << true << false << 0;
    }
    void mouseClick() {
        QFETCH(bool, pressHere);
        QFETCH(int, button);
        QFETCH(bool, releaseInside);
        QFETCH(bool, enabled);
        QFETCH(int, clicks);
        Form f;
        QVERIFY(f.shown());
        f.label->setEnabled(enabled);
        QSignalSpy clicked(f.label, &ClickLabel::clicked);
        const QPoint inside = f.label->rect().center();
        const QPoint outside(f.label->width() + 20, inside.y());
        if (pressHere) QTest::mousePress(f.label, Qt::MouseButton(button), {}, inside);
        QTest::mouseRelease(f.label, Qt::MouseButton(button), {}, releaseInside ? inside : outside);
        QCOMPARE(clicked.count(), clicks);
    }

    // A link clicks on Enter, the keypad's Enter and Space, once a key press; a
    // plain label, a key held down and a key with Ctrl or Alt do not.
    void keys_data() {
        QTest::addColumn<bool>("link");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<int>("clicks");
        QTest::newRow("link: Return") << true << int(Qt::Key_Return) << 0 << false << 1;
        QTest::newRow("link: keypad Enter") << true << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false << 1;
        QTest::newRow("link: Space") << true << int(Qt::Key_Space) << 0 << false << 1;
        QTest::newRow("link: held Space") << true << int(Qt::Key_Space) << 0 << true << 0;
        QTest::newRow("link: Ctrl+Return") << true << int(Qt::Key_Return) << int(Qt::ControlModifier) << false << 0;
        QTest::newRow("link: Alt+Space") << true << int(Qt::Key_Space) << int(Qt::AltModifier) << false << 0;
        QTest::newRow("link: a letter") << true << int(Qt::Key_A) << 0 << false << 0;
        QTest::newRow("label: Return") << false << int(Qt::Key_Return) << 0 << false << 0;
        QTest::newRow("label: Space") << false << int(Qt::Key_Space) << 0 << false << 0;
    }
    void keys() {
        QFETCH(bool, link);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, repeat);
        QFETCH(int, clicks);
        ClickLabel label(QStringLiteral("帮助"));
        label.setLink(link);
        QSignalSpy clicked(&label, &ClickLabel::clicked);
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(), repeat);
        QApplication::sendEvent(&label, &press);
        QCOMPARE(clicked.count(), clicks);
    }

    // A link is a tab stop, both ways; a plain label, or a link made a label
    // again, is passed over.
    void linkIsATabStop_data() {
        QTest::addColumn<bool>("link");
        QTest::addColumn<bool>("unlinked");  // made a link, then a label again
        QTest::newRow("link") << true << false;
        QTest::newRow("label") << false << false;
        QTest::newRow("link made a label") << true << true;
    }
    void linkIsATabStop() {
        QFETCH(bool, link);
        QFETCH(bool, unlinked);
        Form f;
        f.label->setLink(link);
        if (unlinked) f.label->setLink(false);
        const bool stop = link && !unlinked;
        QCOMPARE(f.label->isLink(), stop);
        QVERIFY(f.shown());
        f.before->setFocus();
        QVERIFY(f.before->hasFocus());
        QTest::keyClick(f.before, Qt::Key_Tab);
        if (stop) {
            QVERIFY(f.label->hasFocus());
            QTest::keyClick(f.label, Qt::Key_Tab);
            QVERIFY(f.after->hasFocus());
            QTest::keyClick(f.after, Qt::Key_Tab, Qt::ShiftModifier);
            QVERIFY(f.label->hasFocus());
        } else {
            QVERIFY(f.after->hasFocus());
            QTest::keyClick(f.after, Qt::Key_Tab, Qt::ShiftModifier);
            QVERIFY(f.before->hasFocus());
        }
    }

    // Screen readers read a link as a link and a label as text, named by its own
    // caption (never by the enclosing group's title), by its tool tip when it has
    // no caption (a picture), and by an accessible name given to it before both.
    // A tool tip read as the name is not read again as the description.
    void whatScreenReadersSee_data() {
        QTest::addColumn<bool>("link");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("givenName");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::newRow("label") << false << "开奖号码" << "" << "" << QAccessible::StaticText << "开奖号码" << "";
        QTest::newRow("label with a tip") << false << "0注" << "已选的注数" << "" << QAccessible::StaticText << "0注" << "已选的注数";
        QTest::newRow("picture") << false << "" << "双击这里" << "" << QAccessible::StaticText << "双击这里" << "";
        QTest::newRow("link") << true << "帮助" << "" << "" << QAccessible::Link << "帮助" << "";
        QTest::newRow("link with a given name") << true << "帮助" << "打开帮助" << "帮助文件" << QAccessible::Link << "帮助文件"
                                                << "打开帮助";
    }
    void whatScreenReadersSee() {
        QFETCH(bool, link);
        QFETCH(QString, caption);
        QFETCH(QString, tip);
        QFETCH(QString, givenName);
        QFETCH(QAccessible::Role, role);
        QFETCH(QString, name);
        QFETCH(QString, description);
        Form f;
        f.label->setText(caption);
        f.label->setToolTip(tip);
        f.label->setAccessibleName(givenName);
        f.label->setLink(link);
        QAccessibleInterface* a = accessible(f.label);
        QCOMPARE(a->role(), role);
        QCOMPARE(a->state().linked, link);
        QCOMPARE(a->state().focusable, link);
        QCOMPARE(a->text(QAccessible::Name), name);
        QCOMPARE(a->text(QAccessible::Description), description);
    }

    // The press a screen reader gives is a click: once, and none while disabled.
    void pressActionClicks() {
        ClickLabel label(QStringLiteral("删除"));
        QSignalSpy clicked(&label, &ClickLabel::clicked);
        QAccessibleActionInterface* actions = accessible(&label)->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicked.count(), 1);
        label.setEnabled(false);
        actions->doAction(QAccessibleActionInterface::pressAction());
        label.click();
        QCOMPARE(clicked.count(), 1);
    }
};

QTEST_MAIN(ClickLabelTest)
#include "clicklabel_test.moc"
