#pragma once
// The history pages on a database of their own: a program folder with a fresh
// shipped database, private settings and temporary folder, the databases opened
// as start-up opens them, and the context the shell hands every page.

#include "history/attributes.h"
#include "history/drawentry.h"
#include "history/opendb.h"
#include "pages/page.h"
#include "platform/http_fetcher.h"
#include "support/scriptedprompt.h"

#include <QAbstractItemModel>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace pk::test {

// A program folder holding the shipped database (empty history) and its backup.
struct ProgramDir {
    QTemporaryDir dir;
    QString program;

    ProgramDir();
    ~ProgramDir();
    QString mainDb() const;
    QString lockPath() const;
};

// Draw k of a made-up history: five distinct numbers of 1..22 that move from draw to draw.
DrawNumbers madeUpDraw(int k);

struct PagesFixture {
    ProgramDir folder;
    Databases dbs;
    NumberAttributes attributes;
    ScriptedPrompt prompt;
    PageContext context;
    std::unique_ptr<QWidget> host;  // a top-level window the page under test lives in

    // `draws` made-up draws from issue 2020001 on, stored with their statistics.
    explicit PagesFixture(int draws = 0);
    ~PagesFixture();

    // Appends made-up draws after the latest stored one and rebuilds the distribution table.
    void addDraws(int count);
    int drawCount();
    int latestIssue();
    // The latest draw's first number is put alone in custom zone I and `enter` runs with a
    // call queued before it; gives the latest draw's 自定义区间I as that call read it: 1
    // when it waited for the recount's transaction to end, 0 when it ran inside it.
    int zoneCountSeenByQueuedCall(const std::function<void()>& enter);
};

// Puts 01..07 in custom zone I, 08..14 in zone II and the rest in none.
void assignSomeZones(NumberAttributes& attributes);
// The rows of a record view whose 自定义区间I..III are not the counts of their numbers
// under `attributes` (issues, as text).
QStringList rowsWithOtherZoneCounts(const QAbstractItemModel& records, const NumberAttributes& attributes);

// Answers every request with the same result and counts the requests. `during`
// runs inside each request, as the real transfer pumps events while it waits.
struct ScriptedFetcher : Fetcher {
    FetchResult result;
    int requests = 0;
    QUrl lastUrl;
    std::function<void()> during;
    FetchResult get(const QUrl& url) override {
        ++requests;
        lastUrl = url;
        if (during) during();
        return result;
    }
};

} // namespace pk::test
