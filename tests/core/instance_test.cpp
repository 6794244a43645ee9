// Two processes for the single instance: the test binary re-runs itself as the
// lock holder.
#include "core/instance.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSysInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace pk;

namespace {
const char* const kHolderEnv = "PK_TEST_LOCK_HOLDER";
// Child mode: a running program of ours that holds no lock.
const char* const kIdleEnv = "PK_TEST_IDLE";

// Child mode: take the lock, say so, and keep it until stdin closes.
int holdLock(const QString& path) {
    SingleInstance lock(path);
    if (!lock.acquire()) {
        std::printf("busy\n");
        std::fflush(stdout);
        return 3;
    }
    std::printf("locked\n");
    std::fflush(stdout);
    char buf[16];
    while (std::fread(buf, 1, sizeof buf, stdin) > 0) {}
    return 0;
}
} // namespace

class InstanceTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString lockPath() const { return dir.filePath(QStringLiteral("run/pelorapk.lock")); }

    // Starts this binary in the mode `mode` names and waits until it reports.
    static std::unique_ptr<QProcess> startProcess(const char* mode, const QString& value, QByteArray& firstLine) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(mode), value);
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(), {});
        if (!p->waitForStarted(10000)) return nullptr;
        // Bounded: a holder that never reports fails the test instead of hanging it.
        QElapsedTimer waited;
        waited.start();
        while (!p->canReadLine() && p->state() == QProcess::Running && waited.elapsed() < 20000) p->waitForReadyRead(1000);
        firstLine = p->readLine().trimmed();
        return p;
    }
    // Starts a holder process of the lock and waits until it reports.
    std::unique_ptr<QProcess> startHolder(QByteArray& firstLine) { return startProcess(kHolderEnv, lockPath(), firstLine); }

