// betpages: the real condition and bet pages offscreen on a copy of the shipped
// database, prompts answered by script: 22 numbers picked, the custom zones
// filled so that every condition can be ticked, every condition ticked, 保四型,
// then the six operations through the bet page's buttons for the latest stored
// issue (so the draw check runs), a wish of 20. One line per measure:
//   ui=view        the full view of every bet re-queried and painted in the grid
//   ui=generate, ui=filter, ui=pick, ui=export, ui=check, ui=delete  one click each, grid painted
//   ui=six         the six clicks one after the other
//   ui=gap         the longest time between two turns of the event loop during any click
//   ui=progress    the longest time the progress bar stood still while shown
// then peak_mb, the peak resident memory.
#include "bench.h"

#include "controls/button/qxbutton.h"
#include "engine/betedit.h"
#include "engine/betview.h"
#include "engine/customzones.h"
#include "engine/pages/betpage.h"
#include "engine/pages/conditionpage.h"
#include "history/attributes.h"
#include "history/window.h"
#include "platform/widgets/desktop.h"
#include "platform/widgets/grid.h"
#include "support/scriptedprompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QProgressBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <stdexcept>
#include <sys/resource.h>

namespace {

void line(const char* name, double ms, const QString& extra = {}) {
    std::printf("ui=%s ms=%.1f%s\n", name, ms, extra.isEmpty() ? "" : qPrintable(QLatin1Char(' ') + extra));
    std::fflush(stdout);
}

// Watches the event loop and the progress bar while clicks run.
struct Watch {
    QElapsedTimer clock;
    QTimer turns;
    double lastTurn = 0, longestGap = 0;
    double lastMove = -1, longestStill = 0;
    bool measuring = false;

    explicit Watch(QProgressBar* bar) {
        clock.start();
        turns.setInterval(0);
        QObject::connect(&turns, &QTimer::timeout, [this] { turn(); });
        turns.start();
        QObject::connect(bar, &QProgressBar::valueChanged, [this, bar] {
            if (!measuring || !bar->isVisible()) return;
            const double now = bench::msSince(clock);
            if (lastMove >= 0) longestStill = std::max(longestStill, now - lastMove);
            lastMove = now;
        });
    }
    void turn() {
        const double now = bench::msSince(clock);
        if (measuring) longestGap = std::max(longestGap, now - lastTurn);
        lastTurn = now;
    }
    // One click from its start to its return, counted as a gap at both ends.
    double click(pk::QxButton* button, QWidget* painted) {
        lastTurn = bench::msSince(clock);
        lastMove = -1;
        measuring = true;
        const double start = lastTurn;
        emit button->Click();
        painted->repaint();
        turn();
        measuring = false;
        return bench::msSince(clock) - start;
    }
};

int run(const bench::Args& args) {
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("bench.db"));
    if (!QFile::copy(args.get(QStringLiteral("db")), copy)) throw std::runtime_error("cannot copy --db");
    const int wish = args.get(QStringLiteral("pick"), QStringLiteral("20")).toInt();

