#include "web/LocalScan.h"

#include "core/FolderKeys.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMap>

namespace LocalScan {

namespace {

bool isPhotoName(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || name.startsWith(QLatin1Char('.')))
        return false;
    const QString ext = name.mid(dot + 1).toLower();
    return ext == QLatin1String("jpg") || ext == QLatin1String("jpeg");
}

double seconds(const QDateTime& t)
{
    return double(t.toMSecsSinceEpoch()) / 1000.0;
}

// Adds the photos of one folder to its job; `byName` indexes the job's files.
void addPhotos(LocalJob& job, QHash<QString, qsizetype>& byName, const QString& dir, double cutoff, double keepFrom)
{
    const QFileInfoList entries = QDir(dir).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& info : entries) {
        const QString name = info.fileName();
        if (!isPhotoName(name) || info.isSymLink() || !info.isFile())
            continue;
        const QDateTime modified = info.lastModified();
        if (!modified.isValid() || info.size() <= 0)
            continue;
        const double mtime = seconds(modified);
        if (mtime > cutoff)
            continue;
        if (mtime < keepFrom) {
            ++job.old;
            continue;
        }
        const LocalFile file{name, info.filePath(), info.size(), mtime};
        const auto same = byName.constFind(name);
        if (same == byName.cend()) {
            byName.insert(name, job.files.size());
            job.files.append(file);
        } else if (mtime > job.files[*same].mtime) {
            job.files[*same] = file;
        }
    }
}

} // namespace

QList<LocalJob> scan(const QStringList& roots, int minAge, const QDateTime& now, const QDateTime& keepFrom,
                     const QSet<QString>& trash)
{
    const double cutoff = seconds(now) - std::max(minAge, 0);
    const double keep = seconds(keepFrom);
    QMap<QString, LocalJob> jobs;
    QHash<QString, QHash<QString, qsizetype>> names;
    for (const QString& root : roots) {
        const QFileInfoList entries = QDir(root).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& info : entries) {
            const QString name = info.fileName();
            if (name.startsWith(QLatin1Char('_')) || name.startsWith(QLatin1Char('.')) || name == QLatin1String("thumbs"))
                continue;
            if (info.isSymLink() || !info.isDir())
                continue;
            const QString key = FolderKeys::nfcKey(name);
            if (trash.contains(key))
                continue;
            LocalJob& job = jobs[key];
            job.folder = key;
            job.dirs.append(info.filePath());
            addPhotos(job, names[key], info.filePath(), cutoff, keep);
        }
    }
    QList<LocalJob> out;
    out.reserve(jobs.size());
    for (LocalJob& job : jobs)
        out.append(std::move(job));
    return out;
}

} // namespace LocalScan
