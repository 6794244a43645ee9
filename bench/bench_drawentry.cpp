// Draw entry: one draw typed by hand, and one download pass with a file standing in
// for the fetched history text.

#include "bench.h"

#include "history/attributes.h"
#include "history/download.h"
#include "history/drawentry.h"
#include "history/historywindow.h"
#include "platform/db.h"
#include "support/scriptedprompt.h"

#include <QFile>
#include <QFileInfo>
#include <QVariant>
#include <cstdio>

namespace {

// Serves the file's bytes as the transfer's body.
class FileFetcher : public pk::Fetcher {
public:
    explicit FileFetcher(QByteArray body) : body_(std::move(body)) {}
    // Every request, whatever its URL, succeeds with the same bytes, so a download pass reads the
    // file just as if it had been fetched.
    pk::FetchResult get(const QUrl&) override { return {true, body_, {}}; }

private:
    QByteArray body_;
};

// This throws instead of returning an empty set, so both commands stop before any timing if the
// attribute rows do not load.
pk::NumberAttributes loadAttributes(pk::Db& db) {
    pk::NumberAttributes a;
    if (!pk::LoadNumberAttributes(db, a)) throw std::runtime_error("号码特性 lacks its 22 rows");
    return a;
}

int enter(const bench::Args& a) {
    const QString path = a.get(QStringLiteral("db"));
    const QStringList numbers = a.get(QStringLiteral("numbers")).split(QLatin1Char(','));
    // Any missing argument exits with code 2; --numbers must split on commas into exactly five
    // fields, so "1,2,3,4,5" passes and "1,2,3" does not.
    if (path.isEmpty() || !QFileInfo::exists(path) || !a.has(QStringLiteral("issue")) || numbers.size() != 5) {
        std::fprintf(stderr, "enter: --db FILE --issue I --numbers a,b,c,d,e\n");
        return 2;
    }
    pk::ManualDrawInput input;
    input.issue = a.get(QStringLiteral("issue"));
    // The five values are copied unchanged as text, and checking them is left to EnterDrawByHand.
    for (size_t i = 0; i < 5; ++i) input.numbers[i] = numbers[static_cast<qsizetype>(i)];
    const QString conn = QStringLiteral("bench-enter");
    int rc = 0;
    {
        pk::Db db = pk::Db::openExisting(path, conn, pk::mainTables());
        const pk::NumberAttributes attributes = loadAttributes(db);
        pk::ScriptedPrompt prompt;
        QElapsedTimer t;
        t.start();
        // Only the entry itself is timed; the count and latest-issue queries that follow are not.
        const pk::EntryOutcome out = pk::EnterDrawByHand(db, attributes, nullptr, input, prompt);
        const double ms = bench::msSince(t);
        bench::print(QStringLiteral("stored"), out.succeeded ? 1 : 0);
        // Only the first message the script shows is printed.
        if (!prompt.shown.empty()) bench::print(QStringLiteral("message"), prompt.shown.front().text);
        bench::print(QStringLiteral("draws"), db.scalar(QStringLiteral("SELECT COUNT(*) FROM 历史记录")).toInt());
        bench::print(QStringLiteral("latest"), pk::GetLatestIssue(db));
        bench::print(QStringLiteral("ms"), QString::number(ms, 'f', 1));
        // The exit code is 1 whenever the draw was not stored, even if a message explained why.
        rc = out.succeeded ? 0 : 1;
    }
    pk::Db::closeConnection(conn);
    return rc;
}

int import(const bench::Args& a) {
    const QString path = a.get(QStringLiteral("db"));
    const QString textPath = a.get(QStringLiteral("text"));
    if (path.isEmpty() || !QFileInfo::exists(path) || textPath.isEmpty()) {
        std::fprintf(stderr, "import: --db FILE --text FILE\n");
        return 2;
    }
    QFile f(textPath);
    // A text file that cannot be read is an exception, not usage code 2, since its path was given.
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(("cannot read " + textPath).toStdString());
    FileFetcher fetcher(f.readAll());
    const QString conn = QStringLiteral("bench-import");
    int rc = 0;
    {
        pk::Db db = pk::Db::openExisting(path, conn, pk::mainTables());
        const pk::NumberAttributes attributes = loadAttributes(db);
        QElapsedTimer t;
        t.start();
        // The URL is only passed along, since FileFetcher ignores it.
        const pk::OnlineUpdate u = pk::UpdateHistoryOnline(db, attributes, fetcher, pk::noProgress(),
                                                           QStringLiteral("http://127.0.0.1"));
        const double ms = bench::msSince(t);
        bench::print(QStringLiteral("arrived"), u.arrived ? 1 : 0);
        bench::print(QStringLiteral("stored"), u.import.stored);
        bench::print(QStringLiteral("added"), u.import.added);
        bench::print(QStringLiteral("failed"), u.import.failed);
        bench::print(QStringLiteral("rejected"), u.import.rejected);
        bench::print(QStringLiteral("latest_before"), u.import.latestBefore);
        bench::print(QStringLiteral("latest"), u.import.latestAfter);
        bench::print(QStringLiteral("ms"), QString::number(ms, 'f', 1));
        // A pass that was undone, or could not start, stored nothing: a failure, even
        // though no single draw failed.
        if (u.import.aborted)
            std::fprintf(stderr, "import: the pass was aborted and nothing was stored: %s\n",
                         qPrintable(u.import.error));
        // Exit 0 needs the text to have arrived, the pass not to be aborted and no draw to have
        // failed; rejected draws do not change the code.
        rc = u.arrived && !u.import.aborted && u.import.failed == 0 ? 0 : 1;
    }
    pk::Db::closeConnection(conn);
    return rc;
}

// Both commands register with the default Gui::None, so they run without a widget application.
const bench::Register r1("enter", "--db FILE --issue I --numbers a,b,c,d,e   (one draw typed by hand)", enter);
const bench::Register r2("import", "--db FILE --text FILE   (one download pass, FILE standing in for the fetched text)",
                         import);

} // namespace
