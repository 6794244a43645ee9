// Start-up of the real program, timed from the outside: from starting the
// executable to the main window shown (the program reports it on standard
// output in its self-test mode, then closes itself).

#include "bench.h"

#include "core/scramble.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>

namespace {

// Copies the program and database into a private folder, starts it runs times, and records two
// figures per run: the time measured here until the "shown" line appears, and the figure the
// program prints on that line.
int startup(const bench::Args& a) {
    const QString exe = a.get(QStringLiteral("exe"), QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/pelorapk"));
    // The database defaults to the main database path inside the executable's folder.
    const QString db = a.get(QStringLiteral("db"), pk::stored::mainDatabasePath(QFileInfo(exe).absolutePath()));
    // At least one run, so the median and max below never index an empty list.
    const int runs = std::max(1, a.get(QStringLiteral("runs"), QStringLiteral("5")).toInt());
    if (!QFileInfo(exe).isExecutable() || !QFileInfo::exists(db)) {
        std::fprintf(stderr, "startup: --exe PROGRAM [--db FILE] [--runs N]\n");
        return 2;
    }
    QTemporaryDir tmp;
    const QString prog = tmp.filePath(QStringLiteral("program"));
    QDir().mkpath(prog);
    // The database is copied to both the main and backup paths, so the program never touches the
    // files passed in.
    if (!QFile::copy(exe, prog + QStringLiteral("/pelorapk")) || !QFile::copy(db, pk::stored::mainDatabasePath(prog)) ||
        !QFile::copy(db, pk::stored::backupDatabasePath(prog))) {
        std::fprintf(stderr, "startup: cannot prepare the program folder\n");
        return 1;
    }
    QFile::setPermissions(prog + QStringLiteral("/pelorapk"), QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
    QDir().mkpath(tmp.filePath(QStringLiteral("out")));
    QDir().mkpath(tmp.filePath(QStringLiteral("run")));
    // The run folder is owner-only because it is passed as XDG_RUNTIME_DIR, which the XDG spec
    // requires to be private.
    QFile::setPermissions(tmp.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME and the XDG folders point into the temporary folder, so settings and cache writes land
    // there and vanish with it.
    env.insert(QStringLiteral("HOME"), tmp.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), tmp.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), tmp.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), tmp.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("PELORAPK_SELFTEST"), tmp.filePath(QStringLiteral("out")));
    env.insert(QStringLiteral("PELORAPK_SELFTEST_SHOTS"), QStringLiteral("0"));
    // Offscreen is chosen only when the caller set neither a platform nor a display.
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")) && !env.contains(QStringLiteral("DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QList<double> outside, inside;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        p.setProcessEnvironment(env);
        QElapsedTimer t;
        t.start();
        p.start(prog + QStringLiteral("/pelorapk"), {});
        QByteArray line;
        // Keeps going while the process runs or a complete line is still buffered, waiting up to
        // 100 ms at a time for output; the first line starting with "shown" ends the loop.
        while (p.state() != QProcess::NotRunning || p.canReadLine()) {
            if (p.canReadLine()) {
                line = p.readLine().trimmed();
                if (line.startsWith("shown")) break;
            } else {
                p.waitForReadyRead(100);
            }
        }
        // Taken as soon as the line is read, before waiting for the program to close.
        const double ms = bench::msSince(t);
        if (!line.startsWith("shown ms=")) {
            std::fprintf(stderr, "startup: the program did not show its window (%s)\n", p.readAllStandardError().constData());
            return 1;
        }
        outside << ms;
        // mid(9) skips the nine characters of "shown ms=": "shown ms=812.4" gives 812.4.
        inside << line.mid(9).toDouble();
        // Each run must exit with code 0 within 30 s, or the whole measure fails.
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            std::fprintf(stderr, "startup: the program did not close cleanly\n");
            return 1;
        }
    }
    std::sort(outside.begin(), outside.end());
    std::sort(inside.begin(), inside.end());
    bench::print(QStringLiteral("runs"), runs);
    bench::print(QStringLiteral("db_bytes"), QFileInfo(db).size());
    // After sorting, index size/2 is the median; with an even count it is the upper middle, e.g.
    // index 2 of 4.
    bench::print(QStringLiteral("shown_ms_in_process"), QString::number(inside[inside.size() / 2], 'f', 1));
    bench::print(QStringLiteral("max_ms"), QString::number(outside.last(), 'f', 1));
    bench::print(QStringLiteral("ms"), QString::number(outside[outside.size() / 2], 'f', 1));
    return 0;
}

} // namespace

const bench::Register r("startup", "[--exe PROGRAM] [--db FILE] [--runs N]   (start to main window shown, median)", startup);
