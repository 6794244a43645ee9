#pragma once
// The program's own user-scope settings store (in place of a registry).
// Tests point it at a temporary file with setLocation().

#include <QString>
#include <QVariant>

namespace pk::settings {

// An INI file under the user's configuration folder unless overridden.
QString location();
void setLocation(const QString& iniPath);

QVariant value(const QString& key, const QVariant& fallback = {});
void setValue(const QString& key, const QVariant& v);

// Defaults of the settings other parts read.
QString historyServer();   // base address of the history download
QString newsTarget();
QString chatEndpoint();
QString contactAccount();
QString mailAddress();

} // namespace pk::settings
