#pragma once
// Hands a target to the desktop (browser, mail program). Only http, https and
// mailto links and the program's own help file are ever opened; anything else
// is refused before it reaches the desktop.

#include <QString>
#include <QUrl>
#include <functional>

class QObject;

namespace pk {

// The help manual shipped next to the executable.
inline constexpr const char* kHelpFileName = "pelorapkHelp.html";
QString helpFilePath();

// True for an http/https link with a host, a mailto link with an address, or
// the local help file itself.
bool isAllowedExternal(const QUrl& url);

// Opens an allowed target on the desktop; false when refused or when the
// desktop could not open it.
bool openExternal(const QUrl& url);

// Opens the help manual in the browser; false when it is missing.
bool openHelpFile();

// Opens a workbook the program has just written with the desktop's program for it:
// only an existing file whose name ends in ".xlsx". When it cannot be opened,
// `failed` is told why, in the system's words: at once, or once the desktop's
// opener has given up. Nothing is told after `context` is gone.
void openWorkbook(const QString& path, QObject* context, std::function<void(const QString& reason)> failed);

// Tests: replaces the desktop (nullptr restores it). The opener sees only
// allowed targets.
using ExternalOpener = std::function<bool(const QUrl&)>;
void setExternalOpener(ExternalOpener opener);

} // namespace pk
