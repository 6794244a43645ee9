// The grid keeps its column formats across changes of source, locks cells,
// reads the current row, commits a pending edit and lets Tab leave it.

#include "platform/gridmodel.h"
#include "platform/widgets/grid.h"
#include "support/testdb.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QSqlTableModel>
#include <QTest>

using namespace pk;
using namespace pk::test;

namespace {
// Reads the cell through the grid's own model(), which is where the column formats are checked.
QColor background(const DataGrid& g, int row, int col) {
    return g.model()->index(row, col).data(Qt::BackgroundRole).value<QBrush>().color();
}
QColor foreground(const DataGrid& g, int row, int col) {
    return g.model()->index(row, col).data(Qt::ForegroundRole).value<QBrush>().color();
}

// An editable grid of two draws between two boxes, as on a page; the keys go where
// the keyboard's would, to the focused control of the active window.
struct Between {
    // Members are built in declaration order. The temporary database exists before the table model
    // opens its connection by name, and the window exists before the widgets it owns.
    TempDb t = TempDb::make();
    QSqlTableModel m{nullptr, QSqlDatabase::database(t.connection)};
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    DataGrid* grid = new DataGrid(&window);
    QLineEdit* after = new QLineEdit(&window);

    // Two draws give two rows. OnManualSubmit keeps edits in the model's cache, which is why the
    // Tab test reads the value back from m rather than from the database.
    Between() {
        t.addDraw(2003001, {1, 2, 3, 4, 5});
        t.addDraw(2003002, {6, 7, 8, 9, 10});
        m.setTable(QStringLiteral("历史记录"));
        m.setEditStrategy(QSqlTableModel::OnManualSubmit);
        // A constructor cannot use QVERIFY, so a failed select stops the whole run here.
        if (!m.select()) qFatal("no rows");
        grid->setSource(&m);
        auto* l = new QVBoxLayout(&window);
        for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(grid), static_cast<QWidget*>(after)})
            l->addWidget(w);
        window.resize(500, 300);
        // The window is shown but not waited on; each test waits for it to become active before
        // sending keys.
        window.show();
    }
    // Indexes come from the grid's model, the one its current index and editor work on.
    QModelIndex cell(int row, int col) const { return grid->model()->index(row, col); }
    // Because keys go to the focus widget, a key reaches an open cell editor when there is one, as
    // a keyboard's would.
    static void key(int k, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), mods);
    }
};
} // namespace

