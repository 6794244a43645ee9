#include "platform/widgets/desktop.h"

#include "platform/paths.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <memory>

namespace pk {

namespace {
ExternalOpener& opener() {
    static ExternalOpener o;
    return o;
}

bool isHelpFile(const QUrl& url) {
    if (!url.isLocalFile() || url.hasQuery() || url.hasFragment()) return false;
    const QFileInfo target(url.toLocalFile());
    const QFileInfo help(helpFilePath());
    if (!target.exists() || !help.exists()) return false;
    // The same file, also when reached through a link or a relative path.
    return target.canonicalFilePath() == help.canonicalFilePath();
}
} // namespace

QString helpFilePath() {
    return QDir(paths::programDir()).filePath(QString::fromLatin1(kHelpFileName));
}

bool isAllowedExternal(const QUrl& url) {
    if (!url.isValid() || url.isRelative()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty() && url.userInfo().isEmpty();
    if (scheme == QLatin1String("mailto")) {
        const QString to = url.path();
        return !to.isEmpty() && to.contains(QLatin1Char('@')) && !to.contains(QLatin1Char(':'));
    }
    if (scheme == QLatin1String("file")) return isHelpFile(url);
    return false;
}

bool openExternal(const QUrl& url) {
    if (!isAllowedExternal(url)) return false;
    if (opener()) return opener()(url);
    return QDesktopServices::openUrl(url);
}

bool openHelpFile() {
    const QString path = helpFilePath();
    if (!QFileInfo::exists(path)) return false;
    return openExternal(QUrl::fromLocalFile(path));
}

void openWorkbook(const QString& path, QObject* context, std::function<void(const QString& reason)> failed) {
    const QFileInfo f(path);
    if (!f.isFile() || f.suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0) {
        failed(QStringLiteral("不是一个可以打开的工作簿文件"));
        return;
    }
    const QString noProgram = QStringLiteral("系统中没有可以打开 .xlsx 文件的程序");
    const QUrl url = QUrl::fromLocalFile(f.absoluteFilePath());
    if (opener()) {
        if (!opener()(url)) failed(noProgram);
        return;
    }
    // The desktop's opener only says whether it started; whether it found a program
    // for the file it tells on its way out. So it runs under us, watched.
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (launcher.isEmpty()) {
        if (!QDesktopServices::openUrl(url)) failed(noProgram);
        return;
    }
    // Its error output goes to a file, not a pipe: the program it starts inherits it
    // and must not die writing to a pipe nobody reads any more.
    auto errors = std::make_shared<QTemporaryFile>();
    if (!errors->open()) errors.reset();
    // Never killed, so never owned by a window: the desktop's program may run under
    // it until the player closes the workbook.
    auto* process = new QProcess();
    process->setProgram(launcher);
    process->setArguments({f.absoluteFilePath()});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(errors ? errors->fileName() : QProcess::nullDevice());
    QPointer<QObject> watcher(context);
    // Once started, the opener holds the file open: its name can go at once.
    QObject::connect(process, &QProcess::started, process, [errors] {
        if (errors) QFile::remove(errors->fileName());
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, watcher, failed](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart) return;
        if (watcher) failed(process->errorString());
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, errors, watcher, failed](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (status == QProcess::NormalExit && code == 0) return;
                         if (!watcher) return;
                         // Its last line says why; the lines before it trace its search for a program.
                         QString said;
                         const QStringList lines =
                             errors ? QString::fromLocal8Bit(errors->readAll()).split(QLatin1Char('\n')) : QStringList();
                         for (auto l = lines.crbegin(); l != lines.crend() && said.isEmpty(); ++l) said = l->trimmed();
                         if (said.isEmpty())
                             said = QStringLiteral("%1 退出代码 %2").arg(QFileInfo(process->program()).fileName()).arg(code);
                         failed(said);
                     });
    process->start();
}

void setExternalOpener(ExternalOpener o) { opener() = std::move(o); }

} // namespace pk
