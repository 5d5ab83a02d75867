#pragma once

#include "platform/PosixFileWriter.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// The FTP server's plain-text log: one TAB-separated line per event
// ("yyyy-MM-dd HH:mm:ss", IP or "-", kind, text), rotated to ".1" past
// 1,000,000 bytes. Writing never reports an error and never blocks the
// caller: lines are written in call order on one background writer.
namespace FTPLog {

// Runs on the writer right after a line is in the file, with the file's
// size then and the line's bytes.
using Written = std::function<void(qint64 size, const QByteArray& line)>;

// Queues one line stamped with `now`, to be written through `files` (which
// outlives the line); `written` follows it unless the line is lost.
void line(const QString& path, const QStringList& fields, const QDateTime& now = QDateTime::currentDateTime(),
          FileWriter& files = PosixFileWriter::shared(), Written written = {});

// Runs `job` on the writer once every line queued before this call is
// written and before any line queued after it: a log read there holds
// exactly the lines queued earlier.
void afterQueued(std::function<void()> job);

// The first field of a line written at `now`.
QString stamp(const QDateTime& now);

// The lines of the log at `path`, its rotated part first (reads the disk).
QStringList lines(const QString& path);

// True when one of `lines` stamped `since` or later holds exactly the
// fields `fields`, as line() writes them.
bool holds(const QStringList& lines, const QString& since, const QStringList& fields);

// TAB, CR and LF each replaced by a space; any other control character
// written as "\x" and its two hex digits (NUL is "\x00").
QString clean(QString text);

// Waits until every queued line has been written (tests, and quitting).
void flush();

} // namespace FTPLog