class GridTest : public QObject {
    Q_OBJECT
private slots:
    void formatsComeBackAfterEveryChangeOfSource() {
        TempDb t = TempDb::make();
        for (int i = 0; i < 3; ++i) t.addDraw(2003001 + i, {1 + i, 5, 9, 13, 20});
        // a and b read the same table with the fields in another order and the rows reversed, so
        // formats kept by name must follow each field to its new position.
        GridModel a, b;
        a.setSource(t.db, QStringLiteral("SELECT 总期数, 号码1, 号码2 FROM 历史记录 ORDER BY 总期数"));
        // The same fields in another order, as a second source brings them.
        b.setSource(t.db, QStringLiteral("SELECT 号码2, 总期数, 号码1 FROM 历史记录 ORDER BY 总期数 DESC"));

        // Every format is set before any source exists, so the grid must hold them and apply them
        // when a source arrives.
        DataGrid g;
        g.resize(600, 300);
        // At 15 twips a pixel, 1500 twips is the 100 pixels checked below.
        g.setColumnWidthTwips(QStringLiteral("总期数"), 1500);          // 100 px, by name
        // The colour is 0x00BBGGRR: red is 0xFF and green and blue are 0xC0, which is the
        // QColor(0xFF, 0xC0, 0xC0) checked below.
        g.setColumnBackColor(QStringLiteral("总期数"), 0x00C0C0FFu);    // BGR: light red
        // Blue is the third byte, 0xFF, so the foreground reads as QColor(0, 0, 0xFF).
        g.setColumnForeColor(QStringLiteral("号码1"), 0x00FF0000u);     // BGR: blue
        g.setColumnBold(QStringLiteral("号码1"), true);
        g.setColumnVisible(QStringLiteral("号码2"), false);
        // Centring by position stays on column 0 whatever field lands there, which is 总期数 under a
        // and 号码2 under b. Column 1 has no alignment.
        g.setColumnCentred(0, true);                                    // by position

        // The loop goes a, then b, then a again, so the formats must survive a round trip as well
        // as a single change.
        for (QSqlQueryModel* m : {&a, &b, &a}) {
            g.setSource(m);
            // Columns are looked up by name on each pass because their positions differ between
            // the sources.
            const int issue = g.columnOf(QStringLiteral("总期数"));
            const int n1 = g.columnOf(QStringLiteral("号码1"));
            const int n2 = g.columnOf(QStringLiteral("号码2"));
            QVERIFY(issue >= 0 && n1 >= 0 && n2 >= 0);
            QCOMPARE(g.columnWidth(issue), 100);
            QCOMPARE(background(g, 0, issue), QColor(0xFF, 0xC0, 0xC0));
            // Row 1 is read to show that a column format reaches every row, not just the first.
            QCOMPARE(foreground(g, 1, n1), QColor(0, 0, 0xFF));
            QVERIFY(g.model()->index(0, n1).data(Qt::FontRole).value<QFont>().bold());
            QVERIFY(g.isColumnHidden(n2));
            QVERIFY(!g.isColumnHidden(issue));
            QCOMPARE(g.model()->index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::Alignment(Qt::AlignCenter));
            QVERIFY(!g.model()->index(0, 1).data(Qt::TextAlignmentRole).isValid());
        }

        // A re-query of the same source (a data control refresh) keeps them too.
        g.setSource(&a);
        // After refresh the new draw makes four rows, and the background reaches the added row 3
        // too. Column 2 is 号码2 under a and is still hidden.
        t.addDraw(2003010, {2, 4, 6, 8, 10});
        a.refresh();
        QCOMPARE(g.model()->rowCount(), 4);
        QCOMPARE(g.columnWidth(0), 100);
        QCOMPARE(background(g, 3, 0), QColor(0xFF, 0xC0, 0xC0));
        QVERIFY(g.isColumnHidden(2));

        // A column the owner hides itself stays hidden when formats change.
        g.setColumnHidden(1, true);
        g.setColumnBackColor(0, 0x00FFFFFFu);
        QVERIFY(g.isColumnHidden(1));
        // A shown-again column comes back.
        g.setColumnVisible(QStringLiteral("号码2"), true);
        QVERIFY(!g.isColumnHidden(2));
    }

    void lockedColumnsCannotBeEdited() {
        TempDb t = TempDb::make();
        t.addDraw(2003001, {1, 2, 3, 4, 5});
        QSqlTableModel m(nullptr, QSqlDatabase::database(t.connection));
        m.setTable(QStringLiteral("历史记录"));
        m.setEditStrategy(QSqlTableModel::OnManualSubmit);
        QVERIFY(m.select());
        DataGrid g;
        g.setSource(&m);
        const int issue = g.columnOf(QStringLiteral("总期数"));
        const int n1 = g.columnOf(QStringLiteral("号码1"));
        // Cells of a table model are editable. Locking 总期数 removes that flag from its column only,
        // and 号码1 stays editable.
        QVERIFY(g.model()->flags(g.model()->index(0, issue)) & Qt::ItemIsEditable);
        g.setColumnLocked(QStringLiteral("总期数"), true);
        QVERIFY(!(g.model()->flags(g.model()->index(0, issue)) & Qt::ItemIsEditable));
        QVERIFY(g.model()->flags(g.model()->index(0, n1)) & Qt::ItemIsEditable);
        // The view refuses to open an editor on the locked cell.
        g.show();
        // edit() on a cell without ItemIsEditable opens no editor, so isEditing stays false.
        g.setCurrentIndex(g.model()->index(0, issue));
        g.edit(g.model()->index(0, issue));
        QVERIFY(!g.isEditing());
    }