private slots:
    void secondProcessIsRefusedWhileTheFirstRuns() {
        QByteArray line;
        auto first = startHolder(line);
        QVERIFY(first);
        QCOMPARE(line, QByteArray("locked"));

        QByteArray second;
        auto other = startHolder(second);
        QVERIFY(other);
        QCOMPARE(second, QByteArray("busy"));
        QVERIFY(other->waitForFinished(10000));
        QCOMPARE(other->exitCode(), 3);

        SingleInstance here(lockPath());
        QVERIFY(!here.acquire());
        QVERIFY(here.heldByRunningProgram());
        QVERIFY(here.failure().isEmpty());

        first->closeWriteChannel();
        QVERIFY(first->waitForFinished(10000));
        QCOMPARE(first->exitCode(), 0);
        QVERIFY(here.acquire());
    }

    void lockOfAKilledProcessIsTakenOver() {
        QByteArray line;
        auto first = startHolder(line);
        QVERIFY(first);
        QCOMPARE(line, QByteArray("locked"));
        ::kill(static_cast<pid_t>(first->processId()), SIGKILL);
        QVERIFY(first->waitForFinished(10000));
        QVERIFY(QFile::exists(lockPath()));  // left behind

        SingleInstance here(lockPath());
        QVERIFY(here.acquire());
        QVERIFY(here.held());
        // Held by a live process now: a second one in this process is refused too.
        SingleInstance again(lockPath());
        QVERIFY(!again.acquire());
    }

    // A lock that names a running program of ours is never taken over, however old,
    // even when no file lock guards it (a file system without them): neither when it
    // names this process nor another one that runs and holds no file lock.
    void lockOfALiveProcessIsKept_data() {
        QTest::addColumn<bool>("child");
        QTest::addColumn<int>("age");  // seconds since the lock file was written
        QTest::newRow("this process, just written") << false << 0;
        QTest::newRow("this process, 31 s old") << false << 31;
        QTest::newRow("this process, a day old") << false << 86400;
        QTest::newRow("another process, an hour old") << true << 3600;
    }
    void lockOfALiveProcessIsKept() {
        QFETCH(bool, child);
        QFETCH(int, age);
        std::unique_ptr<QProcess> owner;
        qint64 pid = QCoreApplication::applicationPid();
        if (child) {
            QByteArray line;
            owner = startProcess(kIdleEnv, QStringLiteral("1"), line);
            QVERIFY(owner);
            QCOMPARE(line, QByteArray("running"));
            pid = owner->processId();
        }
        QTemporaryDir d;
        const QString path = d.filePath(QStringLiteral("pelorapk.lock"));
        const QByteArray content = QByteArray::number(pid) + '\n' +
                                   QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n' +
                                   QSysInfo::machineHostName().toUtf8() + '\n';
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(content), qint64(content.size()));
            QVERIFY(f.flush());
            const QDateTime written = QDateTime::currentDateTimeUtc().addSecs(-age);
            QVERIFY(f.setFileTime(written, QFileDevice::FileModificationTime));
        }
        QVERIFY(QFileInfo(path).lastModified().secsTo(QDateTime::currentDateTime()) >= age);

        SingleInstance lock(path);
        QVERIFY(!lock.acquire());
        QVERIFY(!lock.held());
        QVERIFY(lock.heldByRunningProgram());
        QVERIFY(lock.failure().isEmpty());
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), content);  // still the owner's, untouched

        if (owner) {
            owner->closeWriteChannel();
            QVERIFY(owner->waitForFinished(10000));
        }
    }

    // A lock that cannot be made is no sign of another instance: it says why, in
    // the system's words, and leaves nothing behind.
    void lockThatCannotBeMade_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("reason");  // the errno whose text is the failure
        QTest::newRow("folder under a file") << "file parent" << ENOTDIR;
        QTest::newRow("a folder in its place") << "folder name" << EISDIR;
        QTest::newRow("read-only folder") << "read-only" << EACCES;
        QTest::newRow("read-only folder with a dead program's lock") << "read-only stale" << EACCES;
    }
    void lockThatCannotBeMade() {
        QFETCH(QString, situation);
        QFETCH(int, reason);
        QTemporaryDir d;
        const QString folder = d.filePath(QStringLiteral("run"));
        QString path = folder + QStringLiteral("/pelorapk.lock");
        QVERIFY(QDir().mkpath(folder));
        if (situation.startsWith(QLatin1String("read-only"))) {
            if (::geteuid() == 0) QSKIP("the super-user writes into read-only folders");
            if (situation.endsWith(QLatin1String("stale"))) {
                QFile stale(path);
                QVERIFY(stale.open(QIODevice::WriteOnly));
                stale.write("999999999\npelorapk\n" + QSysInfo::machineHostName().toUtf8() + '\n');
            }
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        } else if (situation == QLatin1String("file parent")) {
            QFile blocker(d.filePath(QStringLiteral("blocker")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            path = blocker.fileName() + QStringLiteral("/run/pelorapk.lock");
        } else {
            QVERIFY(QDir().mkpath(path));
        }
        struct Writable {
            QString folder;
            ~Writable() { QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner); }
        } writable{folder};
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

        SingleInstance lock(path);
        QVERIFY(!lock.acquire());
        QVERIFY(!lock.held());
        QVERIFY(!lock.heldByRunningProgram());
        QCOMPARE(lock.failure(), QString::fromLocal8Bit(std::strerror(reason)));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    }

    void lockFolderIsMade() {
        QTemporaryDir d;
        SingleInstance lock(d.filePath(QStringLiteral("a/b/pelorapk.lock")));
        QVERIFY(lock.acquire());
    }
};

int main(int argc, char** argv) {
    const QByteArray holder = qgetenv(kHolderEnv);
    if (!holder.isEmpty()) {
        QCoreApplication app(argc, argv);
        return holdLock(QString::fromLocal8Bit(holder));
    }
    if (!qgetenv(kIdleEnv).isEmpty()) {
        std::printf("running\n");
        std::fflush(stdout);
        char buf[16];
        while (std::fread(buf, 1, sizeof buf, stdin) > 0) {}
        return 0;
    }
    QCoreApplication app(argc, argv);
    InstanceTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "instance_test.moc"
