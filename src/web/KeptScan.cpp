/*
 * Keeps folder listings in memory and refreshes them in three steps. plan() copies the kept stamps
 * into a Look and marks what is known to have changed, look() reads the disk into that Look
 * without touching the members, and apply() merges the result into m_roots and m_folders. jobs()
 * then groups the listings by key for the static readers, which apply the time bounds. Its Job
 * entries point into m_folders, so they must not be used after a later apply().
 */
#include "web/KeptScan.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// A stamp no folder has: the folder is read again.
constexpr LocalScan::DirStamp kUnknown{-1, -1};

KeptScan::Folder listed(const LocalScan::JobDir& dir)
{
    KeptScan::Folder folder;
    folder.key = dir.key;
    // The stamp is taken before the photos are read. A change during the reading then leaves an
    // outdated stamp, and the next look lists the folder again; in the other order the change
    // could be missed.
    folder.stamp = LocalScan::stamp(dir.path).value_or(kUnknown);
    for (LocalFile& file : LocalScan::photos(dir.path)) {
        folder.mtimes.push_back(file.mtime);
        folder.photos.insert(file.name, std::move(file));
    }
    // forgetMtime(), oldOf() and newestOf() use binary search and rely on this order.
    std::sort(folder.mtimes.begin(), folder.mtimes.end());
    return folder;
}

// "/out/JobA/1.jpg" gives "/out/JobA"; a path without a slash gives an empty string.
QString parentOf(const QString& path)
{
    return path.left(std::max<qsizetype>(path.lastIndexOf(QLatin1Char('/')), 0));
}

// Removes a single entry even when several photos share the time, so the list keeps one time per
// photo.
void forgetMtime(std::vector<double>& mtimes, double mtime)
{
    const auto it = std::lower_bound(mtimes.begin(), mtimes.end(), mtime);
    if (it != mtimes.end() && *it == mtime)
        mtimes.erase(it);
}

} // namespace

KeptScan::Look KeptScan::plan(const QStringList& roots, const QStringList& full, const QSet<QString>& paths) const
{
    Look look;
    QHash<QString, QString> rootOf;   // clean path -> root as given
    QHash<QString, QString> folderOf; // clean path -> folder path
    for (const QString& root : roots) {
        const auto kept = m_roots.constFind(root);
        // A root never applied before has no stamps to compare, so it is read whole even if the
        // caller did not ask for it.
        if (full.contains(root) || kept == m_roots.cend()) {
            if (!look.fullRoots.contains(root))
                look.fullRoots.append(root);
            continue;
        }
        look.knownRoots.insert(root, kept->stamp);
        rootOf.insert(QDir::cleanPath(root), root);
        for (const LocalScan::JobDir& dir : kept->dirs) {
            look.knownFolders.insert(dir.path, m_folders.value(dir.path).stamp);
            folderOf.insert(QDir::cleanPath(dir.path), dir.path);
        }
    }
    // Each changed path is matched by its cleaned form against the roots, the job folders and
    // their direct entries, in that order. Anything deeper, such as "/out/JobA/sub/1.jpg", matches
    // none and is ignored.
    for (const QString& changed : paths) {
        const QString path = QDir::cleanPath(changed);
        const QString parent = parentOf(path);
        if (const auto root = rootOf.constFind(parent); root != rootOf.cend()) {
            look.knownRoots.insert(*root, kUnknown); // a job folder came or went
        } else if (const auto self = folderOf.constFind(path); self != folderOf.cend()) {
            look.knownFolders.insert(*self, kUnknown); // the folder itself changed
        } else if (const auto folder = folderOf.constFind(parent); folder != folderOf.cend()) {
            look.namedFolders.insert(*folder);
            // Rebuilds the path on the folder's path as kept, because apply() finds the folder by
            // that spelling: with a folder kept as "/out//JobA", "/out/JobA/1.jpg" becomes
            // "/out//JobA/1.jpg".
            look.paths.insert(*folder + path.mid(parent.size()));
        }
    }
    for (const QString& folder : std::as_const(look.namedFolders)) {
        if (look.knownFolders.value(folder) == kUnknown)
            look.namedFolders.remove(folder);
    }
    return look;
}

