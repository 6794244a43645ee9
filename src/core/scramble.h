#pragma once
// Some text constants are stored scrambled and turned into plain text when used.
// Scrambling is not protection: nothing secret is ever stored this way.

#include <QString>

namespace pk {

// mode 0 unscrambles (needs a key of exactly 8 characters, else gives ""),
// any other mode scrambles. Works on Unicode code points; the key's characters are never read.
QString ScrambleText(const QString& text, int mode, const QString& key);

inline constexpr int kScrambleShift = 7;

// The stored constants, unscrambled.
namespace stored {
QString mainDatabaseName();      // file name of the history database
QString backupDatabaseName();    // file name of its backup copy
// Both files in a program folder.
QString mainDatabasePath(const QString& programDir);
QString backupDatabasePath(const QString& programDir);
QString connectionPrefix();      // before the database path in the connection text
QString connectionSuffix();      // after it
QString lockLimitKey();          // settings key of the engine's lock limit
QString captionSuffix();
QString singleInstanceMessage();
QString bothMissingMessage();
QString shellVerb();
QString newsTarget();            // the settings key of the news target
QString contactAccount();        // the settings key of the contact account
} // namespace stored

} // namespace pk
