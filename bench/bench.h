#pragma once
// pelorapk-bench: one subcommand per workload; each prints name=value lines, including ms=.

#include <QElapsedTimer>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

namespace bench {

// Options as --name value pairs.
struct Args {
    QMap<QString, QString> values;
    QString get(const QString& name, const QString& fallback = {}) const { return values.value(name, fallback); }
    bool has(const QString& name) const { return values.contains(name); }
};

using Command = std::function<int(const Args&)>;

// Registers a subcommand; used from each bench_*.cpp through a static object.
// A command that shows widgets registers with Gui::Widgets and runs under a
// QApplication (start the bench with QT_QPA_PLATFORM=offscreen).
enum class Gui { None, Widgets };
struct Register {
    Register(const char* name, const char* usage, Command run, Gui gui = Gui::None);
};

void print(const QString& name, const QVariant& value);
double msSince(const QElapsedTimer& t);
// A file of the source tree; throws std::runtime_error when it cannot be read.
QString readSource(const QString& relativePath);

} // namespace bench
