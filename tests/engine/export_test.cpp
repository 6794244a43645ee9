// The export is all or nothing. A write that fails or is lost at each write of the
// workbook and of the workbook library's temporary files, in turn: the failure is
// told with its reason, the file the player had there stays byte for byte and
// nothing is left beside it; an export that says nothing wrote a workbook that
// reads back whole. And the read-back refuses a damaged workbook.

#include "engine/betoperations.h"
#include "core/files.h"
#include "engine/betview.h"
#include "engine/stages.h"
#include "engine/workbookfile.h"
#include "platform/paths.h"
#include "support/betrows.h"
#include "support/exportfaults.h"
#include "support/quietreport.h"
#include "support/scriptedprompt.h"
#include "support/testdb.h"
#include "support/xlsxread.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <functional>
#include <optional>
#include <zlib.h>

using namespace pk;
using namespace pk::test;

namespace {

constexpr int kIssue = 2026031;
const QString kSheet = QStringLiteral("xl/worksheets/sheet1.xml");
const QString kFailure = QStringLiteral("无法正常导出数据！\r\n");
const QString kIncomplete = QStringLiteral("写出的文件读回时不完整或已损坏。");

using Rows = QList<QList<double>>;

// The bet table as the export orders it.
Rows storedRows(Db& db) {
    Rows rows;
    Query q = db.exec(QStringLiteral("SELECT 序号,总期数,号码1,号码2,号码3,号码4,号码5,买中号码个数 FROM 日志表 "
                                     "ORDER BY 序号 ASC,ID ASC"));
    while (q.next()) {
        QList<double> r;
        for (int c = 0; c < 8; ++c) r << q.value(c).toDouble();
        rows << r;
    }
    return rows;
}

// Read by the tests' own zip reader: the one sheet, every row and cell as stored.
bool holds(const QString& path, const Rows& rows) {
    if (workbookSheetNames(path) != QStringList{QStringLiteral("sheet1")}) return false;
    const auto sheet = readSheet(path, 1);
    if (!sheet || sheet->rows.size() != rows.size()) return false;
    for (int r = 0; r < rows.size(); ++r) {
        if (sheet->rows.value(r).size() != 8) return false;
        for (int c = 0; c < 8; ++c) {
            const QVariant v = sheet->rows[r][c];
            if (v.typeId() != QMetaType::Double || v.toDouble() != rows[r][c]) return false;
        }
    }
    return true;
}

// Everything in a folder, hidden files included.
QStringList entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The owner's, group's and others' access to a file.
QFile::Permissions access(const QString& path) {
    const QFile::Permissions all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                   QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                   QFile::ExeOther;
    return QFile::permissions(path) & all;
}

struct Exported {
    bool ran = false;
    bool failed = false;
    QStringList said;
};

Exported exportTo(Db& db, const QString& path) {
    ScriptedPrompt prompt;
    QuietReport report;
    BetOperations ops(db, prompt, report, report);
    BetPageInputs in;
    in.exportPath = path;
    const OperationResult r = ops.run(BetOperation::Export, in);
    return {r.ran, r.failed, prompt.texts()};
}

// A folder with an earlier workbook at the chosen name, and a private temporary
// folder of its own for the library.
struct Target {
    QTemporaryDir dir;
    QTemporaryDir temp;
    QString path;
    explicit Target(const QByteArray& earlier) : path(dir.filePath(QStringLiteral("第%1期投注号码.xlsx").arg(kIssue))) {
        paths::setPrivateTempDir(temp.path());
        if (!earlier.isEmpty()) writeBytes(path, earlier);
    }
    ~Target() { paths::setPrivateTempDir({}); }
};

// A zip of the given members, stored without compression, with their true CRCs.
QByteArray storedZip(const QList<std::pair<QString, QByteArray>>& members) {
    auto put = [](QByteArray& out, quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.append(char((v >> (8 * i)) & 0xff));
    };
    QByteArray zip, central;
    for (const auto& [name, data] : members) {
        const QByteArray n = name.toUtf8();
        const quint32 crc = crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
        const quint32 offset = quint32(zip.size());
        put(zip, 0x04034b50, 4);
        put(zip, 20, 2);
        put(zip, 0, 2);
        put(zip, 0, 2);  // stored
        put(zip, 0, 4);  // time and date
        put(zip, crc, 4);
        put(zip, quint32(data.size()), 4);
        put(zip, quint32(data.size()), 4);
        put(zip, quint32(n.size()), 2);
        put(zip, 0, 2);
        zip += n + data;
        put(central, 0x02014b50, 4);
        put(central, 20, 2);
        put(central, 20, 2);
        put(central, 0, 2);
        put(central, 0, 2);
        put(central, 0, 4);
        put(central, crc, 4);
        put(central, quint32(data.size()), 4);
        put(central, quint32(data.size()), 4);
        put(central, quint32(n.size()), 2);
        put(central, 0, 2);
        put(central, 0, 2);
        put(central, 0, 2);
        put(central, 0, 2);
        put(central, 0, 4);
        put(central, offset, 4);
        central += n;
    }
    const quint32 at = quint32(zip.size());
    zip += central;
    put(zip, 0x06054b50, 4);
    put(zip, 0, 4);
    put(zip, quint32(members.size()), 2);
    put(zip, quint32(members.size()), 2);
    put(zip, quint32(central.size()), 4);
    put(zip, at, 4);
    put(zip, 0, 2);
    return zip;
}

// The members of a written workbook, inflated, the sheet's XML changed by `edit`,
// stored again with true CRCs: only the read-back of the contents can tell.
QByteArray rebuilt(const QString& workbook, const std::function<void(QByteArray&)>& edit) {
    QList<std::pair<QString, QByteArray>> members;
    for (const QString& m : zipMemberNames(fileBytes(workbook))) {
        QByteArray data = zipMember(workbook, m).value_or(QByteArray());
        if (m == kSheet) edit(data);
        members.append({m, data});
    }
    return storedZip(members);
}

} // namespace

