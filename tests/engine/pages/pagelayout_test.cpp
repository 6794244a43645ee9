// The layout groups of the condition and bet pages against the rules' arithmetic,
// at three window sizes: 1024 × 768 and 800 × 600 pixels, and 700 × 500, where the
// side frames of the bet page are pushed right and the tip frame keeps its height.

#include "engine/pages/betpage.h"
#include "engine/pages/conditionpage.h"

#include "support/twiprows.h"

#include <QTest>

using namespace pk;

namespace {
struct Arranged {
    ShellLayout shell;
    ConditionPage::Layout condition;
    BetPage::Layout bet;
    Arranged(double w, double h) {
        shell.arrange(w, h);
        condition.arrange(shell);
        bet.arrange(shell);
    }
};

using Pick = test::ControlPick<Arranged>;
} // namespace

Q_DECLARE_METATYPE(Pick)

class PageLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void table_data() {
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("h");
        QTest::addColumn<Pick>("control");
        QTest::addColumn<TwipRect>("expected");  // left, top, width, height

        // 1024 × 768: page 14386.4 × 8595. Tall enough: the bar hidden, the columns centred.
        const double w1 = 15360, h1 = 11520;
        QTest::newRow("1024 picker") << w1 << h1 << AT(condition.jcFramesDiyibu) << TwipRect{1681, 968, 5385, 3315};
        QTest::newRow("1024 zones") << w1 << h1 << AT(condition.jcFramesDingyQJ) << TwipRect{1681, 4528, 5385, 3040};
        QTest::newRow("1024 scroll") << w1 << h1 << AT(condition.VScrollGuoLu) << TwipRect{7066, 80, 255, 8435};
        QTest::newRow("1024 conditions") << w1 << h1 << AT(condition.jcFramesTiaojianAll) << TwipRect{7321, 968, 5385, 6600};
        QTest::newRow("1024 bets") << w1 << h1 << AT(bet.jcFramesTouzhuHaoma) << TwipRect{359.66f, 343.8f, 13667.08f, 7907.4f};
        QTest::newRow("1024 grid") << w1 << h1 << AT(bet.TDBGridNumber367) << TwipRect{390, 630, 8200.248f, 6137.4f};
        QTest::newRow("1024 bar") << w1 << h1 << AT(bet.FrameTouzhuhaomaSub) << TwipRect{390, 6924.9f, 8200.248f, 825};
        QTest::newRow("1024 button 0") << w1 << h1 << AT(bet.qxButtons_Htouzhu[0]) << TwipRect{0, 90, 1366.708f, 645};
        QTest::newRow("1024 button 5") << w1 << h1 << AT(bet.qxButtons_Htouzhu[5]) << TwipRect{6833.54f, 90, 1366.708f, 645};
        QTest::newRow("1024 stop") << w1 << h1 << AT(bet.qxButtons_StopNow) << TwipRect{6833.54f, 90, 1366.708f, 645};
        QTest::newRow("1024 steps") << w1 << h1 << AT(bet.jcFramesHaoCai[0]) << TwipRect{9508.664f, 570, 3240, 3120};
        QTest::newRow("1024 tips") << w1 << h1 << AT(bet.jcFramesHaoCai[1]) << TwipRect{9508.664f, 3740, 3240, 3547};
        QTest::newRow("1024 tip box") << w1 << h1 << AT(bet.TextChaoZuoTip) << TwipRect{120, 510, 3000, 2937};
        QTest::newRow("1024 progress") << w1 << h1 << AT(bet.ProgressBar) << TwipRect{359.66f, 8351.2f, 13667.08f, 255};

