// The real executable as a user meets it: under a virtual X server without a
// window manager, with its own home, settings and runtime folders and a program
// folder holding the shipped database. It shows its window maximised on the
// screen, visits every page taking a screenshot of each, and closes; a second
// start meanwhile only shows its message.

#include "core/scramble.h"
#include "support/testdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

using namespace pk;

namespace {
const QString kBin = QStringLiteral(PK_BINARY_DIR "/bin");

// Distinct colours on a coarse grid: a blank or single-colour capture has one or two.
int colours(const QImage& img) {
    QSet<QRgb> seen;
    for (int y = 0; y < img.height(); y += 4)
        for (int x = 0; x < img.width(); x += 4) seen.insert(img.pixel(x, y));
    return int(seen.size());
}

// Pixels of exactly that colour, on the same coarse grid.
int pixelsOf(const QImage& img, QRgb colour) {
    int n = 0;
    for (int y = 0; y < img.height(); y += 4)
        for (int x = 0; x < img.width(); x += 4) n += img.pixel(x, y) == colour;
    return n;
}

// Whether `part` of `from` lies at (x, y) of `img`.
bool sameAt(const QImage& img, int x, int y, const QImage& from, const QRect& part) {
    if (x + part.width() > img.width() || y + part.height() > img.height()) return false;
    for (int j = 0; j < part.height(); ++j)
        for (int i = 0; i < part.width(); ++i)
            if (img.pixel(x + i, y + j) != from.pixel(part.x() + i, part.y() + j)) return false;
    return true;
}

// The top-left corner of a skinned window: the caption's left end (columns 0..89 active,
// 400..489 inactive) with the left border tile right below it; (-1, -1) when there is none.
QPoint findSkin(const QImage& shot, const QImage& caption, const QImage& border) {
    for (int y = 0; y + 58 <= shot.height(); ++y)
        for (int x = 0; x + 90 <= shot.width(); ++x)
            for (int s : {0, 400})
                if (sameAt(shot, x, y, caption, QRect(s, 0, 90, 48)) && sameAt(shot, x, y + 48, border, QRect(0, 0, 10, 10)))
                    return QPoint(x, y);
    return QPoint(-1, -1);
}

// Runs a program in a process group of its own and ends the whole group when
// it goes out of scope: a failed check must not leave the X server or the
// program behind (killing xvfb-run alone orphans both).
struct GroupProcess : QProcess {
    GroupProcess() {
        setChildProcessModifier([] { ::setsid(); });
    }
    ~GroupProcess() override {
        if (state() == QProcess::NotRunning) return;
        const pid_t group = static_cast<pid_t>(processId());
        ::kill(-group, SIGTERM);
        if (!waitForFinished(5000)) {
            ::kill(-group, SIGKILL);
            waitForFinished(5000);
        }
    }
    // No member of the group is left.
    bool groupGone(pid_t group) const { return ::kill(-group, 0) == -1 && errno == ESRCH; }
};
} // namespace

class ProgramTest : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    QString prog, out;
    QProcessEnvironment env;

    QString path(const QString& rel) const { return tmp.filePath(rel); }

