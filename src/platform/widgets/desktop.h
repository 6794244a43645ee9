#pragma once
// Hands a target to the desktop (browser, mail program). Only web and mail links
// and local files are ever opened.

#include <QUrl>

namespace pk {

bool openExternal(const QUrl& url);

} // namespace pk
