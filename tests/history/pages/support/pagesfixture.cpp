/*
 * Builds a throwaway program folder holding a freshly built shipped database and its backup, and
 * points temporary files and settings into it. The fixture opens the databases, loads the number
 * attributes and can append made-up draws. Each batch of draws is followed by recomputed
 * statistics and a rebuilt distribution table, so the tables the pages read stay consistent. The
 * remaining helpers compare the stored zone counts with counts recomputed from the attributes.
 */
#include "support/pagesfixture.h"

#include "core/scramble.h"
#include "history/shipped.h"
#include "history/upkeep.h"
#include "history/window.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "support/testdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace pk::test {

ProgramDir::ProgramDir() {
    program = dir.filePath(QStringLiteral("program"));
    QDir().mkpath(program);
    BuildShippedDatabase(mainDb(), readSource(QStringLiteral("data/schema.sql")), readSource(QStringLiteral("data/content.sql")));
    // The backup is a byte copy of the main database as just built, before any draw is added.
    QFile::copy(mainDb(), stored::backupDatabasePath(program));
    paths::setPrivateTempDir(dir.filePath(QStringLiteral("tmp")));
    settings::setLocation(dir.filePath(QStringLiteral("config/pelorapk.ini")));
}

// Clears both redirections so a later fixture in the same process does not inherit this folder.
ProgramDir::~ProgramDir() {
    paths::setPrivateTempDir({});
    settings::setLocation({});
}

QString ProgramDir::mainDb() const { return stored::mainDatabasePath(program); }
QString ProgramDir::lockPath() const { return dir.filePath(QStringLiteral("run/pelorapk.lock")); }

DrawNumbers madeUpDraw(int k) {
    DrawNumbers d{};
    // Any two offsets differ by 1 to 18, never by 22, so the five numbers are distinct; k = 1
    // gives 8, 13, 17, 22, 4.
    const int offsets[5] = {0, 5, 9, 14, 18};  // distinct modulo 22, whatever the shift
    for (int i = 0; i < 5; ++i) d[static_cast<size_t>(i)] = (k * 7 + offsets[i]) % 22 + 1;
    return d;
}

PagesFixture::PagesFixture(int draws)
    : context{dbs, attributes, prompt, [](const QUrl&) {}, [](page::PageIndex) {}} {
    OpenDatabases(dbs, folder.program);
    if (!LoadNumberAttributes(dbs.main, attributes)) qFatal("号码特性 did not load");
    host = std::make_unique<QWidget>();
    host->resize(1600, 1000);
    if (draws > 0) addDraws(draws);
}

PagesFixture::~PagesFixture() {
    host.reset();
    CloseDatabases(dbs);
}

void PagesFixture::addDraws(int count) {
    const int latest = latestIssue();
    // With no draws the first issue is 2020001, so 30 draws end at 2020030 and the next issue is
    // 2020031.
    const int first = latest > 0 ? latest + 1 : 2020001;
    // Continuing from the stored count keeps later batches from repeating the numbers of the first
    // draws.
    const int k0 = drawCount();
    {
        Transaction t(dbs.main);
        Query q = dbs.main.prepare(QStringLiteral(
            "INSERT INTO 历史记录 (总期数,号码1,号码2,号码3,号码4,号码5,已完成) VALUES (?,?,?,?,?,?,'Y')"));
        for (int k = 0; k < count; ++k) {
            q.addBindValue(first + k);
            for (int n : madeUpDraw(k0 + k)) q.addBindValue(n);
            q.run();
        }
        t.commit();
    }
    // Statistics are computed only for the inserted range and only after the commit.
    ComputeDrawStatistics(dbs.main, attributes, first, first + count - 1);
    if (!RebuildNumberDistribution(dbs.main, dbs.distribution)) qFatal("号码分布 was not rebuilt");
}

int PagesFixture::drawCount() { return dbs.main.scalar(QStringLiteral("SELECT COUNT(*) FROM 历史记录"), {}, 0).toInt(); }

int PagesFixture::latestIssue() { return GetLatestIssue(dbs.main); }

int PagesFixture::zoneCountSeenByQueuedCall(const std::function<void()>& enter) {
    const int latest = latestIssue();
    const int first = dbs.main.scalar(QStringLiteral("SELECT 号码1 FROM 历史记录 WHERE 总期数=?"), {latest}).toInt();
    // Only the latest draw's first number is in zone A, so a correctly recomputed 自定义区间I for that
    // issue is 1.
    for (int n = 1; n <= 22; ++n) attributes.customZone[size_t(n)] = n == first ? QStringLiteral("A") : QStringLiteral("N");
    int seen = -1;
    QMetaObject::invokeMethod(
        host.get(),
        [&] { seen = dbs.main.scalar(QStringLiteral("SELECT 自定义区间I FROM 历史记录 WHERE 总期数=?"), {latest}).toInt(); },
        Qt::QueuedConnection);
    // The queued read runs at the first event processing, inside enter if it pumps events,
    // otherwise at the processEvents call below; -1 means it never ran.
    enter();
    QCoreApplication::processEvents();
    return seen;
}

void assignSomeZones(NumberAttributes& attributes) {
    for (int n = 1; n <= 22; ++n)
        attributes.customZone[size_t(n)] = n <= 7 ? QStringLiteral("A") : n <= 14 ? QStringLiteral("B") : QStringLiteral("N");
}

QStringList rowsWithOtherZoneCounts(const QAbstractItemModel& records, const NumberAttributes& attributes) {
    const auto column = [&records](const QString& name) {
        for (int c = 0; c < records.columnCount(); ++c)
            if (records.headerData(c, Qt::Horizontal).toString() == name) return c;
        qFatal("no column %s", qPrintable(name));
        return -1;
    };
    const int issue = column(QStringLiteral("总期数"));
    const int first = column(QStringLiteral("号码1"));
    const int zones[3] = {column(QStringLiteral("自定义区间I")), column(QStringLiteral("自定义区间II")),
                          column(QStringLiteral("自定义区间III"))};
    QStringList other;
    for (int r = 0; r < records.rowCount(); ++r) {
        int counts[3] = {0, 0, 0};
        for (int i = 0; i < 5; ++i) {
            const QString& z = attributes.customZone[size_t(records.index(r, first + i).data().toInt())];
            // Only the one-letter zones A, B and C are counted, into slots 0 to 2; any other value
            // counts nowhere.
            if (z.size() == 1 && z[0] >= QLatin1Char('A') && z[0] <= QLatin1Char('C')) ++counts[z[0].unicode() - 'A'];
        }
        for (int k = 0; k < 3; ++k)
            if (records.index(r, zones[k]).data().toInt() != counts[k]) {
                other << records.index(r, issue).data().toString();
                break;
            }
    }
    return other;
}

} // namespace pk::test
