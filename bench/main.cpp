/*
 * Runs one named benchmark command. Register constructors fill a name-to-entry map, and main picks
 * the entry named by the first argument. main creates a QApplication only when that command is
 * marked for widgets, and a plain QCoreApplication otherwise. It then gathers the "--key value"
 * arguments into Args, runs the command and returns its result as the exit code. print writes
 * name=value lines to stdout, and readSource reads files under PK_SOURCE_DIR.
 */
#include "bench.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QVariant>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>

namespace bench {

namespace {
struct Entry {
    QString usage;
    Command run;
    Gui gui = Gui::None;
};
// The map is a function-local static, so it is built on first use. That lets Register constructors
// running during static initialisation in any file reach it, whatever order those files initialise
// in.
std::map<QString, Entry>& commands() {
    static std::map<QString, Entry> c;
    return c;
}
} // namespace

Register::Register(const char* name, const char* usage, Command run, Gui gui) {
    // A second registration under the same name replaces the first one.
    commands()[QString::fromUtf8(name)] = Entry{QString::fromUtf8(usage), std::move(run), gui};
}

void print(const QString& name, const QVariant& value) {
    std::printf("%s=%s\n", qPrintable(name), qPrintable(value.toString()));
    // Flushed at once, so a reader on a pipe sees each value as soon as it is printed.
    std::fflush(stdout);
}

// Converts nanoseconds to milliseconds: 2,500,000 ns gives 2.5.
double msSince(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

QString readSource(const QString& relativePath) {
    QFile f(QStringLiteral(PK_SOURCE_DIR "/") + relativePath);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + relativePath.toStdString());
    return QString::fromUtf8(f.readAll());
}

} // namespace bench

namespace {
// The widget commands need a QApplication; the others stay on QtCore.
bool wantsWidgets(int argc, char** argv) {
    // This runs before any application object exists, so it reads the raw argv and decodes the
    // command name with the local 8-bit encoding.
    if (argc < 2) return false;
    auto& cmds = bench::commands();
    auto it = cmds.find(QString::fromLocal8Bit(argv[1]));
    return it != cmds.end() && it->second.gui == bench::Gui::Widgets;
}
} // namespace

int main(int argc, char** argv) {
    std::unique_ptr<QCoreApplication> app;
    if (wantsWidgets(argc, argv))
        app = std::make_unique<QApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    const QStringList a = app->arguments();
    auto& cmds = bench::commands();
    // With no command or an unknown one, the usage text lists every registered command in name
    // order and the exit code is 2.
    if (a.size() < 2 || !cmds.count(a[1])) {
        std::fprintf(stderr, "usage: pelorapk-bench COMMAND [--option value ...]\n");
        for (const auto& [name, e] : cmds) std::fprintf(stderr, "  %s %s\n", qPrintable(name), qPrintable(e.usage));
        return 2;
    }
    bench::Args args;
    for (int i = 2; i < a.size(); ++i) {
        if (!a[i].startsWith(QStringLiteral("--"))) continue;
        const QString key = a[i].mid(2);
        // Example: "--n 5 --quick" gives n="5" and quick="". A word that follows no key is
        // skipped, and a value that begins with "--" cannot be given.
        const bool hasValue = i + 1 < a.size() && !a[i + 1].startsWith(QStringLiteral("--"));
        args.values[key] = hasValue ? a[++i] : QString();
    }
    try {
        // The count check above guarantees that operator[] finds an existing entry here and
        // inserts nothing.
        return cmds[a[1]].run(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pelorapk-bench: %s\n", e.what());
        return 1;
    }
}
