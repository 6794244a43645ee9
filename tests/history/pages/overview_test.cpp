// The overview window of the number analysis: what the 分析... button opens, the
// five header sorts, the close button.

#include "controls/button/qxbutton.h"
#include "history/pages/overview.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/topmost.h"
#include "support/pagesfixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace pk;
using namespace pk::test;

namespace {
struct Opened {
    PagesFixture f;
    NumberOverview overview;
    explicit Opened(int draws) : f(draws), overview(f.dbs, f.prompt, f.host.get()) {}
    FenXiWindow* window() const { return overview.window(); }
    DataGrid* grid() const { return window()->TDBGridFenXi(); }
    QList<double> column(const QString& name) const {
        QList<double> out;
        const int c = grid()->columnOf(name);
        for (int r = 0; r < grid()->model()->rowCount(); ++r) out << grid()->model()->index(r, c).data().toDouble();
        return out;
    }
};
} // namespace

class OverviewTest : public QObject {
    Q_OBJECT
private slots:
    // 分析... analyses the next issue and shows the window: modeless, above every other
    // window, out of the task bar, fixed, with the issue and the 22 rows.
    void buttonShowsTheAnalysis() {
        Opened o(30);
        o.f.host->show();
        o.overview.qxButtons_NumberFenxi_Click();
        FenXiWindow* w = o.window();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QVERIFY(!w->isModal());
        QVERIFY(isTopMost(w));
        QCOMPARE(w->windowType(), Qt::Tool);
        QVERIFY(!(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(w->windowTitle(), QStringLiteral("  ★★★★★★★★ 各号码开出机率情况总览 ★★★★★★★★"));
        QCOMPARE(w->size(), QSize(416, 446));  // 6240 × 6690 twips
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QCOMPARE(w->LabelFenXiQS()->text(), QStringLiteral("第2020031期"));
        QCOMPARE(w->qxButtons_FenxXiClose()->Caption(), QStringLiteral("关 闭"));
        QVERIFY(o.f.prompt.shown.empty());

        QCOMPARE(o.grid()->model()->rowCount(), 22);
        QVERIFY(o.grid()->isColumnHidden(o.grid()->columnOf(QStringLiteral("期数"))));
        QCOMPARE(o.grid()->columnWidth(o.grid()->columnOf(QStringLiteral("号码"))), 30);    // 450 twips
        QCOMPARE(o.grid()->columnWidth(o.grid()->columnOf(QStringLiteral("开出机率"))), 72);  // 1080 twips
        for (int c = 1; c <= 5; ++c)
            QCOMPARE(o.grid()->model()->index(0, c).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        // Every column shows whole, without scrolling sideways.
        int width = 0;
        for (int c = 0; c < o.grid()->model()->columnCount(); ++c)
            if (!o.grid()->isColumnHidden(c)) width += o.grid()->columnWidth(c);
        QVERIFY(width <= o.grid()->viewport()->width());
        // The analysis of the issue: the rows hold it, number 1 first.
        QCOMPARE(o.column(QStringLiteral("期数")).first(), 2020031.0);
        QCOMPARE(o.column(QStringLiteral("号码")), (QList<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                                                              16, 17, 18, 19, 20, 21, 22}));
        QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(o.grid());
        QCOMPARE(grid->role(), QAccessible::Table);
        QCOMPARE(grid->tableInterface()->rowCount(), 22);
    }

    // A header click sorts by its column: 号码 rising, the other four falling; the sort
    // stays for later analyses.
    void headerSorts_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("rising");
        QTest::newRow("号码") << 1 << "号码" << true;
        QTest::newRow("开出机率") << 2 << "开出机率" << false;
        QTest::newRow("最近五期开出次数") << 3 << "最近五期开出次数" << false;
        QTest::newRow("最近十期开出次数") << 4 << "最近十期开出次数" << false;
        QTest::newRow("遗漏期数") << 5 << "遗漏期数" << false;
    }
    void headerSorts() {
        QFETCH(int, column);
        QFETCH(QString, name);
        QFETCH(bool, rising);
        Opened o(30);
        o.overview.qxButtons_NumberFenxi_Click();
        if (column == 1) o.window()->TDBGridFenXi_HeaderClick(5);  // away from the first order
        QCOMPARE(o.grid()->columnOf(name), column);
        QTest::mouseClick(o.grid()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(o.grid()->columnViewportPosition(column) + 5, 5));
        const auto sorted = [&] {
            const QList<double> v = o.column(name);
            for (int i = 1; i < v.size(); ++i)
                if (rising ? v[i] < v[i - 1] : v[i] > v[i - 1]) return false;
            return v.size() == 22;
        };
        QVERIFY(sorted());
        // Not all equal: the order is the column's, not the table's by chance.
        const QList<double> v = o.column(name);
        QVERIFY(v.first() != v.last());
        QVERIFY(o.grid()->isColumnHidden(0));
        QCOMPARE(o.grid()->columnWidth(1), 30);

        // A new draw and another analysis: the rows are new, the order stays.
        o.f.addDraws(1);
        o.overview.qxButtons_NumberFenxi_Click();
        QCOMPARE(o.column(QStringLiteral("期数")).first(), 2020032.0);
        QVERIFY(sorted());
        // The hidden column, or none of 1..5, only refreshes.
        o.window()->TDBGridFenXi_HeaderClick(0);
        QVERIFY(sorted());
        o.window()->TDBGridFenXi_HeaderClick(6);
        QVERIFY(sorted());
    }

    // The close button unloads the window; the next analysis loads it anew.
    void closeUnloads() {
        Opened o(30);
        o.overview.qxButtons_NumberFenxi_Click();
        QPointer<FenXiWindow> first = o.window();
        QTest::mouseClick(first->qxButtons_FenxXiClose(), Qt::LeftButton);
        QVERIFY(!o.window());
        QTRY_VERIFY(!first);
        o.overview.qxButtons_NumberFenxi_Click();
        QVERIFY(o.window());
        QVERIFY(o.window()->isVisible());
        // Escape closes it as the button does.
        QPointer<FenXiWindow> second = o.window();
        QTest::keyClick(second, Qt::Key_Escape);
        QVERIFY(!o.window());
        QTRY_VERIFY(!second);
        // A screen reader finds the close button by its caption and presses it.
        o.overview.qxButtons_NumberFenxi_Click();
        QPointer<FenXiWindow> pressed = o.window();
        QAccessibleInterface* close = QAccessible::queryAccessibleInterface(pressed->qxButtons_FenxXiClose());
        QCOMPARE(close->role(), QAccessible::Button);
        QCOMPARE(close->text(QAccessible::Name), QStringLiteral("关 闭"));
        close->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(!o.window());
        QTRY_VERIFY(!pressed);
        // Shutdown unloads a window that is open.
        o.overview.qxButtons_NumberFenxi_Click();
        QPointer<FenXiWindow> third = o.window();
        o.overview.unload();
        QVERIFY(!third);
    }

    // Shown by 分析..., the window is the active one, so the keyboard's Escape closes it
    // at once; also when 分析... finds it open behind the main window.
    void activeWhenShown() {
        Opened o(30);
        o.f.host->show();
        QVERIFY(QTest::qWaitForWindowActive(o.f.host.get()));
        o.overview.qxButtons_NumberFenxi_Click();
        QPointer<FenXiWindow> w = o.window();
        QTRY_VERIFY(w->isActiveWindow());
        // Back to the main window, and 分析... again.
        o.f.host->activateWindow();
        QTRY_VERIFY(o.f.host->isActiveWindow());
        o.overview.qxButtons_NumberFenxi_Click();
        QCOMPARE(o.window(), w.data());
        QTRY_VERIFY(w->isActiveWindow());
        QCOMPARE(QGuiApplication::focusWindow(), w->windowHandle());
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
        QVERIFY(!o.window());
        QTRY_VERIFY(!w);
        QVERIFY(o.f.host->isVisible());
    }

    // Without a draw before the next issue nothing can be analysed: the player is told
    // and no window opens.
    void noHistoryNoWindow() {
        Opened o(0);
        o.overview.qxButtons_NumberFenxi_Click();
        QVERIFY(!o.window());
        QCOMPARE(o.f.prompt.shown.size(), size_t(1));
        QCOMPARE(o.f.prompt.shown[0].icon, BoxIcon::Exclamation);
        QVERIFY(o.f.prompt.shown[0].text.contains(QStringLiteral("第1期")));
    }
};

QTEST_MAIN(OverviewTest)
#include "overview_test.moc"
