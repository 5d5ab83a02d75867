#pragma once

#include "ftp/FTPRoute.h"
#include "platform/FileWriter.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>

// What a received file that is moved into place (the inbox, or `_raw` of a
// job folder) needs to be counted after a stop: the file moves, the camera
// hears "226", and only then is its upload line written to the FTP log, on
// the log's own thread. A record written before the move and removed once
// that line is written closes the gap: a record found at the next start
// tells of a file moved before the stop whose line may be missing.
//
// Each record is a hidden file beside the received file's temporary one,
// named after it (".ftp-ID-NAME.moving" beside ".ftp-ID-NAME.tmp"), holding
// one line "route<TAB>name<TAB>bytes<TAB>ip<TAB>seconds<TAB>stamp<TAB>path".
// Its file was moved when the temporary file is gone or the path exists; a
// record written only in part (the application stopped during its write)
// is one whose move never happened. Safe to use from several threads.
class FTPMoveRecords final {
public:
    static const QString suffix; // ".moving"

    struct Record {
        FTPRoute route = FTPRoute::lightroom;
        QString name;        // the safe name it is counted under
        qint64 bytes = 0;
        QString ip;
        double seconds = 0;  // the transfer's
        QString stamp;       // the FTP log's stamp of its move: its upload line is no older
        QString path;        // where it is moved
        bool operator==(const Record&) const = default;
    };
    // A record an earlier run left of a file it moved.
    struct Moved {
        QString temp; // the received file's temporary name, gone
        Record record;
        bool inPlace = false; // the file is still where it was moved
        bool operator==(const Moved&) const = default;
    };

    explicit FTPMoveRecords(FileWriter& files);

    // Writes the record of the received file `temp` before its move: false
    // when the disk did not take it (nothing of it stays).
    bool note(const QString& temp, const Record& record);
    // The move failed, or its upload line is written: the record goes.
    void remove(const QString& temp);
    // The records in `dirs` of files moved before a stop. The records of
    // files that never moved are removed; those this run keeps are left alone.
    QList<Moved> moved(const QStringList& dirs);

private:
    static QString pathOf(const QString& temp);
    static std::optional<Record> parse(const QByteArray& text);

    FileWriter& m_files;
    std::mutex m_mutex;
    QSet<QString> m_open; // temporary names whose records this run keeps
};
