// The overview window of the number analysis: what the 分析... button opens, the
// five header sorts, the close button, and rows that cannot be read.

#include "controls/button/qxbutton.h"
#include "history/pages/overview.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/topmost.h"
#include "support/faultyfiles.h"
#include "support/pagesfixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

using namespace pk;
using namespace pk::test;

namespace {
const QString kRowsUnreadable = QStringLiteral("分析表未能读取,总览没有改动!");
const QString kStoredRowsUnreadable = QStringLiteral("分析结果已保存,但分析表未能读取,总览没有改动!");
const QString kNotStored = QStringLiteral("分析结果未能保存,分析表没有改动!");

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
    int pageSize() { return f.dbs.main.scalar(QStringLiteral("PRAGMA page_size")).toInt(); }
};

QString firstLine(const QString& text) { return text.section(QStringLiteral("\r\n"), 0, 0); }
QString secondLine(const QString& text) { return text.section(QStringLiteral("\r\n"), 1); }
} // namespace

class OverviewTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { FaultyFiles::install(); }
    void cleanup() { FaultyFiles::disarm(); }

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
        // Rows with equal values stay in their stored order, that of the numbers.
        const QList<double> numbers = o.column(QStringLiteral("号码"));
        const QList<double> values = o.column(name);
        for (int i = 1; i < values.size(); ++i)
            if (values[i] == values[i - 1]) QVERIFY2(numbers[i] > numbers[i - 1], qPrintable(QString::number(i)));
    }

    // A header click whose rows cannot be read is told; the grid keeps the rows it
    // showed, in their order, and so does the next refresh.
    void headerSortUnreadable() {
        Opened o(30);
        o.overview.qxButtons_NumberFenxi_Click();
        o.window()->TDBGridFenXi_HeaderClick(5);
        const QList<double> numbers = o.column(QStringLiteral("号码"));
        const QList<double> chances = o.column(QStringLiteral("开出机率"));
        QVERIFY(o.f.prompt.shown.empty());
        // Page 1 fails from now on: every read of the file begins there.
        FaultyFiles::armReads(1, o.pageSize());
        o.window()->TDBGridFenXi_HeaderClick(2);
        FaultyFiles::disarm();
        QVERIFY(FaultyFiles::fired());
        QCOMPARE(o.f.prompt.shown.size(), size_t(1));
        QCOMPARE(o.f.prompt.shown[0].icon, BoxIcon::Exclamation);
        QCOMPARE(firstLine(o.f.prompt.shown[0].text), kRowsUnreadable);
        QVERIFY(!secondLine(o.f.prompt.shown[0].text).isEmpty());
        QCOMPARE(o.column(QStringLiteral("号码")), numbers);
        QCOMPARE(o.column(QStringLiteral("开出机率")), chances);
        QVERIFY(o.grid()->isColumnHidden(0));
        o.window()->TDBGridFenXi_HeaderClick(0);
        QCOMPARE(o.column(QStringLiteral("号码")), numbers);
        QCOMPARE(o.f.prompt.shown.size(), size_t(1));
    }

    // 分析... with the window open on an earlier analysis, under a read fault at each
    // read it makes: an analysis that fails stores nothing, one whose rows cannot be
    // read is stored; either way the player is told which, and the window keeps the
    // issue and the rows it showed.
    void analysisUnreadable() {
        const auto opened = [] {
            auto o = std::make_unique<Opened>(30);
            o->overview.qxButtons_NumberFenxi_Click();
            o->f.addDraws(1);  // the next analysis is of another issue
            return o;
        };
        const auto analysed = [](Opened& o) {
            return o.f.dbs.main.scalar(QStringLiteral("SELECT group_concat(DISTINCT 期数) FROM 分析表")).toString();
        };
        std::vector<int> pages;
        int pageSize = 0;
        {
            auto o = opened();
            pageSize = o->pageSize();
            FaultyFiles::armReads(0, pageSize);
            o->overview.qxButtons_NumberFenxi_Click();
            pages = FaultyFiles::pagesRead();
            FaultyFiles::disarm();
            QVERIFY(o->f.prompt.shown.empty());
            QCOMPARE(o->column(QStringLiteral("期数")), QList<double>(22, 2020032));
        }
        QVERIFY(!pages.empty());
        int storedButUnread = 0;
        for (size_t n = 0; n < pages.size(); ++n) {
            auto o = opened();
            const int passing = int(std::count(pages.begin(), pages.begin() + qsizetype(n), pages[n]));
            FaultyFiles::armReads(pages[n], pageSize, passing);
            o->overview.qxButtons_NumberFenxi_Click();
            FaultyFiles::disarm();
            const QString where = QStringLiteral("read %1 of %2 (page %3)").arg(n + 1).arg(pages.size()).arg(pages[n]);
            QVERIFY2(FaultyFiles::fired(), qPrintable(where));
            QVERIFY2(o->f.prompt.shown.size() == 1, qPrintable(where));
            const QString text = o->f.prompt.shown[0].text;
            if (firstLine(text) == kStoredRowsUnreadable) {
                ++storedButUnread;
                QCOMPARE(analysed(*o), QStringLiteral("2020032"));
            } else {
                QVERIFY2(firstLine(text) == kNotStored, qPrintable(where + QStringLiteral(": ") + text));
                QCOMPARE(analysed(*o), QStringLiteral("2020031"));
            }
            QVERIFY2(!secondLine(text).isEmpty(), qPrintable(where));
            QCOMPARE(o->window()->LabelFenXiQS()->text(), QStringLiteral("第2020031期"));
            QCOMPARE(o->column(QStringLiteral("期数")), QList<double>(22, 2020031));
        }
        QVERIFY(storedButUnread > 0);
        qInfo("%d reads, %d of them after the analysis was stored", int(pages.size()), storedButUnread);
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
