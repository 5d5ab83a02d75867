#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The FTP server's plain-text log: one TAB-separated line per event
// ("yyyy-MM-dd HH:mm:ss", IP or "-", kind, text), rotated to ".1" past
// 1,000,000 bytes. Writing never reports an error and never blocks the
// caller: lines are written in call order on one background writer.
namespace FTPLog {

// Queues one line stamped with `now`.
void line(const QString& path, const QStringList& fields, const QDateTime& now = QDateTime::currentDateTime());

// TAB, CR and LF each replaced by a space; any other control character
// written as "\x" and its two hex digits (NUL is "\x00").
QString clean(QString text);

// Waits until every queued line has been written (tests, and quitting).
void flush();

} // namespace FTPLog
