/*
 * Checks MainWindow::load start-up against a fresh ProgramFolder per test, often altering its
 * database files or lock first. Each test compares the LoadResult and the texts recorded by
 * f.prompt, then checks what happened to the files. Failures are forced in three ways: by blocking
 * paths with folders or permissions, by a beforeStep hook that throws at a chosen step number, and
 * by FaultyFiles read faults. FaultyFiles is installed once and disarmed after every test, so an
 * armed fault cannot reach the next one.
 */
#include "core/dbfiles.h"
#include "core/instance.h"
#include "core/scramble.h"
#include "support/faultyfiles.h"
#include "support/programfolder.h"
#include "support/testdb.h"

#include "controls/button/qxbutton.h"
#include "engine/customzones.h"
#include "engine/pages/conditionpage.h"
#include "platform/db.h"
#include "shell/aboutpage.h"
#include "shell/toolspage.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <unistd.h>

using namespace pk;
using namespace pk::test;

namespace {
// Lists files named after the main database followed by ".oversized-", where an oversized main
// file is kept aside.
QStringList asideFiles(const ProgramFolder& f) {
    return QDir(f.program).entryList({stored::mainDatabaseName() + QStringLiteral(".oversized-*")}, QDir::Files);
}

// Grows a valid database file to `size` bytes: SQLite reads only the pages its header counts.
void padTo(const QString& path, qint64 size) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    // The file must not already exceed the target, since resize would otherwise cut it short.
    QVERIFY(f.size() <= size);
    QVERIFY(f.resize(size));
}

// Messages separate lines with "\r\n"; section 0 is the text before the first break, or the whole
// text when there is none.
QStringList firstLines(const QStringList& texts) {
    QStringList lines;
    for (const QString& t : texts) lines << t.section(QStringLiteral("\r\n"), 0, 0);
    return lines;
}
// What a message says after its first line; empty when it has one line.
QString secondLine(const QString& text) { return text.section(QStringLiteral("\r\n"), 1); }

