// The digits-only entry box on its own: whichever way text reaches it, it holds
// digits only and keeps its last digits; Enter moves on as Tab would, and the
// focus selects the whole text.

#include "platform/widgets/digitsbox.h"

#include "support/clientedit.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>

using namespace pk;
using namespace pk::test;

namespace {

// A window with an entry box before the digits box and one after it.
struct Form {
    // The window owns the three boxes as its children, and because they are created in this order
    // they stand in the default tab chain as before, box, after.
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    DigitsBox* box = new DigitsBox(&window);
    QLineEdit* after = new QLineEdit(&window);

    Form() {
        auto* l = new QVBoxLayout(&window);
        // The casts give the braced list a single element type, because a list that mixes
        // QLineEdit* and DigitsBox* could not be deduced as an initializer list.
        for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(box), static_cast<QWidget*>(after)})
            l->addWidget(w);
        window.resize(200, 120);
    }
    // Keys, clicks and the focus reach the boxes only in an active window, so callers wrap this in
    // QVERIFY. A false result means the window never became active within the wait.
    bool shown() {
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }
};

// Sends enter, move and drop in the order a real drag delivers them. All three point at the same
// stack-held data, which outlives them because each is sent synchronously.
void drop(QLineEdit* box, const QString& text) {
    QMimeData data;
    data.setText(text);
    // With the box holding "12", a drop here inserts after it, so "34" gives the "1234" the rows
    // expect.
    const QPointF at(box->width() - 2, box->height() / 2);  // after the last character
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(box, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(box, &move);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(box, &dropped);
}

} // namespace

