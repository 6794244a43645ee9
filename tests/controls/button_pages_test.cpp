// The program's button as the pages use it, the real message boxes, and the
// picture resource.

#include "controls/button/qxbutton.h"
#include "platform/widgets/resources.h"
#include "platform/widgets/units.h"
#include "platform/widgets/widgetprompt.h"

#include <QApplication>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace pk;

namespace {
// Runs `act` on the next modal box, once it shows; gives up after a few seconds
// so that a test never hangs on a dialog.
void whenModal(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, act, tries] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(m);
        } else if (++*tries > 300) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

void clickButton(QWidget* box, const QString& text) {
    for (auto* b : box->findChildren<QPushButton*>())
        if (b->text() == text) {
            b->click();
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no button ") + text));
}
} // namespace

class ControlsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initResources(); }

    void backColorReadsBackExactlyAsWritten_data() {
        QTest::addColumn<quint32>("raw");
        QTest::addColumn<QColor>("painted");
        QTest::newRow("button face") << quint32(0x8000000Fu) << QGuiApplication::palette().color(QPalette::Button);
        QTest::newRow("picked") << quint32(0x0000C000u) << QColor(0, 0xC0, 0);
        QTest::newRow("banker") << quint32(0x000000C0u) << QColor(0xC0, 0, 0);
        QTest::newRow("unlikely") << quint32(0x00808080u) << QColor(0x80, 0x80, 0x80);
        QTest::newRow("zone I") << quint32(0x008080FFu) << QColor(0xFF, 0x80, 0x80);
        QTest::newRow("zone II") << quint32(0x00FF8080u) << QColor(0x80, 0x80, 0xFF);
        QTest::newRow("zone III") << quint32(0x00C000C0u) << QColor(0xC0, 0, 0xC0);
        QTest::newRow("black") << quint32(0) << QColor(0, 0, 0);
    }
    void backColorReadsBackExactlyAsWritten() {
        QFETCH(quint32, raw);
        QFETCH(QColor, painted);
        QxButton b;
        QCOMPARE(b.BackColor(), QxButton::kButtonFace);  // a new button shows the face
        b.resize(60, 30);
        b.setBackColor(raw);
        QCOMPARE(b.BackColor(), raw);
        QCOMPARE(colorFromRaw(raw), painted);
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        // The program's look lightens the colour and darkens it in bands from
        // the top: row 6 of 30 is 5 steps down.
        const quint32 rgb = quint32(painted.red()) | (quint32(painted.green()) << 8) | (quint32(painted.blue()) << 16);
        const quint32 face = QxButton::ShiftColor(QxButton::ShiftColor(rgb, 48, true), -5, true);
        QCOMPARE(b.grab().toImage().pixelColor(8, 6), QColor(int(face & 0xFF), int((face >> 8) & 0xFF), int(face >> 16)));
        b.setBackColor(QxButton::kButtonFace);
        QCOMPARE(b.BackColor(), QxButton::kButtonFace);
    }

    void clickCaptionTagAndEnabled() {
        QxButton b;
        b.resize(60, 30);
        b.setCaption(QStringLiteral("01"));
        b.setTag(QStringLiteral("OK"));
        QCOMPARE(b.Caption(), QStringLiteral("01"));
        QCOMPARE(b.tag(), QStringLiteral("OK"));
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        QSignalSpy clicks(&b, &QxButton::Click);
        QTest::mouseClick(&b, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
        // Pressed inside, released outside: no click.
        QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(200, 200));
        QCOMPARE(clicks.count(), 1);
        QTest::keyClick(&b, Qt::Key_Space);
        QCOMPARE(clicks.count(), 2);
        b.setEnabled(false);
        QTest::mouseClick(&b, Qt::LeftButton);
        QCOMPARE(clicks.count(), 2);
        b.setEnabled(true);
        QTest::mouseClick(&b, Qt::LeftButton);
        QCOMPARE(clicks.count(), 3);
    }

    void picturesAreInTheResource() {
        for (const char* name : {"splash", "nav0", "nav1", "nav2", "nav3", "nav4", "nav5", "nav6", "contact", "app", "pointer"}) {
            const QString path = QStringLiteral(":/assets/%1.png").arg(QString::fromLatin1(name));
            QVERIFY2(!QPixmap(path).isNull(), qPrintable(path));
        }
        // A picture button of the main window: its 32-pixel picture above the caption.
        std::unique_ptr<QxButton> b(QxButton::fromForm(QStringLiteral("frmMain"), QStringLiteral("qxButtons_Hmain(1)"), nullptr));
        QCOMPARE(b->picture().toImage(), QPixmap(QStringLiteral(":/assets/nav1.png")).toImage());
        QVERIFY(b->sizeHint().height() >= 32);
    }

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
        int shownWidth = -1, fullWidth = 0;
        whenModal([&](QWidget* box) {
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                shownWidth = label->sizeHint().width();
                fullWidth = QFontMetrics(label->font()).horizontalAdvance(text);
            }
            clickButton(box, QStringLiteral("确定"));
        });
        prompt.message(text);
        QVERIFY(shownWidth >= 0);
        // Rendered as markup only "下载的内容：点这里" would be laid out.
        QVERIFY2(shownWidth >= fullWidth, qPrintable(QStringLiteral("%1 < %2").arg(shownWidth).arg(fullWidth)));
    }

    void inputBoxGivesTextOrNothing() {
        WidgetPrompt prompt;
        whenModal([](QWidget* box) {
            auto* d = qobject_cast<QInputDialog*>(box);
            QVERIFY(d);
            QCOMPARE(d->textValue(), QStringLiteral("2003131"));
            QCOMPARE(d->okButtonText(), QStringLiteral("确定"));
            QCOMPARE(d->cancelButtonText(), QStringLiteral("取消"));
            d->setTextValue(QStringLiteral("2003140"));
            d->accept();
        });
        QCOMPARE(prompt.input(QStringLiteral("请输入期号："), {}, QStringLiteral("2003131")), std::optional<QString>(QStringLiteral("2003140")));
        whenModal([](QWidget* box) { qobject_cast<QDialog*>(box)->reject(); });
        QCOMPARE(prompt.input(QStringLiteral("请输入期号："), {}, QStringLiteral("1")), std::nullopt);
    }
};

QTEST_MAIN(ControlsTest)
#include "button_pages_test.moc"
