// The program's button as the pages use it, and the pictures of the resource.

#include "controls/button/qxbutton.h"
#include "platform/widgets/resources.h"
#include "platform/widgets/units.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace pk;

class ButtonPagesTest : public QObject {
    Q_OBJECT
private slots:
    // The resource must be registered before any test loads ":/assets" pictures or a form.
    void initTestCase() { initResources(); }

    // Each row pairs a raw colour value with the colour colorFromRaw must give for it; a plain
    // value keeps red in its low byte.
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
        // A new button reports the face value itself, not the colour it resolves to.
        QCOMPARE(b.BackColor(), QxButton::kButtonFace);  // a new button shows the face
        b.resize(60, 30);
        // The button is sized before the colour is set so the later grab has a known 60 by 30
        // shape.
        b.setBackColor(raw);
        // The getter hands back the raw value that was written, so a system colour stays a system
        // colour and is not replaced by its resolved colour.
        QCOMPARE(b.BackColor(), raw);
        QCOMPARE(colorFromRaw(raw), painted);
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        // The program's look lightens the colour and darkens it in bands from
        // the top: row 6 of 30 is 5 steps down.
        const quint32 rgb = quint32(painted.red()) | (quint32(painted.green()) << 8) | (quint32(painted.blue()) << 16);
        // First lightened by 48 in proportion, then darkened by the 5 steps of row 6.
        const quint32 face = QxButton::ShiftColor(QxButton::ShiftColor(rgb, 48, true), -5, true);
        // Pixel (8, 6) lies inside the face, clear of the rings, so only the face colour shows
        // there.
        QCOMPARE(b.grab().toImage().pixelColor(8, 6), QColor(int(face & 0xFF), int((face >> 8) & 0xFF), int(face >> 16)));
        // Writing the face value back must read back unchanged, like any other raw value.
        b.setBackColor(QxButton::kButtonFace);
        QCOMPARE(b.BackColor(), QxButton::kButtonFace);
    }

    // Click follows the mouse, the space key and the enabled state; the caption and tag are plain
    // strings read back as written.
    void clickCaptionTagAndEnabled() {
        QxButton b;
        b.resize(60, 30);
        b.setCaption(QStringLiteral("01"));
        b.setTag(QStringLiteral("OK"));
        QCOMPARE(b.Caption(), QStringLiteral("01"));
        QCOMPARE(b.tag(), QStringLiteral("OK"));
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        // The spy counts only this button's Click signal.
        QSignalSpy clicks(&b, &QxButton::Click);
        QTest::mouseClick(&b, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
        // Pressed inside, released outside: no click.
        QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
        // A release 200 pixels away lies outside the 60 by 30 button, so the count stays at 1.
        QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(200, 200));
        QCOMPARE(clicks.count(), 1);
        // A space key press on the shown button counts as a click.
        QTest::keyClick(&b, Qt::Key_Space);
        QCOMPARE(clicks.count(), 2);
        b.setEnabled(false);
        // A disabled button does not emit Click.
        QTest::mouseClick(&b, Qt::LeftButton);
        QCOMPARE(clicks.count(), 2);
        b.setEnabled(true);
        QTest::mouseClick(&b, Qt::LeftButton);
        QCOMPARE(clicks.count(), 3);
    }

    void picturesAreInTheResource() {
        // Each named picture must load from the resource; the failure message names the missing
        // path.
        for (const char* name : {"splash", "nav0", "nav1", "nav2", "nav3", "nav4", "nav5", "nav6", "contact", "app", "pointer"}) {
            const QString path = QStringLiteral(":/assets/%1.png").arg(QString::fromLatin1(name));
            QVERIFY2(!QPixmap(path).isNull(), qPrintable(path));
        }
        // A picture button of the main window: its 32-pixel picture above the caption.
        std::unique_ptr<QxButton> b(QxButton::fromForm(QStringLiteral("frmMain"), QStringLiteral("qxButtons_Hmain(1)"), nullptr));
        // The images are compared pixel for pixel, not just their sizes.
        QCOMPARE(b->picture().toImage(), QPixmap(QStringLiteral(":/assets/nav1.png")).toImage());
        // The size hint has to leave room for the 32-pixel picture.
        QVERIFY(b->sizeHint().height() >= 32);
    }
};

// Widgets need a QApplication, which QTEST_MAIN creates before any test runs.
QTEST_MAIN(ButtonPagesTest)
#include "button_pages_test.moc"
