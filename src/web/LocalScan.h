#pragma once

#include "web/UploaderRecords.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <optional>

class QFileInfo;

// The uploader's view of the output folders: the job folders directly under
// each root and the finished photos directly inside them. Reads only names,
// flags, sizes and modification times (no content). Safe on any thread.
namespace LocalScan {

// A job folder under a root.
struct JobDir {
    QString key;  // the folder's name in composed Unicode form
    QString path;

    bool operator==(const JobDir&) const = default;
};

// A folder's change stamp: its modification and status change times (ns).
struct DirStamp {
    qint64 mtime = 0;
    qint64 ctime = 0;

    bool operator==(const DirStamp&) const = default;
};

// Every job folder of `roots`, ascending by composed name; folders named
// "_...", ".*" or "thumbs", and those whose composed name is in `trash`, are
// left out. A photo is a non-empty regular ".jpg"/".jpeg" file modified at
// or before now - minAge; one modified before `keepFrom` only counts in
// `old`. Folders of the same name under several roots make one job (of two
// photos of the same name the later one wins, the first root's on a tie).
QList<LocalJob> scan(const QStringList& roots, int minAge, const QDateTime& now, const QDateTime& keepFrom,
                     const QSet<QString>& trash);

// The parts of a scan that do not depend on the time, for a scan kept
// between passes: the job folders of one root in listing order (the trash
// not applied), the photos of one folder whatever their age in listing
// order, and one entry judged alone (nothing when it is no photo).
QList<JobDir> jobDirs(const QString& root);
QList<LocalFile> photos(const QString& dir);
std::optional<LocalFile> photo(const QFileInfo& info);
// `t` in seconds since 1970, as a listing's times are.
double seconds(const QDateTime& t);
// An entry as a scan lists it (name, path, size, modification time), whatever it is.
LocalFile listing(const QFileInfo& info);
// Adds one photo of a job's folder to the job as the scan does, by the
// bounds in seconds since 1970; `byName` indexes the job's files.
void take(LocalJob& job, QHash<QString, qsizetype>& byName, const LocalFile& file, double cutoff, double keepFrom);
// Nothing when the folder cannot be read.
std::optional<DirStamp> stamp(const QString& dir);

} // namespace LocalScan
