#include "engine/betview.h"

#include "core/files.h"
#include "engine/betedit.h"
#include "engine/workbookfile.h"
#include "platform/paths.h"

#include <QFile>
#include <xlsxwriter.h>

#include <cerrno>

namespace pk {

namespace {

const QString kColumns = QStringLiteral("序号,总期数,号码1,号码2,号码3,号码4,号码5,买中号码个数");

QString BetViewSql(bool empty) {
    // 99999 is no issue: the grid keeps its columns and shows no row. The key comes
    // last, for the grid's edits; the grid does not show it.
    return empty ? QStringLiteral("SELECT %1,ID FROM 日志表 WHERE 总期数=99999 ORDER BY 总期数 ASC,序号 ASC,ID ASC").arg(kColumns)
                 : QStringLiteral("SELECT %1,ID FROM 日志表 ORDER BY 总期数 ASC,序号 ASC,ID ASC").arg(kColumns);
}

} // namespace

void ShowBetRecords(GridModel& model, Db& db, bool empty) { model.setSource(db, BetViewSql(empty)); }

void ShowBetRecords(BetGridModel& model, Db& db, bool empty) { model.setSource(db, BetViewSql(empty)); }

const std::array<BetColumnFormat, 8>& BetGridFormat() {
    static const std::array<BetColumnFormat, 8> f{{
        {u"序号", 780, 0x00C0FFFFu},
        {u"总期数", 1000, 0x00C0FFFFu},
        {u"号码1", 800, std::nullopt},
        {u"号码2", 800, std::nullopt},
        {u"号码3", 800, std::nullopt},
        {u"号码4", 800, std::nullopt},
        {u"号码5", 800, std::nullopt},
        {u"买中号码个数", 1300, 0x00C0FFFFu},
    }};
    return f;
}

void DeleteBetRecords(Db& db) {
    Transaction t(db);
    db.exec(QStringLiteral("DELETE FROM 日志表"));
    t.commit();
}

QString ExportBetsToWorkbook(Db& db, const QString& path) {
    if (path.isEmpty()) return QStringLiteral("没有选定要导出的文件。");
    Query q;
    try {
        q = db.exec(QStringLiteral("SELECT %1 FROM 日志表 ORDER BY 序号 ASC,ID ASC").arg(kColumns));
    } catch (const DbError& e) {
        return e.message();
    }

    // The workbook is built beside the chosen file and takes its name only once it
    // has been read back whole; until then an earlier file there stays as it was.
    StagedFile staged(path);
    if (!staged.error().isEmpty()) return staged.error();

    // Rows go out in order, so the sheet need not be held in memory.
    const QByteArray tmp = QFile::encodeName(paths::privateTempDir());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmp.isEmpty() ? nullptr : const_cast<char*>(tmp.constData());
    const QByteArray file = QFile::encodeName(staged.tempPath());
    // The library passes over failed writes of its temporary files; what errno
    // holds afterwards may name the cause when the read-back finds the workbook short.
    errno = 0;
    lxw_workbook* wb = workbook_new_opt(file.constData(), &options);
    if (!wb) return errno ? systemErrorText(errno) : QStringLiteral("无法建立工作簿。");
    lxw_worksheet* ws = workbook_add_worksheet(wb, "sheet1");
    QString failure;
    if (!ws) failure = errno ? systemErrorText(errno) : QStringLiteral("无法建立工作表。");
    WorkbookContent written{QStringLiteral("xl/worksheets/sheet1.xml"), 0, 0};
    try {
        for (lxw_row_t row = 0; failure.isEmpty() && q.next(); ++row) {
            const qsizetype cellsBefore = written.cells;
            for (int c = 0; c < 8; ++c) {
                const QVariant v = q.value(c);
                if (v.isNull()) continue;
                bool ok = false;
                const double d = v.toDouble(&ok);
                const lxw_error err = ok ? worksheet_write_number(ws, row, static_cast<lxw_col_t>(c), d, nullptr)
                                         : worksheet_write_string(ws, row, static_cast<lxw_col_t>(c),
                                                                  v.toString().toUtf8().constData(), nullptr);
                if (err != LXW_NO_ERROR) {
                    failure = QString::fromUtf8(lxw_strerror(err));
                    break;
                }
                ++written.cells;
            }
            if (written.cells > cellsBefore) ++written.rows;  // a row without a cell is not in the sheet
        }
    } catch (const DbError& e) {
        failure = e.message();  // the workbook is still closed below
    }
    const int rowsError = errno;
    // Closing writes the file: its failure is a failure of the export.
    const lxw_error closed = workbook_close(wb);
    const int closeError = errno;
    if (!failure.isEmpty()) return failure;
    if (closed != LXW_NO_ERROR)
        return closeError ? systemErrorText(closeError) : QString::fromUtf8(lxw_strerror(closed));
    if (const QString bad = VerifyWorkbookFile(staged.tempPath(), written); !bad.isEmpty()) {
        // The library wrote its rows on and closed without a word; a write error it
        // left in errno, before the close cleared it, is the cause the player is told.
        for (const int err : {closeError, rowsError})
            if (err == ENOSPC || err == EDQUOT || err == EIO || err == EFBIG) return systemErrorText(err);
        return bad;
    }
    return staged.commit();
}

QString ComposeOperationTip(const QString& oldText, const QString& text, bool prepend) {
    return prepend ? text + QStringLiteral("\r\n\r\n") + oldText : text + QStringLiteral("\r\n\r\n");
}

} // namespace pk
