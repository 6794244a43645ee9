#pragma once
// Builds the database the program ships with, from the SQL text kept with the sources.

#include "platform/db.h"

#include <QString>

namespace pk {

// Splits SQL text into statements (one statement ends with ';' at the end of a line;
// lines starting with -- are comments).
QStringList SplitSqlStatements(const QString& text);

// Creates a fresh database file at `path` (replacing one there) from schema and content text.
void BuildShippedDatabase(const QString& path, const QString& schemaSql, const QString& contentSql);

// Imports a history text (one draw a line: the issue, then its five numbers) into a
// database made by BuildShippedDatabase the way a user fills the history: the first
// line's draw typed by hand, then the download's import repeated until a pass adds
// no issue. Returns the number of stored draws; throws std::runtime_error when a
// draw is refused or cannot be stored.
int ImportHistoryText(Db& db, const QString& text);

} // namespace pk