    void pendingEditReachesTheSource() {
        TempDb t = TempDb::make();
        t.addDraw(2003001, {1, 2, 3, 4, 5});
        QSqlTableModel m(nullptr, QSqlDatabase::database(t.connection));
        m.setTable(QStringLiteral("历史记录"));
        // OnRowChange writes to the database when the row changes, and there is a single row, so
        // the value can only get there through commitPendingEdit.
        m.setEditStrategy(QSqlTableModel::OnRowChange);
        QVERIFY(m.select());
        DataGrid g;
        g.setSource(&m);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const QModelIndex cell = g.model()->index(0, g.columnOf(QStringLiteral("号码1")));
        g.setCurrentIndex(cell);
        g.edit(cell);
        QVERIFY(g.isEditing());
        // The delegate's editor is the line edit found under the grid.
        auto* editor = g.findChild<QLineEdit*>();
        QVERIFY(editor);
        // The 9 lives only in the editor for now, so the direct database read that follows still
        // shows the first draw's 1.
        editor->setText(QStringLiteral("9"));
        // Not yet in the database while the editor is open.
        QCOMPARE(t.db.scalar(QStringLiteral("SELECT 号码1 FROM 历史记录")).toInt(), 1);
        // Committing closes the editor and writes 9 through to the database without any change of
        // row.
        g.commitPendingEdit();
        QCOMPARE(t.db.scalar(QStringLiteral("SELECT 号码1 FROM 历史记录")).toInt(), 9);
        QVERIFY(!g.isEditing());
        // Over a read-only query model it is harmless.
        GridModel q;
        // A GridModel query has no editable cells, so commitPendingEdit has nothing to write and
        // only needs to return.
        q.setSource(t.db, QStringLiteral("SELECT * FROM 历史记录"));
        g.setSource(&q);
        g.commitPendingEdit();
    }

    void currentRowAndHeaderClicks() {
        TempDb t = TempDb::make();
        t.addDraw(2003001, {1, 2, 3, 4, 5});
        t.addDraw(2003002, {6, 7, 8, 9, 10});
        GridModel q;
        q.setSource(t.db, QStringLiteral("SELECT 总期数, 号码1 FROM 历史记录 ORDER BY 总期数"));
        DataGrid g;
        g.setSource(&q);
        g.resize(400, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));

        // With no current index, the row is -1 and currentText gives an empty string.
        g.setCurrentIndex(QModelIndex());
        QCOMPARE(g.currentRow(), -1);
        QCOMPARE(g.currentText(QStringLiteral("总期数")), QString());
        // With column 0 hidden, ensureCurrentRow picks row 0 and column 1, yet currentText still
        // reads the hidden 总期数 by name.
        g.setColumnVisible(0, false);
        g.ensureCurrentRow();
        QCOMPARE(g.currentRow(), 0);
        QCOMPARE(g.currentIndex().column(), 1);  // the first visible column
        QCOMPARE(g.currentText(QStringLiteral("总期数")), QStringLiteral("2003001"));
        // Row 1 is already current, so ensureCurrentRow leaves it there; draw 2003002 begins with
        // 6.
        g.setCurrentIndex(g.model()->index(1, 1));
        g.ensureCurrentRow();  // keeps a row that is current
        QCOMPARE(g.currentText(QStringLiteral("总期数")), QStringLiteral("2003002"));
        QCOMPARE(g.currentText(QStringLiteral("号码1")), QStringLiteral("6"));
        // A field the source lacks reads as an empty string.
        QCOMPARE(g.currentText(QStringLiteral("没有这列")), QString());

        g.setColumnVisible(0, true);
        QSignalSpy spy(&g, &DataGrid::headerClicked);
        QHeaderView* h = g.horizontalHeader();
        // A click 5 px into section 1 of the header viewport emits headerClicked once, carrying
        // column 1.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(1) + 5, h->height() / 2));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 1);

