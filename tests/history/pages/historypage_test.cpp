// The history page as a player meets it: the grid in its two views, the entry
// boxes, 手工更新 and 自动更新 with their messages.

#include "history/pages/historypage.h"
#include "platform/widgets/grid.h"
#include "support/clientedit.h"
#include "support/faultyfiles.h"
#include "support/pagesfixture.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTest>

using namespace pk;
using namespace pk::test;

namespace {

const QString kRefused = QStringLiteral("输入有误或不完整,请核对后重新输入!");
const QString kDownloaded = QStringLiteral("已成功更新!");
const QString kNoTransfer = QStringLiteral("服务器忙或网络链接断开,无法完成更新!");

// A history page on its own database, laid out in a 1600 × 1000 window and shown.
// Calls `seen` on each paint of `target` once armed.
struct PaintWatch : QObject {
    QWidget* target;
    std::function<void()> seen;
    bool armed = false;
    PaintWatch(QWidget* w, std::function<void()> f) : target(w), seen(std::move(f)) { w->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (armed && o == target && e->type() == QEvent::Paint) seen();
        return false;
    }
};

struct Shown {
    PagesFixture f;
    HistoryPage* page = nullptr;
    ScriptedFetcher fetcher;

    explicit Shown(int draws) : f(draws) {
        page = new HistoryPage(f.context, f.host.get());
        page->setFetcher(&fetcher);
        page->setHistoryServer(QStringLiteral("http://history.test"));
        ShellLayout shell;
        shell.arrange(24000, 15000);
        place(page, shell.FrameSub[page::HistoryPage]);
        page->arrange(shell);
        f.host->show();
    }
    DataGrid* grid() const { return page->grid(); }
    QString cell(int row, const QString& column) const {
        return grid()->model()->index(row, grid()->columnOf(column)).data().toString();
    }
    int currentIssue() const { return grid()->currentText(QStringLiteral("总期数")).toInt(); }
    void typeDraw(const QString& issue, const QStringList& numbers) {
        page->textHistory(0)->setText(issue);
        for (int i = 0; i < 5; ++i) page->textHistory(i + 1)->setText(numbers.value(i));
    }
};

int distributionRows(PagesFixture& f) {
    return f.dbs.distribution.scalar(QStringLiteral("SELECT COUNT(*) FROM 号码分布"), {}, 0).toInt();
}

// Types each character as a key press carrying it (also characters no key of the keyboard names).
void typeText(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

QColor colourOf(const QModelIndex& i, int role) { return i.data(role).value<QBrush>().color(); }

} // namespace

class HistoryPageTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { FaultyFiles::install(); }