        // 800 × 600: page 11093.6 × 6075. Short: the bar shown, the columns at the top.
        const double w2 = 12000, h2 = 9000;
        QTest::newRow("800 picker") << w2 << h2 << AT(condition.jcFramesDiyibu) << TwipRect{34, 60, 5385, 3315};
        QTest::newRow("800 zones") << w2 << h2 << AT(condition.jcFramesDingyQJ) << TwipRect{34, 3620, 5385, 3040};
        QTest::newRow("800 scroll") << w2 << h2 << AT(condition.VScrollGuoLu) << TwipRect{5419, 80, 255, 5915};
        QTest::newRow("800 conditions") << w2 << h2 << AT(condition.jcFramesTiaojianAll) << TwipRect{5674, 60, 5385, 6600};
        QTest::newRow("800 bets") << w2 << h2 << AT(bet.jcFramesTouzhuHaoma) << TwipRect{277.34f, 243, 10538.92f, 5589};
        QTest::newRow("800 grid") << w2 << h2 << AT(bet.TDBGridNumber367) << TwipRect{390, 630, 6323.352f, 3819};
        QTest::newRow("800 bar") << w2 << h2 << AT(bet.FrameTouzhuhaomaSub) << TwipRect{390, 4606.5f, 6323.352f, 825};
        QTest::newRow("800 button 5") << w2 << h2 << AT(bet.qxButtons_Htouzhu[5]) << TwipRect{5269.46f, 90, 1053.892f, 645};
        QTest::newRow("800 steps") << w2 << h2 << AT(bet.jcFramesHaoCai[0]) << TwipRect{7006.136f, 570, 3240, 3120};
        QTest::newRow("800 tips") << w2 << h2 << AT(bet.jcFramesHaoCai[1]) << TwipRect{7006.136f, 3740, 3240, 1229};
        QTest::newRow("800 tip box") << w2 << h2 << AT(bet.TextChaoZuoTip) << TwipRect{120, 510, 3000, 619};
        QTest::newRow("800 progress") << w2 << h2 << AT(bet.ProgressBar) << TwipRect{277.34f, 5932, 10538.92f, 255};

        // 700 × 500: page 9623.6 × 4575. The columns from the page's left edge; the side
        // frames 150 right of the grid; the tip frame too low to shrink keeps its height.
        const double w3 = 10500, h3 = 7500;
        QTest::newRow("700 picker") << w3 << h3 << AT(condition.jcFramesDiyibu) << TwipRect{0, 60, 5385, 3315};
        QTest::newRow("700 scroll") << w3 << h3 << AT(condition.VScrollGuoLu) << TwipRect{5385, 80, 255, 4415};
        QTest::newRow("700 steps") << w3 << h3 << AT(bet.jcFramesHaoCai[0]) << TwipRect{6025.452f, 570, 3240, 3120};
        QTest::newRow("700 tips") << w3 << h3 << AT(bet.jcFramesHaoCai[1]) << TwipRect{6025.452f, 3740, 3240, 2205};
        QTest::newRow("700 tip box") << w3 << h3 << AT(bet.TextChaoZuoTip) << TwipRect{120, 510, 3000, 1595};
        QTest::newRow("700 bar") << w3 << h3 << AT(bet.FrameTouzhuhaomaSub) << TwipRect{390, 3226.5f, 5485.452f, 825};
    }
    void table() {
        QFETCH(double, w);
        QFETCH(double, h);
        QFETCH(Pick, control);
        QFETCH(TwipRect, expected);
        const TwipRect r = control.get(Arranged(w, h));
        PK_COMPARE_TWIPS(r, expected);
    }

    // The scroll bar shows only on a page too short for the conditions; its range is the
    // picker's height, and a layout sets it back to 0, which moves the columns to the top.
    void scrollBar() {
        const Arranged tall(15360, 11520), shortPage(12000, 9000);
        QVERIFY(!tall.condition.VScrollGuoLuVisible);
        QVERIFY(shortPage.condition.VScrollGuoLuVisible);
        QCOMPARE(shortPage.condition.VScrollGuoLuMax, 3315);

        ConditionPage::Layout l = tall.condition;
        l.VScrollGuoLu_Change(500);
        QCOMPARE(l.jcFramesDiyibu.top, -440.0f);
        QCOMPARE(l.jcFramesTiaojianAll.top, -440.0f);
        QCOMPARE(l.jcFramesDingyQJ.top, 3120.0f);
        // Arranged again: the value goes back to 0, and its change rule places the columns at 60.
        l.arrange(tall.shell);
        QCOMPARE(l.VScrollGuoLuValue, 0);
        QCOMPARE(l.jcFramesDiyibu.top, 60.0f);
        QCOMPARE(l.jcFramesDingyQJ.top, 3620.0f);
        // With the value 0 already, the columns stay centred.
        l.arrange(tall.shell);
        QCOMPARE(l.jcFramesDiyibu.top, 968.0f);
    }
};

QTEST_GUILESS_MAIN(PageLayoutTest)
#include "pagelayout_test.moc"