        // No rows: nothing becomes current.
        GridModel empty;
        // WHERE 0 selects no rows, so there is no row to make current.
        empty.setSource(t.db, QStringLiteral("SELECT * FROM 历史记录 WHERE 0"));
        g.setSource(&empty);
        g.ensureCurrentRow();
        QCOMPARE(g.currentRow(), -1);
        // With no source the grid still has a model, now with zero rows, so model() can still be
        // called.
        g.setSource(nullptr);
        QCOMPARE(g.model()->rowCount(), 0);
    }

    void disabledGridTakesNoInput() {
        TempDb t = TempDb::make();
        t.addDraw(2003001, {1, 2, 3, 4, 5});
        t.addDraw(2003002, {6, 7, 8, 9, 10});
        GridModel q;
        q.setSource(t.db, QStringLiteral("SELECT 总期数, 号码1 FROM 历史记录 ORDER BY 总期数"));
        DataGrid g;
        g.setSource(&q);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // Row 0 is current before the grid is disabled. A click on row 1 leaves it there while
        // disabled, and the same click moves to row 1 once the grid is enabled.
        g.setCurrentIndex(g.model()->index(0, 1));
        g.setEnabled(false);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(1, 1)).center());
        QCOMPARE(g.currentRow(), 0);
        g.setEnabled(true);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(1, 1)).center());
        QCOMPARE(g.currentRow(), 1);
    }

    // Tab and Shift+Tab (with Ctrl too, and from an open cell editor) go on to the next
    // and previous control; an edit in progress stays in its cell.
    void tabLeavesTheGrid_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("forward");
        // Shift+Tab is tried as Key_Tab and as Key_Backtab with Shift held, and Ctrl is added to
        // both directions.
        QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << false << true;
        QTest::newRow("Shift+Tab") << int(Qt::Key_Tab) << int(Qt::ShiftModifier) << false << false;
        QTest::newRow("Backtab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << false << false;
        QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << false << true;
        QTest::newRow("Ctrl+Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier) << false << false;
        QTest::newRow("Tab in an editor") << int(Qt::Key_Tab) << int(Qt::NoModifier) << true << true;
        QTest::newRow("Shift+Tab in an editor") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << true << false;
    }
    void tabLeavesTheGrid() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, editing);
        QFETCH(bool, forward);
        Between b;
        // The window must be active for the focus and keys to go anywhere.
        QVERIFY(QTest::qWaitForWindowActive(&b.window));
        b.before->setFocus();
        // One Tab from before lands on the grid, so the grid is itself a stop in the tab chain.
        Between::key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), b.grid);  // Tab reaches the grid too
        const int n1 = b.grid->columnOf(QStringLiteral("号码1"));
        b.grid->setCurrentIndex(b.cell(0, n1));
        // When editing, the open editor holds the focus, so the key below goes to it with 9 still
        // uncommitted.
        if (editing) {
            b.grid->edit(b.cell(0, n1));
            QVERIFY(b.grid->isEditing());
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(editor && b.grid->isAncestorOf(editor));
            editor->setText(QStringLiteral("9"));
        }
        Between::key(key, Qt::KeyboardModifiers(modifiers));
        // The focus passes over every cell to the widget after or before the grid.
        QCOMPARE(QApplication::focusWidget(), forward ? b.after : b.before);
        QVERIFY(!b.grid->isEditing());
        // The current cell stays where it was. m's cache holds the committed 9, or keeps the first
        // draw's 1 when no editor was open.
        QCOMPARE(b.grid->currentIndex(), b.cell(0, n1));
        QCOMPARE(b.m.data(b.m.index(0, n1)).toInt(), editing ? 9 : 1);
    }

    // The arrow keys still move the current cell, and the focus stays in the grid.
    void arrowKeysMoveBetweenCells() {
        Between b;
        QVERIFY(QTest::qWaitForWindowActive(&b.window));
        b.grid->setFocus();
        b.grid->setCurrentIndex(b.cell(0, 0));
        // Right, down, left and up walk the square of the first two rows and columns and end on
        // (0, 0) again.
        const struct {
            Qt::Key key;
            int row, col;
        } steps[] = {{Qt::Key_Right, 0, 1}, {Qt::Key_Down, 1, 1}, {Qt::Key_Left, 1, 0}, {Qt::Key_Up, 0, 0}};
        for (const auto& s : steps) {
            Between::key(s.key);
            QCOMPARE(b.grid->currentIndex(), b.cell(s.row, s.col));
            // Each arrow key keeps the focus in the grid, unlike Tab.
            QCOMPARE(QApplication::focusWidget(), b.grid);
        }
    }
};

QTEST_MAIN(GridTest)
#include "grid_test.moc"
