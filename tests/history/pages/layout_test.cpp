// The layout groups of the history and chart pages: plain arithmetic on the
// window's frames, compared with numbers worked out by hand.

#include "history/pages/chartpage.h"
#include "history/pages/historypage.h"

#include "support/twiprows.h"

#include <QTest>

using namespace pk;

namespace {
struct Arranged {
    ShellLayout shell;
    HistoryPage::Layout history;
    ChartPage::Layout chart;

    void arrange(double w, double h) {
        shell.arrange(w, h);
        history.arrange(shell);
        chart.arrange(shell);
    }
};

using Pick = test::ControlPick<Arranged>;
} // namespace

Q_DECLARE_METATYPE(Pick)

class PagesLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void table_data() {
        QTest::addColumn<QSize>("before");  // a size arranged first, in twips; empty: none
        QTest::addColumn<QSize>("size");
        QTest::addColumn<Pick>("control");
        QTest::addColumn<TwipRect>("expected");  // left, top, width, height

        const QSize none;
        // 1024 × 768 pixels: the news frame is 14386.4 × 8595 at (0, 100).
        const QSize s1(15360, 11520);
        QTest::newRow("1024 grid") << none << s1 << AT(history.TDBGridHistory) << TwipRect{0, 100, 14386.4f, 7545};
        QTest::newRow("1024 menu") << none << s1 << AT(history.FrameHistoryMenu) << TwipRect{0, 7695, 14386.4f, 900};
        // g = nearest((14386.4 - 7080 - 50 - 900 - 2385) / 5) = 794
        QTest::newRow("1024 entry") << none << s1 << AT(history.FrameHkaijian) << TwipRect{794, 45, 7080, 810};
        QTest::newRow("1024 manual") << none << s1 << AT(history.cmmUpdateHistory[0]) << TwipRect{7924, 45, 900, 390};
        QTest::newRow("1024 download") << none << s1 << AT(history.cmmUpdateHistory[1]) << TwipRect{7924, 465, 900, 390};
        QTest::newRow("1024 mode") << none << s1 << AT(history.FrameHistoryMode) << TwipRect{11206, 0, 2385, 855};
        QTest::newRow("1024 chart") << none << s1 << AT(chart.MSChartOstraPic) << TwipRect{50, 133, 14286.4f, 8165.25f};
        QTest::newRow("1024 strip") << none << s1 << AT(chart.PicTubiaoxiangmu) << TwipRect{100, 7633.25f, 14186.4f, 615};
        // First row: 9015 wide in all, g1 = nearest((14186.4 - 9015) / 11) = 470.
        QTest::newRow("1024 option 0") << none << s1 << AT(chart.OptionTuli[0]) << TwipRect{470, 15, 1230, 285};
        QTest::newRow("1024 option 1") << none << s1 << AT(chart.OptionTuli[1]) << TwipRect{2170, 15, 1065, 285};
        QTest::newRow("1024 option 9") << none << s1 << AT(chart.OptionTuli[9]) << TwipRect{12665, 15, 1050, 285};
        // Second row, the hidden 13 included: 9720 wide, g2 = nearest((14186.4 - 9720) / 8) = 558.
        QTest::newRow("1024 option 10") << none << s1 << AT(chart.OptionTuli[10]) << TwipRect{558, 300, 1380, 285};
        QTest::newRow("1024 option 13") << none << s1 << AT(chart.OptionTuli[13]) << TwipRect{6372, 300, 1380, 285};
        QTest::newRow("1024 option 16") << none << s1 << AT(chart.OptionTuli[16]) << TwipRect{12126, 300, 1500, 285};

