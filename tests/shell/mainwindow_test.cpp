// The history pages inside the main window: what start-up leaves on them, the two
// hooks other pages call, and what shutdown takes away.

#include "history/pages/chartpage.h"
#include "history/pages/historypage.h"
#include "history/pages/overview.h"
#include "platform/widgets/grid.h"
#include "shell/mainwindow.h"
#include "support/pagesfixture.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace pk;
using namespace pk::test;

namespace {
// Stores `count` made-up draws with their statistics in the folder's database.
void storeDraws(const ProgramDir& folder, int count) {
    const QString name = QStringLiteral("prepare");
    {
        Db db = Db::openExisting(folder.mainDb(), name, mainTables());
        NumberAttributes a;
        QVERIFY(LoadNumberAttributes(db, a));
        for (int k = 0; k < count; ++k) QVERIFY(SaveDrawRecord(db, a, 2021001 + k, madeUpDraw(k)));
    }
    Db::closeConnection(name);
}

struct Started {
    ProgramDir folder;
    ScriptedPrompt prompt;
    std::unique_ptr<MainWindow> window;

    explicit Started(int draws) {
        storeDraws(folder, draws);
        MainWindowOptions o;
        o.programDir = folder.program;
        o.lockPath = folder.lockPath();
        o.showWindows = false;
        o.openUrl = [](const QUrl&) {};
        window = std::make_unique<MainWindow>(prompt, o);
    }
};
} // namespace

class HistoryPagesInWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Start-up ends on the record view with the latest draw current and proposes the next issue.
    void startupShowsRecordsAndProposesTheNextIssue_data() {
        QTest::addColumn<int>("draws");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("empty history") << 0 << "1";
        QTest::newRow("five draws") << 5 << "2021006";
    }
    void startupShowsRecordsAndProposesTheNextIssue() {
        QFETCH(int, draws);
        QFETCH(QString, proposed);
        Started s(draws);
        QCOMPARE(s.window->load(), MainWindow::LoadResult::Started);
        HistoryPage* h = s.window->historyPage();
        QCOMPARE(h->historyMode(), RecordView);
        QVERIFY(h->modeOption(RecordView)->isChecked());
        QCOMPARE(h->grid()->model()->rowCount(), draws);
        QCOMPARE(h->grid()->currentRow(), draws - 1);
        QCOMPARE(h->textHistory(0)->text(), proposed);
        QVERIFY(s.prompt.shown.empty());
        QVERIFY(s.window->requestClose());
    }

    // The custom zones just defined show in the history grid once a page entry has
    // recounted them: the history page's own, and the chart page's (the history page
    // hidden meanwhile). The latest draw is current again.
    void recountShowsInTheHistoryGrid_data() {
        QTest::addColumn<int>("entered");
        QTest::newRow("history page") << int(page::HistoryPage);
        QTest::newRow("chart page") << int(page::ChartPage);
    }
    void recountShowsInTheHistoryGrid() {
        QFETCH(int, entered);
        Started s(12);
        QCOMPARE(s.window->load(), MainWindow::LoadResult::Started);
        DataGrid* g = s.window->historyPage()->grid();
        assignSomeZones(s.window->attributes());
        QVERIFY(!rowsWithOtherZoneCounts(*g->model(), s.window->attributes()).isEmpty());
        g->setCurrentIndex(g->model()->index(0, 0));

        s.window->selectPage(entered);
        QCOMPARE(s.window->shownPage(), entered);
        QCOMPARE(s.window->historyPage()->historyMode(), RecordView);
        QCOMPARE(rowsWithOtherZoneCounts(*g->model(), s.window->attributes()), QStringList());
        QCOMPARE(g->currentRow(), 11);
        QCOMPARE(g->currentText(QStringLiteral("总期数")), QStringLiteral("2021012"));
        QVERIFY(s.prompt.shown.empty());
        QVERIFY(s.window->requestClose());
    }

    // The hooks the condition page calls: the pending grid edit, and the 分析... button.
    void hooksReachTheHistoryPages() {
        Started s(12);
        QCOMPARE(s.window->load(), MainWindow::LoadResult::Started);
        PageContext& c = s.window->pageContext();
        QVERIFY(c.commitHistoryEdit);
        c.commitHistoryEdit();
        QVERIFY(c.showHistoryAgain);
        QVERIFY(c.showNumberAnalysis);
        c.showNumberAnalysis();
        FenXiWindow* overview = s.window->numberOverview()->window();
        QVERIFY(overview && overview->isVisible());
        QCOMPARE(overview->TDBGridFenXi()->model()->rowCount(), 22);
        QVERIFY(s.prompt.shown.empty());

        // Shutdown unloads the overview and gives back the views' and the chart's data.
        s.window->selectPage(page::ChartPage);
        QCOMPARE(s.window->chartPage()->chartTitle(), QStringLiteral("第 2021013 期号码遗漏分析"));
        s.window->historyPage()->selectHistoryMode(DistributionView);
        QPointer<FenXiWindow> watched = overview;
        QVERIFY(s.window->requestClose());
        QVERIFY(!watched);
        QVERIFY(!s.window->historyPage()->grid()->source());
        QVERIFY(s.window->chartPage()->chartData().points.empty());
    }
};

QTEST_MAIN(HistoryPagesInWindowTest)
#include "mainwindow_test.moc"
