// Build step: makes the shipped history database and its backup copy.
// usage: pelorapk-mkdb OUT_DB OUT_BACKUP schema.sql content.sql [history.txt]
// The history text is imported the way the program itself stores draws.

#include "history/shipped.h"
#include "platform/db.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

static QString readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(("cannot read " + path).toStdString());
    return QString::fromUtf8(f.readAll());
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 5) {
        std::fprintf(stderr, "usage: pelorapk-mkdb OUT_DB OUT_BACKUP schema.sql content.sql [history.txt]\n");
        return 2;
    }
    try {
        // The database is built under a ".building" name and renamed into place only at the end.
        // Any failure before that point leaves an existing OUT_DB as it was.
        const QString tmp = a[1] + QStringLiteral(".building");
        pk::BuildShippedDatabase(tmp, readAll(a[3]), readAll(a[4]));
        if (a.size() > 5) {
            const QString conn = QStringLiteral("pk-import");
            {
                pk::Db db = pk::Db::openExisting(tmp, conn, pk::mainTables());
                const int draws = pk::ImportHistoryText(db, readAll(a[5]));
                std::printf("pelorapk-mkdb: %d draws imported\n", draws);
            }
            pk::Db::closeConnection(conn);
        }
        // QFile::copy and QFile::rename do not overwrite an existing target, so each old file is
        // removed first.
        QFile::remove(a[2]);
        if (!QFile::copy(tmp, a[2])) throw std::runtime_error("cannot write the backup copy");
        QFile::remove(a[1]);
        if (!QFile::rename(tmp, a[1])) throw std::runtime_error("cannot place the database");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pelorapk-mkdb: %s\n", e.what());
        return 1;
    }
    return 0;
}
