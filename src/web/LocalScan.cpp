/*
 * Lists job folders and their photos, and merges them into jobs. scan() walks the roots, takes
 * each folder from jobDirs() and its files from photos(), and passes every file to take(), which
 * applies the time bounds and settles duplicate names. KeptScan uses the same pieces on kept
 * listings, so a change to photo() or take() affects both ways of scanning.
 */
#include "web/LocalScan.h"

#include "core/FolderKeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>

#include <sys/stat.h>

namespace LocalScan {

namespace {

bool isPhotoName(const QString& name)
{
    // Only the last extension counts: "a.JPG" is a photo, "a.jpg.tmp" is not.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || name.startsWith(QLatin1Char('.')))
        return false;
    const QString ext = name.mid(dot + 1).toLower();
    return ext == QLatin1String("jpg") || ext == QLatin1String("jpeg");
}

} // namespace

double seconds(const QDateTime& t)
{
    return double(t.toMSecsSinceEpoch()) / 1000.0;
}

void take(LocalJob& job, QHash<QString, qsizetype>& byName, const LocalFile& file, double cutoff, double keepFrom)
{
    // Readiness is tested before age, so a photo that is still too new is not counted as old even
    // when keepFrom lies later than the cutoff.
    if (file.mtime > cutoff)
        return;
    if (file.mtime < keepFrom) {
        ++job.old;
        return;
    }
    const auto same = byName.constFind(file.name);
    if (same == byName.cend()) {
        // Stores the position the file is about to get. A later version replaces it in place, so
        // the positions held in byName stay valid.
        byName.insert(file.name, job.files.size());
        job.files.append(file);
    } else if (file.mtime > job.files[*same].mtime) {
        job.files[*same] = file;
    }
}

std::optional<LocalFile> photo(const QFileInfo& info)
{
    const QString name = info.fileName();
    // isFile() follows links, hence the separate link test. A path that no longer exists also
    // fails here, which is how KeptScan::look learns that a photo is gone.
    if (!isPhotoName(name) || info.isSymLink() || !info.isFile())
        return std::nullopt;
    const QDateTime modified = info.lastModified();
    if (!modified.isValid() || info.size() <= 0)
        return std::nullopt;
    return LocalFile{name, info.filePath(), info.size(), seconds(modified)};
}

// Unlike photo(), this checks nothing, so the size may be zero or the name no photo's.
LocalFile listing(const QFileInfo& info)
{
    return LocalFile{info.fileName(), info.filePath(), info.size(), seconds(info.lastModified())};
}

QList<LocalFile> photos(const QString& dir)
{
    QList<LocalFile> out;
    const QFileInfoList entries = QDir(dir).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& info : entries) {
        if (std::optional<LocalFile> file = photo(info))
            out.append(std::move(*file));
    }
    return out;
}

QList<JobDir> jobDirs(const QString& root)
{
    QList<JobDir> out;
    const QFileInfoList entries = QDir(root).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& info : entries) {
        const QString name = info.fileName();
        if (name.startsWith(QLatin1Char('_')) || name.startsWith(QLatin1Char('.')) || name == QLatin1String("thumbs"))
            continue;
        if (info.isSymLink() || !info.isDir())
            continue;
        out.append(JobDir{FolderKeys::nfcKey(name), info.filePath()});
    }
    return out;
}

std::optional<DirStamp> stamp(const QString& dir)
{
    struct stat st {};
    if (::stat(QFile::encodeName(dir).constData(), &st) != 0)
        return std::nullopt;
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
    return DirStamp{qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

QList<LocalJob> scan(const QStringList& roots, int minAge, const QDateTime& now, const QDateTime& keepFrom,
                     const QSet<QString>& trash)
{
    // A negative minAge counts as zero; otherwise the cutoff would lie in the future.
    const double cutoff = seconds(now) - std::max(minAge, 0);
    const double keep = seconds(keepFrom);
    QMap<QString, LocalJob> jobs;
    QHash<QString, QHash<QString, qsizetype>> names;
    for (const QString& root : roots) {
        for (const JobDir& dir : jobDirs(root)) {
            if (trash.contains(dir.key))
                continue;
            LocalJob& job = jobs[dir.key];
            job.folder = dir.key;
            job.dirs.append(dir.path);
            // One index per key, shared by all roots, so equal names in same-named folders meet in
            // take().
            QHash<QString, qsizetype>& byName = names[dir.key];
            for (const LocalFile& file : photos(dir.path))
                take(job, byName, file, cutoff, keep);
        }
    }
    QList<LocalJob> out;
    out.reserve(jobs.size());
    // The map is ordered by key, which gives the ascending result.
    for (LocalJob& job : jobs)
        out.append(std::move(job));
    return out;
}

} // namespace LocalScan
