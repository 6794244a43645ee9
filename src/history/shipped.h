#pragma once
// Builds the database the program ships with, from the SQL text kept with the sources.

#include <QString>

namespace pk {

// Splits SQL text into statements (one statement ends with ';' at the end of a line;
// lines starting with -- are comments).
QStringList SplitSqlStatements(const QString& text);

// Creates a fresh database file at `path` (replacing one there) from schema and content text.
void BuildShippedDatabase(const QString& path, const QString& schemaSql, const QString& contentSql);

} // namespace pk
