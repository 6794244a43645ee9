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
    QFile::copy(mainDb(), stored::backupDatabasePath(program));
    paths::setPrivateTempDir(dir.filePath(QStringLiteral("tmp")));
    settings::setLocation(dir.filePath(QStringLiteral("config/pelorapk.ini")));
}

ProgramDir::~ProgramDir() {
    paths::setPrivateTempDir({});
    settings::setLocation({});
}

QString ProgramDir::mainDb() const { return stored::mainDatabasePath(program); }
QString ProgramDir::lockPath() const { return dir.filePath(QStringLiteral("run/pelorapk.lock")); }

DrawNumbers madeUpDraw(int k) {
    DrawNumbers d{};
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
    const int first = latest > 0 ? latest + 1 : 2020001;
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
    ComputeDrawStatistics(dbs.main, attributes, first, first + count - 1);
    if (!RebuildNumberDistribution(dbs.main, dbs.distribution)) qFatal("号码分布 was not rebuilt");
}

int PagesFixture::drawCount() { return dbs.main.scalar(QStringLiteral("SELECT COUNT(*) FROM 历史记录"), {}, 0).toInt(); }

int PagesFixture::latestIssue() { return GetLatestIssue(dbs.main); }

int PagesFixture::zoneCountSeenByQueuedCall(const std::function<void()>& enter) {
    const int latest = latestIssue();
    const int first = dbs.main.scalar(QStringLiteral("SELECT 号码1 FROM 历史记录 WHERE 总期数=?"), {latest}).toInt();
    for (int n = 1; n <= 22; ++n) attributes.customZone[size_t(n)] = n == first ? QStringLiteral("A") : QStringLiteral("N");
    int seen = -1;
    QMetaObject::invokeMethod(
        host.get(),
        [&] { seen = dbs.main.scalar(QStringLiteral("SELECT 自定义区间I FROM 历史记录 WHERE 总期数=?"), {latest}).toInt(); },
        Qt::QueuedConnection);
    enter();
    QCoreApplication::processEvents();
    return seen;
}

} // namespace pk::test