    // Each view's columns: width (pixels; -1 unchecked), back and text colour (0: the grid's
    // own), bold, centred, locked, hidden.
    void columnLayout_data() {
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("width");
        QTest::addColumn<quint32>("back");
        QTest::addColumn<quint32>("fore");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("centred");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("hidden");
        const int r = RecordView, d = DistributionView;
        const quint32 yellow = 0x00C0FFFF, red = 0x00C0C0FF, green = 0x00C0FFC0, orange = 0x00C0E0FF, blue = 0x00FFC0C0;
        // 780 twips = 52 pixels, 560 = 37.
        QTest::newRow("record 总期数") << r << "总期数" << 52 << yellow << 0u << false << true << false << false;
        QTest::newRow("record 号码1") << r << "号码1" << -1 << 0u << 0u << false << false << true << false;
        QTest::newRow("record 号码5") << r << "号码5" << -1 << 0u << 0u << false << false << true << false;
        QTest::newRow("record 号码6") << r << "号码6" << -1 << yellow << 0u << false << true << true << false;
        QTest::newRow("record 特别号") << r << "特别号" << -1 << yellow << 0u << false << true << true << false;
        QTest::newRow("record 和值") << r << "和值" << -1 << yellow << 0u << false << true << true << false;
        QTest::newRow("record 连号") << r << "连号" << -1 << yellow << 0u << false << true << true << false;
        QTest::newRow("record 区间A") << r << "区间A" << -1 << red << 0u << false << true << true << false;
        QTest::newRow("record 区间B") << r << "区间B" << -1 << green << 0u << false << true << true << false;
        QTest::newRow("record 区间C") << r << "区间C" << -1 << orange << 0u << false << true << true << false;
        QTest::newRow("record 区间D") << r << "区间D" << -1 << blue << 0u << false << true << true << true;
        QTest::newRow("record 自定义区间I") << r << "自定义区间I" << -1 << yellow << 0u << false << true << true << false;
        QTest::newRow("record 自定义区间III") << r << "自定义区间III" << -1 << yellow << 0u << false << true << true << false;
        QTest::newRow("record 已完成") << r << "已完成" << -1 << 0u << 0u << false << true << true << true;
        QTest::newRow("chart 总期数") << d << "总期数" << 52 << 0u << 0u << false << false << false << false;
        QTest::newRow("chart 01") << d << "01" << 37 << red << 0x00FF0000u << true << true << false << false;
        QTest::newRow("chart 07") << d << "07" << 37 << red << 0x00FF0000u << true << true << false << false;
        QTest::newRow("chart 08") << d << "08" << 37 << green << 0x00FF0000u << true << true << false << false;
        QTest::newRow("chart 14") << d << "14" << 37 << green << 0x00FF0000u << true << true << false << false;
        QTest::newRow("chart 15") << d << "15" << 37 << orange << 0x00FF0000u << true << true << false << false;
        QTest::newRow("chart 22") << d << "22" << 37 << orange << 0x00FF0000u << true << true << false << false;
        QTest::newRow("chart ID") << d << "ID" << -1 << 0u << 0u << false << false << false << true;
        QTest::newRow("chart 已完成") << d << "已完成" << -1 << 0u << 0u << false << false << false << true;
    }
    void columnLayout() {
        QFETCH(int, view);
        QFETCH(QString, column);
        QFETCH(int, width);
        QFETCH(quint32, back);
        QFETCH(quint32, fore);
        QFETCH(bool, bold);
        QFETCH(bool, centred);
        QFETCH(bool, locked);
        QFETCH(bool, hidden);
        Shown s(3);
        // The other view first: nothing of its layout may stay.
        s.page->selectHistoryMode(view == RecordView ? DistributionView : RecordView);
        s.page->selectHistoryMode(HistoryGridMode(view));
        DataGrid* g = s.grid();
        const int c = g->columnOf(column);
        QVERIFY2(c >= 0, qPrintable(column));
        QCOMPARE(g->isColumnHidden(c), hidden);
        if (width >= 0) QCOMPARE(g->columnWidth(c), width);
        const QModelIndex cell = g->model()->index(0, c);
        if (back)
            QCOMPARE(colourOf(cell, Qt::BackgroundRole), colorFromRaw(back));
        else
            QVERIFY(!cell.data(Qt::BackgroundRole).isValid());
        if (fore)
            QCOMPARE(colourOf(cell, Qt::ForegroundRole), colorFromRaw(fore));
        else
            QVERIFY(!cell.data(Qt::ForegroundRole).isValid());
        QCOMPARE(cell.data(Qt::FontRole).value<QFont>().bold(), bold);
        QCOMPARE(cell.data(Qt::TextAlignmentRole).toInt() == Qt::AlignCenter, centred);
        QCOMPARE(g->format(c).locked.value_or(false), locked);
    }

    // Both views end on the latest draw as the current row, in view; an empty table
    // shows its columns without a current row.
    void latestDrawIsCurrent_data() {
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("draws");
        QTest::addColumn<int>("columns");
        QTest::newRow("record, 40 draws") << int(RecordView) << 40 << 24;
        QTest::newRow("chart, 40 draws") << int(DistributionView) << 40 << 25;
        QTest::newRow("record, empty") << int(RecordView) << 0 << 24;
        QTest::newRow("chart, empty") << int(DistributionView) << 0 << 25;
    }
    void latestDrawIsCurrent() {
        QFETCH(int, view);
        QFETCH(int, draws);
        QFETCH(int, columns);
        Shown s(draws);
        s.page->selectHistoryMode(HistoryGridMode(view));
        QCOMPARE(s.page->historyMode(), HistoryGridMode(view));
        DataGrid* g = s.grid();
        QCOMPARE(g->model()->columnCount(), columns);
        QCOMPARE(g->model()->rowCount(), draws);
        if (draws == 0) {
            QCOMPARE(g->currentRow(), -1);
            return;
        }
        QCOMPARE(g->currentRow(), draws - 1);
        QCOMPARE(s.currentIssue(), s.f.latestIssue());
        QVERIFY(!g->isColumnHidden(g->currentIndex().column()));
        QVERIFY(g->viewport()->rect().intersects(g->visualRect(g->currentIndex())));
    }

