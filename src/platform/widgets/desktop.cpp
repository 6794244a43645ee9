#include "platform/widgets/desktop.h"

#include "platform/paths.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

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

bool openWorkbook(const QString& path) {
    const QFileInfo f(path);
    if (!f.isFile() || f.suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0) return false;
    const QUrl url = QUrl::fromLocalFile(f.absoluteFilePath());
    if (opener()) return opener()(url);
    return QDesktopServices::openUrl(url);
}

void setExternalOpener(ExternalOpener o) { opener() = std::move(o); }

} // namespace pk
