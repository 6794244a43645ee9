/*
 * Tests of the main window's page navigation: selecting pages by index, the news choice that opens
 * a link instead of switching, the condition page's busy warning, the marking of unlikely numbers,
 * the work pages do on entry, layout on resize, the window's least size, and the many ways a page
 * option can become selected. Each test builds a window from a ProgramFolder, whose options can be
 * changed before the window is made, and calls load expecting Started before anything else.
 * Prompts go to the folder's scripted prompt, so tests check what was shown instead of answering
 * dialogs.
 */
#include "controls/button/qxbutton.h"
#include "controls/chrome/chromewindow.h"
#include "engine/pages/betpage.h"
#include "engine/pages/conditionpage.h"
#include "platform/widgets/grid.h"
#include "shell/aboutpage.h"
#include "shell/navigation.h"
#include "shell/toolspage.h"
#include "support/programfolder.h"
#include "support/testdb.h"

#include "platform/db.h"
#include "platform/runstate.h"
#include "platform/settings.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QFrame>
#include <QRadioButton>
#include <QTest>
#include <QWindow>

using namespace pk;
using namespace pk::test;

// Lets QList<int> serve as a QTest data column type, as the numbers and killed columns of
// unlikelyNumbers do.
Q_DECLARE_METATYPE(QList<int>)

class NavigationTest : public QObject {
    Q_OBJECT
private slots:
    // Each selection must show only the chosen page and check its option. Index 0 is left out of
    // the loop because it is the news choice, tested after it.
    void everyPageCanBeReached() {
        ProgramFolder f;
        QList<QUrl> opened;
        MainWindowOptions o = f.options();
        // The callback records URLs instead of opening them; it holds opened by reference, which
        // is fine because w is declared later and so destroyed first.
        o.openUrl = [&opened](const QUrl& u) { opened << u; };
        auto w = f.window(o);
        QCOMPARE(w->load(), MainWindow::LoadResult::Started);
        for (int i : {2, 3, 4, 5, 6, 1}) {
            w->selectPage(i);
            QCOMPARE(w->shownPage(), i);
            QCOMPARE(w->selectedOption(), i);
            // For i = 3, every page except page 3 must be hidden.
            for (int j = 0; j < kPageCount; ++j) QCOMPARE(w->page(j)->isHidden(), j != i);
        }
        QVERIFY(opened.isEmpty());

        // The news choice opens the news target and leaves the shown page.
        w->selectPage(5);
        // Selecting 0 right after 5 leaves page 5 shown while option 0 becomes selected, and opens
        // exactly one URL, the news target from settings.
        w->selectPage(0);
        QCOMPARE(w->shownPage(), 5);
        QCOMPARE(w->selectedOption(), 0);
        QCOMPARE(opened, QList<QUrl>{QUrl(settings::newsTarget())});
        QVERIFY(w->requestClose());
    }