    // 图表模式 reads 号码分布 anew on every click: a draw stored meanwhile shows.
    void chartViewIsReadAgain() {
        Shown s(3);
        s.page->modeOption(DistributionView)->click();
        QCOMPARE(s.grid()->model()->rowCount(), 3);
        s.f.addDraws(1);
        QCOMPARE(s.grid()->model()->rowCount(), 3);
        s.page->modeOption(DistributionView)->click();
        QCOMPARE(s.grid()->model()->rowCount(), 4);
        QCOMPARE(s.currentIssue(), s.f.latestIssue());
    }

    // A view that cannot be read shows its own columns, never the other view's rows:
    // the chart view empty, the record view the rows it last read, whether its
    // statement fails or a row cannot be read; the failure goes to the operation log.
    void unreadableViewShowsItsColumns_data() {
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("draws");
        QTest::addColumn<QString>("breakSql");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<int>("rows");
        QTest::newRow("chart") << int(DistributionView) << 3 << "distribution:DROP TABLE 号码分布" << "图表模式无法读取号码分布" << 0;
        QTest::newRow("record") << int(RecordView) << 3 << "main:ALTER TABLE 历史记录 RENAME TO 旧记录" << "记录模式无法读取历史记录" << 3;
        QTest::newRow("record, its last page unreadable") << int(RecordView) << 200 << "main:" << "记录模式无法读取历史记录" << 200;
    }
    void unreadableViewShowsItsColumns() {
        QFETCH(int, view);
        QFETCH(int, draws);
        QFETCH(QString, breakSql);
        QFETCH(QString, logged);
        QFETCH(int, rows);
        Shown s(draws);
        const HistoryGridMode other = view == RecordView ? DistributionView : RecordView;
        const QString sql = breakSql.section(QLatin1Char(':'), 1);
        Db& db = breakSql.startsWith(QStringLiteral("main")) ? s.f.dbs.main : s.f.dbs.distribution;
        // The rows of the last page read (the rows span pages that are read from the
        // file each time, with a cache of two pages) become a bad sector.
        if (sql.isEmpty()) db.exec(QStringLiteral("PRAGMA cache_size=2"));
        const int pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toInt();
        FaultyFiles::armReads(0, pageSize);
        s.page->selectHistoryMode(HistoryGridMode(view));
        const std::vector<int> pages = FaultyFiles::pagesRead();
        FaultyFiles::disarm();
        QCOMPARE(s.grid()->model()->rowCount(), draws);
        s.page->selectHistoryMode(other);
        QCOMPARE(s.grid()->model()->rowCount(), draws);
        if (sql.isEmpty()) {
            QVERIFY(pages.size() > 2);
            FaultyFiles::armReads(pages.back(), pageSize);
        } else {
            db.exec(sql);
        }

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(logged));
        s.page->selectHistoryMode(HistoryGridMode(view));
        FaultyFiles::disarm();
        QVERIFY(s.page->viewReadError().has_value());
        const QAbstractItemModel* m = s.grid()->model();
        QCOMPARE(m->rowCount(), rows);
        QCOMPARE(m->columnCount(), view == RecordView ? 24 : 25);
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("总期数"));
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), view == RecordView ? QStringLiteral("号码1") : QStringLiteral("01"));
        // Laid out all the same.
        QVERIFY(s.grid()->isColumnHidden(s.grid()->columnOf(QStringLiteral("已完成"))));
        QCOMPARE(s.grid()->columnWidth(0), 52);
    }

    // 手工更新 refuses what is not one whole draw: the message, nothing stored, the
    // record view; the boxes keep what was typed.
    void manualEntryRefuses_data() {
        QTest::addColumn<QString>("issue");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("empty box") << "2020004" << QStringList{"1", "2", "", "4", "5"};
        QTest::newRow("number 0") << "2020004" << QStringList{"0", "2", "3", "4", "5"};
        QTest::newRow("number 23") << "2020004" << QStringList{"1", "2", "3", "4", "23"};
        QTest::newRow("a repeat") << "2020004" << QStringList{"5", "2", "3", "4", "05"};
        QTest::newRow("issue 0") << "0" << QStringList{"1", "2", "3", "4", "5"};
        QTest::newRow("no issue") << "" << QStringList{"1", "2", "3", "4", "5"};
    }
    void manualEntryRefuses() {
        QFETCH(QString, issue);
        QFETCH(QStringList, numbers);
        Shown s(3);
        s.page->selectHistoryMode(DistributionView);
        s.typeDraw(issue, numbers);
        const int rows = s.f.drawCount();
        QTest::mouseClick(s.page->updateButton(0), Qt::LeftButton);
        QCOMPARE(s.f.prompt.texts(), QStringList{kRefused});
        QCOMPARE(s.f.prompt.shown[0].icon, BoxIcon::Critical);
        QCOMPARE(s.f.drawCount(), rows);
        QCOMPARE(s.page->textHistory(0)->text(), issue);
        QCOMPARE(s.page->textHistory(5)->text(), numbers[4]);
        QCOMPARE(s.page->historyMode(), RecordView);
        QVERIFY(s.page->modeOption(RecordView)->isChecked());
        QVERIFY(s.page->updateButton(0)->isEnabled() && s.page->updateButton(1)->isEnabled());
    }

    // A typed draw is stored without a message; the record view shows it as the current
    // row, the issue box proposes the next issue, the distribution table has it.
    void manualEntryStoresTheDraw() {
        Shown s(3);
        s.page->selectHistoryMode(DistributionView);
        QTest::keyClicks(s.page->textHistory(0), QStringLiteral("2020004"));
        const QStringList typed{QStringLiteral("9"), QStringLiteral("02"), QStringLiteral("17"), QStringLiteral("22"),
                                QStringLiteral("5")};
        for (int i = 0; i < 5; ++i) QTest::keyClicks(s.page->textHistory(i + 1), typed[i]);
        QTest::mouseClick(s.page->updateButton(0), Qt::LeftButton);

        QVERIFY(s.f.prompt.shown.empty());
        QCOMPARE(s.f.drawCount(), 4);
        QCOMPARE(s.page->historyMode(), RecordView);
        QCOMPARE(s.grid()->currentRow(), 3);
        QCOMPARE(s.currentIssue(), 2020004);
        // As typed, not sorted.
        QCOMPARE(s.cell(3, QStringLiteral("号码1")), QStringLiteral("9"));
        QCOMPARE(s.cell(3, QStringLiteral("号码2")), QStringLiteral("2"));
        QVERIFY(!s.cell(3, QStringLiteral("和值")).isEmpty());
        QCOMPARE(s.page->textHistory(0)->text(), QStringLiteral("2020005"));
        QCOMPARE(distributionRows(s.f), 4);
        QVERIFY(s.page->updateButton(0)->isEnabled() && s.page->updateButton(1)->isEnabled());
        QVERIFY(s.grid()->isEnabled());
    }

    // 自动更新 answers as the transfer went: the message and icon, what is stored, the issue box.
    // The entry's recount keeps its transaction to itself: what waits runs after it.
    void enteringRecountsWithoutHandlingEvents() {
        Shown s(12);
        QCOMPARE(s.f.zoneCountSeenByQueuedCall([&] { s.page->enter(); }), 1);
    }

    // Entering recounts the custom zones as they now stand and shows the current view
    // again: the record view's cells hold the new counts; in either view the latest
    // draw is current again.
    void enteringShowsTheNewZoneCounts_data() {
        QTest::addColumn<int>("view");
        QTest::newRow("record view") << int(RecordView);
        QTest::newRow("distribution view") << int(DistributionView);
    }
    void enteringShowsTheNewZoneCounts() {
        QFETCH(int, view);
        Shown s(12);
        s.page->selectHistoryMode(RecordView);
        assignSomeZones(s.f.attributes);
        QVERIFY(!rowsWithOtherZoneCounts(*s.grid()->model(), s.f.attributes).isEmpty());
        s.page->selectHistoryMode(HistoryGridMode(view));
        s.grid()->setCurrentIndex(s.grid()->model()->index(0, 0));

        s.page->enter();
        QCOMPARE(s.page->historyMode(), HistoryGridMode(view));
        QCOMPARE(s.grid()->model()->rowCount(), 12);
        QCOMPARE(s.grid()->currentRow(), 11);
        QCOMPARE(s.currentIssue(), s.f.latestIssue());
        if (view == RecordView) QCOMPARE(rowsWithOtherZoneCounts(*s.grid()->model(), s.f.attributes), QStringList());
    }

    // The record view's model and the grid's own model over either view keep to Qt's
    // model rules through what the page does with them: both views, the entry recount,
    // a draw typed in, a downloaded one, and the release at shutdown.
    void gridModelsKeepTheModelRules() {
        Shown s(5);
        constexpr auto mode = QAbstractItemModelTester::FailureReportingMode::QtTest;
        QAbstractItemModelTester records(s.f.dbs.history.get(), mode);
        QAbstractItemModelTester grid(s.grid()->model(), mode);
        s.page->selectHistoryMode(DistributionView);
        QCOMPARE(s.grid()->model()->rowCount(), 5);
        s.page->selectHistoryMode(RecordView);
        assignSomeZones(s.f.attributes);
        s.page->enter();
        QCOMPARE(rowsWithOtherZoneCounts(*s.grid()->model(), s.f.attributes), QStringList());
        s.typeDraw(QStringLiteral("2020006"), {"03", "08", "12", "19", "21"});
        QTest::mouseClick(s.page->updateButton(0), Qt::LeftButton);
        QCOMPARE(s.grid()->model()->rowCount(), 6);
        s.fetcher.result.ok = true;
        s.fetcher.result.body = QByteArray("2020007 02 06 11 15 20\n");
        QTest::mouseClick(s.page->updateButton(1), Qt::LeftButton);
        QCOMPARE(s.grid()->model()->rowCount(), 7);
        QCOMPARE(s.currentIssue(), 2020007);
        s.page->selectHistoryMode(DistributionView);
        QCOMPARE(s.grid()->model()->rowCount(), 7);
        s.page->release();
        QCOMPARE(s.grid()->model()->rowCount(), 0);
    }

    void download_data() {
        QTest::addColumn<bool>("transferred");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("added");
        QTest::addColumn<QString>("issueBox");
        const int info = int(BoxIcon::Information), critical = int(BoxIcon::Critical);
        QTest::newRow("two new draws") << true << QByteArray("期号 号码\n2020004 01 02 03 04 05\n2020005 06 07 08 09 10\n")
                                       << kDownloaded << info << 2 << "2020006";
        QTest::newRow("empty text") << true << QByteArray() << kNoTransfer << critical << 0 << "1999999";
        QTest::newRow("failed transfer") << false << QByteArray() << kNoTransfer << critical << 0 << "1999999";
        // Arrived, but nothing of the import window: success all the same; the box is refreshed.
        QTest::newRow("no draw in the window") << true << QByteArray("2000001 01 02 03 04 05\n") << kDownloaded << info << 0
                                               << "2020004";
    }
    void download() {
        QFETCH(bool, transferred);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(int, icon);
        QFETCH(int, added);
        QFETCH(QString, issueBox);
        Shown s(3);
        s.page->selectHistoryMode(DistributionView);
        s.page->textHistory(0)->setText(QStringLiteral("1999999"));  // what the player typed
        s.fetcher.result.ok = transferred;
        s.fetcher.result.body = body;
        // What the page looks like while the draws are stored: the grid's first paint after
        // the transfer (a step of the storing paints, and nothing else runs inside it).
        QVERIFY(QTest::qWaitForWindowExposed(s.f.host.get()));
        struct Seen {
            bool ran = false, grid = true, manual = true, download = true;
        } seen;
        PaintWatch watch(s.grid()->viewport(), [&] {
            if (seen.ran) return;
            seen = {true, s.grid()->isEnabled(), s.page->updateButton(0)->isEnabled(), s.page->updateButton(1)->isEnabled()};
        });
        bool queuedRanWhileStoring = false;
        s.fetcher.during = [&] {
            QVERIFY(s.grid()->isEnabled());  // the grid is taken away only once the text is in
            watch.armed = true;
            s.grid()->viewport()->update();
            QMetaObject::invokeMethod(s.page, [&] { queuedRanWhileStoring = !s.grid()->isEnabled(); }, Qt::QueuedConnection);
        };
        QTest::mouseClick(s.page->updateButton(1), Qt::LeftButton);
        QVERIFY(!queuedRanWhileStoring);

        QCOMPARE(s.fetcher.requests, 1);
        QCOMPARE(s.fetcher.lastUrl, QUrl(QStringLiteral("http://history.test/pelorapkhistory.txt")));
        QCOMPARE(s.f.prompt.texts(), QStringList{message});
        QCOMPARE(int(s.f.prompt.shown[0].icon), icon);
        QCOMPARE(s.f.drawCount(), 3 + added);
        QCOMPARE(distributionRows(s.f), 3 + added);
        QCOMPARE(s.page->textHistory(0)->text(), issueBox);
        QCOMPARE(s.page->historyMode(), RecordView);
        QCOMPARE(s.currentIssue(), s.f.latestIssue());
        QVERIFY(seen.ran);
        QVERIFY(!seen.manual && !seen.download);
        if (added > 0) QVERIFY(!seen.grid);
        QVERIFY(s.grid()->isEnabled());
        QVERIFY(s.page->updateButton(0)->isEnabled() && s.page->updateButton(1)->isEnabled());
    }

    // The download gives the grid back once its draws are stored, before its answer is
    // shown; the buttons come back after the answer.
    void downloadAnswersWithTheGridBack() {
        PagesFixture f(3);
        struct Watching : ScriptedPrompt {
            std::function<QString()> watch;
            QStringList seen;
            BoxAnswer message(const QString& text, BoxIcon icon, BoxButtons buttons, const QString& title) override {
                seen << watch();
                return ScriptedPrompt::message(text, icon, buttons, title);
            }
        } prompt;
        PageContext context{f.dbs, f.attributes, prompt, [](const QUrl&) {}, [](page::PageIndex) {}, {}, {}, {}};
        HistoryPage page(context, f.host.get());
        ScriptedFetcher fetcher;
        fetcher.result.ok = true;
        fetcher.result.body = QByteArray("2020004 01 02 03 04 05\n");
        page.setFetcher(&fetcher);
        page.setHistoryServer(QStringLiteral("http://history.test"));
        prompt.watch = [&page] {
            return QStringLiteral("grid %1, buttons %2")
                .arg(page.grid()->isEnabled() ? "on" : "off", page.updateButton(1)->isEnabled() ? "on" : "off");
        };
        page.updateButton(1)->click();
        QCOMPARE(prompt.texts(), QStringList{kDownloaded});
        QCOMPARE(prompt.seen, QStringList{QStringLiteral("grid on, buttons off")});
        QCOMPARE(f.drawCount(), 4);
    }

    // A second click that arrives while the first update runs starts nothing: neither one
    // queued before the buttons went grey nor one delivered while the transfer waits.
    void secondClickStartsNoSecondDownload_data() {
        QTest::addColumn<bool>("duringTransfer");
        QTest::newRow("queued before") << false;
        QTest::newRow("during the transfer") << true;
    }
    void secondClickStartsNoSecondDownload() {
        QFETCH(bool, duringTransfer);
        Shown s(3);
        QPushButton* b = s.page->updateButton(1);
        const auto queueClick = [b] {
            const QPointF at = QPointF(b->rect().center());
            const QPointF global = QPointF(b->mapToGlobal(b->rect().center()));
            QCoreApplication::postEvent(b, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                           Qt::LeftButton, Qt::NoModifier));
            QCoreApplication::postEvent(b, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                           Qt::NoButton, Qt::NoModifier));
        };
        s.fetcher.result.ok = false;
        if (duringTransfer)
            s.fetcher.during = [&] {
                queueClick();
                QCoreApplication::processEvents();
            };
        else
            queueClick();
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(s.fetcher.requests, 1);
        QCOMPARE(s.f.prompt.texts(), QStringList{kNoTransfer});
        QVERIFY(b->isEnabled());
        // The button works again afterwards.
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(s.fetcher.requests, 2);
    }

    // A click that reaches the handler while an update runs, grey buttons or not (a click
    // signal queued before they went grey, delivered by a pump of the update), starts
    // nothing: no second download, no draw entered inside the first one.
    void clickDeliveredDuringTheUpdateStartsNothing_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("duringTransfer");
        QTest::newRow("自动更新, queued before") << 1 << false;
        QTest::newRow("自动更新, during the transfer") << 1 << true;
        QTest::newRow("手工更新, queued before") << 0 << false;
        QTest::newRow("手工更新, during the transfer") << 0 << true;
    }
    void clickDeliveredDuringTheUpdateStartsNothing() {
        QFETCH(int, button);
        QFETCH(bool, duringTransfer);
        Shown s(3);
        s.typeDraw(QStringLiteral("2020004"), {"01", "02", "03", "04", "05"});  // a draw 手工更新 would store
        const auto queueClick = [&] {
            QVERIFY(QMetaObject::invokeMethod(s.page->updateButton(button), "clicked", Qt::QueuedConnection,
                                              Q_ARG(bool, false)));
        };
        s.fetcher.result.ok = false;
        if (duringTransfer)
            s.fetcher.during = [&] {
                if (s.fetcher.requests == 1) queueClick();
                QCoreApplication::processEvents();
            };
        else
            queueClick();
        QTest::mouseClick(s.page->updateButton(1), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(s.fetcher.requests, 1);
        QCOMPARE(s.f.prompt.texts(), QStringList{kNoTransfer});
        QCOMPARE(s.f.drawCount(), 3);
        QVERIFY(s.page->updateButton(0)->isEnabled() && s.page->updateButton(1)->isEnabled());
    }

    // The boxes take digits only, typed or pasted, up to 7 for the issue and 2 for a number.
    void entryBoxesTakeDigitsOnly_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("expected");
        QTest::newRow("issue typed") << 0 << "2026001" << "" << "2026001";
        QTest::newRow("issue too long") << 0 << "202600123" << "" << "2026001";
        QTest::newRow("letters typed") << 1 << "a1b" << "" << "1";
        QTest::newRow("blank and sign") << 2 << " -7" << "" << "7";
        QTest::newRow("wide digits") << 3 << "１２" << "" << "";
        QTest::newRow("number too long") << 4 << "123" << "" << "12";
        QTest::newRow("digits pasted") << 5 << "" << "15" << "15";
        QTest::newRow("letters pasted") << 5 << "" << "1x" << "";
        QTest::newRow("issue pasted with text") << 0 << "" << "第2026001期" << "";
    }
    void entryBoxesTakeDigitsOnly() {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, expected);
        Shown s(0);
        QLineEdit* e = s.page->textHistory(box);
        e->clear();
        typeText(e, typed);
        if (!pasted.isEmpty()) {
            QGuiApplication::clipboard()->setText(pasted);
            QCOMPARE(QGuiApplication::clipboard()->text(), pasted);
            e->paste();
        }
        QCOMPARE(e->text(), expected);
    }

    // An accessibility client's edits keep the same rule, through every interface the
    // boxes offer: digits only, up to the box's length.
    void entryBoxesHoldClientEdits_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<ClientEdit>("how");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::newRow("insert letters") << 1 << ClientEdit::Insert << 1 << 1 << "x" << "12";
        QTest::newRow("insert beyond the length") << 1 << ClientEdit::Insert << 1 << 1 << "5" << "15";
        QTest::newRow("set contents: letters") << 2 << ClientEdit::Replace << 0 << 2 << "ab" << "12";
        QTest::newRow("set contents: wide digits") << 3 << ClientEdit::Replace << 0 << 2 << "１２" << "12";
        QTest::newRow("set contents: digits") << 4 << ClientEdit::Replace << 0 << 2 << "9" << "9";
        QTest::newRow("issue set with text") << 0 << ClientEdit::Replace << 0 << 7 << "第2026001期" << "2020004";
        QTest::newRow("issue set with digits") << 0 << ClientEdit::Replace << 0 << 7 << "2026001" << "2026001";
        QTest::newRow("delete") << 5 << ClientEdit::Delete << 0 << 1 << "" << "2";
        QTest::newRow("value: letters") << 0 << ClientEdit::SetValue << 0 << 0 << "abc" << "2020004";
        QTest::newRow("value: digits") << 3 << ClientEdit::SetValue << 0 << 0 << "7" << "7";
        QTest::newRow("current value: letters") << 1 << ClientEdit::CurrentValue << 0 << 0 << "x" << "12";
    }
    void entryBoxesHoldClientEdits() {
        QFETCH(int, box);
        QFETCH(ClientEdit, how);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, text);
        QFETCH(QString, kept);
        Shown s(0);
        QLineEdit* e = s.page->textHistory(box);
        e->setText(box == 0 ? QStringLiteral("2020004") : QStringLiteral("12"));
        editAsClient(e, how, from, to, text);
        QCOMPARE(e->text(), kept);
        QCOMPARE(clientText(e), kept);
    }

    // Entering a box selects its text; Enter moves on to the next box, from the last
    // number to 手工更新, and there presses it.
    void enterMovesOnAndFocusSelects() {
        Shown s(0);
        QApplication::setActiveWindow(s.f.host.get());
        QVERIFY(QTest::qWaitForWindowActive(s.f.host.get()));
        for (int i = 0; i <= 5; ++i) s.page->textHistory(i)->setText(QString::number(10 + i));
        s.page->textHistory(0)->setFocus(Qt::OtherFocusReason);
        QVERIFY(s.page->textHistory(0)->hasFocus());
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QLineEdit* next = s.page->textHistory(i + 1);
            QVERIFY2(next->hasFocus(), qPrintable(QStringLiteral("box %1").arg(i + 1)));
            QCOMPARE(next->selectedText(), next->text());
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QVERIFY(s.page->updateButton(0)->hasFocus());
        // Enter on the button stores the draw, as a click would.
        QTest::keyClick(s.page->updateButton(0), Qt::Key_Return);
        QCOMPARE(s.f.drawCount(), 1);
        QVERIFY(s.f.prompt.shown.empty());
        // A click into a box selects its text too.
        QLineEdit* box = s.page->textHistory(2);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(3, box->height() / 2));
        QTRY_COMPARE(box->selectedText(), box->text());
    }

    // Pressed with Space or Enter, each update ends with the focus on its button again,
    // not on the 图表模式 option where Qt put it while the buttons were disabled.
    void focusComesBackToTheButton_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("validDraw");
        QTest::addColumn<QString>("message");  // empty: none
        for (const auto& [key, name] : {std::pair{int(Qt::Key_Space), "Space"}, std::pair{int(Qt::Key_Return), "Enter"}}) {
            QTest::addRow("手工更新 stored, %s", name) << 0 << key << true << "";
            QTest::addRow("手工更新 refused, %s", name) << 0 << key << false << kRefused;
            QTest::addRow("自动更新, %s", name) << 1 << key << true << kDownloaded;
        }
    }
    void focusComesBackToTheButton() {
        QFETCH(int, button);
        QFETCH(int, key);
        QFETCH(bool, validDraw);
        QFETCH(QString, message);
        Shown s(3);
        QApplication::setActiveWindow(s.f.host.get());
        QVERIFY(QTest::qWaitForWindowActive(s.f.host.get()));
        s.typeDraw(QStringLiteral("2020004"), validDraw ? QStringList{"1", "2", "3", "4", "5"} : QStringList{"1", "1", "3", "4", "5"});
        s.fetcher.result.ok = true;
        s.fetcher.result.body = QByteArray("2020004 01 02 03 04 05\n");
        QPushButton* b = s.page->updateButton(button);
        b->setFocus(Qt::TabFocusReason);
        QTest::keyClick(b, Qt::Key(key));
        QCOMPARE(s.f.prompt.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(s.f.drawCount(), validDraw ? 4 : 3);
        QCOMPARE(QApplication::focusWidget(), b);
    }

    // Every control is there for a screen reader with its role and name, and an option
    // toggled through the accessibility interface switches the view.
    void reachableThroughAccessibility() {
        Shown s(3);
        s.page->selectHistoryMode(RecordView);
        const auto check = [](QWidget* w, QAccessible::Role role, const QString& name) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            QVERIFY(a);
            QCOMPARE(a->role(), role);
            QCOMPARE(a->text(QAccessible::Name), name);
        };
        check(s.page->textHistory(0), QAccessible::EditableText, QStringLiteral("期号"));
        for (int i = 1; i <= 5; ++i) check(s.page->textHistory(i), QAccessible::EditableText, QStringLiteral("号码%1").arg(i));
        check(s.page->updateButton(0), QAccessible::Button, QStringLiteral("手工更新"));
        check(s.page->updateButton(1), QAccessible::Button, QStringLiteral("自动更新"));
        check(s.page->modeOption(0), QAccessible::RadioButton, QStringLiteral("图表模式"));
        check(s.page->modeOption(1), QAccessible::RadioButton, QStringLiteral("记录模式"));
        check(s.page->modeFrame(), QAccessible::Grouping, QStringLiteral("数据模式"));
        check(s.grid(), QAccessible::Table, QStringLiteral("历史数据"));
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(s.grid());
        QVERIFY(table->tableInterface());
        QCOMPARE(table->tableInterface()->rowCount(), 3);
        QAccessibleInterface* cell = table->tableInterface()->cellAt(2, 0);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), QString::number(s.f.latestIssue()));

        QAccessibleInterface* chartOption = QAccessible::queryAccessibleInterface(s.page->modeOption(0));
        QVERIFY(chartOption->actionInterface());
        chartOption->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QTRY_COMPARE(s.page->historyMode(), DistributionView);
        QCOMPARE(s.grid()->model()->columnCount(), 25);
    }

    // The layout group is applied: the controls stand where the rules put them.
    void controlsStandWhereTheGroupPutsThem() {
        Shown s(0);
        const HistoryPage::Layout& l = s.page->layout();
        QCOMPARE(s.grid()->geometry(), toPixels(l.TDBGridHistory));
        QCOMPARE(s.page->menuBar()->geometry(), toPixels(l.FrameHistoryMenu));
        QCOMPARE(s.page->entryFrame()->geometry(), toPixels(l.FrameHkaijian));
        QCOMPARE(s.page->updateButton(1)->geometry(), toPixels(l.cmmUpdateHistory[1]));
        QCOMPARE(s.page->modeFrame()->geometry(), toPixels(l.FrameHistoryMode));
        // Nothing of the menu bar runs past its end, nor a box past the entry frame.
        for (QWidget* w : s.page->menuBar()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(s.page->menuBar()->rect().contains(w->geometry()), qPrintable(w->objectName()));
        for (int i = 0; i <= 5; ++i)
            QVERIFY(s.page->entryFrame()->rect().contains(s.page->textHistory(i)->geometry()));
    }
};

QTEST_MAIN(HistoryPageTest)
#include "historypage_test.moc"