// Returns every row of 号码特性 as three strings ordered by 号码, so two snapshots can be compared row
// by row.
QList<QStringList> attributeRows(const QString& dbPath) {
    QList<QStringList> rows;
    {
        Db db = Db::openExisting(dbPath, QStringLiteral("check-attributes"));
        Query q = db.exec(QStringLiteral("SELECT 号码, 所属区间, 所属自定义区间 FROM 号码特性 ORDER BY 号码"));
        while (q.next()) rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    }
    Db::closeConnection(QStringLiteral("check-attributes"));
    return rows;
}
} // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any test function.
    void initTestCase() { FaultyFiles::install(); }
    void cleanup() { FaultyFiles::disarm(); }

    void startsOnTheHistoryPage() {
        ProgramFolder f;
        auto w = f.window();
        QCOMPARE(w->load(), MainWindow::LoadResult::Started);
        QVERIFY(f.prompt.shown.empty());
        QCOMPARE(w->shownPage(), 1);
        QCOMPARE(w->selectedOption(), 1);
        QCOMPARE(w->proposedIssue(), 1);  // empty history
        // The caption is the version text followed by the stored suffix.
        QCOMPARE(w->captionText(), QStringLiteral("Pelora V6.1  ") + stored::captionSuffix());
        QVERIFY(w->databases().main.isOpen());
        QVERIFY(w->attributes().loaded);
        QCOMPARE(w->aboutPage()->frameAbout()->versionText(), QStringLiteral("Pelora V6.1  "));
        QAbstractItemModel* prizes = w->toolsPage()->prizeTable()->grid()->model();
        // Start-up fills the prize table's model with at least one row.
        QVERIFY(prizes && prizes->rowCount() > 0);
        // The lock limit was written to the settings.
        QVERIFY(QFileInfo::exists(f.settingsFile()));
        // Once the settings file exists, the window closes normally.
        QVERIFY(w->requestClose());
        QVERIFY(w->isUnloaded());
    }

    void proposesTheIssueAfterTheLatest() {
        ProgramFolder f;
        {
            Db db = Db::openExisting(f.mainDb(), QStringLiteral("seed"));
            // Seeds one finished issue, 2003130.
            db.exec(QStringLiteral("INSERT INTO 历史记录 (总期数,号码1,号码2,号码3,号码4,号码5,已完成) VALUES (2003130,1,2,3,4,5,'Y')"));
        }
        Db::closeConnection(QStringLiteral("seed"));
        auto w = f.window();
        QCOMPARE(w->load(), MainWindow::LoadResult::Started);
        // The latest issue plus one: 2003130 gives 2003131.
        QCOMPARE(w->proposedIssue(), 2003131);
    }

    // The custom zones come back from the stored letters of 号码特性: every zone
    // button in its zone's colour, the last number too, and conditions 12 to 14
    // ticked for the zones that hold numbers. `letters`: the letter of numbers 1 to 22.
    void restoresTheCustomZones_data() {
        QTest::addColumn<QString>("letters");
        // The nth letter is the zone of number n and 'N' means no zone. This row cycles A, B, C
        // and ends with an extra C, giving zone counts of 7, 7 and 8.
        QTest::newRow("every number in a zone") << "ABCABCABCABCABCABCABCC";
        QTest::newRow("only the last number") << "NNNNNNNNNNNNNNNNNNNNNB";
        QTest::newRow("first and last") << "ANNNNNNNNNNNNNNNNNNNNC";
    }
    void restoresTheCustomZones() {
        QFETCH(QString, letters);
        // Guards against a data row of the wrong length, which would shift every number.
        QCOMPARE(letters.size(), 22);
        ProgramFolder f;
        {
            Db db = Db::openExisting(f.mainDb(), QStringLiteral("seed"));
            for (int n = 1; n <= 22; ++n)
                db.exec(QStringLiteral("UPDATE 号码特性 SET 所属自定义区间=? WHERE 号码=?"), {QString(letters[n - 1]), n});
        }
        Db::closeConnection(QStringLiteral("seed"));
        // Snapshot taken before load, compared after the close to show the zones were written back
        // unchanged.
        const auto stored = attributeRows(f.mainDb());
        auto w = f.window();
        QCOMPARE(w->load(), MainWindow::LoadResult::Started);
        std::array<int, 3> counts{};
        for (int n = 1; n <= 22; ++n) {
            // Maps 'N' to -1 and the other letters to their offset from 'A'; for example, 'C'
            // gives 2.
            const int zone = letters[n - 1] == u'N' ? -1 : letters[n - 1].unicode() - u'A';
            const std::uint32_t expected = zone < 0 ? ZoneColorNone : kZoneColors[size_t(zone)];
            if (zone >= 0) ++counts[size_t(zone)];
            QVERIFY2(w->conditionPage()->zoneButton(n - 1)->BackColor() == expected, qPrintable(QString::number(n)));
            QCOMPARE(w->attributes().customZone[size_t(n)], QString(letters[n - 1]));
        }
        for (int z = 0; z < 3; ++z) {
            // Conditions 12, 13 and 14 belong to zones 0, 1 and 2. Each is enabled and ticked
            // exactly when its zone holds a number, so "only the last number" (counts 0, 1, 0)
            // leaves only condition 13 set.
            QCheckBox* check = w->conditionPage()->conditionCheck(12 + z);
            QCOMPARE(check->isEnabled(), counts[size_t(z)] > 0);
            QCOMPARE(check->isChecked(), counts[size_t(z)] > 0);
        }
        QVERIFY(w->requestClose());
        QCOMPARE(attributeRows(f.mainDb()), stored);  // written back as they came
    }

    // `messages`: the first line of each message; `reason`: what the start-up failure's
    // second line says (empty: it has none).
    void databaseFiles_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("reason");
        QTest::newRow("main missing") << "main missing" << true << QStringList() << QString();
        QTest::newRow("both missing") << "both missing" << false
                                      << QStringList{stored::bothMissingMessage(), kStartupFailure} << QString();
        // A main file of exactly kMaxDatabaseBytes is accepted as it is; one byte more is set
        // aside.
        QTest::newRow("exactly the limit") << "exact" << true << QStringList() << QString();
        QTest::newRow("one byte more") << "one more" << true << QStringList() << QString();
        // %main in the reason stands for this folder's main database path and is filled in by the
        // test.
        QTest::newRow("not a database") << "garbage" << false << QStringList{kStartupFailure}
                                        << "数据库文件检查未通过，备份文件未改动: %main (file is not a database)";
    }
    void databaseFiles() {
        QFETCH(QString, situation);
        QFETCH(bool, starts);
        QFETCH(QStringList, messages);
        QFETCH(QString, reason);
        ProgramFolder f;
        // The path differs for every ProgramFolder, so the expected reason is completed here.
        reason.replace(QStringLiteral("%main"), f.mainDb());
        // Taken before any change, so the garbage case can show the backup was left untouched.
        const QByteArray backupBefore = fileBytes(f.backupDb());
        if (situation == QLatin1String("main missing")) {
            QVERIFY(QFile::remove(f.mainDb()));
        } else if (situation == QLatin1String("both missing")) {
            QVERIFY(QFile::remove(f.mainDb()));
            QVERIFY(QFile::remove(f.backupDb()));
        } else if (situation == QLatin1String("exact")) {
            padTo(f.mainDb(), kMaxDatabaseBytes);
        } else if (situation == QLatin1String("one more")) {
            padTo(f.mainDb(), kMaxDatabaseBytes + 1);
        } else if (situation == QLatin1String("garbage")) {
            QFile g(f.mainDb());
            QVERIFY(g.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // 8192 bytes of 'x' leave the file without a database header.
            g.write(QByteArray(8192, 'x'));
        }
        // Taken after the situation is set up, so the garbage case compares against the garbage
        // itself.
        const QByteArray mainBefore = fileBytes(f.mainDb());

        auto w = f.window();
        const auto result = w->load();
        QCOMPARE(result, starts ? MainWindow::LoadResult::Started : MainWindow::LoadResult::Failed);
        QCOMPARE(firstLines(f.prompt.texts()), messages);
        // Only a failed load has a reason line to check. For "both missing" the reason is empty,
        // so the last message must have a single line.
        if (!starts) QCOMPARE(secondLine(f.prompt.texts().last()), reason);

        if (situation == QLatin1String("main missing")) {
            // Start-up has put a main file back in place.
            QVERIFY(QFileInfo::exists(f.mainDb()));
        } else if (situation == QLatin1String("both missing")) {
            // Nothing was made in their place.
            QVERIFY(!QFileInfo::exists(f.mainDb()));
            QVERIFY(!QFileInfo::exists(f.backupDb()));
        } else if (situation == QLatin1String("exact")) {
            QVERIFY(asideFiles(f).isEmpty());
        } else if (situation == QLatin1String("one more")) {
            // Replaced by the backup, the oversized file kept aside whole.
            QCOMPARE(asideFiles(f).size(), 1);
            // The file set aside keeps all kMaxDatabaseBytes + 1 bytes.
            QCOMPARE(QFileInfo(f.program + QLatin1Char('/') + asideFiles(f).first()).size(), kMaxDatabaseBytes + 1);
            QVERIFY(QFileInfo(f.mainDb()).size() <= kMaxDatabaseBytes);
        } else if (situation == QLatin1String("garbage")) {
            // A damaged file is neither repaired nor copied over the last good backup.
            QCOMPARE(fileBytes(f.backupDb()), backupBefore);
            QCOMPARE(fileBytes(f.mainDb()), mainBefore);
        }
        if (starts) {
            QVERIFY(w->databases().main.isOpen());
            QVERIFY(w->requestClose());
        } else {
            QVERIFY(w->isUnloaded());
            QVERIFY(!w->databases().main.isOpen());
        }
    }

    void secondInstanceTouchesNothing() {
        ProgramFolder f;
        // This process holds the lock itself, so load must see it as held by another instance.
        SingleInstance first(f.lockPath());
        QVERIFY(first.acquire());
        QVERIFY(QFile::remove(f.mainDb()));  // would be restored by a start-up that went on
        const QByteArray backup = fileBytes(f.backupDb());
        auto w = f.window();
        QCOMPARE(w->load(), MainWindow::LoadResult::SecondInstance);
        QCOMPARE(f.prompt.texts(), QStringList{stored::singleInstanceMessage()});
        QVERIFY(!QFileInfo::exists(f.mainDb()));
        QCOMPARE(fileBytes(f.backupDb()), backup);
        // No settings file: start-up stopped before the step that writes it, which
        // startsOnTheHistoryPage shows is written on a normal start.
        QVERIFY(!QFileInfo::exists(f.settingsFile()));
        QVERIFY(w->isUnloaded());
    }

    // A lock that cannot be made is not a second instance: its own message naming the
    // lock file and the system's reason, and nothing of the databases touched.
    void lockCases_data() {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<int>("result");
        QTest::newRow("lock file of a running program") << "live pid" << int(MainWindow::LoadResult::SecondInstance);
        QTest::newRow("lock folder under a file") << "file parent" << int(MainWindow::LoadResult::LockUnavailable);
    }
    void lockCases() {
        QFETCH(QString, holder);
        QFETCH(int, result);
        ProgramFolder f;
        MainWindowOptions o = f.options();
        QString expected;
        if (holder == QLatin1String("live pid")) {
            // Written as a running program leaves it, with no file lock on it.
            QVERIFY(QDir().mkpath(QFileInfo(f.lockPath()).absolutePath()));
            QFile lock(f.lockPath());
            QVERIFY(lock.open(QIODevice::WriteOnly));
            lock.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                       QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n' +
                       QSysInfo::machineHostName().toUtf8() + '\n');
            expected = stored::singleInstanceMessage();
        } else {
            // A plain file named blocker is made, and the lock path is placed beneath it, so
            // creating the lock's folder fails with ENOTDIR.
            QFile blocker(f.dir.filePath(QStringLiteral("blocker")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            o.lockPath = blocker.fileName() + QStringLiteral("/pelorapk.lock");
            expected = lockFailureMessage(o.lockPath, QString::fromLocal8Bit(std::strerror(ENOTDIR)));
            QVERIFY(expected.contains(o.lockPath));
            // Load must log a warning naming the lock path; QTest fails the test if that expected
            // message never comes.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(o.lockPath)));
        }
        QVERIFY(QFile::remove(f.mainDb()));  // would be restored by a start-up that went on
        const QByteArray backup = fileBytes(f.backupDb());
        auto w = f.window(o);
        // Compared as int because the data column stores the enum as int.
        QCOMPARE(int(w->load()), result);
        QCOMPARE(f.prompt.texts(), QStringList{expected});
        QVERIFY(!QFileInfo::exists(f.mainDb()));
        QCOMPARE(fileBytes(f.backupDb()), backup);
        QVERIFY(!QFileInfo::exists(f.settingsFile()));
        QVERIFY(w->isUnloaded());
    }

    // A failing step tells why on the failure's second line and in the log, so that a
    // sound database is not taken for a damaged one; the database stays usable.
    // Each case puts a folder where the step must write or remove a file.
    void failureSaysWhy_data() {
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<QString>("reason");  // %path: the blocked file, %backup: the backup
        // The system's text for EISDIR, which appears when a file operation meets a folder.
        const QString isDir = QString::fromLocal8Bit(std::strerror(EISDIR));
        // A folder at main.part blocks copying the backup there while the main file is being
        // restored.
        QTest::newRow("restoring the main file") << "%main.part" << "无法复制 %backup 到 %path: Destination file exists";
        QTest::newRow("refreshing the backup") << "%backup" << "无法替换文件 %path: " + isDir;
        QTest::newRow("compacting") << "%tmp/Temp_fu.mdb" << "无法删除文件 %path: " + isDir;
        QTest::newRow("distribution database") << "%tmp/pelorapkFenBu.tmp" << "无法删除文件 %path: " + isDir;
        // The program folder is made non-writable, so copying the main file to backup.part fails
        // with EACCES.
        QTest::newRow("read-only program folder") << "read-only"
                                                  << "无法复制 %main 到 %backup.part: " + QString::fromLocal8Bit(std::strerror(EACCES));
    }
    void failureSaysWhy() {
        QFETCH(QString, blocked);
        QFETCH(QString, reason);
        ProgramFolder f;
        // Fills in the placeholders; %tmp is the tmp folder under f.dir.
        auto fill = [&](QString t) {
            return t.replace(QStringLiteral("%main"), f.mainDb())
                .replace(QStringLiteral("%backup"), f.backupDb())
                .replace(QStringLiteral("%tmp"), f.dir.filePath(QStringLiteral("tmp")));
        };
        const bool readOnly = blocked == QLatin1String("read-only");
        // For the read-only case the blocked path is the program folder itself.
        const QString path = readOnly ? f.program : fill(blocked);
        // %path is replaced last because path is already filled.
        reason = fill(reason).replace(QStringLiteral("%path"), path);
        // Only the main.part row starts with %main, the row where start-up must restore the main
        // file.
        const bool restoring = blocked.startsWith(QLatin1String("%main"));
        // With the backup gone, the refresh step must write a file where a folder now stands.
        if (blocked == QLatin1String("%backup")) QVERIFY(QFile::remove(f.backupDb()));
        // With the main file gone, start-up must restore it through the blocked main.part.
        if (restoring) QVERIFY(QFile::remove(f.mainDb()));
        // Restores the owner's read, write and search permissions on the folder however the test
        // function returns, including QSKIP and failed checks.
        struct Writable {
            QString folder;
            ~Writable() {
                if (!folder.isEmpty())
                    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            }
        } writable;
        if (readOnly) {
            // The super-user ignores permission bits, so the expected failure could not happen.
            if (::geteuid() == 0) QSKIP("the super-user writes into read-only folders");
            writable.folder = f.program;
            QVERIFY(QFile::setPermissions(f.program, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        } else {
            QVERIFY(QDir().mkpath(path + QStringLiteral("/kept")));  // not empty: nothing removes it
        }
        const QByteArray backup = fileBytes(f.backupDb());

        // The logged line is the fixed failure text, a space, then the reason.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(kStartupFailure + QLatin1Char(' ') + reason)));
        auto w = f.window();
        QCOMPARE(w->load(), MainWindow::LoadResult::Failed);
        // The shown message is the fixed text, then the reason on its second line.
        QCOMPARE(f.prompt.texts(), QStringList{kStartupFailure + QStringLiteral("\r\n") + reason});
        QVERIFY(w->isUnloaded());
        QVERIFY(!w->databases().main.isOpen());
        // Destroys the window before the checks open the file themselves.
        w.reset();
        if (restoring) {
            // No half-made database in its place; the backup as it was.
            QVERIFY(!QFileInfo::exists(f.mainDb()));
            QCOMPARE(fileBytes(f.backupDb()), backup);
        } else {
            Db db = Db::openExisting(f.mainDb(), QStringLiteral("check"), mainTables());
            // quick_check returns "ok" for a sound database, so the failed step left the main file
            // usable.
            QCOMPARE(db.scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
        }
        Db::closeConnection(QStringLiteral("check"));
        // The blocking folder is still in place; start-up did not remove it.
        QVERIFY(QFileInfo(path).isDir());
    }

    // A fault of the program itself keeps the fixed text alone; its own words go to the log.
    void programFaultGoesToTheLog() {
        ProgramFolder f;
        MainWindowOptions o = f.options();
        // beforeStep is called with each step's number before that step runs; here step 13 throws.
        o.beforeStep = [](int s) {
            if (s == 13) throw std::out_of_range("control 9 of 7");
        };
        // The exception's own text must reach the log.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("control 9 of 7")));
        auto w = f.window(o);
        QCOMPARE(w->load(), MainWindow::LoadResult::Failed);
        // The shown message is the fixed text alone, with no second line.
        QCOMPARE(f.prompt.texts(), QStringList{kStartupFailure});
    }

    // A failure after the databases are open and before the attributes are loaded
    // must not write the empty attributes over the stored ones on the way out.
    void failureWritesNothing_data() {
        QTest::addColumn<int>("failingStep");
        QTest::newRow("prize table") << 17;
        QTest::newRow("attributes") << 18;
        QTest::newRow("proposed issue") << 21;
    }
    void failureWritesNothing() {
        QFETCH(int, failingStep);
        ProgramFolder f;
        {
            Db db = Db::openExisting(f.mainDb(), QStringLiteral("seed"));
            // Seeds zone A for numbers 1 to 3 and a history row whose 自定义区间I is 99, so any write
            // of empty data on the way out would be visible.
            db.exec(QStringLiteral("UPDATE 号码特性 SET 所属自定义区间='A' WHERE 号码 IN (1,2,3)"));
            db.exec(QStringLiteral("INSERT INTO 历史记录 (总期数,号码1,号码2,号码3,号码4,号码5,已完成,自定义区间I) "
                                   "VALUES (2003130,1,2,3,4,5,'Y',99)"));
        }
        Db::closeConnection(QStringLiteral("seed"));
        const auto before = attributeRows(f.mainDb());
        MainWindowOptions o = f.options();
        o.beforeStep = [failingStep](int s) {
            if (s == failingStep) throw std::runtime_error("injected");
        };
        auto w = f.window(o);
        QCOMPARE(w->load(), MainWindow::LoadResult::Failed);
        QCOMPARE(f.prompt.texts(), QStringList{kStartupFailure});
        QVERIFY(w->isUnloaded());
        w.reset();
        // Both the attribute rows and the history row's 99 are as seeded after the failed
        // start-up.
        QCOMPARE(attributeRows(f.mainDb()), before);
        {
            Db db = Db::openExisting(f.mainDb(), QStringLiteral("check"));
            QCOMPARE(db.scalar(QStringLiteral("SELECT 自定义区间I FROM 历史记录")).toInt(), 99);
        }
        Db::closeConnection(QStringLiteral("check"));
    }

    // The splash stays on top of other windows: no start-up message may appear under it.
    void messagesAreNotHiddenByTheSplash_data() {
        QTest::addColumn<bool>("bothMissing");
        QTest::newRow("both files missing") << true;
        QTest::newRow("failed step") << false;
    }
    void messagesAreNotHiddenByTheSplash() {
        QFETCH(bool, bothMissing);
        // A Prompt that counts messages and calls onMessage for each, answering Ok; input returns
        // its default answer.
        struct Watch : Prompt {
            std::function<void()> onMessage;
            int messages = 0;
            BoxAnswer message(const QString&, BoxIcon, BoxButtons, const QString&) override {
                ++messages;
                onMessage();
                return BoxAnswer::Ok;
            }
            std::optional<QString> input(const QString&, const QString&, const QString& d) override { return d; }
        } watch;
        ProgramFolder f;
        if (bothMissing) {
            QVERIFY(QFile::remove(f.mainDb()));
            QVERIFY(QFile::remove(f.backupDb()));
        }
        // Set just after construction; the hooks that use it run only inside load(), when it is
        // already set.
        MainWindow* w = nullptr;
        bool splashWasUp = false, messageUnderSplash = false;
        MainWindowOptions o = f.options();
        // Windows are really shown, so the splash's visibility can be checked.
        o.showWindows = true;
        o.beforeStep = [&](int s) {
            // Records that the splash was visible at step 7, so a false messageUnderSplash means
            // it was lowered or hidden, not that it never appeared.
            if (s == 7) splashWasUp = w->splash() && w->splash()->isVisible();
            if (!bothMissing && s == 15) throw std::runtime_error("injected");
        };
        watch.onMessage = [&] { messageUnderSplash = messageUnderSplash || (w->splash() && w->splash()->isVisible()); };
        MainWindow window(watch, o);
        w = &window;
        QCOMPARE(window.load(), MainWindow::LoadResult::Failed);
        QVERIFY(splashWasUp);
        // Two messages when both files are missing (the missing-files message, then the failure),
        // one otherwise.
        QCOMPARE(watch.messages, bothMissing ? 2 : 1);
        QVERIFY(!messageUnderSplash);
    }

    void failureBeforeTheDatabasesOpenIsReported() {
        ProgramFolder f;
        MainWindowOptions o = f.options();
        o.beforeStep = [](int s) {
            if (s == 14) throw std::runtime_error("injected");
        };
        auto w = f.window(o);
        QCOMPARE(w->load(), MainWindow::LoadResult::Failed);
        QCOMPARE(f.prompt.texts(), QStringList{kStartupFailure});
        QVERIFY(w->isUnloaded());
        QVERIFY(!w->databases().main.isOpen());
        // A window whose start-up failed accepts a close and returns true.
        QVERIFY(w->requestClose());
    }

    // A history that cannot be read while start-up fills the history grid fails
    // start-up with its reason, as any failed step does: the program never starts on
    // an empty grid in silence.
    void unreadableHistoryGridFailsStartup() {
        ProgramFolder f;
        int pageSize = 0;
        {
            Db db = Db::openExisting(f.mainDb(), QStringLiteral("page-size"));
            // The page size is read from the file before start-up so the read fault can be sized
            // to it.
            pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toInt();
        }
        Db::closeConnection(QStringLiteral("page-size"));
        QVERIFY(pageSize > 0);
        MainWindowOptions o = f.options();
        // Page 1 fails while the grid is filled, and only then: every read of the file begins there.
        o.beforeStep = [pageSize](int s) {
            // Faults are armed at step 20 and disarmed at step 21, so only reads made during step
            // 20 meet them.
            if (s == 20) FaultyFiles::armReads(1, pageSize);
            if (s == 21) FaultyFiles::disarm();
        };
        // Both the history read error and the start-up failure must be logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("记录模式无法读取历史记录")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(kStartupFailure)));
        auto w = f.window(o);
        const MainWindow::LoadResult result = w->load();
        // Disarmed again in case load stopped before step 21.
        FaultyFiles::disarm();
        // Confirms a faulty read actually happened, so the failure came from the injected fault.
        QVERIFY(FaultyFiles::fired());
        QCOMPARE(result, MainWindow::LoadResult::Failed);
        QCOMPARE(firstLines(f.prompt.texts()), QStringList{kStartupFailure});
        // The failure message carries a reason on its second line.
        QVERIFY(!secondLine(f.prompt.texts().first()).isEmpty());
        QVERIFY(w->isUnloaded());
        QVERIFY(!w->databases().main.isOpen());
    }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