class DigitsBoxTest : public QObject {
    Q_OBJECT
private slots:
    void isDigits_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("digits");
        // The empty string counts as digits, so an emptied box still keeps the rule. The ten ASCII
        // digits count, while full-width and Arabic-Indic ones do not.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("all ten") << "0123456789" << true;
        QTest::newRow("a letter") << "12a" << false;
        QTest::newRow("a space") << " 12" << false;
        QTest::newRow("a sign") << "-1" << false;
        QTest::newRow("a point") << "1.5" << false;
        QTest::newRow("full-width digits") << "１２" << false;
        QTest::newRow("Arabic-Indic digits") << "٣٤" << false;
    }
    void isDigits() {
        QFETCH(QString, text);
        QFETCH(bool, digits);
        QCOMPARE(pk::isDigits(text), digits);
    }

    // The box holds "12", its cursor at the end. Digits arrive, anything else is
    // refused whole; either way the box goes on taking digits typed afterwards.
    void keepsDigitsOnly_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("keys: digits") << "keys" << "34" << "1234";
        // Typed one key at a time, each non-digit is dropped on its own and the digits around it
        // still land, so "3a-4 " leaves "1234".
        QTest::newRow("keys: each other key refused") << "keys" << "3a-4 " << "1234";
        QTest::newRow("paste: digits") << "paste" << "34" << "1234";
        // Pasted, dropped or committed text is taken or refused as a whole. "3a" is not cut down
        // to "123"; it leaves "12".
        QTest::newRow("paste: digits and a letter") << "paste" << "3a" << "12";
        QTest::newRow("paste: full-width digits") << "paste" << "３４" << "12";
        QTest::newRow("drop: digits") << "drop" << "34" << "1234";
        QTest::newRow("drop: digits and a space") << "drop" << "3 4" << "12";
        QTest::newRow("input method: digits") << "input method" << "34" << "1234";
        QTest::newRow("input method: full-width digits") << "input method" << "３４" << "12";
        // For the client ways, the two numbers passed below are the start and end of the edit. 2,2
        // inserts at the end, and 0,2 covers both digits, so "56" replaces "12". A set value
        // replaces the whole text.
        QTest::newRow("client insert: digits") << "client insert" << "34" << "1234";
        QTest::newRow("client insert: a letter") << "client insert" << "x" << "12";
        QTest::newRow("client replace: a sign") << "client replace" << "-5" << "12";
        QTest::newRow("client replace: digits") << "client replace" << "56" << "56";
        QTest::newRow("client value: digits") << "client value" << "78" << "78";
        QTest::newRow("client value: a point") << "client value" << "7.8" << "12";
        QTest::newRow("program: digits") << "program" << "90" << "90";
        QTest::newRow("program: a letter") << "program" << "9o" << "12";
    }
    void keepsDigitsOnly() {
        QFETCH(QString, way);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The box must be shown and focused so that key clicks and Ctrl+V reach it. Every way then
        // starts from "12" with the cursor after it.
        Form f;
        QVERIFY(f.shown());
        f.box->setFocus();
        f.box->setText(QStringLiteral("12"));
        f.box->setCursorPosition(2);
        if (way == QLatin1String("keys")) {
            QTest::keyClicks(f.box, text);
        } else if (way == QLatin1String("paste")) {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(f.box, Qt::Key_V, Qt::ControlModifier);
        } else if (way == QLatin1String("drop")) {
            drop(f.box, text);
        } else if (way == QLatin1String("input method")) {
            QInputMethodEvent e;
            e.setCommitString(text);
            QApplication::sendEvent(f.box, &e);
        } else if (way == QLatin1String("client insert")) {
            QVERIFY(editAsClient(f.box, ClientEdit::Insert, 2, 2, text));
        } else if (way == QLatin1String("client replace")) {
            QVERIFY(editAsClient(f.box, ClientEdit::Replace, 0, 2, text));
        } else if (way == QLatin1String("client value")) {
            QVERIFY(editAsClient(f.box, ClientEdit::SetValue, 0, 0, text));
        } else {
            f.box->setText(text);
        }
        // The widget's text and the text a client reads must match, so a refused edit leaves
        // neither of them out of step.
        QCOMPARE(f.box->text(), expected);
        QCOMPARE(clientText(f.box), expected);
        // A refused edit may leave the cursor elsewhere, so it goes to the end without selecting
        // before 9 is typed. For "program: a letter" this gives "129", which shows the box still
        // takes digits.
        f.box->end(false);
        QTest::keyClick(f.box, Qt::Key_9);
        QCOMPARE(f.box->text(), expected + QLatin1Char('9'));
    }

    // A client's deletion leaves digits: it is taken.
    void clientDeletionIsTaken() {
        // A deletion needs no window or focus, only the client path. Removing 0..1 of "123" leaves
        // "23", which is all digits, so it stands.
        DigitsBox box;
        box.setText(QStringLiteral("123"));
        QVERIFY(editAsClient(&box, ClientEdit::Delete, 0, 1, {}));
        QCOMPARE(box.text(), QStringLiteral("23"));
    }

    // Enter, of the main keys or the keypad, moves the focus on as Tab would and
    // leaves the text as it is.
    void enterMovesOn_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }
    void enterMovesOn() {
        QFETCH(int, key);
        Form f;
        QVERIFY(f.shown());
        f.box->setText(QStringLiteral("45"));
        f.box->setFocus();
        QVERIFY(f.box->hasFocus());
        // Keypad Enter is sent with KeypadModifier, as a keypad delivers it.
        QTest::keyClick(f.box, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        // after is the next widget in the tab chain, so this is where Tab would have gone.
        QVERIFY(f.after->hasFocus());
        QCOMPARE(f.box->text(), QStringLiteral("45"));
    }

    // Gaining the focus selects the whole text, by the keyboard or by a click in
    // the middle of it, so that typing replaces it.
    void focusSelectsTheWholeText_data() {
        QTest::addColumn<bool>("byMouse");
        QTest::newRow("Tab") << false;
        QTest::newRow("click") << true;
    }
    void focusSelectsTheWholeText() {
        QFETCH(bool, byMouse);
        Form f;
        QVERIFY(f.shown());
        f.box->setText(QStringLiteral("1234"));
        f.before->setFocus();
        QVERIFY(f.before->hasFocus());
        // The click lands a quarter of the way in, inside "1234", where a click would otherwise
        // only place the cursor.
        if (byMouse)
            QTest::mouseClick(f.box, Qt::LeftButton, {}, QPoint(f.box->width() / 4, f.box->height() / 2));
        else
            QTest::keyClick(f.before, Qt::Key_Tab);
        QVERIFY(f.box->hasFocus());
        // QTRY_COMPARE keeps processing events until the selection matches or the wait runs out,
        // so a selection made later in the event loop still passes.
        QTRY_COMPARE(f.box->selectedText(), QStringLiteral("1234"));
        QTest::keyClicks(f.box, QStringLiteral("7"));
        // With all four digits selected, typing 7 replaces them, so "1234" becomes "7".
        QCOMPARE(f.box->text(), QStringLiteral("7"));
    }
};

QTEST_MAIN(DigitsBoxTest)
#include "digitsbox_test.moc"
