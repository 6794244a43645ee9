#include "platform/widgets/desktop.h"

#include <QDesktopServices>

namespace pk {

bool openExternal(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || !(scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                            scheme == QLatin1String("mailto") || url.isLocalFile()))
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace pk
