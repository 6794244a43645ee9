/*
 * Checks the twip layout of the main window: rounding that takes halves to even, twips to pixels,
 * and the rectangles the shell, About and tools layouts give at three window sizes. Arranged runs
 * the shell rules first and then the two page layouts, which read the arranged shell, so that
 * order matters. Further tests check that arranging again is repeatable, that control arrays throw
 * outside their range, and where NormalBounds places the normal window on a screen.
 */
#include "shell/aboutpage.h"
#include "shell/layout.h"
#include "shell/toolspage.h"

#include "support/twiprows.h"

#include <QTest>
#include <stdexcept>

using namespace pk;

namespace {
// The window's frames and the page groups that have controls, arranged in their order.
struct Arranged {
    ShellLayout shell;
    AboutPage::Layout about;
    ToolsPage::Layout tools;

    // Arranges at once, so two Arranged of the same size compare equal through the defaulted
    // operator==.
    Arranged(double w, double h) { arrange(w, h); }
    void arrange(double w, double h) {
        shell.arrange(w, h);
        about.arrange(shell);
        tools.arrange(shell);
    }
    bool operator==(const Arranged&) const = default;
};

using Pick = test::ControlPick<Arranged>;
} // namespace

// Lets a control pick travel as a QTest data column.
Q_DECLARE_METATYPE(Pick)

