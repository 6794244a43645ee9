// pipeline: the bet page's drivers one after the other on a copy of the database
// (with --keep on the --db file itself, which keeps the final state of the run):
// generation (earlier bets of the issue deleted), filter and reduce with every
// enabled condition ticked, final pick of K, draw check when the issue's draw is
// stored, export to a temporary workbook. One line per stage, then peak memory.
#include "bench.h"

#include "engine/betoperations.h"
#include "engine/conditions.h"
#include "history/window.h"
#include "platform/db.h"
#include "support/scriptedprompt.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

std::vector<int> parseNumbers(const QString& text) {
    std::vector<int> out;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList range = part.trimmed().split(QLatin1Char('-'));
        const int a = range.value(0).toInt();
        const int b = range.size() > 1 ? range[1].toInt() : a;
        for (int n = a; n <= b; ++n) out.push_back(n);
    }
    return out;
}

// Times the reduction apart from the filters: its status caption marks the switch.
class TimingReport : public pk::OperationProgress, public pk::BetPageView {
public:
    QElapsedTimer clock;
    double reductionStart = -1;
    std::function<void()> atReduction;
    void setStatus(const QString& caption) override {
        if (caption.startsWith(QStringLiteral("正在进行缩水处理"))) {
            reductionStart = bench::msSince(clock);
            if (atReduction) atReduction();
        }
    }
    QString tip;
    QString tipText() const override { return tip; }
    void setTipText(const QString& t) override { tip = t; }
    void setRunning(bool) override {}
    void pump() override {}
    void pumpHoldingInput() override {}
    void showProgress(bool) override {}
    void setProgressMaximum(double) override {}
    void setProgressValue(double) override {}
    void showBetRecords(bool) override {}
    void selectBetPage() override {}
    bool commitPendingEdit() override { return true; }
};

void line(const char* stage, qint64 rows, double ms) {
    std::printf("stage=%s rows=%lld ms=%.1f\n", stage, static_cast<long long>(rows), ms);
    std::fflush(stdout);
}

int run(const bench::Args& args) {
    QTemporaryDir dir;
    QString copy = args.get(QStringLiteral("db"));
    if (!args.has(QStringLiteral("keep"))) {
        copy = dir.filePath(QStringLiteral("bench.db"));
        if (!QFile::copy(args.get(QStringLiteral("db")), copy)) throw std::runtime_error("cannot copy --db");
    }
    int issue = args.get(QStringLiteral("issue")).toInt();
    const int guarantee = args.get(QStringLiteral("guarantee"), QStringLiteral("4")).toInt();
    const int wish = args.get(QStringLiteral("pick"), QStringLiteral("20")).toInt();
    if (guarantee < 3 || guarantee > 5) throw std::runtime_error("--guarantee must be 3, 4 or 5");

    {
        pk::Db db = pk::Db::openExisting(copy, QStringLiteral("bench"), pk::mainTables());
        if (issue <= 0) issue = pk::GetLatestIssue(db) + 1;

        pk::BetPageInputs in;
        in.picked = parseNumbers(args.get(QStringLiteral("picked"), QStringLiteral("1-22")));
        in.bankers = parseNumbers(args.get(QStringLiteral("bankers")));
        for (int n : in.bankers) std::erase(in.picked, n);
        in.guarantee = guarantee == 5 ? pk::GuaranteeType::Five : guarantee == 4 ? pk::GuaranteeType::Four : pk::GuaranteeType::Three;
        in.gridIssueText = QString::number(issue);
        in.exportPath = dir.filePath(QStringLiteral("bets.xlsx"));
        // Every enabled condition: the custom-zone ones only while their zone holds numbers.
        for (int k = 1; k <= 11; ++k) in.ticked[static_cast<size_t>(k)] = true;
        for (int k = 12; k <= 14; ++k) {
            const QString letter(QChar(u'A' + (k - 12)));
            in.ticked[static_cast<size_t>(k)] =
                db.scalar(QStringLiteral("SELECT count(*) FROM 号码特性 WHERE 所属自定义区间=?"), {letter}, 0).toInt() > 0;
        }

        pk::ScriptedPrompt prompt;
        TimingReport report;
        pk::BetOperations ops(db, prompt, report, report);
        QElapsedTimer total;
        total.start();

        prompt.inputs = {QString::number(issue)};
        prompt.answers = {pk::BoxAnswer::Yes};
        report.clock.start();
        pk::OperationResult r = ops.run(pk::BetOperation::Generate, in);
        line("generation", r.count, bench::msSince(report.clock));

        prompt.inputs = {QString::number(issue)};
        prompt.answers.clear();
        qint64 filtered = 0;
        double countMs = 0;
        report.atReduction = [&] {
            // The filters write nothing before the operation's end: the newest tip line
            // ("...过滤后余 N 注！") holds what they left.
            QElapsedTimer c;
            c.start();
            const QString newest = report.tip.section(QStringLiteral("\r\n"), 0, 0);
            filtered = newest.section(QStringLiteral("余 "), 1).section(QLatin1Char(' '), 0, 0).toLongLong();
            countMs = bench::msSince(c);
        };
        report.reductionStart = -1;
        report.clock.restart();
        r = ops.run(pk::BetOperation::FilterReduce, in);
        const double all = bench::msSince(report.clock);
        const double split = report.reductionStart < 0 ? all : report.reductionStart;
        line("filters", filtered, split);
        line("reduction", r.count, all - split - countMs);

        prompt.inputs = {QString::number(wish)};
        report.clock.restart();
        r = ops.run(pk::BetOperation::FinalPick, in);
        line("finalpick", r.count, bench::msSince(report.clock));

        if (db.scalar(QStringLiteral("SELECT count(*) FROM 历史记录 WHERE 总期数=?"), {issue}, 0).toInt() > 0) {
            report.clock.restart();
            r = ops.run(pk::BetOperation::DrawCheck, in);
            line("drawcheck", r.count, bench::msSince(report.clock));
        }

        report.clock.restart();
        r = ops.run(pk::BetOperation::Export, in);
        if (r.failed) throw std::runtime_error("export failed");
        // The export writes the whole bet table, every issue.
        line("export", db.scalar(QStringLiteral("SELECT count(*) FROM 日志表"), {}, 0).toLongLong(),
             bench::msSince(report.clock));
        line("total", pk::CountIssueBets(db, issue), bench::msSince(total) - countMs);
        for (const QString& t : prompt.texts())
            if (t.contains(QStringLiteral("出错"))) throw std::runtime_error(t.toStdString());
    }
    pk::Db::closeConnection(QStringLiteral("bench"));

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    bench::print(QStringLiteral("peak_mb"), QString::number(usage.ru_maxrss / 1024.0, 'f', 1));
    return 0;
}

bench::Register r("pipeline", "--db F [--keep] --issue I --picked LIST --bankers LIST --guarantee 3|4|5 --pick K", run);

} // namespace
