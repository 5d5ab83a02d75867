#pragma once

#include "core/Activity.h"
#include "core/Upload.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>

// What one read of the uploader's log found.
struct LogSummary {
    QString day;                   // the day the figures are for, "yyyy/MM/dd"
    int today = 0;                 // that day's uploads in the part read
    QList<Activity> acts;          // at most 12 feed lines, newest first
    bool partial = false;          // the part read begins inside that day
    std::array<int, 24> hourly{};  // that day's uploads per hour
    QList<Upload> recent;          // at most 12 uploads, newest first
    QMap<QString, QString> folders; // job folder -> stamp of its newest upload

    bool operator==(const LogSummary&) const = default;
};

// Reads the uploader's log ("sync.log", rotated to "sync.log.1"): one line per
// sent file, "yyyy/MM/dd HH:mm:ss INFO  : <job>/<file>: Copied (new)".
// Pure functions of their arguments and the files; safe on any thread.
namespace UploadLog {

inline constexpr quint64 maxBytes = 512 * 1024;

// The summary of the log in `dir` for the day of `now`; none without a
// readable "sync.log".
std::optional<LogSummary> read(const QString& dir, const QDateTime& now);

// Above this size the log is moved to "sync.log.1" before the next line.
inline constexpr qint64 rotateBytes = 2 * 1024 * 1024;

// "yyyy/MM/dd HH:mm:ss" of a moment in local time, whatever the user's locale.
QString stamp(const QDateTime& t);

// The line (without its line feed) for a file sent at `t`; `path` is the job
// folder and the file name ("<job>/<file>", "<job>/thumbs/<file>"), and any
// TAB, CR or LF in it becomes a blank so that the line stays one line.
QString line(const QString& path, const QDateTime& t);

// The upload a log line describes.
std::optional<Upload> parseUpload(QStringView line);

// The moment of a stamp "yyyy/MM/dd HH:mm:ss" in local time.
std::optional<QDateTime> stampDate(const QString& stamp);

// The date of the first line that begins with one.
std::optional<QString> firstDay(const QStringList& lines);

// Adds `lines` (file order) to `s`, newest first; only lines of `day` count
// in `today` and `hourly`.
void count(const QStringList& lines, const QString& day, LogSummary& s);

} // namespace UploadLog
