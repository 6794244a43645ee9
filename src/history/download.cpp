/*
 * Fetches the history text from a server, normalises it, and imports the draws of an issue window
 * around the latest stored issue in one DrawBatch. UpdateHistoryOnline chains the URL, the
 * download and the import. UpdateHistoryByDownload adds the user messages and, when the pass was
 * not aborted, runs FinishHistoryUpdate. ImportDrawText counts stored, failed, rejected and newly
 * added draws and records the latest issue before and after.
 */
#include "history/download.h"

#include "history/historywindow.h"
#include "platform/settings.h"

namespace pk {

QUrl HistoryTextUrl(const QString& server) {
    QString base = server.trimmed();
    if (!base.contains(QStringLiteral("://"))) base = QStringLiteral("http://") + base;
    QUrl url(base);
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/'))) path.chop(1);
    url.setPath(path + QStringLiteral("/pelorapkhistory.txt"));
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

std::optional<QString> DownloadHistoryText(Fetcher& fetcher, const QUrl& url) {
    const FetchResult r = fetcher.get(url);
    if (!r.ok) return std::nullopt;
    // Latin-1 maps each byte to one character, so the digits survive before NormalizeDrawText
    // collapses everything else into '#'.
    return NormalizeDrawText(QString::fromLatin1(r.body));
}

namespace {
// The row count before and after the import gives ImportResult::added.
int countDraws(Db& db) { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM 历史记录"), {}, 0).toInt(); }
} // namespace

ImportResult ImportDrawText(Db& db, const NumberAttributes& attributes, const DrawText& text, Progress& progress) {
    ImportResult r;
    // Stays -1 when the pass throws before counting, so added is then left at 0.
    int before = -1;
    try {
        DrawBatch batch(db, attributes);
        r.latestBefore = GetLatestIssue(db);
        before = countDraws(db);
        // Computed in 64 bits so the window ends cannot overflow int. With the latest issue
        // 2018050 the window is 2018040..2021050, which is 3011 issues.
        const qint64 lo = qint64(r.latestBefore) - ImportBefore;
        const qint64 hi = qint64(r.latestBefore) + ImportAfter;
        for (qint64 issue = lo; issue <= hi; ++issue) {
            // Issues outside MinIssue..MaxIssue are not looked up, but they still advance the
            // progress.
            if (issue >= MinIssue && issue <= MaxIssue) {
                DrawNumbers numbers{};
                switch (text.find(static_cast<int>(issue), numbers)) {
                case DrawText::Found::Yes:
                    if (batch.add(static_cast<int>(issue), numbers, &r.error)) ++r.stored;
                    else ++r.failed;
                    break;
                case DrawText::Found::Rejected: ++r.rejected; break;
                case DrawText::Found::No: break;
                }
            }
            progress.step(issue - lo + 1, hi - lo + 1);
            // A stop ends only the search. The commit below still runs, so the draws already
            // written are kept with their statistics.
            if (progress.stopRequested()) break;
        }
        if (!batch.commit(progress, &r.error)) {
            // The batch is undone as a whole: none of its draws stays.
            r.failed += r.stored;
            r.stored = 0;
            r.aborted = true;
        }
    } catch (const DbError& e) {
        // No transaction could start, or the latest issue could not be read: nothing was written.
        r.error = e.message();
        r.aborted = true;
        // Draws counted as stored did not survive, so they are moved to failed.
        r.failed += r.stored;
        r.stored = 0;
    }
    try {
        r.latestAfter = GetLatestIssue(db);
        // Skipped when the count before was never read.
        if (before >= 0) r.added = countDraws(db) - before;
    } catch (const DbError&) {
        // When the latest issue cannot be read afterwards, the result reports it as unchanged.
        r.latestAfter = r.latestBefore;
    }
    return r;
}

OnlineUpdate UpdateHistoryOnline(Db& db, const NumberAttributes& attributes, Fetcher& fetcher, Progress& progress,
                                 const QString& server) {
    OnlineUpdate u;
    const std::optional<QString> text =
        DownloadHistoryText(fetcher, HistoryTextUrl(server.isEmpty() ? settings::historyServer() : server));
    if (!text || text->isEmpty()) return u;
    u.arrived = true;
    u.import = ImportDrawText(db, attributes, DrawText(*text), progress);
    return u;
}

EntryOutcome UpdateHistoryByDownload(Db& db, const NumberAttributes& attributes, Db* distribution, Fetcher& fetcher,
                                     Prompt& prompt, Progress& progress, const QString& server) {
    const OnlineUpdate u = UpdateHistoryOnline(db, attributes, fetcher, progress, server);
    if (!u.arrived) {
        prompt.message(QStringLiteral("服务器忙或网络链接断开,无法完成更新!"), BoxIcon::Critical);
        return {};
    }
    if (u.import.aborted) {
        // The text arrived, but nothing of the pass was stored: no success to report.
        prompt.message(QStringLiteral("开奖号码未能保存,历史数据没有改动,请稍后重试!"), BoxIcon::Critical);
        return {};
    }
    // Failed draws are reported, but the rest of the pass was committed, so the update is finished
    // in both branches.
    if (u.import.failed > 0)
        prompt.message(QStringLiteral("有%1期开奖号码未能保存,请稍后重新更新!").arg(u.import.failed), BoxIcon::Critical);
    else
        prompt.message(QStringLiteral("已成功更新!"), BoxIcon::Information);
    return FinishHistoryUpdate(db, distribution);
}

} // namespace pk
