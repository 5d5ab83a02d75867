#pragma once

#include "platform/PosixFileWriter.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Today's receive figures of the FTP server kept on disk, so that a restart
// goes on from them however much of the FTP log its rotation has dropped.
//
// They live beside the log in "ftp-day.tsv": a line "day" TAB "yyyy-MM-dd",
// then one line per photo counted that day ("photo" TAB its transfer
// seconds, or "-" when not known, TAB where the log ended once the photo's
// upload line was in it: its size TAB a checksum of that line) and one per
// counted drop ("drop"). A photo's line is written on the log's writer right
// after its upload line, and only once that line is in the log: every photo
// the file holds has its upload line. A stop between the two leaves that
// upload line the last one in the log, where the next start finds it, counts
// it and writes its line. So the file and the log agree, and the sweep of an
// interrupted intake, which counts a photo again when the log lacks its
// upload line, never counts one twice.
//
// A record a stop cut short is left out. A day the file does not hold
// (missing, of another day, or unreadable: a day begun by an older version)
// is read back from the log as far as it goes, and the file starts anew
// with those figures; a new day starts it anew too.
//
// Copies share what the writer knows of the file. Reading it back and
// writing to it happen on the FTP log's writer only.
class FTPDayFigures final {
public:
    // Photos and drops that a run before this one had on one day.
    struct Earlier {
        QString day;              // "yyyy-MM-dd"
        qint64 received = 0;      // photos counted that day
        QList<double> seconds;    // the transfer times of the last 50 that had one, oldest first
        qint64 drops = 0;         // counted drops
        bool operator==(const Earlier&) const = default;
    };

    // The figures' file beside the log at `logPath`, written through `files`
    // (which outlives every copy).
    explicit FTPDayFigures(const QString& logPath, FileWriter& files = PosixFileWriter::shared());

    QString path() const { return m_path; }

    // "yyyy-MM-dd" of `time` in the local time zone: the day figures belong to.
    static QString dayOf(const QDateTime& time);
    // The average transfer time is that of the last this many photos.
    static constexpr qsizetype averaged = 50;
    // Drops all but the last `averaged` of `seconds` (oldest first).
    static void keepLast(QList<double>& seconds);

    // The "upload" lines and the drops of logged-in sessions in the log
    // `lines` (oldest first), stamped on the day of `now`. The lines are
    // those written before this run's first: read on the log's writer ahead
    // of them, never told apart by their stamps, which a run started within
    // the same second shares.
    static Earlier earlier(const QStringList& lines, const QDateTime& now);

    // The figures the earlier runs left for the day of `now`; afterwards the
    // file holds them and is of that day. Run on the log's writer before any
    // line of this run is queued.
    Earlier readBack(const QDateTime& now) const;

    // Where the log ended once a line was in it.
    struct LogEnd {
        qint64 size = 0;
        QByteArray line; // its last line, with its line break
    };

    // A photo counted on `day`, whose upload line left the log ending at
    // `logEnd`; a record of another day than the file's starts it anew.
    void photo(const QString& day, std::optional<double> seconds, const LogEnd& logEnd) const;
    // A drop counted on `day`.
    void drop(const QString& day) const;

private:
    struct Written {
        QString day; // of the file as written by this run; empty until known
    };

    void add(const QString& day, const QByteArray& record) const;
    // Replaces the file by one of `day` holding `records`; false when the disk refused.
    bool startAnew(const QString& day, const QByteArray& records) const;

    QString m_path;
    QString m_logPath;
    FileWriter* m_files;
    std::shared_ptr<Written> m_written;
};
