/*
 * Builds a fresh SQLite database from schema and content SQL text, then fills its history from a
 * draw text. SplitSqlStatements cuts SQL text into statements, which BuildShippedDatabase runs
 * inside one transaction. ImportHistoryText first stores the text's first draw through the
 * manual-entry validation. It then repeats the download import until a pass adds nothing.
 */
#include "history/shipped.h"

#include "history/attributes.h"
#include "history/download.h"
#include "history/drawentry.h"
#include "platform/db.h"
#include "platform/numbertext.h"

#include <QRegularExpression>

#include <QFile>
#include <QStringList>

namespace pk {

// A statement ends at a line whose trimmed text ends with ';'. Raw lines are kept, so indentation
// inside a statement stays. Example: "a\nb;\n-- x\nc" gives "a\nb;" and "c".
QStringList SplitSqlStatements(const QString& text) {
    QStringList out;
    QString cur;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        QString line = raw.trimmed();
        // Only whole-line comments are dropped; a "--" after code stays in the statement.
        if (line.isEmpty() || line.startsWith(QStringLiteral("--"))) continue;
        cur += raw + QLatin1Char('\n');
        if (line.endsWith(QLatin1Char(';'))) {
            out << cur.trimmed();
            cur.clear();
        }
    }
    // Text after the last ';' still counts as one statement.
    if (!cur.trimmed().isEmpty()) out << cur.trimmed();
    return out;
}

void BuildShippedDatabase(const QString& path, const QString& schemaSql, const QString& contentSql) {
    QFile::remove(path);
    const QString conn = QStringLiteral("pk-build");
    {
        Db db = Db::create(path, conn);
        // The commit is reached only when every statement has run without throwing.
        Transaction t(db);
        for (const QString& s : SplitSqlStatements(schemaSql)) db.exec(s);
        for (const QString& s : SplitSqlStatements(contentSql)) db.exec(s);
        t.commit();
    }
    // The connection is closed only after the scope ends and the Db using it is gone.
    Db::closeConnection(conn);
}

int ImportHistoryText(Db& db, const QString& text) {
    NumberAttributes attributes;
    if (!LoadNumberAttributes(db, attributes)) throw std::runtime_error("号码特性 lacks its 22 rows");

    // The first draw goes in as typed into the entry boxes: nothing precedes it to import it by.
    QStringList fields;
    // Blank lines are skipped; the first line with any fields is taken as the first draw.
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        fields = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (!fields.isEmpty()) break;
    }
    // An issue plus five numbers are needed; extra fields are ignored.
    if (fields.size() < 6) throw std::runtime_error("the history text does not start with a draw");
    ManualDrawInput first;
    first.issue = fields[0];
    for (size_t i = 0; i < 5; ++i) first.numbers[i] = fields[static_cast<qsizetype>(i) + 1];
    if (!ValidateManualDraw(first)) throw std::runtime_error("the first draw of the history text is not valid");
    DrawNumbers numbers{};
    for (size_t i = 0; i < 5; ++i) numbers[i] = LeadingNumber32(first.numbers[i]);
    QString error;
    if (!SaveDrawRecord(db, attributes, LeadingNumber32(first.issue), numbers, &error))
        throw std::runtime_error(("cannot store the first draw: " + error).toStdString());

    // Each pass reaches 3000 issue numbers past the latest stored one.
    const DrawText drawText(NormalizeDrawText(text));
    // The loop ends on the first pass that adds nothing; a pass that fails or aborts throws
    // instead.
    for (;;) {
        const ImportResult r = ImportDrawText(db, attributes, drawText);
        if (r.failed > 0 || r.aborted) throw std::runtime_error(("cannot store the history: " + r.error).toStdString());
        if (r.added == 0) break;
    }
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM 历史记录"), {}, 0).toInt();
}

} // namespace pk