void KeptScan::look(Look& look)
{
    auto listRoot = [&look](const QString& root, bool whole) {
        look.rootStamps.insert(root, LocalScan::stamp(root).value_or(kUnknown));
        const QList<LocalScan::JobDir> dirs = LocalScan::jobDirs(root);
        look.roots.insert(root, dirs);
        for (const LocalScan::JobDir& dir : dirs) {
            // When only the root's stamp differs, folders already known are left to the stamp
            // comparison below, and just the new ones are listed here.
            if (whole || !look.knownFolders.contains(dir.path))
                look.folders.insert(dir.path, listed(dir));
        }
    };
    for (const QString& root : std::as_const(look.fullRoots))
        listRoot(root, true);
    for (auto it = look.knownRoots.cbegin(); it != look.knownRoots.cend(); ++it) {
        const std::optional<LocalScan::DirStamp> now = LocalScan::stamp(it.key());
        // A root that cannot be read is listed too; with no folders found, apply() drops the ones
        // kept for it.
        if (!now || *now != it.value())
            listRoot(it.key(), false);
    }
    for (auto it = look.knownFolders.cbegin(); it != look.knownFolders.cend(); ++it) {
        if (look.folders.contains(it.key()))
            continue;
        const std::optional<LocalScan::DirStamp> now = LocalScan::stamp(it.key());
        if (now && *now == it.value())
            continue;
        // The folder's stamp moved but its changed entries are named, so renewing the stamp and
        // reading those entries replaces a full listing.
        if (now && it.value() != kUnknown && look.namedFolders.contains(it.key())) {
            look.stamps.insert(it.key(), *now); // the watch named what changed
            continue;
        }
        // The key is left empty here; apply() fills it in from the root's listing.
        look.folders.insert(it.key(), listed(LocalScan::JobDir{QString(), it.key()}));
    }
    // Runs for named entries even when the folder's stamp is unchanged, since rewriting a photo in
    // place alters the file's times but not the folder's.
    for (const QString& path : std::as_const(look.paths)) {
        if (!look.folders.contains(parentOf(path)))
            look.files.insert(path, LocalScan::photo(QFileInfo(path)));
    }
}

// Roots are merged first, because the later steps accept a folder only if it is still kept after
// that.
KeptScan::Changed KeptScan::apply(const Look& look)
{
    Changed changed;
    for (auto it = look.roots.cbegin(); it != look.roots.cend(); ++it) {
        QSet<QString> now;
        for (const LocalScan::JobDir& dir : it.value())
            now.insert(dir.path);
        for (const LocalScan::JobDir& dir : m_roots.value(it.key()).dirs) {
            if (!now.contains(dir.path)) {
                m_folders.remove(dir.path);
                // A folder that is gone is reported in the same way as one listed whole.
                changed.insert(dir.path, std::nullopt);
            }
        }
        m_roots.insert(it.key(), Root{look.rootStamps.value(it.key()), it.value()});
    }
    QHash<QString, QString> keys; // folder path -> key, of every kept folder
    for (const Root& root : std::as_const(m_roots)) {
        for (const LocalScan::JobDir& dir : root.dirs)
            keys.insert(dir.path, dir.key);
    }
    for (auto it = look.folders.cbegin(); it != look.folders.cend(); ++it) {
        const auto key = keys.constFind(it.key());
        // A folder that no kept root lists any more, for instance one deleted during the look, is
        // not brought back.
        if (key == keys.cend())
            continue;
        Folder folder = it.value();
        folder.key = *key;
        m_folders.insert(it.key(), std::move(folder));
        changed.insert(it.key(), std::nullopt);
    }
    for (auto it = look.stamps.cbegin(); it != look.stamps.cend(); ++it) {
        if (const auto folder = m_folders.find(it.key()); folder != m_folders.end())
            folder->stamp = it.value();
    }
    for (auto it = look.files.cbegin(); it != look.files.cend(); ++it) {
        const QString dir = parentOf(it.key());
        const auto folder = m_folders.find(dir);
        if (folder == m_folders.end() || look.folders.contains(dir))
            continue;
        const QString name = it.key().mid(dir.size() + 1);
        // The old version goes first, together with its time, so a changed photo is not counted
        // twice. If the entry is no longer a photo, nothing is put back.
        if (const auto old = folder->photos.constFind(name); old != folder->photos.cend()) {
            forgetMtime(folder->mtimes, old->mtime);
            folder->photos.erase(old);
        }
        if (const std::optional<LocalFile>& file = it.value()) {
            folder->mtimes.insert(std::upper_bound(folder->mtimes.begin(), folder->mtimes.end(), file->mtime), file->mtime);
            folder->photos.insert(name, *file);
        }
        // The name is reported even if reading it again gave the same photo.
        if (const auto names = changed.find(dir); names == changed.end())
            changed.insert(dir, QSet<QString>{name});
        else if (*names)
            (*names)->insert(name);
    }
    return changed;
}