    // Only http and https targets may open: a file URL, a bare program path and a javascript
    // scheme open nothing.
    void newsTargetMustBeAWebPage_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://news.example.org/22x5" << true;
        QTest::newRow("http") << "http://news.example.org/" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("program") << "/usr/bin/xterm" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
    }
    void newsTargetMustBeAWebPage() {
        QFETCH(QString, target);
        QFETCH(bool, opens);
        ProgramFolder f;
        // Written before the window is built, so the news choice reads this target.
        settings::setValue(QStringLiteral("links/news"), target);
        QList<QUrl> opened;
        MainWindowOptions o = f.options();
        o.openUrl = [&opened](const QUrl& u) { opened << u; };
        auto w = f.window(o);
        QCOMPARE(w->load(), MainWindow::LoadResult::Started);
        w->selectPage(0);
        // For example the "file" row expects no URL opened, the "https" row exactly one.
        QCOMPARE(opened.size(), opens ? 1 : 0);
    }

    // While busy, each selection of page 3 shows one warning and still switches; once busy is
    // cleared, selecting it again adds none.
    void conditionPageWarnsWhileBusy() {
        ProgramFolder f;
        auto w = f.window();
        QCOMPARE(w->load(), MainWindow::LoadResult::Started);
        // The busy flag is global; it is cleared before any check, so a failed compare cannot
        // leave it set for later tests.
        runstate::setBusy(true);
        w->selectPage(3);
        w->selectPage(3);
        runstate::setBusy(false);
        QCOMPARE(f.prompt.texts(), (QStringList{kBusyWarning, kBusyWarning}));
        QCOMPARE(f.prompt.shown.front().icon, BoxIcon::Exclamation);
        QCOMPARE(w->shownPage(), 3);
        w->selectPage(3);
        // Still two: the third selection, made when not busy, warned about nothing.
        QCOMPARE(f.prompt.shown.size(), size_t(2));
    }

    // Two lowest and the highest 开出机率 are marked; ties in stored order.
    void unlikelyNumbers_data() {
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<QList<double>>("scores");
        QTest::addColumn<QList<int>>("killed");
        QTest::addColumn<bool>("coloured");
        // Scores 0.5, 0.1, 0.9, 0.2, 0.4: the two lowest are 0.1 (7) and 0.2 (12) and the highest
        // is 0.9 (9), so 7, 12 and 9 are tagged Kill.
        QTest::newRow("many") << QList<int>{3, 7, 9, 12, 20} << QList<double>{0.5, 0.1, 0.9, 0.2, 0.4}
                              << QList<int>{7, 12, 9} << true;
        // All scores equal 0.3: taken in stored order the two lowest are 4 and 5 and the highest
        // is the last, 8.
        QTest::newRow("ties in stored order") << QList<int>{4, 5, 6, 8} << QList<double>{0.3, 0.3, 0.3, 0.3}
                                              << QList<int>{4, 5, 8} << true;
        QTest::newRow("two rows") << QList<int>{10, 11} << QList<double>{0.7, 0.2} << QList<int>{11, 10} << true;
        // One row is tagged but nothing is recoloured; with no rows every number is tagged OK, so
        // number 1's earlier Kill is reset even without colouring.
        QTest::newRow("one row") << QList<int>{15} << QList<double>{0.5} << QList<int>{15} << false;
        QTest::newRow("empty") << QList<int>{} << QList<double>{} << QList<int>{} << false;
    }
    void unlikelyNumbers() {
        QFETCH(QList<int>, numbers);
        QFETCH(QList<double>, scores);
        QFETCH(QList<int>, killed);
        QFETCH(bool, coloured);
        TempDb t = TempDb::make();
        // Clears the table so only the rows given here are read.
        t.db.exec(QStringLiteral("DELETE FROM 分析表"));
        for (qsizetype i = 0; i < numbers.size(); ++i)
            t.db.exec(QStringLiteral("INSERT INTO 分析表 (期数, 号码, 开出机率) VALUES (1, ?, ?)"), {numbers[i], scores[i]});

        NumberMarks marks;
        // Entries are indexed by number minus one, so these set numbers 1, 2 and 3.
        marks[0] = {QStringLiteral("Kill"), NumberColorUnlikely};    // grey from an earlier visit
        marks[1] = {QStringLiteral("Kill"), NumberColorPicked};      // picked: never recoloured
        marks[2] = {QStringLiteral("OK"), NumberColorBanker};        // banker: never recoloured
        const NumberMarks before = marks;
        MarkUnlikelyNumbers(t.db, marks);

        for (int n = 1; n <= 22; ++n) {
            const NumberMark& m = marks[size_t(n - 1)];
            QCOMPARE(m.tag, killed.contains(n) ? QStringLiteral("Kill") : QStringLiteral("OK"));
            // Without colouring, every colour stays as before, including number 1's grey.
            if (!coloured) {
                QCOMPARE(m.color, before[size_t(n - 1)].color);
            } else if (n == 2) {
                QCOMPARE(m.color, NumberColorPicked);
            } else if (n == 3) {
                QCOMPARE(m.color, NumberColorBanker);
            } else {
                // Every other number turns grey if killed and free otherwise, so number 1's grey
                // from an earlier visit is cleared.
                QCOMPARE(m.color, killed.contains(n) ? NumberColorUnlikely : NumberColorFree);
            }
        }
    }

    // The condition and bet pages analyse the next issue; the condition page then marks numbers.
    void entryWorkAnalysesTheNextIssue_data() {
        QTest::addColumn<int>("page");
        QTest::newRow("condition page") << 3;
        QTest::newRow("bet page") << 4;
    }
    // Twelve finished draws 2020001 to 2020012 are stored before the window opens; entering either
    // page must fill 分析表 with 22 rows for the next issue, 2020013, but only the condition page
    // marks numbers.
    void entryWorkAnalysesTheNextIssue() {
        QFETCH(int, page);
        ProgramFolder f;
        {
            // The Db leaves its scope before its named connection is removed, and both happen
            // before the window opens the same database.
            Db db = Db::openExisting(f.mainDb(), QStringLiteral("seed"));
            const int draws[12][5] = {{1, 2, 3, 4, 5},     {6, 7, 8, 9, 10},    {11, 12, 13, 14, 15}, {16, 17, 18, 19, 20},
                                      {21, 22, 1, 2, 3},   {4, 5, 6, 7, 8},     {9, 10, 11, 12, 13},  {14, 15, 16, 17, 18},
                                      {19, 20, 21, 22, 1}, {2, 4, 6, 8, 10},    {12, 14, 16, 18, 20}, {1, 3, 5, 7, 9}};
            for (int i = 0; i < 12; ++i)
                db.exec(QStringLiteral("INSERT INTO 历史记录 (总期数,号码1,号码2,号码3,号码4,号码5,已完成) VALUES (?,?,?,?,?,?,'Y')"),
                        {2020001 + i, draws[i][0], draws[i][1], draws[i][2], draws[i][3], draws[i][4]});
        }
        Db::closeConnection(QStringLiteral("seed"));
        auto w = f.window();
        QCOMPARE(w->load(), MainWindow::LoadResult::Started);
        w->selectPage(page);
        Db& db = w->databases().main;
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM 分析表 WHERE 期数=2020013")).toInt(), 22);
        int killed = 0;
        for (const NumberMark& m : w->conditionPage()->numberMarks()) killed += m.tag == QLatin1String("Kill");
        // Three Kill tags on the condition page: the two lowest and the highest 开出机率.
        QCOMPARE(killed, page == 3 ? 3 : 0);
        QVERIFY(f.prompt.shown.empty());
    }

    // Every resize that leaves the window on screen lays the pages out again.
    void resizingLaysOutAgain() {
        ProgramFolder f;
        MainWindowOptions o = f.options();
        o.showWindows = true;
        auto w = f.window(o);
        QCOMPARE(w->load(), MainWindow::LoadResult::Started);
        // The splash must be gone once load has started the window.
        QVERIFY(!w->splash());
        QWidget* win = w->window();
        win->showNormal();
        for (QSize size : {QSize(1000, 700), QSize(1400, 900)}) {
            win->resize(size);
            // With a shown window the resize takes effect asynchronously, hence the retrying
            // compare.
            QTRY_COMPARE(win->size(), size);
            ShellLayout expected;
            // The expected layout is arranged from the new size scaled by 15, and sample entries
            // of it are compared with the window's; toPixels turns a frame back into widget
            // geometry.
            expected.arrange(size.width() * 15.0, size.height() * 15.0);
            QCOMPARE(w->layout().FrameSub[6], expected.FrameSub[6]);
            QCOMPARE(w->layout().qxButtons_Hmain[3], expected.qxButtons_Hmain[3]);
            QCOMPARE(w->layout().OptionMain[5], expected.OptionMain[5]);
            QCOMPARE(w->page(6)->geometry(), toPixels(expected.FrameSub[6]));
            // Each page runs its own layout group on the new frames.
            AboutPage::Layout about;
            about.arrange(expected);
            QCOMPARE(w->aboutPage()->frameAbout()->geometry(), toPixels(about.FrameAbout));
            ToolsPage::Layout tools;
            tools.arrange(expected);
            QCOMPARE(w->toolsPage()->prizeTable()->geometry(), toPixels(tools.Frame_Tools));
        }
        QVERIFY(w->requestClose());
    }

    // The window cannot be made so small that its caption buttons leave it: at its least
    // size the three buttons and the icon zone are inside and answer there; neither a
    // resize nor a drag of its border makes it smaller.
    void theCaptionButtonsStayInside() {
        ProgramFolder f;
        MainWindowOptions o = f.options();
        o.showWindows = true;
        auto w = f.window(o);
        QCOMPARE(w->load(), MainWindow::LoadResult::Started);
        ChromeWindow* win = w->window();
        win->showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(win));
        // 120 by 30 asks for less than the window allows, so the size it settles on is its least
        // one, checked against minimumSize below.
        win->resize(120, 30);
        QTRY_VERIFY(win->width() < 300);
        const QSize least = win->size();
        win->grab();  // painted at that size; the buttons follow the places drawn
        QCoreApplication::processEvents();
        for (QAbstractButton* b : {win->closeButton(), win->maximiseButton(), win->minimiseButton()}) {
            QVERIFY2(b->isVisible() && win->rect().contains(b->geometry()), qPrintable(b->accessibleName()));
            // Each caption button answers as the system menu area at its centre.
            QCOMPARE(win->hitTest(b->geometry().center()), int(HTSYSMENU));
        }
        QCOMPARE(win->hitTest(QPoint(20, 20)), int(HTSYSMENU));  // the icon zone
        QVERIFY(win->rect().contains(QPoint(41, 42)));
        QCOMPARE(least, win->minimumSize());

        win->resize(640, 400);
        QTRY_COMPARE(win->size(), QSize(640, 400));
        // A point 3 pixels in from the left edge hit-tests as the left border.
        const QPoint border(3, 200);
        QCOMPARE(win->hitTest(border), int(HTLEFT));
        QTest::mousePress(win->windowHandle(), Qt::LeftButton, {}, border);
        // Dragging 600 pixels right would leave the 640-pixel window 40 wide; its width must stop
        // at the least width instead.
        QTest::mouseMove(win->windowHandle(), border + QPoint(600, 0));
        QTest::mouseRelease(win->windowHandle(), Qt::LeftButton, {}, border + QPoint(600, 0));
        QTRY_COMPARE(win->width(), least.width());
        QVERIFY(w->requestClose());
    }

    // However the page option becomes selected, the page switches and its entry work runs
    // once; selecting the option already selected runs it again. The busy warning of the
    // condition page counts the runs.
    void optionRunsOnceHoweverSelected_data() {
        QTest::addColumn<QString>("means");
        QTest::addColumn<bool>("alreadySelected");
        QTest::newRow("mouse click") << "click" << false;
        QTest::newRow("space key") << "space" << false;
        QTest::newRow("arrow key") << "arrow" << false;
        QTest::newRow("set checked") << "set" << false;
        QTest::newRow("accessible toggle") << "toggle" << false;
        QTest::newRow("accessible press") << "press" << false;
        QTest::newRow("navigation button") << "button" << false;
        QTest::newRow("mouse click again") << "click" << true;
        QTest::newRow("accessible press again") << "press" << true;
        QTest::newRow("navigation button again") << "button" << true;
    }
    // With the busy flag set, every run of page 3's entry work shows one warning, so the number of
    // warnings counts the runs.
    void optionRunsOnceHoweverSelected() {
        QFETCH(QString, means);
        QFETCH(bool, alreadySelected);
        ProgramFolder f;
        MainWindowOptions o = f.options();
        o.showWindows = true;
        auto w = f.window(o);
        QCOMPARE(w->load(), MainWindow::LoadResult::Started);
        QWidget* win = w->window();
        win->showNormal();
        win->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(win));

        runstate::setBusy(true);
        // The "again" rows start on page 3 itself; the warning from that selection is cleared next
        // so only the tested selection counts.
        w->selectPage(alreadySelected ? 3 : 2);
        f.prompt.shown.clear();
        QRadioButton* option = w->option(3);
        if (means == QLatin1String("click")) {
            // Clicks 5 pixels in from the option's left edge at half its height.
            QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(5, option->height() / 2));
        } else if (means == QLatin1String("space")) {
            option->setFocus();
            QTest::keyClick(option, Qt::Key_Space);
        } else if (means == QLatin1String("arrow")) {
            // The Right arrow from option 2 moves the selection to option 3.
            w->option(2)->setFocus();
            QTRY_VERIFY(w->option(2)->hasFocus());
            QTest::keyClick(w->option(2), Qt::Key_Right);
        } else if (means == QLatin1String("set")) {
            option->setChecked(true);
        } else if (means == QLatin1String("button")) {
            QxButton* b = w->navButton(3);
            QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        } else {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(option);
            QVERIFY(a && a->actionInterface());
            const QString action = means == QLatin1String("toggle") ? QAccessibleActionInterface::toggleAction()
                                                                     : QAccessibleActionInterface::pressAction();
            a->actionInterface()->doAction(action);
        }
        // Waits for the first warning, then a further 150 ms, so a second run arriving late would
        // still be counted.
        QTRY_COMPARE(f.prompt.shown.size(), size_t(1));
        QTest::qWait(150);  // an animated click has ended; nothing runs twice
        // Cleared before the checks so a failure cannot leave the global flag set.
        runstate::setBusy(false);
        QCOMPARE(f.prompt.texts(), QStringList{kBusyWarning});
        QCOMPARE(w->shownPage(), 3);
        QCOMPARE(w->selectedOption(), 3);
        QVERIFY(w->requestClose());
    }

    // 过滤缩水 chooses the bet page while it runs, the page the player is on: that page
    // stays shown, so the focus it holds is not moved off it and comes back to the
    // button when the operation ends.
    void choosingTheShownPageKeepsItsFocus() {
        ProgramFolder f;
        MainWindowOptions o = f.options();
        o.showWindows = true;
        auto w = f.window(o);
        QCOMPARE(w->load(), MainWindow::LoadResult::Started);
        QWidget* win = w->window();
        win->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(win));
        // Picks six numbers on the condition page by clicking their buttons, at index number minus
        // one.
        for (int n : {1, 3, 5, 7, 9, 11}) QTest::mouseClick(w->conditionPage()->numberButton(n - 1), Qt::LeftButton);
        w->selectPage(page::BetPage);
        BetPage* bets = w->betPage();
        // The scripted answer to the input that Generate asks for.
        f.prompt.inputs = {QStringLiteral("2020001")};
        QTest::keyClick(bets->operationButton(int(BetOperation::Generate)), Qt::Key_Space);
        QCOMPARE(bets->grid()->model()->rowCount(), 6);
        QxButton* filter = bets->operationButton(int(BetOperation::FilterReduce));
        filter->setFocus(Qt::TabFocusReason);
        f.prompt.shown.clear();
        QTest::keyClick(filter, Qt::Key_Space);
        // Two prompts during the operation, and the bet page must still be shown with the focus
        // back on the button.
        QCOMPARE(f.prompt.shown.size(), size_t(2));  // the reduction announced, then done
        QCOMPARE(w->shownPage(), int(page::BetPage));
        QCOMPARE(QApplication::focusWidget(), filter);
        QVERIFY(w->requestClose());
    }

    // Page 6's caption ends in two 。 and its tooltip in three, so caption and tooltip are checked
    // separately.
    void captionsAndTooltips() {
        QCOMPARE(pageCaption(0), QStringLiteral("最新消息"));
        QCOMPARE(pageCaption(6), QStringLiteral("关于。。"));
        QCOMPARE(pageTooltip(3), QStringLiteral("设置过滤条件"));
        QCOMPARE(pageTooltip(6), QStringLiteral("关于。。。"));
    }
};

QTEST_MAIN(NavigationTest)
#include "navigation_test.moc"
