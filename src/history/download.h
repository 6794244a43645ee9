#pragma once
// The history download: the text fetched from the history server is searched for
// every issue near the latest stored one, and the draws found are stored.

#include "history/drawentry.h"
#include "platform/http_fetcher.h"

#include <QUrl>
#include <optional>

namespace pk {

// Issues searched: latest stored − ImportBefore .. latest stored + ImportAfter.
constexpr int ImportBefore = 10;
constexpr int ImportAfter = 3000;
// Only seven-digit issues are looked for: a shorter number in the text (a year, a day)
// is no issue, even where the window reaches below 1000000 (an empty history).
constexpr int MinIssue = 1000000;

// "/pelorapkhistory.txt" on the server (an address such as http://host:port or
// https://host/base; a bare host name means http).
QUrl HistoryTextUrl(const QString& server);

// The fetched text, normalised; nullopt when the transfer failed. The body is read
// byte for byte, so digits survive whatever the text's encoding.
std::optional<QString> DownloadHistoryText(Fetcher& fetcher, const QUrl& url);

struct ImportResult {
    int stored = 0;    // draws written with their statistics
    int failed = 0;    // valid draws that could not be written (nothing of them stays)
    int rejected = 0;  // issues present in the text without five distinct numbers of 1..22
    int added = 0;     // issues that were not stored before
    int latestBefore = 0;
    int latestAfter = 0;
    QString error;     // the last write failure
    // Nothing of the pass was stored: it could not start, or it failed as a whole
    // (its statistics or its commit failed, or SQLite undid its transaction).
    bool aborted = false;
};

// One pass over the import window, in one transaction, with the statistics of the
// range written once. A draw SQLite refuses while the transaction lives is left
// out alone; any other failure undoes the whole pass. A stop request ends the
// pass and keeps what was written.
ImportResult ImportDrawText(Db& db, const NumberAttributes& attributes, const DrawText& text,
                            Progress& progress = noProgress());

struct OnlineUpdate {
    bool arrived = false;  // a non-empty text arrived
    ImportResult import;
};

// Downloads the history text from `server` and imports it.
OnlineUpdate UpdateHistoryOnline(Db& db, const NumberAttributes& attributes, Fetcher& fetcher,
                                 Progress& progress = noProgress(), const QString& server = {});

// 自动更新: the download and import, the answer through `prompt`, and on an arrived
// text the distribution table rebuilt (when `distribution` is given). `server`
// empty: the historyServer setting.
EntryOutcome UpdateHistoryByDownload(Db& db, const NumberAttributes& attributes, Db* distribution,
                                     Fetcher& fetcher, Prompt& prompt, Progress& progress = noProgress(),
                                     const QString& server = {});

} // namespace pk
