// The real message and input boxes of the prompt service: Chinese buttons, the
// answer of the button pressed, text shown as it is, the input box's name for
// screen readers.

#include "platform/widgets/widgetprompt.h"
#include "support/whenmodal.h"

#include <QAccessible>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace pk;

namespace {

// Walks every push button under the box, nested ones included, and clicks the first whose caption
// matches exactly; the return keeps a second match from being clicked. With no match the test
// fails naming the caption, and QFAIL returns only from this helper, so the caller's lambda
// carries on.
void clickButton(QWidget* box, const QString& text) {
    for (auto* b : box->findChildren<QPushButton*>())
        if (b->text() == text) {
            b->click();
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no button ") + text));
}
} // namespace

class WidgetPromptTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a button set, the Chinese caption to press and the answer the prompt must
    // return; the enums travel as plain int and are cast back in the test.
    void messageBoxesAnswerWithChineseButtons_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("answer");
        QTest::newRow("ok") << int(BoxButtons::Ok) << "确定" << int(BoxAnswer::Ok);
        QTest::newRow("ok of ok/cancel") << int(BoxButtons::OkCancel) << "确定" << int(BoxAnswer::Ok);
        QTest::newRow("cancel") << int(BoxButtons::OkCancel) << "取消" << int(BoxAnswer::Cancel);
        QTest::newRow("yes") << int(BoxButtons::YesNo) << "是" << int(BoxAnswer::Yes);
        QTest::newRow("no") << int(BoxButtons::YesNo) << "否" << int(BoxAnswer::No);
    }
    // whenModal is armed before message() because message() blocks in the box's own event loop;
    // the timer fires inside that loop, records the text shown and presses the row's button, which
    // closes the box and lets message() return the answer.
    void messageBoxesAnswerWithChineseButtons() {
        QFETCH(int, buttons);
        QFETCH(QString, press);
        QFETCH(int, answer);
        WidgetPrompt prompt;
        QString shown;
        whenModal([&](QWidget* box) {
            if (auto* mb = qobject_cast<QMessageBox*>(box)) shown = mb->text();
            clickButton(box, press);
        });
        const BoxAnswer a = prompt.message(QStringLiteral("已成功更新!"), BoxIcon::Information, BoxButtons(buttons));
        QCOMPARE(int(a), answer);
        QCOMPARE(shown, QStringLiteral("已成功更新!"));
    }

    // Text that looks like markup is shown as it is, never as a link the box would open.
    void messageTextIsNeverMarkup() {
        WidgetPrompt prompt;
        const QString text = QStringLiteral("下载的内容：<a href=\"file:///etc/passwd\">点这里</a>");
        // shownWidth starts at -1 so the check below proves the label was found and measured at
        // all.
        int shownWidth = -1, fullWidth = 0;
        whenModal([&](QWidget* box) {
            // The text label is looked up by the object name QMessageBox gives it; if it is not
            // found, shownWidth stays -1 and the test fails.
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                shownWidth = label->sizeHint().width();
                // fullWidth is the advance of the whole raw string, tags included, in the label's
                // own font; laid out as plain text the label is at least that wide.
                fullWidth = QFontMetrics(label->font()).horizontalAdvance(text);
            }
            clickButton(box, QStringLiteral("确定"));
        });
        prompt.message(text);
        QVERIFY(shownWidth >= 0);
        // Rendered as markup only "下载的内容：点这里" would be laid out.
        QVERIFY2(shownWidth >= fullWidth, qPrintable(QStringLiteral("%1 < %2").arg(shownWidth).arg(fullWidth)));
    }

    // Two rounds: the first checks the default text and the Chinese captions, swaps the text and
    // accepts, so input() returns the new text; the second rejects, so input() returns nullopt
    // whatever the default was.
    void inputBoxGivesTextOrNothing() {
        WidgetPrompt prompt;
        whenModal([](QWidget* box) {
            auto* d = qobject_cast<QInputDialog*>(box);
            // A failed check here returns only from the lambda; the failure is still recorded, and
            // the comparison after input() then fails too.
            QVERIFY(d);
            QCOMPARE(d->textValue(), QStringLiteral("2003131"));
            QCOMPARE(d->okButtonText(), QStringLiteral("确定"));
            QCOMPARE(d->cancelButtonText(), QStringLiteral("取消"));
            d->setTextValue(QStringLiteral("2003140"));
            d->accept();
        });
        QCOMPARE(prompt.input(QStringLiteral("请输入期号："), {}, QStringLiteral("2003131")), std::optional<QString>(QStringLiteral("2003140")));
        // whenModal has to be armed again because each call's timer deletes itself once it has
        // acted.
        whenModal([](QWidget* box) { qobject_cast<QDialog*>(box)->reject(); });
        QCOMPARE(prompt.input(QStringLiteral("请输入期号："), {}, QStringLiteral("1")), std::nullopt);
    }

    // The edit box is named after the prompt on one line: a screen reader would read
    // the line breaks of the issue question out.
    void inputBoxNamedByItsPrompt() {
        WidgetPrompt prompt;
        QString name;
        QAccessible::Role role = QAccessible::NoRole;
        // The first line edit under the dialog is queried through the accessibility layer while
        // the box is still up, before reject() closes it.
        whenModal([&](QWidget* box) {
            if (auto* edit = box->findChild<QLineEdit*>()) {
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(edit);
                role = a->role();
                name = a->text(QAccessible::Name);
            }
            qobject_cast<QDialog*>(box)->reject();
        });
        prompt.input(QStringLiteral("请输入期号：\r\n\r\n[注意,由于不同期号对应的历史数据不同,其过滤缩水后的结果也会不相同！]"), {},
                     QStringLiteral("2003131"));
        QCOMPARE(role, QAccessible::EditableText);
        // The expected name shows the \r\n\r\n run between the two sentences collapsed into one
        // space.
        QCOMPARE(name, QStringLiteral("请输入期号： [注意,由于不同期号对应的历史数据不同,其过滤缩水后的结果也会不相同！]"));
    }
};

QTEST_MAIN(WidgetPromptTest)
#include "widgetprompt_test.moc"