class LayoutTest : public QObject {
    Q_OBJECT
private slots:
    // Exact halves go to the even neighbour, so 0.5 and -0.5 give 0, 1.5 and 2.5 give 2; other
    // values round as usual, 14480 / 7 ≈ 2068.571 giving 2069.
    void nearestHalvesToEven_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("expected");
        QTest::newRow("0.5") << 0.5 << 0.0;
        QTest::newRow("1.5") << 1.5 << 2.0;
        QTest::newRow("2.5") << 2.5 << 2.0;
        QTest::newRow("-0.5") << -0.5 << 0.0;
        QTest::newRow("-1.5") << -1.5 << -2.0;
        QTest::newRow("2068.571") << 14480.0 / 7 << 2069.0;
        QTest::newRow("-17.14") << -120.0 / 7 << -17.0;
    }
    void nearestHalvesToEven() {
        QFETCH(double, x);
        QFETCH(double, expected);
        QCOMPARE(nearest(x), expected);
    }

    // The layout counts 15 twips to a pixel: 609.5 / 15 ≈ 40.63 gives 41, -2675.8 / 15 ≈ -178.39
    // gives -178, and in the rect 7.4 / 15 ≈ 0.49 gives a height of 0.
    void pixels() {
        QCOMPARE(toPixels(22.5), 2);   // 1.5 px
        QCOMPARE(toPixels(37.5), 2);   // 2.5 px
        QCOMPARE(toPixels(609.5), 41);
        QCOMPARE(toPixels(-2675.8), -178);
        QCOMPARE(toPixels(TwipRect{15, 30, 150, 7.4f}), QRect(1, 2, 10, 0));
    }

    // The outer frames, navigation row, pages, About and tools frames at three sizes.
    void table_data() {
        // The window sizes are twips at 15 to a pixel; AT names the control read from the arranged
        // layout.
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("h");
        QTest::addColumn<Pick>("control");
        QTest::addColumn<TwipRect>("expected");  // left, top, width, height

        // 1024 × 768 pixels.
        const double w1 = 15360, h1 = 11520;
        QTest::newRow("1024 outer") << w1 << h1 << AT(shell.jcFramesMain) << TwipRect{30, 30, 14970, 10560};
        // The main frame is 680 twips narrower and 1430 lower than the window: 15360 − 680 = 14680
        // and 11520 − 1430 = 10090.
        QTest::newRow("1024 main") << w1 << h1 << AT(shell.FrameMain) << TwipRect{180, 350, 14680, 10090};
        QTest::newRow("1024 button 0") << w1 << h1 << AT(shell.qxButtons_Hmain[0]) << TwipRect{100, 9345, 2069, 645};
        // Buttons step by their width: 100 + 6 × 2069 = 12514.
        QTest::newRow("1024 button 6") << w1 << h1 << AT(shell.qxButtons_Hmain[6]) << TwipRect{12514, 9345, 2069, 645};
        // Each option is centred over its button: (2069 − 1050) / 2 = 509.5, and 100 + 509.5 =
        // 609.5; option 3 gives 6307 + 509.5 = 6816.5.
        QTest::newRow("1024 option 0") << w1 << h1 << AT(shell.OptionMain[0]) << TwipRect{609.5, 8995, 1050, 300};
        QTest::newRow("1024 option 3") << w1 << h1 << AT(shell.OptionMain[3]) << TwipRect{6816.5, 8995, 1050, 300};
        QTest::newRow("1024 rule") << w1 << h1 << AT(shell.FrameLine) << TwipRect{50, 8795, 14580, 30};
        // The page's left is 1% and its width 98% of the main frame's width, 146.8 and 14386.4 of
        // 14680; its height is the rule's top less 200, 8795 − 200 = 8595.
        QTest::newRow("1024 page 0") << w1 << h1 << AT(shell.FrameSub[0]) << TwipRect{146.8f, 100, 14386.4f, 8595};
        QTest::newRow("1024 page 6") << w1 << h1 << AT(shell.FrameSub[6]) << TwipRect{146.8f, 100, 14386.4f, 8595};
        QTest::newRow("1024 news") << w1 << h1 << AT(shell.FrameNews) << TwipRect{0, 100, 14386.4f, 8595};
        // The About frame is centred in the page: (14386.4 − 5430) / 2 = 4478.2 across, (8595 −
        // 6495) / 2 = 1050 down; the tools frame likewise gives 3008.2 and 1455.
        QTest::newRow("1024 about") << w1 << h1 << AT(about.FrameAbout) << TwipRect{4478.2f, 1050, 5430, 6495};
        QTest::newRow("1024 tools") << w1 << h1 << AT(tools.Frame_Tools) << TwipRect{3008.2f, 1455, 8370, 5685};

        // 1920 × 1040 pixels.
        const double w2 = 28800, h2 = 15600;
        QTest::newRow("1920 main") << w2 << h2 << AT(shell.FrameMain) << TwipRect{180, 350, 28120, 14170};
        QTest::newRow("1920 button 6") << w2 << h2 << AT(shell.qxButtons_Hmain[6]) << TwipRect{24034, 13425, 3989, 645};
        QTest::newRow("1920 option 6") << w2 << h2 << AT(shell.OptionMain[6]) << TwipRect{25503.5, 13075, 1050, 300};
        QTest::newRow("1920 rule") << w2 << h2 << AT(shell.FrameLine) << TwipRect{50, 12875, 28020, 30};
        QTest::newRow("1920 page 3") << w2 << h2 << AT(shell.FrameSub[3]) << TwipRect{281.2f, 100, 27557.6f, 12675};
        QTest::newRow("1920 about") << w2 << h2 << AT(about.FrameAbout) << TwipRect{11063.8f, 3090, 5430, 6495};
        QTest::newRow("1920 tools") << w2 << h2 << AT(tools.Frame_Tools) << TwipRect{9593.8f, 3495, 8370, 5685};

        // Narrower than 680 and lower than 1430: the absolute values, the raised tops.
        const double w3 = 600, h3 = 1000;
        QTest::newRow("tiny outer") << w3 << h3 << AT(shell.jcFramesMain) << TwipRect{30, 30, 210, 40};
        // 600 − 680 and 1000 − 1430 give −80 and −430, which appear here as 80 and 430.
        QTest::newRow("tiny main") << w3 << h3 << AT(shell.FrameMain) << TwipRect{180, 350, 80, 430};
        // The button's width is negative at this size: (1050 − (−17)) / 2 = 533.5, and 83 + 533.5
        // puts the option at 616.5.
        QTest::newRow("tiny button 1") << w3 << h3 << AT(shell.qxButtons_Hmain[1]) << TwipRect{83, -315, -17, 645};
        // An option wider than its button sits half the difference right of the button's left.
        QTest::newRow("tiny option 1") << w3 << h3 << AT(shell.OptionMain[1]) << TwipRect{616.5, -665, 1050, 300};
        QTest::newRow("tiny page") << w3 << h3 << AT(shell.FrameSub[2]) << TwipRect{0.8f, 100, 78.4f, -1065};
        // The left still centres, (78.4 − 5430) / 2 = −2675.8, but the top is a fixed 150 rather
        // than a negative centre; the tools frame's top is 100.
        QTest::newRow("tiny about") << w3 << h3 << AT(about.FrameAbout) << TwipRect{-2675.8f, 150, 5430, 6495};
        QTest::newRow("tiny tools") << w3 << h3 << AT(tools.Frame_Tools) << TwipRect{-4145.8f, 100, 8370, 5685};
    }
    void table() {
        QFETCH(double, w);
        QFETCH(double, h);
        QFETCH(Pick, control);
        QFETCH(TwipRect, expected);
        // Each row arranges a fresh layout at its own size before reading the chosen control.
        const TwipRect r = control.get(Arranged(w, h));
        PK_COMPARE_TWIPS(r, expected);
    }

    // Rules read only what earlier rules set: applying them twice gives the same layout.
    void arrangingAgainChangesNothing() {
        // The layout is copied and arranged again at the same size; a second size must then match
        // a fresh layout, so nothing from the first size carries over.
        Arranged l(20000, 14000);
        const Arranged once = l;
        l.arrange(20000, 14000);
        QVERIFY(l == once);
        l.arrange(15360, 11520);
        QVERIFY(l == Arranged(15360, 11520));
    }

    // A control array has as many members as the window holds; any other index is a fault.
    void indexOutsideAControlArrayThrows() {
        // Even unarranged, the seven page frames hold their starting rect; index 7, -1 and
        // kPageCount throw, through both the non-const and the const accessor.
        ShellLayout l;
        QCOMPARE(l.FrameSub.size(), 7);
        QCOMPARE(l.FrameSub[6], (TwipRect{100, 100, 10880, 5800}));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, l.FrameSub[7]);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, l.OptionMain[-1]);
        const ShellLayout& c = l;
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, c.qxButtons_Hmain[kPageCount]);
    }

    void normalBounds_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("expected");
        // 15360 × 11520 twips: 11981 × 9677 twips asked, the height from the width; the window
        // reports 799 × 645 pixels (11985 × 9675 twips), so it is placed at (1687.5, 922.5) twips.
        QTest::newRow("1024x768") << QRect(0, 0, 1024, 768) << QRect(0, 0, 1024, 740) << QRect(112, 62, 799, 645);
        // The same screen 1920 to the right gives the same window moved by 1920, 112 + 1920 =
        // 2032, here with the whole screen available.
        QTest::newRow("second screen") << QRect(1920, 0, 1024, 768) << QRect(1920, 0, 1024, 768)
                                       << QRect(2032, 62, 799, 645);
        // Wide: 1997 × 1613 does not fit 1040 high; clamped and centred in the available area.
        QTest::newRow("wide") << QRect(0, 0, 2560, 1080) << QRect(0, 0, 2560, 1040) << QRect(281, 0, 1997, 1040);
        // The taskbar takes the top 40 pixels: the window is clamped to 960 high, starts at y 40,
        // and (1600 − 1248) / 2 = 176 centres it across.
        QTest::newRow("taskbar on top") << QRect(0, 0, 1600, 1000) << QRect(0, 40, 1600, 960)
                                        << QRect(176, 40, 1248, 960);
    }
    void normalBounds() {
        QFETCH(QRect, screen);
        QFETCH(QRect, available);
        QFETCH(QRect, expected);
        const QRect r = NormalBounds(screen, available);
        QCOMPARE(r, expected);
        // Whatever the screen, the rect must lie wholly inside the available area.
        QVERIFY(available.contains(r));
    }
};

QTEST_GUILESS_MAIN(LayoutTest)
#include "layout_test.moc"