private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
            QSKIP("xvfb-run is not installed");
        QVERIFY(QFileInfo(kBin + QStringLiteral("/pelorapk")).isExecutable());
        prog = path(QStringLiteral("program"));
        out = path(QStringLiteral("out"));
        for (const QString& d : {prog, out, path(QStringLiteral("out2")), path(QStringLiteral("home")), path(QStringLiteral("run"))})
            QVERIFY(QDir().mkpath(d));
        QFile::setPermissions(path(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        for (const QString& f : {QStringLiteral("pelorapk"), stored::mainDatabaseName(), stored::backupDatabaseName()})
            QVERIFY(QFile::copy(kBin + QLatin1Char('/') + f, prog + QLatin1Char('/') + f));

        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("run")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("home/.config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("home/.cache")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("DISPLAY"));
    }

    void runsAsAUserWould() {
        QProcessEnvironment first = env;
        first.insert(QStringLiteral("PELORAPK_SELFTEST"), out);
        first.insert(QStringLiteral("PELORAPK_SELFTEST_WAIT"), out + QStringLiteral("/go"));
        GroupProcess p;
        p.setProcessEnvironment(first);
        p.setProcessChannelMode(QProcess::SeparateChannels);
        QElapsedTimer t;
        t.start();
        // Several builds may test at once on one machine: each starts its search for a
        // free display at a number of its own, so two runs do not race for the same one.
        const QString xvfbLog = path(QStringLiteral("xvfb.log"));
        p.start(QStringLiteral("xvfb-run"),
                {QStringLiteral("-a"), QStringLiteral("-n"), QString::number(100 + QCoreApplication::applicationPid() % 20000),
                 QStringLiteral("-e"), xvfbLog, QStringLiteral("-s"), QStringLiteral("-screen 0 1600x1000x24 -dpi 96"),
                 prog + QStringLiteral("/pelorapk")});
        QVERIFY(p.waitForStarted(10000));
        const pid_t group = static_cast<pid_t>(p.processId());
        QByteArray line;
        while (!line.startsWith("shown") && p.state() == QProcess::Running && t.elapsed() < 60000) {
            if (p.canReadLine())
                line = p.readLine().trimmed();
            else
                p.waitForReadyRead(200);
        }
        QVERIFY2(line.startsWith("shown ms="), (p.readAllStandardError() + test::fileBytes(xvfbLog)).constData());
        qInfo("window shown after %lld ms from the outside (%s in the program)", t.elapsed(), line.constData());

        // A second start while the first runs: its message, nothing touched, gone.
        const QString mainDb = prog + QLatin1Char('/') + stored::mainDatabaseName();
        const QString backupDb = prog + QLatin1Char('/') + stored::backupDatabaseName();
        const QByteArray mainBefore = test::fileBytes(mainDb), backupBefore = test::fileBytes(backupDb);
        const QDateTime mainTime = QFileInfo(mainDb).lastModified(), backupTime = QFileInfo(backupDb).lastModified();
        QProcessEnvironment second = env;
        second.insert(QStringLiteral("PELORAPK_SELFTEST"), path(QStringLiteral("out2")));
        second.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess q;
        q.setProcessEnvironment(second);
        q.start(prog + QStringLiteral("/pelorapk"), {});
        QVERIFY(q.waitForFinished(30000));
        QCOMPARE(q.exitStatus(), QProcess::NormalExit);
        QCOMPARE(q.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(test::fileBytes(path(QStringLiteral("out2/prompts.txt")))),
                 QStringLiteral("message\t") + stored::singleInstanceMessage() + QLatin1Char('\n'));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("out2/shown.txt"))));
        QCOMPARE(test::fileBytes(mainDb), mainBefore);
        QCOMPARE(test::fileBytes(backupDb), backupBefore);
        QCOMPARE(QFileInfo(mainDb).lastModified(), mainTime);
        QCOMPARE(QFileInfo(backupDb).lastModified(), backupTime);

        // Now the first visits every page and closes itself.
        QFile go(out + QStringLiteral("/go"));
        QVERIFY(go.open(QIODevice::WriteOnly));
        go.close();
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(test::fileBytes(out + QStringLiteral("/result.txt")), QByteArray("closed\n"));
        QVERIFY(!QFileInfo::exists(out + QStringLiteral("/prompts.txt")));  // no message on the way

        // Pages 1..6 were shown in turn; the news choice switched nothing and opened the news page.
        QCOMPARE(QString::fromUtf8(test::fileBytes(out + QStringLiteral("/visits.txt"))),
                 QStringLiteral("1 shown=1 option=1\n2 shown=2 option=2\n3 shown=3 option=3\n4 shown=4 option=4\n"
                                "5 shown=5 option=5\n6 shown=6 option=6\n0 shown=6 option=0\n"));
        QVERIFY(test::fileBytes(out + QStringLiteral("/opened.txt")).contains("http"));

        QList<QImage> shots;
        for (int i = 0; i < 7; ++i) {
            const QImage img(out + QStringLiteral("/page-%1.png").arg(i));
            QVERIFY2(!img.isNull(), qPrintable(QStringLiteral("page %1").arg(i)));
            QCOMPARE(img.size(), QSize(1600, 1000));
            QVERIFY2(colours(img) > 8, qPrintable(QStringLiteral("page %1 looks blank").arg(i)));
            shots << img;
        }
        // The condition page shows its two legends and the three zone colours; the bet
        // page its bet grid, a large white field.
        for (QRgb c : {qRgb(0, 192, 0), qRgb(192, 0, 0), qRgb(255, 128, 128), qRgb(128, 128, 255), qRgb(192, 0, 192)})
            QVERIFY2(pixelsOf(shots[3], c) > 5, qPrintable(QStringLiteral("colour %1 missing on the condition page").arg(c, 0, 16)));
        QVERIFY2(pixelsOf(shots[4], qRgb(255, 255, 255)) > shots[4].width() * shots[4].height() / 12 / 16, "no bet grid");
        // The history page shows the draws in the record view (light yellow statistics
        // columns); the chart page its chart over the dark strip of options with white captions.
        QVERIFY2(pixelsOf(shots[1], qRgb(0xFF, 0xFF, 0xC0)) > 2000, "history page: no statistics columns");
        const int strip = pixelsOf(shots[2], qRgb(0x40, 0x40, 0x40));
        QVERIFY2(strip > 1000, "chart page: no option strip");
        QVERIFY2(pixelsOf(shots[2], qRgb(0xFF, 0xFF, 0xFF)) > strip, "chart page: no chart");
        // The window wears the caption skin: the left end of the caption bitmap (active or
        // inactive) somewhere on the screen, the left border tile below it.
        const QImage caption = QImage(QStringLiteral(PK_SOURCE_DIR "/assets/caption.png")).convertToFormat(QImage::Format_RGB32);
        const QImage border = QImage(QStringLiteral(PK_SOURCE_DIR "/assets/border.png")).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!caption.isNull() && !border.isNull());
        const QPoint skinAt = findSkin(shots[1].convertToFormat(QImage::Format_RGB32), caption, border);
        QVERIFY2(skinAt.x() >= 0, "history page: the window's caption and border are not the skin's");
        // No window manager maximises it here: the window has placed itself on the whole
        // screen, as its caption (还原) says; 还原 put it back on its normal bounds (the
        // height from the width, kept on the screen), 最大化 on the screen again.
        QCOMPARE(QString::fromUtf8(test::fileBytes(out + QStringLiteral("/window.txt"))),
                 QStringLiteral("maximised 0,0 1600x1000\nnormal 176,0 1248x1000\nmaximised 0,0 1600x1000\n"));
        QCOMPARE(skinAt, QPoint(0, 0));
        // Different pages look different; the news choice leaves the About page on screen.
        QVERIFY(shots[5] != shots[6]);
        QVERIFY(shots[1] != shots[5]);
        // The export's save dialog, cancelled, speaks Chinese: Qt's own texts (column
        // headers, button tips, the computer's place) and the program's own labels.
        const QImage dialogShot(out + QStringLiteral("/export-dialog.png"));
        QCOMPARE(dialogShot.size(), QSize(1600, 1000));
        QVERIFY2(dialogShot != shots[4], "no save dialog on the screen");
        const QStringList said = QString::fromUtf8(test::fileBytes(out + QStringLiteral("/export-dialog.txt")))
                                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QSet<QString> kinds;
        const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
        for (const QString& line : said) {
            kinds << line.section(QLatin1Char('\t'), 0, 0);
            QVERIFY2(line.section(QLatin1Char('\t'), 1).contains(chinese), qPrintable(QStringLiteral("not Chinese: ") + line));
        }
        for (const char* kind : {"label", "button", "tip", "header", "place"})
            QVERIFY2(kinds.contains(QString::fromLatin1(kind)), kind);
        QVERIFY(said.contains(QStringLiteral("label\t保存在：")));
        // Shutdown released the lock: a new start is not refused.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("run/pelorapk.lock"))));
        // The X server went with it.
        QTRY_VERIFY_WITH_TIMEOUT(p.groupGone(group), 10000);
    }

    // A lock that cannot be made is not a second instance: the program says which
    // file and why, ends with a failure, and leaves the databases alone.
    void lockThatCannotBeMade() {
        const QString dir = path(QStringLiteral("out4")), blocker = path(QStringLiteral("blocker"));
        QVERIFY(QDir().mkpath(dir));
        QFile b(blocker);
        QVERIFY(b.open(QIODevice::WriteOnly));
        b.close();
        // Neither a runtime folder nor a temporary folder can be made under a file.
        QProcessEnvironment e = env;
        e.insert(QStringLiteral("XDG_RUNTIME_DIR"), blocker);
        e.insert(QStringLiteral("TMPDIR"), blocker);
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        e.insert(QStringLiteral("PELORAPK_SELFTEST"), dir);
        const QString mainDb = prog + QLatin1Char('/') + stored::mainDatabaseName();
        const QString backupDb = prog + QLatin1Char('/') + stored::backupDatabaseName();
        const QByteArray mainBefore = test::fileBytes(mainDb), backupBefore = test::fileBytes(backupDb);
        const QDateTime mainTime = QFileInfo(mainDb).lastModified();
        GroupProcess p;
        p.setProcessEnvironment(e);
        p.start(prog + QStringLiteral("/pelorapk"), {});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY(p.exitCode() != 0);
        const QString prompts = QString::fromUtf8(test::fileBytes(dir + QStringLiteral("/prompts.txt")));
        QVERIFY2(prompts.startsWith(QStringLiteral("message\t无法建立锁文件 ") + blocker + QStringLiteral("/pelorapk.lock：")),
                 qPrintable(prompts));
        QVERIFY(prompts.contains(QString::fromLocal8Bit(std::strerror(ENOTDIR))));
        QVERIFY(!prompts.contains(stored::singleInstanceMessage()));
        QVERIFY(p.readAllStandardError().contains(QFile::encodeName(blocker + QStringLiteral("/pelorapk.lock"))));
        QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/shown.txt")));
        QCOMPARE(test::fileBytes(mainDb), mainBefore);
        QCOMPARE(test::fileBytes(backupDb), backupBefore);
        QCOMPARE(QFileInfo(mainDb).lastModified(), mainTime);
    }

    // A checker that never gives the go: the program does not wait for ever.
    void selfTestGivesUpWaiting() {
        const QString dir = path(QStringLiteral("out3")), run = path(QStringLiteral("run3"));
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(QDir().mkpath(run));
        QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment e = env;
        e.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        e.insert(QStringLiteral("PELORAPK_SELFTEST"), dir);
        e.insert(QStringLiteral("PELORAPK_SELFTEST_WAIT"), dir + QStringLiteral("/never"));
        e.insert(QStringLiteral("PELORAPK_SELFTEST_PATIENCE_MS"), QStringLiteral("300"));
        GroupProcess p;
        p.setProcessEnvironment(e);
        p.start(prog + QStringLiteral("/pelorapk"), {});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 3);
        QCOMPARE(test::fileBytes(dir + QStringLiteral("/result.txt")), QByteArray("gave up waiting for the go file\n"));
        QVERIFY(QFileInfo::exists(dir + QStringLiteral("/shown.txt")));
    }
};

QTEST_GUILESS_MAIN(ProgramTest)
#include "program_test.moc"
