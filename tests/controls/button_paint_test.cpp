// What a button shows, pixel by pixel: the colour tools, the derived faces of
// each style, the rings of the program's style, gradients, the focus
// indicator, the disabled caption and the frames of round buttons.

#include "support/buttonfixture.h"
#include "support/scriptedprompt.h"

#include <QTest>

using namespace pk;
using test::shownAt;

namespace {
quint32 S(quint32 c, int n) { return QxButton::ShiftColor(c, n, true); }
quint32 Sp(quint32 c, int n) { return QxButton::ShiftColor(c, n, false); }

enum class Look { Plain, Hover, Pressed, Checked, Disabled, Focus, FocusHover, FocusNoRect };

// Puts the button into the look; the form must be shown and active.
void bring(QxButton* b, Look look) {
    switch (look) {
    case Look::Hover:
        test::hover(b);
        break;
    case Look::Pressed:
        test::hover(b);
        QTest::mousePress(b, Qt::LeftButton, {}, b->rect().center());
        break;
    case Look::Checked:
        b->setMode(QxButton::CheckBoxMode);
        b->setValue(true);
        break;
    case Look::Disabled:
        b->setEnabled(false);
        break;
    case Look::FocusNoRect:
        b->setShowFocusRect(false);
        [[fallthrough]];
    case Look::Focus:
        b->setFocus();
        QApplication::processEvents();
        break;
    case Look::FocusHover:
        b->setFocus();
        test::hover(b);
        break;
    case Look::Plain:
        break;
    }
}
} // namespace

Q_DECLARE_METATYPE(Look)

class ButtonPaintTest : public QObject {
    Q_OBJECT

    test::ButtonForm* form = nullptr;

private slots:
    void init() {
        test::cursorAway();
        form = new test::ButtonForm;
        form->resize(700, 200);
        QVERIFY(form->showActive());
    }
    void cleanup() {
        delete form;
        form = nullptr;
    }

    void shiftColorKeepsEveryChannelInRange_data() {
        QTest::addColumn<quint32>("colour");
        QTest::addColumn<int>("amount");
        QTest::addColumn<bool>("proportional");
        QTest::addColumn<quint32>("expected");
        QTest::newRow("white darker") << 0x00FFFFFFu << -32 << false << 0x00DFDFDFu;
        QTest::newRow("white darker, blue in proportion") << 0x00FFFFFFu << -32 << true << 0x00D5DFDFu;
        QTest::newRow("grey lighter, blue in proportion") << 0x00808080u << 16 << true << 0x008A9090u;
        QTest::newRow("black stays black") << 0x00000000u << -40 << false << 0x00000000u;
        QTest::newRow("white stays white") << 0x00FFFFFFu << 48 << true << 0x00FFFFFFu;
        QTest::newRow("channels apart") << 0x00C08040u << 48 << true << 0x00F0B070u;
    }
    void shiftColorKeepsEveryChannelInRange() {
        QFETCH(quint32, colour);
        QFETCH(int, amount);
        QFETCH(bool, proportional);
        QFETCH(quint32, expected);
        QCOMPARE(QxButton::ShiftColor(colour, amount, proportional), expected);
    }

    void systemColoursResolveAndOthersPass() {
        const QColor face = QGuiApplication::palette().color(QPalette::Button);
        QCOMPARE(QxButton::ConvertSysColor(0x8000000Fu), quint32(face.red()) | (quint32(face.green()) << 8) | (quint32(face.blue()) << 16));
        QCOMPARE(QxButton::ConvertSysColor(0x00C08040u), 0x00C08040u);
        QCOMPARE(QxButton::ConvertSysColor(0x800000FFu), 0u);  // an index the system does not know
    }