        // 1920 × 1040 pixels: the news frame is 27557.6 × 12675.
        const QSize s2(28800, 15600);
        QTest::newRow("1920 grid") << none << s2 << AT(history.TDBGridHistory) << TwipRect{0, 100, 27557.6f, 11625};
        QTest::newRow("1920 menu") << none << s2 << AT(history.FrameHistoryMenu) << TwipRect{0, 11775, 27557.6f, 900};
        // g = nearest(17142.6 / 5) = 3429
        QTest::newRow("1920 entry") << none << s2 << AT(history.FrameHkaijian) << TwipRect{3429, 45, 7080, 810};
        QTest::newRow("1920 mode") << none << s2 << AT(history.FrameHistoryMode) << TwipRect{21746, 0, 2385, 855};
        QTest::newRow("1920 strip") << none << s2 << AT(chart.PicTubiaoxiangmu) << TwipRect{100, 11509.25f, 27357.6f, 615};
        // g1 = nearest(18342.6 / 11) = 1668; g2 = nearest(17637.6 / 8) = 2205.
        QTest::newRow("1920 option 9") << none << s2 << AT(chart.OptionTuli[9]) << TwipRect{24645, 15, 1050, 285};
        QTest::newRow("1920 option 16") << none << s2 << AT(chart.OptionTuli[16]) << TwipRect{23655, 300, 1500, 285};

        // 760 × 600 pixels: the page (10505.6 wide) is narrower than the menu needs; the grid
        // stays 11085 wide and runs past it, the menu keeps its 11085.
        const QSize s3(11400, 9000);
        QTest::newRow("narrow grid") << none << s3 << AT(history.TDBGridHistory) << TwipRect{0, 100, 11085, 5025};
        QTest::newRow("narrow menu") << none << s3 << AT(history.FrameHistoryMenu) << TwipRect{0, 5175, 11085, 900};
        QTest::newRow("narrow entry") << none << s3 << AT(history.FrameHkaijian) << TwipRect{134, 45, 7080, 810};
        QTest::newRow("narrow mode") << none << s3 << AT(history.FrameHistoryMode) << TwipRect{8566, 0, 2385, 855};
        // After a wide window the menu is cut back to 11085 once the grid is narrower than it.
        QTest::newRow("narrow after wide") << s1 << s3 << AT(history.FrameHistoryMenu) << TwipRect{0, 5175, 11085, 900};
        QTest::newRow("narrow after wide, mode") << s1 << s3 << AT(history.FrameHistoryMode) << TwipRect{8566, 0, 2385, 855};

        // 600 × 600 pixels: the options are wider than the strip (7953.6): no gaps, they
        // touch and run past it.
        const QSize s4(9000, 9000);
        QTest::newRow("tight option 1") << none << s4 << AT(chart.OptionTuli[1]) << TwipRect{1230, 15, 1065, 285};
        QTest::newRow("tight option 9") << none << s4 << AT(chart.OptionTuli[9]) << TwipRect{7965, 15, 1050, 285};
        QTest::newRow("tight option 16") << none << s4 << AT(chart.OptionTuli[16]) << TwipRect{8220, 300, 1500, 285};
    }
    void table() {
        QFETCH(QSize, before);
        QFETCH(QSize, size);
        QFETCH(Pick, control);
        QFETCH(TwipRect, expected);
        Arranged l;
        if (!before.isEmpty()) l.arrange(before.width(), before.height());
        l.arrange(size.width(), size.height());
        const TwipRect r = control.get(l);
        PK_COMPARE_TWIPS(r, expected);
    }

    // The rules read only the frames and the groups' own defined sizes: once more, the same.
    void arrangingAgainChangesNothing() {
        ShellLayout shell;
        shell.arrange(15360, 11520);
        HistoryPage::Layout history;
        history.arrange(shell);
        HistoryPage::Layout again = history;
        again.arrange(shell);
        QVERIFY(again == history);
        ChartPage::Layout chart;
        chart.arrange(shell);
        ChartPage::Layout chartAgain = chart;
        chartAgain.arrange(shell);
        QVERIFY(chartAgain == chart);
    }
};

QTEST_GUILESS_MAIN(PagesLayoutTest)
#include "layout_test.moc"
