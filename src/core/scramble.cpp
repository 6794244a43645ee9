/*
 * Converts text by reversing its Unicode code points and shifting each by kScrambleShift, and
 * keeps a set of constants in shifted form that are converted back on each call. The `stored`
 * functions each pass their literal to `plain`, which always unscrambles, and the two path
 * functions join a folder with a file name. Nothing is cached, so every call redoes the
 * conversion.
 */
#include "core/scramble.h"

#include <QList>

namespace pk {

QString ScrambleText(const QString& text, int mode, const QString& key) {
    // Only the low 16 bits of `mode` count: 0x10000 unscrambles, like 0.
    const bool scramble = (mode & 0xFFFF) != 0;
    // Only the key's length is checked, so any 8-character key works for unscrambling.
    if (!scramble && key.size() != 8) return {};
    // Unscrambling adds uint(-7), which wraps modulo 2^32 and so subtracts 7.
    const uint shift = scramble ? uint(kScrambleShift) : uint(-kScrambleShift);  // wraps like the subtraction
    const QList<uint> codes = text.toUcs4();
    QList<uint> out;
    out.reserve(codes.size());
    // Reversed order plus shift: "AB" scrambled becomes "BA", then +7 gives "IH"; unscrambling
    // "IH" reverses to "HI", then -7 gives "AB".
    for (auto it = codes.crbegin(); it != codes.crend(); ++it) out.append(*it + shift);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(out.constData()), out.size());
}

namespace stored {

namespace {
// The 8-character key meets the length rule in ScrambleText, so the result is never empty for that
// reason.
QString plain(const char32_t* s) {
    return ScrambleText(QString::fromUcs4(s), 0, QStringLiteral("pelorapk"));
}
} // namespace

QString mainDatabaseName() { return plain(U"\U00000069\U0000006B\U00000035\U00000068\U0000007B\U00000068\U0000004B\U00000072\U00000077\U00000068\U00000079\U00000076\U00000073\U0000006C\U00000077"); }
QString backupDatabaseName() { return plain(U"\U00000072\U00000068\U00000069\U00000035\U00000068\U0000007B\U00000068\U0000004B\U00000072\U00000077\U00000068\U00000079\U00000076\U00000073\U0000006C\U00000077"); }
QString connectionPrefix() { return plain(U"\U00000041\U0000006C\U00000073\U00000070\U0000006D"); }
QString connectionSuffix() { return plain(U"\U0000007E\U00000079\U00000044\U0000006C\U0000006B\U00000076\U00000074\U00000046"); }
QString lockLimitKey() { return plain(U"\U0000006C\U00000073\U00000070\U0000004D\U00000079\U0000006C\U00000057\U0000007A\U00000072\U0000006A\U00000076\U00000053\U0000007F\U00000068\U00000054\U00000036\U0000006C\U00000075\U00000070\U0000006E\U00000075\U0000006C"); }
QString captionSuffix() { return plain(U"\U00006252\U000052B0\U00006CEF\U0000629C\U0000003C\U00009010\U00000039\U00000039\U00000027\U00000034\U00000027"); }
QString singleInstanceMessage() { return plain(U"\U0000FF08\U00004E34\U00008853\U00008FD7\U0000572F\U00007ED6\U00005DF9\U00005E96\U00007A12"); }
QString bothMissingMessage() { return plain(U"\U0000FF08\U00005E96\U00007A12\U00006733\U000088CC\U00005B90\U000065B7\U000091D4\U00008BFE\U0000FF13\U00005938\U00004E29\U00005DF9\U00009104\U00004F04\U0000590E\U0000517D\U000053D1\U00004EFD\U0000658E\U00005E9A\U00006375\U00006577"); }
QString shellVerb() { return plain(U"\U00000075\U0000006C\U00000077\U00000076"); }
QString newsTarget() { return plain(U"\U0000007A\U0000007E\U0000006C\U00000075\U00000036\U0000007A\U00000072\U00000075\U00000070\U00000073"); }
QString contactAccount() { return plain(U"\U0000007B\U00000075\U0000007C\U00000076\U0000006A\U0000006A\U00000068\U00000036\U0000007A\U00000072\U00000075\U00000070\U00000073"); }

// `programDir` is used as given, so "C:/pk" gives "C:/pk/" followed by the name, and a trailing
// slash is doubled.
QString mainDatabasePath(const QString& programDir) { return programDir + QLatin1Char('/') + mainDatabaseName(); }
QString backupDatabasePath(const QString& programDir) { return programDir + QLatin1Char('/') + backupDatabaseName(); }

} // namespace stored

} // namespace pk
