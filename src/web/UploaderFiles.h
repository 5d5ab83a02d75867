#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The file primitives of the uploader's state folder: UTF-8 text, one record
// per line ending in a line feed, fields separated by one TAB. Safe on any thread.
namespace UploaderFiles {

// The whole file, invalid UTF-8 replaced; nothing when it cannot be read.
std::optional<QString> readText(const QString& path);

// The non-empty lines of a text, each split at TABs (empty fields kept).
QList<QStringList> records(const QString& text);

// Writes `line` and a line feed at the end of the file in one write. A
// missing file is created with mode 0600; an existing file is never
// replaced. False when the line could not be written.
bool append(const QString& path, const QString& line);

// Replaces the file as a whole in one atomic step (mode 0600); false on failure.
bool writeAtomic(const QString& path, const QString& text);

// Creates the state folder and its sub-folders ".state", "ledger", "removed"
// and "thumbcache" where missing, with mode 0700; existing ones keep theirs.
void ensureDirs(const QString& dir);

// A decimal number of digits only (a leading "-" allowed); nothing otherwise.
std::optional<qint64> decimal(const QString& text);

// ISO 8601 in UTC to the second with "Z" ("2025-03-05T03:20:30Z").
QString iso(const QDateTime& t);

} // namespace UploaderFiles
