// The history page, the chart page and the number overview driven as a player
// would, in the real main window (offscreen), on a copy of the shipped database
// and on a made-up history of 20,000 draws. Each measure runs to the page painted.

#include "bench.h"

#include "controls/chrome/chromewindow.h"
#include "core/scramble.h"
#include "history/attributes.h"
#include "history/drawentry.h"
#include "history/pages/chartpage.h"
#include "history/pages/historypage.h"
#include "history/pages/overview.h"
#include "history/window.h"
#include "platform/db.h"
#include "platform/paths.h"
#include "platform/prompt.h"
#include "platform/settings.h"
#include "platform/widgets/grid.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

using namespace pk;

namespace {

// Answers every box at once and keeps nothing, so rounds do not grow its memory.
class QuietPrompt : public Prompt {
public:
    BoxAnswer message(const QString&, BoxIcon, BoxButtons buttons, const QString&) override {
        return buttons == BoxButtons::YesNo ? BoxAnswer::Yes : BoxAnswer::Ok;
    }
    std::optional<QString> input(const QString&, const QString&, const QString& d) override { return d; }
};

void line(const QString& name, double ms) {
    std::printf("ui=%s ms=%.1f\n", qPrintable(name), ms);
    std::fflush(stdout);
}

double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

long rssKb() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * 4 : 0;  // resident pages of 4 KiB
}

// A program folder with a copy of a database, and the main window started on it.
struct Program {
    QTemporaryDir tmp;
    QString dir;
    QuietPrompt prompt;
    std::unique_ptr<MainWindow> window;

    explicit Program(const QString& database) {
        dir = tmp.filePath(QStringLiteral("program"));
        QDir().mkpath(dir);
        if (!QFile::copy(database, stored::mainDatabasePath(dir)) || !QFile::copy(database, stored::backupDatabasePath(dir)))
            throw std::runtime_error("cannot copy the database");
        paths::setPrivateTempDir(tmp.filePath(QStringLiteral("tmp")));
        settings::setLocation(tmp.filePath(QStringLiteral("config/pelorapk.ini")));
    }
    ~Program() {
        if (window) window->requestClose();
        window.reset();
        paths::setPrivateTempDir({});
        settings::setLocation({});
    }
    void start() {
        MainWindowOptions o;
        o.programDir = dir;
        o.lockPath = tmp.filePath(QStringLiteral("run/pelorapk.lock"));
        o.showWindows = false;
        o.openUrl = [](const QUrl&) {};
        window = std::make_unique<MainWindow>(prompt, o);
        if (window->load() != MainWindow::LoadResult::Started) throw std::runtime_error("the program did not start");
        window->window()->resize(1600, 1000);
        window->window()->show();
        QCoreApplication::processEvents();
    }
    // Runs `work` and paints `shown`; milliseconds.
    template <class F>
    double timed(QWidget* shown, F work) {
        QElapsedTimer t;
        t.start();
        work();
        paint(shown);
        return bench::msSince(t);
    }
    // As the screen would; a window the offscreen screen does not expose is rendered into an image.
    static void paint(QWidget* w) {
        const QWindow* handle = w->window()->windowHandle();
        if (handle && handle->isExposed())
            w->repaint();
        else if (w->grab().isNull())
            throw std::runtime_error("nothing was painted");
    }
};

// Replaces the history of `path` with `draws` made-up draws and their statistics.
void writeMadeUpHistory(const QString& path, int draws) {
    const QString name = QStringLiteral("bench-made-up");
    {
        Db db = Db::openExisting(path, name, mainTables());
        NumberAttributes a;
        if (!LoadNumberAttributes(db, a)) throw std::runtime_error("号码特性 did not load");
        QRandomGenerator rng(22);
        {
            Transaction t(db);
            db.exec(QStringLiteral("DELETE FROM 历史记录"));
            Query q = db.prepare(QStringLiteral(
                "INSERT INTO 历史记录 (总期数,号码1,号码2,号码3,号码4,号码5,已完成) VALUES (?,?,?,?,?,?,'Y')"));
            for (int k = 0; k < draws; ++k) {
                // 153 draws a year, issues year * 1000 + draw.
                q.addBindValue((1900 + k / 153) * 1000 + k % 153 + 1);
                std::array<int, 22> pool{};
                for (int n = 0; n < 22; ++n) pool[size_t(n)] = n + 1;
                for (int i = 0; i < 5; ++i) {
                    std::swap(pool[size_t(i)], pool[size_t(i) + rng.bounded(22 - i)]);
                    q.addBindValue(pool[size_t(i)]);
                }
                q.run();
            }
            t.commit();
        }
        ComputeDrawStatistics(db, a, 0, GetLatestIssue(db));
    }
    Db::closeConnection(name);
}

// Each way between the two views of the history grid, the median of `runs`.
void switchViews(Program& p, const QString& suffix, int runs) {
    HistoryPage* h = p.window->historyPage();
    QList<double> toChart, toRecords;
    for (int i = 0; i < runs; ++i) {
        toChart << p.timed(h, [h] { h->modeOption(DistributionView)->click(); });
        toRecords << p.timed(h, [h] { h->modeOption(RecordView)->click(); });
    }
    line(QStringLiteral("history_to_chart_view") + suffix, median(toChart));
    line(QStringLiteral("history_to_record_view") + suffix, median(toRecords));
}