QList<KeptScan::Job> KeptScan::jobs(const QStringList& roots, const QSet<QString>& trash) const
{
    // Stands for a folder without a listing, so that dirs and folders stay the same length and one
    // index fits both.
    static const Folder empty;
    QMap<QString, Job> jobs;
    for (const QString& root : roots) {
        const auto kept = m_roots.constFind(root);
        if (kept == m_roots.cend())
            continue;
        for (const LocalScan::JobDir& dir : kept->dirs) {
            if (trash.contains(dir.key))
                continue;
            Job& job = jobs[dir.key];
            job.key = dir.key;
            job.dirs.append(dir.path);
            const auto folder = m_folders.constFind(dir.path);
            job.folders.append(folder == m_folders.cend() ? &empty : &*folder);
        }
    }
    return jobs.values();
}

LocalJob KeptScan::scanOf(const Job& job, const Bounds& bounds)
{
    LocalJob out{job.key, job.dirs, {}, 0};
    QHash<QString, qsizetype> byName;
    // Folders are visited in root order, which is what lets the first root win a tie in take().
    for (const Folder* folder : job.folders) {
        for (const LocalFile& file : folder->photos)
            LocalScan::take(out, byName, file, bounds.cutoff, bounds.keep);
    }
    return out;
}

int KeptScan::oldOf(const Job& job, const Bounds& bounds)
{
    qsizetype n = 0;
    for (const Folder* folder : job.folders) {
        const std::vector<double>& m = folder->mtimes;
        // Old means both ready and before keep, so the smaller bound decides. With times 10, 20,
        // 30 and cutoff 25, keep 20 counts one (10), while keep 40 counts two (10 and 20).
        const auto end = bounds.keep <= bounds.cutoff ? std::lower_bound(m.begin(), m.end(), bounds.keep)
                                                      : std::upper_bound(m.begin(), m.end(), bounds.cutoff);
        n += end - m.begin();
    }
    return int(n);
}

std::optional<double> KeptScan::newestOf(const Job& job, const Bounds& bounds)
{
    std::optional<double> newest;
    for (const Folder* folder : job.folders) {
        const std::vector<double>& m = folder->mtimes;
        const auto after = std::upper_bound(m.begin(), m.end(), bounds.cutoff);
        // The entry before `after` is the latest ready photo. With times 10, 20, 30 and cutoff 25
        // that is 20; if keep is 22, it is old and so are all the earlier ones, and the folder
        // gives nothing.
        if (after == m.begin() || *(after - 1) < bounds.keep)
            continue;
        newest = std::max(newest.value_or(*(after - 1)), *(after - 1));
    }
    return newest;
}

int KeptScan::takenFrom(const Job& job, const QString& name, const Bounds& bounds)
{
    int taken = -1;
    double best = 0;
    for (int i = 0; i < job.folders.size(); ++i) {
        const auto file = job.folders[i]->photos.constFind(name);
        if (file == job.folders[i]->photos.cend() || file->mtime > bounds.cutoff || file->mtime < bounds.keep)
            continue;
        // The strict comparison keeps the earlier folder on a tie, as take() does. Testing taken
        // first means the initial best of 0 is never compared, so times before 1970 work too.
        if (taken < 0 || file->mtime > best) {
            taken = i;
            best = file->mtime;
        }
    }
    return taken;
}