class ExportTest : public QObject {
    Q_OBJECT

    std::optional<TempDb> t_;
    Rows rows_;
    qsizetype cells_ = 0;
    QByteArray earlier_;  // a workbook of other bets, at the chosen name before the export
    QByteArray whole_;    // the export of the table, fault-free
    int writes_ = 0;      // the writes of a fault-free export

    Db& db() { return t_->db; }

private slots:
    void initTestCase() {
        {
            TempDb before = TempDb::make(QStringLiteral("before.db"));
            addBet(before.db, 2026001, {1, 2, 3, 4, 5});
            Target target({});
            QVERIFY(!exportTo(before.db, target.path).failed);
            earlier_ = fileBytes(target.path);
            QVERIFY(holds(target.path, storedRows(before.db)));
        }
        // A realistic table: the 2002 bets of fourteen numbers, a few with hits, and
        // bets of an earlier issue.
        t_.emplace(TempDb::make());
        WriteGeneratedBets(db(), kIssue, EnumerateBets(NumberPick::from({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, {}),
                                                      noProgress(), 0, 0),
                           false);
        for (int i = 0; i < 40; ++i) addBet(db(), kIssue - 1, {1 + i % 18, 2 + i % 18, 3 + i % 18, 4 + i % 18, 5 + i % 18}, i + 1);
        db().exec(QStringLiteral("UPDATE 日志表 SET 买中号码个数=3 WHERE 号码1=2 AND 号码2=4"));
        rows_ = storedRows(db());
        QCOMPARE(rows_.size(), 2042);
        cells_ = rows_.size() * 8;

        // The fault-free export, counted: the seam reaches the workbook and the library's files.
        Target target(earlier_);
        ExportFaults::arm({target.dir.path(), target.temp.path()}, 0, WriteFault::Full);
        const Exported e = exportTo(db(), target.path);
        writes_ = ExportFaults::calls();
        const QStringList files = ExportFaults::files();
        ExportFaults::disarm();
        QVERIFY(!e.failed);
        QVERIFY(holds(target.path, rows_));
        whole_ = fileBytes(target.path);
        QVERIFY2(whole_.size() > 20 * 1024, "tens of kilobytes");
        QVERIFY(writes_ > 10);
        QCOMPARE(files.filter(target.dir.path()).size(), 1);  // the workbook, under its temporary name
        QVERIFY(files.filter(target.temp.path()).size() > 1);
        QVERIFY(!files.first().endsWith(QStringLiteral(".xlsx")));
    }

    void cleanupTestCase() {
        ExportFaults::disarm();
        paths::setPrivateTempDir({});
    }

    // Success: the earlier file replaced by the whole table, nothing left beside it.
    void replacesTheEarlierFile() {
        Target target(earlier_);
        const Exported e = exportTo(db(), target.path);
        QVERIFY(e.ran && !e.failed);
        QVERIFY(e.said.isEmpty());
        QVERIFY(holds(target.path, rows_));
        QCOMPARE(entries(target.dir.path()), QStringList{QFileInfo(target.path).fileName()});
        QCOMPARE(entries(target.temp.path()), QStringList{});
        QCOMPARE(VerifyWorkbookFile(target.path, {kSheet, rows_.size(), cells_}), QString());
    }

    // What an export that was killed left beside the chosen file goes with the next
    // export to that file; other files, of the player or of other exports, stay.
    void leftoversOfAKilledExportGo() {
        Target target(earlier_);
        const QString name = QFileInfo(target.path).fileName();
        const QStringList ours{QStringLiteral(".%1.0badf00d.tmp").arg(name), QStringLiteral(".%1.12345678.tmp").arg(name)};
        const QStringList others{QStringLiteral(".其它.xlsx.0badf00d.tmp"), QStringLiteral(".%1.notours.tmp").arg(name),
                                 QStringLiteral("%1.0badf00d.tmp").arg(name), QStringLiteral(".%1.0badf00d.tmp.bak").arg(name)};
        for (const QString& f : ours + others) writeBytes(target.dir.filePath(f), "half a workbook");
        // A link of that name is not followed, nor removed.
        const QString kept = target.temp.filePath(QStringLiteral("kept"));
        writeBytes(kept, "the player's");
        const QString link = QStringLiteral(".%1.abcdef01.tmp").arg(name);
        QVERIFY(QFile::link(kept, target.dir.filePath(link)));

        QVERIFY(!exportTo(db(), target.path).failed);
        QVERIFY(holds(target.path, rows_));
        QStringList want = others;
        want << link << name;
        want.sort();
        QStringList now = entries(target.dir.path());
        now.sort();
        QCOMPARE(now, want);
        QCOMPARE(fileBytes(kept), QByteArray("the player's"));
    }

    // The workbook takes the place of the file as an overwrite did: with that file's
    // access, through a link to it, and as any new file where there was none.
    void replacesAsAnOverwrite_data() {
        QTest::addColumn<QString>("earlier");  // "file", "link" or "none"
        QTest::newRow("a file of the owner and group") << "file";
        QTest::newRow("a link to the earlier file") << "link";
        QTest::newRow("no earlier file") << "none";
    }
    void replacesAsAnOverwrite() {
        QFETCH(QString, earlier);
        Target target(earlier == QLatin1String("none") ? QByteArray() : earlier_);
        const QString chosen = target.dir.filePath(QStringLiteral("选定.xlsx"));
        const QFile::Permissions kept = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        QFile::Permissions want;
        if (earlier == QLatin1String("none")) {
            // What the system gives any new file here.
            const QString probe = target.temp.filePath(QStringLiteral("probe"));
            writeBytes(probe, "x");
            want = access(probe);
            QFile::remove(probe);
        } else {
            QVERIFY(QFile::setPermissions(target.path, kept));
            want = kept;
            if (earlier == QLatin1String("link")) QVERIFY(QFile::link(target.path, chosen));
            else QVERIFY(QFile::rename(target.path, chosen));
        }
        QVERIFY(!exportTo(db(), chosen).failed);
        QVERIFY(holds(chosen, rows_));
        const QString written = earlier == QLatin1String("link") ? target.path : chosen;
        QCOMPARE(QFileInfo(chosen).isSymLink(), earlier == QLatin1String("link"));
        QCOMPARE(access(written), want);
        QCOMPARE(entries(target.dir.path()).size(), earlier == QLatin1String("link") ? 2 : 1);
    }

    // A full disk, a failing drive and a write lost without a word, at each write in
    // turn, of the workbook and of the library's temporary files alike.
    void faultAtEachWrite_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("at");
        const std::pair<WriteFault, const char*> faults[]{
            {WriteFault::Full, "ENOSPC"}, {WriteFault::IoError, "EIO"}, {WriteFault::Lost, "lost"}};
        for (const auto& [fault, name] : faults)
            for (int at = 1; at <= writes_; ++at) QTest::addRow("%s at write %d", name, at) << int(fault) << at;
    }
    void faultAtEachWrite() {
        QFETCH(int, fault);
        QFETCH(int, at);
        Target target(earlier_);
        ExportFaults::arm({target.dir.path(), target.temp.path()}, at, WriteFault(fault));
        const Exported e = exportTo(db(), target.path);
        QVERIFY(ExportFaults::fired());
        ExportFaults::disarm();
        QVERIFY(e.ran);
        if (!e.failed) {
            // Said nothing: then the workbook is whole.
            QVERIFY(e.said.isEmpty());
            QVERIFY(holds(target.path, rows_));
        } else {
            // The system's words where the error reached the program (a full disk
            // ends in a failed write of the workbook itself); where the library
            // wrote on without a word, what the read-back found.
            QCOMPARE(e.said.size(), 1);
            const QString said = e.said.first();
            switch (WriteFault(fault)) {
            case WriteFault::Full: QCOMPARE(said, kFailure + systemErrorText(ENOSPC)); break;
            case WriteFault::IoError:
                QVERIFY2(said == kFailure + systemErrorText(EIO) || said == kFailure + kIncomplete, qPrintable(said));
                break;
            case WriteFault::Lost: QCOMPARE(said, kFailure + kIncomplete); break;
            }
            QCOMPARE(fileBytes(target.path), earlier_);
        }
        QCOMPARE(entries(target.dir.path()), QStringList{QFileInfo(target.path).fileName()});
        QCOMPARE(entries(target.temp.path()), QStringList{});
    }

