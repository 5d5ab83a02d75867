#pragma once

#include "platform/FileWriter.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <mutex>
#include <optional>

#include <sys/types.h>

// Which photos the job folders of the direct route were given, by name and
// content, so that a camera sending a photo again (it never heard the "226"
// because the application stopped) does not make a second copy; and which
// output names are promised to photos whose resize is still to come.
//
// Kept in a hidden file of each folder, one "digest<TAB>name<TAB>output" line
// per photo, noted before its output is made (lines of older versions have
// no output: it was the name with ".jpg"), and with each sending of it that
// was taken in a "sender<TAB>digest<TAB>name<TAB>ip<TAB>seconds<TAB>local<TAB>
// stamp" line (older versions skip it; ip and seconds are "-" for a photo an
// older version took in), so that a photo resized after a restart is counted
// for its camera, and only when it was not counted before the stop. A line
// counts only while its
// output exists or is promised: a photo whose copy is gone (the folder was
// emptied, or deleted and made again) is stored again when it is sent again.
//
// The file is what counts, in this run as after a restart: what the ledger
// keeps in memory is the file as it last read or wrote it, read again when
// the file is no longer that one (the folder was deleted, or another took its
// place), plus the lines a full disk kept out of it, written with the next.
// Safe to use from several threads.
class FTPReceivedLedger final {
public:
    static const QString fileName; // ".received"

    explicit FTPReceivedLedger(FileWriter& files);

    // Who sent a photo, and when it was taken in.
    struct Sender {
        QString ip;
        std::optional<double> seconds; // the transfer's, when known
        bool local = false; // from this machine
        QString stamp;      // the FTP log's stamp of its intake: its upload line is no older
        bool operator==(const Sender&) const = default;
    };
    struct Claim {
        QString output;      // path of the photo's output in the folder
        bool given = false;  // it was given already: the photo is sent again
        std::optional<Sender> sender; // as last noted for the photo
    };
    // The output the photo `name` with `digest` was given in `dir`, while it
    // exists or is promised. Otherwise an output is promised to it: the one
    // it was noted with when that is free, or a free one for `outputName`
    // ("-2", "-3", ... added while a file or another promise holds the name),
    // and the photo is noted, with `sender` when there is one. A photo without
    // digest is never given.
    Claim claim(const QString& dir, const QString& name, const QByteArray& digest, const QString& outputName,
                const std::optional<Sender>& sender = std::nullopt);
    // Notes `sender` for the photo `name` with `digest` in `dir`.
    void noteSender(const QString& dir, const QString& name, const QByteArray& digest, const Sender& sender);
    // The photo of a promised output was resized or set aside.
    void settle(const QString& output);

private:
    // Which file the entries were read from and written to.
    struct Stamp {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        qint64 size = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Folder {
        QHash<QString, QString> outputOf; // "digest<TAB>name" -> output file name
        QHash<QString, QString> photoOf;  // output file name -> "digest<TAB>name" noted last for it
        QHash<QString, Sender> senderOf;  // "digest<TAB>name" -> its sender noted last
        QSet<QString> promised;           // output file names
        QByteArray unwritten;             // lines noted while the file could not take them
        std::optional<Stamp> stamp;       // none: to be read again
        bool brokenTail = false;          // the file may end in the middle of a line
    };

    static Stamp stampOf(const QString& path);
    // The folder's entries as its file holds them now.
    Folder& current(const QString& dir);
    void read(Folder& f, const QString& path);
    static void take(Folder& f, const QByteArray& lines);
    // Adds `lines` to the folder's file.
    void note(Folder& f, const QString& dir, const QByteArray& lines);

    FileWriter& m_files;
    std::mutex m_mutex;
    QHash<QString, Folder> m_dirs;
};
