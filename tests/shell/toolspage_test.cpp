// The prize-table page: rows by 包号个数, six light-red, centred, locked columns
// with their widths, also after a new source; the rendered page; its name for
// screen readers.

#include "platform/widgets/units.h"
#include "shell/toolspage.h"
#include "support/testdb.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QDir>
#include <QLabel>
#include <QTest>

using namespace pk;
using namespace pk::test;

class ToolsPageTest : public QObject {
    Q_OBJECT

    static void checkColumns(const DataGrid& g) {
        // Expected header text and pixel width of each column, in order; the same table is checked
        // for a filled, empty, rebound and reloaded grid.
        const std::pair<QString, int> widths[] = {{QStringLiteral("包号个数"), 54}, {QStringLiteral("注数"), 44},
                                                  {QStringLiteral("购买金额"), 54}, {QStringLiteral("中5"), 106},
                                                  {QStringLiteral("中4"), 64},     {QStringLiteral("中3"), 64}};
        QCOMPARE(g.model()->columnCount(), 6);
        for (int c = 0; c < 6; ++c) {
            QCOMPARE(g.model()->headerData(c, Qt::Horizontal).toString(), widths[c].first);
            QCOMPARE(g.columnWidth(c), widths[c].second);
            const ColumnFormat f = g.format(c);
            // The value_or defaults make a format that was never set fail the check instead of
            // passing it.
            QCOMPARE(f.backColor.value_or(0), 0x00C0C0FFu);
            QVERIFY(f.centred.value_or(false));
            QVERIFY(f.locked.value_or(false));
            QVERIFY(!g.isColumnHidden(c));
        }
    }

private slots:
    void rowsInOrderOfCountAndLocked() {
        TempDb t = TempDb::make();
        // Stored out of order: the page shows them by 包号个数 all the same.
        t.db.exec(QStringLiteral("DELETE FROM 复式投注中奖表"));
        // Rows are inserted as 9, 6, 22, 7, 8, so the expected order 6, 7, 8, 9, 22 can only come
        // from the page sorting them.
        for (int n : {9, 6, 22, 7, 8})
            t.db.exec(QStringLiteral("INSERT INTO 复式投注中奖表 VALUES (?, ?, ?, ?, ?, ?)"),
                      {n, n * 10, n * 20, QStringLiteral("A+%1").arg(n), QString::number(n), QString::number(n)});
        PrizeTableFrame page;
        page.bind(t.db);
        DataGrid* g = page.grid();
        QCOMPARE(g->model()->rowCount(), 5);
        const int expected[] = {6, 7, 8, 9, 22};
        for (int r = 0; r < 5; ++r) QCOMPARE(g->model()->index(r, 0).data().toInt(), expected[r]);
        checkColumns(*g);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 6; ++c) {
                const QModelIndex i = g->model()->index(r, c);
                // Every cell is checked in the model: it is not editable, its background is light
                // red and it is centred.
                QVERIFY(!(g->model()->flags(i) & Qt::ItemIsEditable));
                QCOMPARE(i.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0xFF, 0xC0, 0xC0));
                QCOMPARE(i.data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::Alignment(Qt::AlignCenter));
            }
        // Typing into a cell changes nothing.
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        g->setCurrentIndex(g->model()->index(0, 3));
        // F2, then typing and Return, is a full edit attempt; the grid is not editing afterwards
        // and the stored row for 6 still reads "A+6".
        QTest::keyClick(g, Qt::Key_F2);
        QTest::keyClicks(g, QStringLiteral("123"));
        QTest::keyClick(g, Qt::Key_Return);
        QVERIFY(!g->isEditing());
        QCOMPARE(t.db.scalar(QStringLiteral("SELECT 中5 FROM 复式投注中奖表 WHERE 包号个数 = 6")).toString(), QStringLiteral("A+6"));
    }

    void emptyTableShowsTheSixFormattedColumns() {
        TempDb t = TempDb::make();
        t.db.exec(QStringLiteral("DELETE FROM 复式投注中奖表"));
        PrizeTableFrame page;
        page.bind(t.db);
        QCOMPARE(page.grid()->model()->rowCount(), 0);
        checkColumns(*page.grid());
    }

    void formatsSurviveANewSourceAndRelease() {
        TempDb t = TempDb::make();
        PrizeTableFrame page;
        page.bind(t.db);
        page.bind(t.db);  // a second binding replaces the first
        checkColumns(*page.grid());
        page.unbind();
        // Unbinding empties the model, but the column formats must come back on the next bind.
        QCOMPARE(page.grid()->model()->rowCount(), 0);
        page.bind(t.db);
        QCOMPARE(page.grid()->model()->rowCount(), 17);  // 6 to 22 as shipped
        checkColumns(*page.grid());
    }

    void missingTableIsAnError() {
        TempDb t = TempDb::make();
        t.db.exec(QStringLiteral("DROP TABLE 复式投注中奖表"));
        PrizeTableFrame page;
        // A dropped table makes bind throw DbError rather than show an empty grid.
        QVERIFY_THROWS_EXCEPTION(DbError, page.bind(t.db));
    }

    // A screen reader names the prize table after the page's title.
    void tableNamedByTheTitle() {
        TempDb t = TempDb::make();
        PrizeTableFrame page;
        page.bind(t.db);
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(page.grid());
        QVERIFY(table);
        QCOMPARE(table->role(), QAccessible::Table);
        QCOMPARE(table->text(QAccessible::Name), QStringLiteral("复 式 投 注 中 奖 表"));
        QCOMPARE(table->tableInterface()->rowCount(), 17);
    }

    void rendersTitleGridAndLegend() {
        TempDb t = TempDb::make();
        PrizeTableFrame page;
        page.bind(t.db);
        // Fixed page size and grid position; the screenshot below depends on this layout.
        QCOMPARE(page.size(), QSize(558, 379));
        auto* note = page.findChild<QLabel*>(QStringLiteral("note"));
        QVERIFY(note);
        QCOMPARE(note->text(), QStringLiteral("A代表一等奖奖金"));
        QCOMPARE(page.grid()->geometry(), QRect(57, 102, 414, 161));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QImage shot = page.grab().toImage();
        // The screenshot goes to the build folder, and the save itself must succeed.
        QVERIFY(shot.save(QDir(QStringLiteral(PK_BINARY_DIR)).filePath(QStringLiteral("toolspage.png"))));
        // The cells are painted light red.
        const QRect cell = page.grid()->visualRect(page.grid()->model()->index(0, 3));
        // visualRect is in viewport coordinates and the grab is of the whole page, so the point is
        // mapped to the page first; the offset of 3,3 lands inside the cell, away from its grid
        // line.
        const QPoint inCell = page.grid()->viewport()->mapTo(&page, cell.topLeft() + QPoint(3, 3));
        QCOMPARE(shot.pixelColor(inCell), QColor(0xFF, 0xC0, 0xC0));
    }
};

QTEST_MAIN(ToolsPageTest)
#include "toolspage_test.moc"
