#pragma once
// Small file helpers every layer that writes a file in place shares.

#include <QString>

namespace pk {

// The system's text for an errno value, in the user's language where it has one.
QString systemErrorText(int err);

// Makes a rename in `dir` survive a power cut. Best effort: the file already has
// its name, whole, and some file systems cannot sync a folder.
void syncFolder(const QString& dir);

} // namespace pk
