#include "engine/workbookfile.h"

#include "core/files.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

namespace pk {

namespace {

const QString kIncomplete = QStringLiteral("写出的文件读回时不完整或已损坏。");

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

quint64 littleEndian(const QByteArray& d, int at, int bytes) {
    quint64 v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<quint8>(d[at + i]);
    return v;
}

// Checks that an XML text is whole, and counts the rows and cells of a sheet on
// the way: one root element, every element closed in order, no NUL byte. Text and
// attribute values are taken as they stand, so a sheet of megabytes takes some
// tens of milliseconds, where a full parse took half a second.
bool wellFormed(std::string_view xml, qsizetype* rows, qsizetype* cells) {
    std::vector<std::string_view> open;
    bool root = false;
    size_t at = 0;
    while (at < xml.size()) {
        const size_t lt = std::min(xml.find('<', at), xml.size());
        const std::string_view text = xml.substr(at, lt - at);
        if (text.find('\0') != std::string_view::npos) return false;
        // Outside the root only white space.
        if (open.empty() && text.find_first_not_of(" \t\r\n") != std::string_view::npos) return false;
        if (lt == xml.size()) break;
        const std::string_view rest = xml.substr(lt);
        // Where the construct opened by `begin` ends: the last character of `end`.
        const auto closedBy = [&rest](std::string_view begin, std::string_view end) {
            const size_t f = rest.find(end, begin.size());
            return f == std::string_view::npos ? f : f + end.size() - 1;
        };
        size_t close = std::string_view::npos;
        if (rest.starts_with("<?")) {
            close = closedBy("<?", "?>");
        } else if (rest.starts_with("<!--")) {
            close = closedBy("<!--", "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            if (open.empty()) return false;
            close = closedBy("<![CDATA[", "]]>");
        } else {
            // A tag: its name, then attributes whose quoted values may hold '>'.
            const bool ending = rest.starts_with("</");
            const size_t from = ending ? 2 : 1;
            const size_t nameEnd = std::min(rest.find_first_of(" \t\r\n/>", from), rest.size());
            const std::string_view name = rest.substr(from, nameEnd - from);
            if (name.empty()) return false;
            char quote = 0;
            for (size_t i = nameEnd; i < rest.size() && close == std::string_view::npos; ++i) {
                const char c = rest[i];
                if (c == '\0') return false;
                if (quote) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    close = i;
                }
            }
            if (close == std::string_view::npos) return false;
            if (ending) {
                if (open.empty() || open.back() != name) return false;
                open.pop_back();
            } else {
                if (open.empty() && root) return false;  // a second root
                root = true;
                if (rest[close - 1] != '/') open.push_back(name);
                if (rows && name == "row") ++*rows;
                else if (cells && name == "c") ++*cells;
            }
        }
        if (close == std::string_view::npos) return false;  // never closed
        at = lt + close + 1;
    }
    return root && open.empty();
}

// One member, the current one of `zip`: inflated to its stored size, its CRC checked.
bool readMember(unzFile zip, const unz_file_info64& info, QByteArray* out) {
    if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    ZPOS64_T total = 0;
    int n = 0;
    while ((n = unzReadCurrentFile(zip, chunk.data(), static_cast<unsigned>(chunk.size()))) > 0) {
        total += static_cast<ZPOS64_T>(n);
        if (out) out->append(chunk.constData(), n);
    }
    // The CRC is compared when the member is closed, once all of it was read.
    const int closed = unzCloseCurrentFile(zip);
    return n == 0 && closed == UNZ_OK && total == info.uncompressed_size;
}

} // namespace

StagedFile::StagedFile(const QString& target) : target_(target) {
    // A link stays a link: the workbook takes the place of the file it points to.
    const QFileInfo chosen(target);
    if (chosen.isSymLink()) {
        const QString end = chosen.canonicalFilePath();  // empty for a link to nothing
        target_ = end.isEmpty() ? chosen.symLinkTarget() : end;
    }
    const QFileInfo t(target_);
    struct stat earlier {};
    const bool replaces = ::stat(encoded(target_).constData(), &earlier) == 0;
    // A file the player may not overwrite stays as it is, as it did when it was written in place.
    if (replaces && S_ISREG(earlier.st_mode) && ::access(encoded(target_).constData(), W_OK) != 0) {
        error_ = systemErrorText(errno);
        return;
    }
    // Named after the target, so that one left by an export that was killed is
    // recognised and removed by the next export to that file, and short enough for
    // a folder's names whatever the target's length.
    const QString stem = t.fileName().left(40);
    const QDir folder = t.absoluteDir();
    const QRegularExpression leftover(QStringLiteral("^\\.%1\\.[0-9a-f]{8}\\.tmp$").arg(QRegularExpression::escape(stem)));
    for (const QFileInfo& f : folder.entryInfoList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden | QDir::System))
        if (!f.isSymLink() && leftover.match(f.fileName()).hasMatch()) ::unlink(encoded(f.absoluteFilePath()).constData());
    for (int attempt = 0; attempt < 100; ++attempt) {
        // One pass: a "%2" in the file's own name stays as it is.
        const QString name = QStringLiteral(".%1.%2.tmp")
                                 .arg(stem, QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        const QString path = folder.filePath(name);
        const int fd = ::open(encoded(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            error_ = systemErrorText(errno);
            return;
        }
        // The workbook keeps the access of the file it replaces, as an overwrite did.
        if (replaces) ::fchmod(fd, earlier.st_mode & 07777);
        ::close(fd);
        temp_ = path;
        return;
    }
    error_ = systemErrorText(EEXIST);
}

StagedFile::~StagedFile() {
    if (!temp_.isEmpty() && !committed_) ::unlink(encoded(temp_).constData());
}

QString StagedFile::commit() {
    if (temp_.isEmpty()) return error_;
    const QByteArray temp = encoded(temp_);
    const int fd = ::open(temp.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return systemErrorText(errno);
    int err = ::fsync(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && !err) err = errno;
    if (err) return systemErrorText(err);
    if (::rename(temp.constData(), encoded(target_).constData()) != 0) return systemErrorText(errno);
    committed_ = true;
    syncFolder(QFileInfo(target_).absolutePath());
    return {};
}

QString VerifyWorkbookFile(const QString& path, const WorkbookContent& expected) {
    // The container's end record closes the file, right after the central directory:
    // the zip reader looks for it near the end and would take a file cut inside it.
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return kIncomplete;
        const qint64 size = f.size();
        if (size < 22 || !f.seek(size - 22)) return kIncomplete;
        const QByteArray end = f.read(22);
        if (end.size() != 22 || littleEndian(end, 0, 4) != 0x06054b50 || littleEndian(end, 20, 2) != 0 ||
            littleEndian(end, 16, 4) + littleEndian(end, 12, 4) != static_cast<quint64>(size - 22))
            return kIncomplete;
    }
    const QByteArray file = encoded(path);
    unzFile zip = unzOpen64(file.constData());
    if (!zip) return kIncomplete;
    struct Closer {
        unzFile z;
        ~Closer() { unzClose(z); }
    } closer{zip};

    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK || global.number_entry == 0) return kIncomplete;
    bool sheetSeen = false;
    ZPOS64_T members = 0;
    for (int at = unzGoToFirstFile(zip); at != UNZ_END_OF_LIST_OF_FILE; at = unzGoToNextFile(zip)) {
        if (at != UNZ_OK) return kIncomplete;
        ++members;
        unz_file_info64 info{};
        char name[512];
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            return kIncomplete;
        const QString member = QString::fromUtf8(name);
        const bool xml = member.endsWith(QLatin1String(".xml")) || member.endsWith(QLatin1String(".rels"));
        QByteArray bytes;
        if (!readMember(zip, info, xml ? &bytes : nullptr)) return kIncomplete;
        if (!xml) continue;
        const bool sheet = member == expected.sheetMember;
        qsizetype rows = 0, cells = 0;
        if (!wellFormed({bytes.constData(), size_t(bytes.size())}, sheet ? &rows : nullptr, sheet ? &cells : nullptr))
            return kIncomplete;
        if (sheet) {
            if (rows != expected.rows || cells != expected.cells) return kIncomplete;
            sheetSeen = true;
        }
    }
    if (members != global.number_entry || !sheetSeen) return kIncomplete;
    return {};
}

} // namespace pk