    // No room in the chosen folder at all, the library's own folder elsewhere: the
    // earlier file is not truncated first; with no earlier file, none is left.
    void noRoomForTheWorkbook_data() {
        QTest::addColumn<bool>("earlier");
        QTest::newRow("over an earlier workbook") << true;
        QTest::newRow("a new file") << false;
    }
    void noRoomForTheWorkbook() {
        QFETCH(bool, earlier);
        Target target(earlier ? earlier_ : QByteArray());
        ExportFaults::arm({target.dir.path()}, 1, WriteFault::Full);
        const Exported e = exportTo(db(), target.path);
        ExportFaults::disarm();
        QVERIFY(e.failed);
        QCOMPARE(e.said, QStringList{kFailure + systemErrorText(ENOSPC)});
        QCOMPARE(entries(target.dir.path()), earlier ? QStringList{QFileInfo(target.path).fileName()} : QStringList{});
        if (earlier) QCOMPARE(fileBytes(target.path), earlier_);
    }

    // The read-back takes a whole workbook and refuses every damaged one, whether the
    // zip container, a CRC or only the contents give it away.
    void readBackRefusesDamage_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("moreRows");  // rows expected beyond those written
        QTest::addColumn<int>("moreCells");
        QTest::addColumn<bool>("whole");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("whole.xlsx"));
        writeBytes(path, whole_);
        const auto sheet = zipEntry(whole_, kSheet);
        QVERIFY(sheet && sheet->method == 8 && sheet->compressedSize > 8192);
        const qsizetype mid = sheet->data + sheet->compressedSize / 2;
        auto changed = [&](const std::function<void(QByteArray&)>& f) {
            QByteArray b = whole_;
            f(b);
            return b;
        };
        QTest::newRow("whole") << whole_ << 0 << 0 << true;
        QTest::newRow("a row short") << whole_ << 1 << 8 << false;
        QTest::newRow("a cell short") << whole_ << 0 << 1 << false;
        QTest::newRow("empty") << QByteArray() << 0 << 0 << false;
        QTest::newRow("cut by a byte") << whole_.chopped(1) << 0 << 0 << false;
        QTest::newRow("cut in the sheet") << whole_.left(mid) << 0 << 0 << false;
        QTest::newRow("a byte of the sheet changed") << changed([&](QByteArray& b) { b[mid] = char(b[mid] ^ 0x5a); }) << 0 << 0
                                                     << false;
        QTest::newRow("a block of the sheet lost")
            << changed([&](QByteArray& b) { b.replace(mid - 2048, 4096, QByteArray(4096, '\0')); }) << 0 << 0 << false;
        // The data as written, only its CRC differs: the CRC check alone sees it.
        QTest::newRow("the sheet's CRC wrong") << changed([&](QByteArray& b) {
            for (qsizetype at : {sheet->local + 14, sheet->central + 16}) b[at] = char(b[at] ^ 0x01);
        }) << 0 << 0 << false;
        // Stored again with true CRCs: only the contents tell.
        QTest::newRow("stored again, whole") << rebuilt(path, [](QByteArray&) {}) << 0 << 0 << true;
        QTest::newRow("the sheet's XML cut") << rebuilt(path, [](QByteArray& x) { x.chop(x.size() / 3); }) << 0 << 0 << false;
        QTest::newRow("the sheet's last rows missing") << rebuilt(path, [](QByteArray& x) {
            const qsizetype from = x.lastIndexOf("<row ", x.lastIndexOf("<row ") - 1);
            x.remove(from, x.indexOf("</sheetData>") - from);
        }) << 0 << 0 << false;
        // Every row and cell still there, a block after them lost to zeros: only the XML check sees it.
        QTest::newRow("zeros after the rows") << rebuilt(path, [](QByteArray& x) {
            x.replace(x.indexOf("</sheetData>") + 12, 8, QByteArray(8, '\0'));
        }) << 0 << 0 << false;
    }
    void readBackRefusesDamage() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, moreRows);
        QFETCH(int, moreCells);
        QFETCH(bool, whole);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("written.xlsx"));
        writeBytes(path, bytes);
        const QString said = VerifyWorkbookFile(path, {kSheet, rows_.size() + moreRows, cells_ + moreCells});
        QCOMPARE(said, whole ? QString() : kIncomplete);
    }
};

QTEST_GUILESS_MAIN(ExportTest)
#include "export_test.moc"
