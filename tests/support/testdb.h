#pragma once
// A fresh history database built from the shipped SQL text, in a temporary folder.

#include "history/attributes.h"
#include "platform/db.h"

#include <QTemporaryDir>
#include <memory>
#include <utility>

namespace pk::test {

QString readSource(const QString& relativePath);  // a file of the source tree
QByteArray fileBytes(const QString& path);        // empty when it cannot be read
void writeBytes(const QString& path, const QByteArray& bytes);

// 号码特性 as LoadNumberAttributes reads it; a table that does not load ends the test.
NumberAttributes LoadedAttributes(Db& db);

struct TempDb {
    std::unique_ptr<QTemporaryDir> dir;
    QString path;
    QString connection;
    Db db;

    // Built from data/schema.sql and data/content.sql; empty history.
    static TempDb make(const QString& name = QStringLiteral("test.db"));
    ~TempDb();
    TempDb() = default;
    TempDb(TempDb&& o) noexcept
        : dir(std::move(o.dir)), path(std::move(o.path)), connection(std::exchange(o.connection, QString())), db(std::move(o.db)) {}
    TempDb& operator=(TempDb&&) = delete;

    // Inserts a draw row with the given numbers (in this order) and 已完成='Y'; no statistics.
    void addDraw(int issue, std::initializer_list<int> numbers);
};

} // namespace pk::test