int historyPages(const bench::Args& a) {
    const QString db = a.get(QStringLiteral("db"), stored::mainDatabasePath(QCoreApplication::applicationDirPath() +
                                                                             QStringLiteral("/../bin")));
    const int runs = std::max(1, a.get(QStringLiteral("runs"), QStringLiteral("5")).toInt());
    const int big = std::max(1, a.get(QStringLiteral("draws"), QStringLiteral("20000")).toInt());
    if (!QFileInfo::exists(db)) {
        std::fprintf(stderr, "historypages: [--db FILE] [--runs N] [--draws N]\n");
        return 2;
    }

    {
        Program p(db);
        p.start();
        p.window->selectPage(page::HistoryPage);
        HistoryPage* h = p.window->historyPage();
        bench::print(QStringLiteral("draws"), h->grid()->model()->rowCount());
        switchViews(p, QString(), runs);

        // One chart drawn, bars and lines; then all seventeen in a row, ten rounds.
        p.window->pageContext().zoneCount = {1, 1, 1};
        p.window->selectPage(page::ChartPage);
        ChartPage* c = p.window->chartPage();
        QList<double> bars, lines;
        for (int i = 0; i < runs * 2; ++i) {
            bars << p.timed(c, [c, i] { c->option(i % 2 ? 0 : 1)->click(); });
            lines << p.timed(c, [c] { c->option(2)->click(); });
        }
        line(QStringLiteral("chart_bars"), median(bars));
        line(QStringLiteral("chart_lines"), median(lines));
        long rssFirst = 0;
        for (int round = 1; round <= 10; ++round) {
            const double ms = p.timed(c, [c] {
                for (int o = 0; o < kChartOptionCount; ++o) {
                    c->OptionTuli_Click(o);
                    Program::paint(c);
                }
            });
            if (round == 1) {
                rssFirst = rssKb();
                line(QStringLiteral("chart_all_options_round1"), ms);
            }
            if (round == 10) {
                line(QStringLiteral("chart_all_options_round10"), ms);
                const long rssTenth = rssKb();
                std::printf("ui=chart_all_options_memory rss_kb_round1=%ld rss_kb_round10=%ld growth_kb=%ld\n", rssFirst,
                            rssTenth, rssTenth - rssFirst);
            }
        }

        // The overview: opened by 分析..., then each header sort.
        // The window is loaded anew each time, as after its close button.
        NumberOverview* o = p.window->numberOverview();
        QList<double> opens;
        for (int i = 0; i < runs; ++i) {
            o->unload();
            opens << p.timed(p.window->window(), [&] {
                p.window->pageContext().showNumberAnalysis();
                Program::paint(o->window());
            });
        }
        line(QStringLiteral("overview_open"), median(opens));
        FenXiWindow* w = o->window();
        if (!w || !w->isVisible()) throw std::runtime_error("the overview did not open");

        for (int column = 1; column <= 5; ++column) {
            QList<double> sorts;
            for (int i = 0; i < runs; ++i) sorts << p.timed(w, [w, column] { w->TDBGridFenXi_HeaderClick(column); });
            line(QStringLiteral("overview_sort_%1").arg(column), median(sorts));
        }
        o->unload();

        // 手工更新 of one new draw, to the grid showing it as the current row.
        p.window->selectPage(page::HistoryPage);
        QList<double> manual;
        for (int i = 0; i < runs; ++i) {
            const int issue = GetLatestIssue(p.window->databases().main) + 1;
            h->textHistory(0)->setText(QString::number(issue));
            const DrawNumbers d{1 + i, 7, 12, 16, 21};
            for (int k = 0; k < 5; ++k) h->textHistory(k + 1)->setText(QString::number(d[size_t(k)]));
            manual << p.timed(h, [h] { h->updateButton(0)->click(); });
            if (h->grid()->currentText(QStringLiteral("总期数")).toInt() != issue)
                throw std::runtime_error("the new draw is not the current row");
        }
        line(QStringLiteral("manual_update"), median(manual));
    }

    {
        // The same views over a long history.
        Program p(db);
        writeMadeUpHistory(stored::mainDatabasePath(p.dir), big);
        QFile::remove(stored::backupDatabasePath(p.dir));
        QFile::copy(stored::mainDatabasePath(p.dir), stored::backupDatabasePath(p.dir));
        p.start();
        p.window->selectPage(page::HistoryPage);
        bench::print(QStringLiteral("draws"), p.window->historyPage()->grid()->model()->rowCount());
        switchViews(p, QStringLiteral("_%1").arg(big), runs);
    }
    return 0;
}

} // namespace

const bench::Register r("historypages", "[--db FILE] [--runs N] [--draws N]   (history views, charts, overview, draw entry)",
                        historyPages, bench::Gui::Widgets);