    // The face each style derives from the back colour, seen inside the button.
    void derivedFaces_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<Look>("look");
        QTest::addColumn<quint32>("expected");
        const quint32 c = 0x00C0A080;
        // 25 pixels high: the bands of style 2 darken by one step a row; row 12 is 12 down.
        QTest::newRow("2 plain") << 2 << Look::Plain << S(S(c, 48), -12);
        QTest::newRow("2 pressed") << 2 << Look::Pressed << S(S(S(c, 48), -32), -12);
        QTest::newRow("2 hover colour") << 2 << Look::Hover << S(S(0x000000FF, 48), -12);
        QTest::newRow("2 checked") << 2 << Look::Checked << S(S(0x00FFFFFF, -32), -12);
        QTest::newRow("2 disabled, no bands") << 2 << Look::Disabled << S(S(c, 48), -24);
        QTest::newRow("7 plain") << 7 << Look::Plain << Sp(c, 31);
        QTest::newRow("7 pressed") << 7 << Look::Pressed << Sp(0x00808080, -16);
        QTest::newRow("7 checked") << 7 << Look::Checked << S(0x00808080, 16);
        QTest::newRow("7 hover colour") << 7 << Look::Hover << Sp(0x000000FF, 31);
        QTest::newRow("3 plain") << 3 << Look::Plain << c;
        QTest::newRow("3 pressed") << 3 << Look::Pressed << Sp(0x00808080, 12);
        QTest::newRow("3 checked") << 3 << Look::Checked << 0x00ABABABu;
        for (int s : {0, 1, 4, 5, 6}) {
            QTest::addRow("%d plain", s) << s << Look::Plain << c;
            QTest::addRow("%d pressed", s) << s << Look::Pressed << c;
            QTest::addRow("%d checked", s) << s << Look::Checked << 0x00DFDFDFu;
            QTest::addRow("%d hover colour", s) << s << Look::Hover << 0x000000FFu;
        }
    }
    void derivedFaces() {
        QFETCH(int, style);
        QFETCH(Look, look);
        QFETCH(quint32, expected);
        PropertyBag bag = QxButton::standardBag();
        bag.writeInt(QStringLiteral("BackStyle"), style);
        bag.writeColor(QStringLiteral("cBack"), 0x00C0A080);
        QxButton* b = form->add(QRect(10, 10, 100, 25), bag);
        if (look == Look::Hover) b->setHoverBackColor(0x000000FF);
        bring(b, look);
        QCOMPARE(shownAt(test::shown(b), 50, 12), expected);
        if (look == Look::Pressed) QTest::mouseRelease(b, Qt::LeftButton, {}, b->rect().center());
    }

    // The three rings of the program's style, each edge in its colour.
    void programStyleRings_data() {
        QTest::addColumn<quint32>("back");
        QTest::addColumn<Look>("look");
        QTest::addColumn<QList<quint32>>("rings");  // inner L T R B, middle L T R B, outer
        auto plain = [](quint32 B) {
            return QList<quint32>{S(B, -10), S(B, 10), S(B, -24), S(B, -32), S(B, -5), S(B, 16), S(B, -36), S(B, -48), 0x00733C00};
        };
        auto pressed = [](quint32 B) {
            return QList<quint32>{S(B, -22), S(B, -24), B, S(B, 10), S(B, -32), S(B, -32), S(B, 5), S(B, 16), 0x00733C00};
        };
        const QList<quint32> hover{0x6BCBFF, 0x8CDBFF, 0x6BCBFF, 0x31B2FF, 0x31B2FF, 0xA6E9FF, 0x31B2FF, 0x0096E7, 0x00733C00};
        const QList<quint32> focus{0xF0D1B5, 0xF7D7BD, 0xF0D1B5, 0xE7AE8C, 0xE7AE8C, 0xFFDFBF, 0xE7AE8C, 0xEF826B, 0x00733C00};
        for (quint32 back : {0x00808080u, 0x0000C000u, 0x00C08040u}) {
            const quint32 B = S(back, 48);
            const QByteArray n = QByteArray::number(back, 16);
            QTest::newRow(n + " plain") << back << Look::Plain << plain(B);
            QTest::newRow(n + " hover") << back << Look::Hover << hover;
            QTest::newRow(n + " pressed") << back << Look::Pressed << pressed(B);
            QTest::newRow(n + " checked") << back << Look::Checked << pressed(S(0x00FFFFFF, -32));
            QTest::newRow(n + " focus") << back << Look::Focus << focus;
            QTest::newRow(n + " hover while focused") << back << Look::FocusHover << hover;
            QTest::newRow(n + " focus without focus rect") << back << Look::FocusNoRect << plain(B);
        }
    }
    void programStyleRings() {
        QFETCH(quint32, back);
        QFETCH(Look, look);
        QFETCH(QList<quint32>, rings);
        PropertyBag bag = QxButton::standardBag();
        bag.writeColor(QStringLiteral("cBack"), back);
        QxButton* b = form->add(QRect(10, 10, 100, 30), bag);
        bring(b, look);
        const QImage img = test::shown(b);
        const QPoint at[8] = {{2, 15}, {50, 2}, {97, 15}, {50, 27}, {1, 15}, {50, 1}, {98, 15}, {50, 28}};
        for (int i = 0; i < 8; ++i) QCOMPARE(shownAt(img, at[i].x(), at[i].y()), rings[i]);
        for (const QPoint& p : {QPoint(0, 15), QPoint(50, 0), QPoint(99, 15), QPoint(50, 29), QPoint(1, 1), QPoint(98, 1), QPoint(1, 28), QPoint(98, 28)})
            QCOMPARE(shownAt(img, p.x(), p.y()), rings[8]);
        if (look == Look::Pressed) QTest::mouseRelease(b, Qt::LeftButton, {}, b->rect().center());
    }

    void disabledProgramStyleHasOnlyAGreyBorderAndADimCaption() {
        QxButton* b = form->add(QRect(10, 10, 100, 30));
        b->setBackColor(0x00808080);
        b->setCaption(QStringLiteral("停止"));
        b->setEnabled(false);
        const quint32 B = S(0x00808080, 48), F = S(B, -24);
        const QImage img = test::shown(b);
        QCOMPARE(shownAt(img, 0, 15), S(B, -84));
        QCOMPARE(shownAt(img, 50, 0), S(B, -84));
        QCOMPARE(shownAt(img, 2, 15), F);  // no inner rings
        QCOMPARE(shownAt(img, 1, 15), F);
        // The caption is drawn once, in the dim colour: no white etched copy.
        QSet<quint32> ink;
        for (int y = 3; y < 27; ++y)
            for (int x = 3; x < 97; ++x) ink.insert(shownAt(img, x, y));
        QVERIFY(ink.contains(S(F, -104)));
        QVERIFY(!ink.contains(0x00FFFFFFu));
    }

    // Without a colour of its own a disabled caption is etched: white one pixel
    // down and right, grey where it belongs.
    void disabledCaptionIsEtchedWithoutAColourOfItsOwn() {
        PropertyBag bag = QxButton::standardBag();
        bag.writeInt(QStringLiteral("BackStyle"), 0);
        bag.writeColor(QStringLiteral("cBack"), 0x00C0C0C0);
        QxButton* b = form->add(QRect(10, 10, 100, 30), bag);
        QFont crisp = b->font();
        crisp.setStyleStrategy(QFont::NoAntialias);
        b->setFont(crisp);
        b->setCaption(QStringLiteral("确定"));
        b->setEnabled(false);
        const QImage img = test::shown(b);
        int grey = 0, whiteBelowRight = 0;
        for (int y = 4; y < 25; ++y)
            for (int x = 4; x < 95; ++x)
                if (shownAt(img, x, y) == 0x00808080u) {
                    ++grey;
                    if (shownAt(img, x + 1, y + 1) == 0x00FFFFFFu || shownAt(img, x + 1, y + 1) == 0x00808080u) ++whiteBelowRight;
                }
        QVERIFY(grey > 3);
        QCOMPARE(whiteBelowRight, grey);
    }

    // Two-pixel bands on a button wider than a quarter of the screen: 256
    // bands from black to white, one step each.
    void gradientRunsFromTheBackColourToTheGradientColour_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("left to right") << 1;
        QTest::newRow("right to left") << 2;
    }
    void gradientRunsFromTheBackColourToTheGradientColour() {
        QFETCH(int, mode);
        form->resize(560, 100);
        PropertyBag bag = QxButton::standardBag();
        bag.writeInt(QStringLiteral("BackStyle"), 0);
        bag.writeColor(QStringLiteral("cBack"), 0);
        bag.writeColor(QStringLiteral("cGradient"), 0x00FFFFFF);
        bag.writeInt(QStringLiteral("Gradient"), mode);
        QxButton* b = form->add(QRect(10, 10, 512, 30), bag);
        if (QGuiApplication::primaryScreen()->geometry().width() >= 4 * 512) QSKIP("a screen this wide keeps one-pixel bands");
        const QImage img = test::shown(b);
        for (int k = 2; k < 254; ++k) {
            const quint32 grey = quint32(mode == 1 ? k : 255 - k) * 0x010101u;
            QCOMPARE(shownAt(img, 2 * k, 15), grey);
            QCOMPARE(shownAt(img, 2 * k + 1, 15), grey);
        }
    }

    // Checked buttons show a solid outline, unchecked ones the dotted focus rectangle.
    void focusIndicatorSolidWhenCheckedDottedOtherwise() {
        PropertyBag bag = QxButton::standardBag();
        bag.writeInt(QStringLiteral("BackStyle"), 0);
        bag.writeInt(QStringLiteral("Mode"), QxButton::CheckBoxMode);
        bag.writeColor(QStringLiteral("cBack"), 0x00C0C0C0);
        QxButton* b = form->add(QRect(10, 10, 100, 30), bag);
        const QImage before = test::shown(b);
        b->setFocus();
        QApplication::processEvents();
        QImage img = test::shown(b);
        // The dotted rectangle (4, 4) .. (95, 25): every other pixel inverted.
        QCOMPARE(shownAt(img, 50, 4), shownAt(before, 50, 4) ^ 0x00FFFFFFu);
        QCOMPARE(shownAt(img, 51, 4), shownAt(before, 51, 4));
        b->setValue(true);
        img = test::shown(b);
        // Checked: black and solid, one pixel further in the pressed direction.
        for (int x = 40; x < 60; ++x) QCOMPARE(shownAt(img, x, 4), 0u);
        b->setFocus(Qt::OtherFocusReason);
        form->setFocus();
        QApplication::processEvents();
        QVERIFY(!b->hasFocus());
        img = test::shown(b);
        QCOMPARE(shownAt(img, 50, 4), shownAt(img, 51, 4));  // no focus, no indicator
    }

    // A round button of the program's style: blue frame while focused, orange
    // while the cursor is over it, none otherwise.
    void roundProgramStyleFrames() {
        PropertyBag bag = QxButton::standardBag();
        bag.writeInt(QStringLiteral("Shape"), 4);
        QxButton* b = form->add(QRect(10, 10, 60, 40), bag);
        // The left end of the face ring: x = 1 on the middle row.
        const quint32 plain = shownAt(test::shown(b), 1, 20);
        QVERIFY(plain != 0x00EF826Bu && plain != 0x000096E7u);
        b->setFocus();
        QApplication::processEvents();
        QCOMPARE(shownAt(test::shown(b), 1, 20), 0x00EF826Bu);
        test::hover(b);
        QCOMPARE(shownAt(test::shown(b), 1, 20), 0x000096E7u);
        test::cursorAway();
        QTRY_COMPARE(shownAt(test::shown(b), 1, 20), 0x00EF826Bu);
    }

    // Style 5 paints with its container's back colour (here the designer's outline
    // of a rectangular button): a new colour redraws it as a button made under
    // that colour shows it.
    void style5FollowsItsContainer() {
        ScriptedPrompt boxes;
        auto make = [&](int y) {
            QxButton* b = form->add(QRect(10, y, 100, 30));
            b->setButtonStyle(5);
            b->setDesignMode(&boxes);
            b->Refresh();
            return b;
        };
        QxButton* b = make(10);
        const QImage before = test::shown(b);
        QPalette palette = form->palette();
        palette.setColor(QPalette::Window, QColor(0x20, 0x60, 0xA0));
        form->setPalette(palette);
        QApplication::processEvents();
        QxButton* twin = make(60);
        QVERIFY(test::shown(b) != before);
        QCOMPARE(test::shown(b), test::shown(twin));
    }
};

QTEST_MAIN(ButtonPaintTest)
#include "button_paint_test.moc"
