#pragma once

#include "web/LocalScan.h"
#include "web/UploaderRecords.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The listings of the output folders kept between scans, so that a scan
// reads again only what changed: for each root its job folders, for each job
// folder its photos whatever their age. The time-dependent part of a scan
// (minimum age, keep-from date) and the deleted-folder list are applied when
// the listings are read, which gives what LocalScan::scan gives.
//
// A look (what to read again) is planned on the owner's thread, run on any
// thread with look(), and applied on the owner's thread.
class KeptScan {
public:
    struct Folder {
        QString key; // the job folder's composed name
        LocalScan::DirStamp stamp;
        QMap<QString, LocalFile> photos; // by name, which is the listing order
        std::vector<double> mtimes;      // of the photos, ascending
    };

    // What to read again and, once run, what was read.
    struct Look {
        QStringList fullRoots;                              // roots to read whole
        QHash<QString, LocalScan::DirStamp> knownRoots;     // kept roots and their stamps
        QHash<QString, LocalScan::DirStamp> knownFolders;   // kept job folders and their stamps
        QSet<QString> namedFolders; // folders whose changed entries are all in `paths`
        QSet<QString> paths;        // entries of kept job folders to read again

        QHash<QString, QList<LocalScan::JobDir>> roots; // roots listed again
        QHash<QString, Folder> folders;                 // job folders listed whole
        QHash<QString, std::optional<LocalFile>> files; // entries read again (nothing: no photo now)
        QHash<QString, LocalScan::DirStamp> stamps;     // new stamps of kept job folders
        QHash<QString, LocalScan::DirStamp> rootStamps;
    };

    // The photos whose listing changed in one apply, per job folder path;
    // nothing for a folder listed whole.
    using Changed = QHash<QString, std::optional<QSet<QString>>>;

    // One job: its folders under the roots, in root order.
    struct Job {
        QString key;
        QStringList dirs;
        QList<const Folder*> folders;
    };

    // The time bounds of a scan, in seconds since 1970.
    struct Bounds {
        double cutoff = 0; // photos modified later are not ready
        double keep = 0;   // ready photos modified earlier are old
    };

    // A look that reads again what changed since the listings were kept:
    // `paths` named by a change watch, the roots in `full` whole.
    Look plan(const QStringList& roots, const QStringList& full, const QSet<QString>& paths) const;
    // Runs a look. Safe on any thread.
    static void look(Look& look);
    Changed apply(const Look& look);

    const QHash<QString, Folder>& folders() const { return m_folders; }

    // The jobs under `roots`, ascending by composed name, without those in `trash`.
    QList<Job> jobs(const QStringList& roots, const QSet<QString>& trash) const;
    // What LocalScan::scan gives for one job.
    static LocalJob scanOf(const Job& job, const Bounds& bounds);
    // Ready photos before the keep-from date, counted per folder.
    static int oldOf(const Job& job, const Bounds& bounds);
    // The latest modification time of a ready photo of the job; nothing without one.
    static std::optional<double> newestOf(const Job& job, const Bounds& bounds);
    // The folder (index in job.folders) of the version of `name` the scan
    // takes, or -1 when none is ready.
    static int takenFrom(const Job& job, const QString& name, const Bounds& bounds);

private:
    struct Root {
        LocalScan::DirStamp stamp;
        QList<LocalScan::JobDir> dirs;
    };

    QHash<QString, Root> m_roots;
    QHash<QString, Folder> m_folders; // by path
};