    {
        pk::Databases dbs;
        dbs.main = pk::Db::openExisting(copy, QStringLiteral("bench"), pk::mainTables());
        pk::NumberAttributes attributes;
        if (!pk::LoadNumberAttributes(dbs.main, attributes)) throw std::runtime_error("号码特性 did not load");
        pk::ScriptedPrompt prompt;
        pk::PageContext context{dbs, attributes, prompt, {}, {}, {}, {}, {}};
        pk::ConditionPage conditions(context);
        pk::BetPage bets(context, conditions);
        pk::ShellLayout shell;
        shell.arrange(1600.0 * pk::kTwipsPerPixel, 1000.0 * pk::kTwipsPerPixel);
        for (pk::Page* p : {static_cast<pk::Page*>(&conditions), static_cast<pk::Page*>(&bets)}) {
            p->initControls();
            p->arrange(shell);
            p->setGeometry(pk::toPixels(shell.FrameSub[p->index()]));
        }
        conditions.RestoreZonesAndConditionList();
        bets.BindBetGrid();
        bets.show();
        QApplication::processEvents();

        // 22 numbers; zones I, II and III hold numbers, so conditions 12 to 14 are enabled too.
        for (int i = 0; i < 22; ++i) emit conditions.numberButton(i)->Click();
        for (int i = 0; i < 22; ++i) {
            conditions.findChild<QRadioButton*>(pk::indexedName("OptionQuJianDingYi", i / 8))->setChecked(true);
            if (conditions.zoneButton(i)->BackColor() == pk::ZoneColorNone) emit conditions.zoneButton(i)->Click();
        }
        for (int k = 1; k <= 14; ++k) conditions.conditionCheck(k)->setChecked(true);
        conditions.findChild<QRadioButton*>(QStringLiteral("OptionSuoSuiLeiXing(1)"))->setChecked(true);
        for (int k = 1; k <= 14; ++k)
            if (!conditions.ticked()[std::size_t(k)]) throw std::runtime_error("a condition is not ticked");

        const int issue = pk::GetLatestIssue(dbs.main);
        pk::setExternalOpener([](const QUrl&) { return true; });
        bets.setAskExportPath([&dir](const QString&) { return dir.filePath(QStringLiteral("bets.xlsx")); });

        Watch watch(bets.progressBar());
        QWidget* grid = bets.grid()->viewport();
        const auto button = [&bets](pk::BetOperation op) { return bets.operationButton(int(op)); };
        double six = 0;

        prompt.inputs = {QString::number(issue)};
        prompt.answers = {pk::BoxAnswer::Yes};  // earlier bets of the issue go
        double ms = watch.click(button(pk::BetOperation::Generate), grid);
        six += ms;
        const int generated = bets.grid()->model()->rowCount();
        line("generate", ms, QStringLiteral("rows=%1").arg(generated));

        // The full view again, as every operation ends: re-queried and painted.
        {
            auto* model = qobject_cast<pk::BetGridModel*>(bets.grid()->source());
            if (!model) throw std::runtime_error("the bet grid has no model");
            QElapsedTimer t;
            t.start();
            pk::ShowBetRecords(*model, dbs.main, false);
            grid->repaint();
            line("view", bench::msSince(t), QStringLiteral("rows=%1").arg(bets.grid()->model()->rowCount()));
        }

        ms = watch.click(button(pk::BetOperation::FilterReduce), grid);
        six += ms;
        line("filter", ms, QStringLiteral("rows=%1").arg(bets.grid()->model()->rowCount()));

        prompt.inputs = {QString::number(wish)};
        ms = watch.click(button(pk::BetOperation::FinalPick), grid);
        six += ms;
        line("pick", ms, QStringLiteral("rows=%1").arg(bets.grid()->model()->rowCount()));

        ms = watch.click(button(pk::BetOperation::Export), grid);
        six += ms;
        line("export", ms);

        ms = watch.click(button(pk::BetOperation::DrawCheck), grid);
        six += ms;
        line("check", ms);

        prompt.answers = {pk::BoxAnswer::Ok};
        ms = watch.click(button(pk::BetOperation::DeleteAll), grid);
        six += ms;
        line("delete", ms);

        line("six", six);
        line("gap", watch.longestGap);
        line("progress", watch.longestStill);
        pk::setExternalOpener(nullptr);
        for (const QString& t : prompt.texts())
            if (t.contains(QStringLiteral("出错")) || t.contains(QStringLiteral("无法"))) throw std::runtime_error(t.toStdString());
        if (generated != 26334) throw std::runtime_error("generation did not give 26334 bets");
        bets.release();
    }
    pk::Db::closeConnection(QStringLiteral("bench"));

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    bench::print(QStringLiteral("peak_mb"), QString::number(usage.ru_maxrss / 1024.0, 'f', 1));
    return 0;
}

bench::Register r("betpages", "--db F [--pick K]", run, bench::Gui::Widgets);

} // namespace
