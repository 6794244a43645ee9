#pragma once
// Where the program's files live. Tests set their own folders.

#include <QString>

namespace pk::paths {

// The folder of the executable (where the databases ship), unless overridden.
QString programDir();
void setProgramDir(const QString& dir);

// A private per-user folder for temporary files, created with owner-only
// permissions; ends with a separator. Empty when it cannot be made safe.
QString privateTempDir();
void setPrivateTempDir(const QString& dir);

} // namespace pk::paths
