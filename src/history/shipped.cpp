#include "history/shipped.h"

#include "platform/db.h"

#include <QFile>
#include <QStringList>

namespace pk {

QStringList SplitSqlStatements(const QString& text) {
    QStringList out;
    QString cur;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QStringLiteral("--"))) continue;
        cur += raw + QLatin1Char('\n');
        if (line.endsWith(QLatin1Char(';'))) {
            out << cur.trimmed();
            cur.clear();
        }
    }
    if (!cur.trimmed().isEmpty()) out << cur.trimmed();
    return out;
}

void BuildShippedDatabase(const QString& path, const QString& schemaSql, const QString& contentSql) {
    QFile::remove(path);
    const QString conn = QStringLiteral("pk-build");
    {
        Db db = Db::create(path, conn);
        Transaction t(db);
        for (const QString& s : SplitSqlStatements(schemaSql)) db.exec(s);
        for (const QString& s : SplitSqlStatements(contentSql)) db.exec(s);
        t.commit();
    }
    Db::closeConnection(conn);
}

} // namespace pk
