/*
 * Keeps track of which photos in the output folders still need sending, and answers questions
 * about the latest scan from that. A look takes the paths the change watch named, reads those
 * entries or whole roots on the pool, merges the result into m_kept, and sync then re-judges just
 * the photos whose listing, list rows or size limit changed. The counts, pending lists and held
 * photos are read from m_index, filtered by a Scope that holds the jobs and time bounds. Jobs in a
 * Scope point into the kept listings, so a Scope must not be used across a later look.
 */
#include "web/UploaderScan.h"

#include "core/TsvField.h"
#include "platform/InotifyWatch.h"
#include "web/UploaderLimits.h"
#include "web/UploaderLists.h"

#include <QDir>
#include <QFileInfo>
#include <QPromise>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace {

// Keeps the milliseconds as a fraction, so 1500 ms becomes 1.5, to compare with the modification
// times of photos, which are seconds as double.
double seconds(const QDateTime& t)
{
    return double(t.toMSecsSinceEpoch()) / 1000.0;
}

} // namespace

// The collaborators are held by reference and must outlive this object.
UploaderScan::UploaderScan(const UploaderConfig& config, UploaderLists& lists, const UploaderLimits& limits, QThreadPool& pool,
                           TaskOwner& tasks)
    : m_config(config)
    , m_lists(lists)
    , m_limits(limits)
    , m_pool(pool)
    , m_tasks(tasks)
{
}

// Defined here because the header only forward declares FileSystemWatch, and the unique_ptr needs
// the complete type to delete it.
UploaderScan::~UploaderScan() = default;

// Reads nothing by itself. The cached scope was built from the old roots and age, so it is
// dropped; the kept listings and index stay, as they do not depend on either.
void UploaderScan::aim(const QStringList& roots, int minAge)
{
    m_roots = roots;
    m_minAge = minAge;
    m_latest.reset();
}

// The watched set only grows here: roots of earlier looks stay in it, and a root that is not a
// directory yet is left out and tried again at the next look.
void UploaderScan::watch(const QStringList& roots)
{
    QStringList wanted = m_watched;
    for (const QString& root : roots) {
        if (!wanted.contains(root) && QFileInfo(root).isDir())
            wanted.append(root);
    }
    if (m_watch && wanted == m_watched)
        return;
    // A new watch knows nothing of what happened before it was set up, so no root may be trusted
    // until it has been read whole again.
    m_trusted.clear();
    m_changed.clear();
    m_watched = wanted;
    m_watch = m_config.makeWatch ? m_config.makeWatch(wanted) : std::make_unique<InotifyWatch>(wanted);
    // The watch is also the context object, so the connection ends with the watch when a later
    // call replaces it.
    QObject::connect(m_watch.get(), &FileSystemWatch::changed, m_watch.get(), [this](const QList<FsEvent>& batch) { noteChanges(batch); });
}

void UploaderScan::noteChanges(const QList<FsEvent>& batch)
{
    for (const FsEvent& e : batch) {
        if (e.rescan) {
            m_trusted.clear(); // changes were lost
            continue;
        }
        // The cleaned form catches a root reported with a trailing slash, such as "/out/" for
        // "/out". Emptying m_watched makes the next watch() see a different set and build a new
        // watch.
        if (m_watched.contains(e.path) || m_watched.contains(QDir::cleanPath(e.path))) {
            m_watched.clear(); // a root itself went: watch again
            m_trusted.clear();
            continue;
        }
        // Paths gather here until the next look takes them all at once.
        m_changed.insert(e.path);
    }
}

QCoro::Task<void> UploaderScan::look(QStringList roots)
{
    // A loop, not a single wait: several callers may wait for the same look, and the first to
    // resume starts another one with a new m_lookDone, so the rest must wait again.
    while (m_looking) {
        auto waiting = m_tasks.finished(m_lookDone);
        co_await waiting;
    }
    m_looking = true;
    QPromise<void> done;
    done.start();
    m_lookDone = done.future();

    const QDateTime now = m_config.clock();
    // The absolute difference also forces a whole read when the clock was set back by that much.
    if (!m_lastWhole || std::abs(m_lastWhole->secsTo(now)) >= m_config.rescanEvery)
        m_trusted.clear();
    watch(roots);
    // Comes before m_trusted is read and m_changed is taken, so that whatever it delivers through
    // noteChanges still counts in this look.
    m_watch->flush();
    QStringList whole;
    for (const QString& root : roots) {
        if (!m_trusted.contains(root))
            whole.append(root);
    }
    // Taken before the reading starts: if the watch becomes ready only during the read, changes
    // made in between may have gone unnoticed, and the roots must be read whole once more.
    const bool ready = m_watch->isReady();
    KeptScan::Look planned = m_kept.plan(roots, whole, std::exchange(m_changed, {}));
    // The pool thread works on its own copy of the plan. m_kept itself is touched only by plan()
    // before and apply() after, outside the pool.
    QFuture<KeptScan::Look> f = QtConcurrent::run(&m_pool, [planned]() mutable {
        KeptScan::look(planned);
        return planned;
    });
    QCoro::Task<std::optional<KeptScan::Look>> looking = m_tasks.valueOf(f);
    const std::optional<KeptScan::Look> seen = co_await looking;
    if (seen) {
        m_latest.reset(); // its jobs point into the listings
        sync(m_kept.apply(*seen));
        if (!whole.isEmpty())
            m_lastWhole = now;
        // A root that went away during the read has emptied m_watched by now, so it is not
        // trusted.
        for (const QString& root : whole) {
            if (ready && m_watched.contains(root))
                m_trusted.insert(root);
        }
    }
    // Lowered before the promise finishes, or a resumed waiter would find the flag still up.
    m_looking = false;
    done.finish();
}

// An entry of `changed` without a set of names means the whole folder must be judged again; with a
// set, just those names. Calling it with {} picks up changes in the lists and the size limit
// alone.
void UploaderScan::sync(const KeptScan::Changed& changed)
{
    const UploaderLists::Changes lists = m_lists.takeChanges();
    const int limitMB = m_limits.tooLargeMB();
    if (changed.isEmpty() && !lists.jobs && lists.names.isEmpty() && limitMB == m_indexedMB)
        return;
    m_indexedMB = limitMB;
    const QHash<QString, QSet<QString>>& rows = lists.names;
    const QHash<QString, KeptScan::Folder>& folders = m_kept.folders();
    for (auto it = m_index.begin(); it != m_index.end();) {
        if (folders.contains(it.key()))
            ++it;
        else
            it = m_index.erase(it);
    }
    for (auto it = folders.cbegin(); it != folders.cend(); ++it) {
        Index& kept = m_index[it.key()];
        // The event code is looked up again only for a new index or when the job rows changed;
        // otherwise the kept one still holds.
        const std::optional<QString> code = kept.valid && !lists.jobs ? kept.code : m_lists.code(it->key);
        const auto listed = changed.constFind(it.key());
        // Both the code and the limit go into every verdict, so a limit going from 50 to 30 MB,
        // say, invalidates the folder even if no file changed.
        if (!kept.valid || kept.code != code || kept.limitMB != limitMB || (listed != changed.cend() && !*listed)) {
            kept = Index{true, code, limitMB, {}, {}, {}};
            index(*it, kept, {});
            continue;
        }
        QSet<QString> names = listed != changed.cend() ? **listed : QSet<QString>();
        // The lists name photos by their tsvField form. The form itself covers photos whose name
        // equals it, and `keyed` gives back the real names that differ from it.
        if (const auto touched = code ? rows.constFind(*code) : rows.cend(); touched != rows.cend()) {
            for (const QString& key : *touched) {
                names.insert(key);
                for (const QString& name : kept.keyed.value(key))
                    names.insert(name);
            }
        }
        // index() takes an empty set to mean all photos, so a folder with nothing to do must not
        // reach it.
        if (!names.isEmpty())
            index(*it, kept, names);
    }
}

void UploaderScan::index(const KeptScan::Folder& folder, Index& kept, const QSet<QString>& names)
{
    // Only ever adds to the index, so the caller must have cleared what was known of the photo. A
    // held photo is one whose refusal row still matches its size and time and is still too large
    // under the limit.
    auto judge = [&](const LocalFile& file) {
        if (needs(kept.code, file))
            kept.pending.insert(file.name);
        if (kept.code) {
            const std::optional<SkipRow> row = m_lists.skip(*kept.code, file.name);
            if (row && row->code == QLatin1String("too_large") && row->size == file.size && row->mtime == file.mtimeKey()
                && UploaderLists::stillTooLarge(*row, file, kept.limitMB))
                kept.held.insert(file.name);
        }
        const QString key = tsvField(file.name);
        if (key != file.name)
            kept.keyed[key].append(file.name);
    };
    // Relies on sync having just reset `kept`; otherwise names would be appended to `keyed` twice.
    if (names.isEmpty()) {
        for (const LocalFile& file : folder.photos)
            judge(file);
        return;
    }
    // Old verdicts go first, and only a photo still listed is judged again, so a deleted one
    // simply drops out.
    for (const QString& name : names) {
        kept.pending.remove(name);
        kept.held.remove(name);
        const QString key = tsvField(name);
        if (key != name)
            kept.keyed[key].removeAll(name);
        if (const auto file = folder.photos.constFind(name); file != folder.photos.cend())
            judge(*file);
    }
}

UploaderScan::Scope UploaderScan::scope(const QStringList& roots, int minAge, const QDateTime& at, const QSet<QString>& trash)
{
    // The lists may have changed since the look, for instance by photos sent meanwhile.
    sync({});
    return Scope{m_kept.jobs(roots, trash), bounds(minAge, at)};
}

KeptScan::Bounds UploaderScan::bounds(int minAge, const QDateTime& at) const
{
    // With `at` at 1000 s and an age of 60 the cutoff is 940, and younger photos are not ready. A
    // negative age counts as 0.
    return KeptScan::Bounds{seconds(at) - std::max(minAge, 0), seconds(m_config.keepFrom)};
}

// The sync runs even when the cached scope is reused, because callers go on to read m_index. The
// reference holds until m_latest is next reset.
const UploaderScan::Scope& UploaderScan::latestScope()
{
    sync({});
    if (!m_latest)
        m_latest = Scope{m_kept.jobs(m_roots, m_trash), bounds(m_minAge, m_at)};
    return *m_latest;
}

QCoro::Task<QList<LocalJob>> UploaderScan::scanned(QStringList roots, int minAge, QDateTime at)
{
    QCoro::Task<void> looking = look(roots);
    co_await looking;
    const Scope s = scope(roots, minAge, at, m_lists.trashSet());
    QList<LocalJob> jobs;
    for (const KeptScan::Job& job : s.jobs)
        jobs.append(KeptScan::scanOf(job, s.bounds));
    co_return jobs;
}

QCoro::Task<void> UploaderScan::refresh(QDateTime at)
{
    QCoro::Task<void> looking = look(m_roots);
    co_await looking;
    // Time and trash are set after the look and then stay fixed, so later questions about the
    // latest scan share the same bounds.
    m_at = at;
    m_trash = m_lists.trashSet();
    m_latest.reset();
}

QList<UploaderScan::Job> UploaderScan::latest()
{
    const Scope& s = latestScope();
    QList<Job> out;
    for (const KeptScan::Job& job : s.jobs)
        out.append(Job{job.key, KeptScan::oldOf(job, s.bounds), KeptScan::newestOf(job, s.bounds)});
    return out;
}

std::pair<int, QString> UploaderScan::position(const KeptScan::Job& job, const QString& name, const KeptScan::Bounds& bounds) const
{
    // A photo keeps the place where the scan first took it.
    for (int i = 0; i < job.folders.size(); ++i) {
        const auto file = job.folders[i]->photos.constFind(name);
        if (file != job.folders[i]->photos.cend() && file->mtime <= bounds.cutoff && file->mtime >= bounds.keep)
            return {i, name};
    }
    // Beyond the last folder, so a name found in none of them sorts to the end.
    return {int(job.folders.size()), name};
}

QList<LocalFile> UploaderScan::pendingIn(const KeptScan::Job& job, const KeptScan::Bounds& bounds) const
{
    QList<std::pair<std::pair<int, QString>, LocalFile>> found;
    for (int i = 0; i < job.folders.size(); ++i) {
        for (const QString& name : indexOf(job.dirs[i]).pending) {
            // The same name may lie in several folders of a job; only the copy the scan takes
            // counts, so it appears once. If a.jpg is in folders 0 and 1 and is taken from 1, it
            // is sent from 1 but keeps place 0.
            if (KeptScan::takenFrom(job, name, bounds) == i)
                found.append({position(job, name, bounds), job.folders[i]->photos.value(name)});
        }
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<LocalFile> files;
    files.reserve(found.size());
    for (const auto& [at, file] : found)
        files.append(file);
    return files;
}

QList<LocalFile> UploaderScan::pendingOf(const QString& folder)
{
    const Scope& s = latestScope();
    for (const KeptScan::Job& job : s.jobs) {
        if (job.key == folder)
            return pendingIn(job, s.bounds);
    }
    return {};
}

QCoro::Task<QList<LocalFile>> UploaderScan::filesOf(QString jobKey)
{
    const Scope& s = latestScope();
    for (const KeptScan::Job& job : s.jobs) {
        if (UploaderLists::jobKey(job.key) == jobKey)
            co_return KeptScan::scanOf(job, s.bounds).files;
    }
    // The latest scan does not know the job, so the roots are scanned as of now. The reference `s`
    // must not be used past this wait.
    QCoro::Task<QList<LocalJob>> scanning = scanned(m_roots, m_minAge, m_config.clock());
    const QList<LocalJob> fresh = co_await scanning;
    QList<LocalFile> files;
    for (const LocalJob& job : fresh) {
        if (UploaderLists::jobKey(job.folder) == jobKey)
            files = job.files;
    }
    co_return files;
}

// Without an event code nothing can be on record, so both are needed. A ledger row counts only
// while it matches the file: a photo exported again needs both anew, while a matching row without
// a thumbnail needs just that.
std::optional<UploaderScan::Needs> UploaderScan::needs(const std::optional<QString>& code, const LocalFile& file)
{
    if (!code)
        return Needs{true, true};
    if (m_lists.isRemoved(*code, file.name) || m_lists.skipped(*code, file, m_limits.tooLargeMB()))
        return std::nullopt;
    const std::optional<LedgerRow> row = m_lists.row(*code, file.name);
    if (!row || !row->same(file) || !row->fullDone())
        return Needs{true, true};
    if (row->thumbDone())
        return std::nullopt;
    return Needs{false, true};
}

const UploaderScan::Index& UploaderScan::indexOf(const QString& folder) const
{
    // Lets callers loop over the sets of a folder that has no index without a check.
    static const Index none;
    const auto it = m_index.constFind(folder);
    return it == m_index.cend() ? none : *it;
}

// A job that has no event code yet cannot be closed, so its photos count.
int UploaderScan::count(const Scope& s)
{
    int n = 0;
    for (const KeptScan::Job& job : s.jobs) {
        if (m_limits.badFolders().contains(job.key))
            continue;
        const std::optional<QString> code = m_lists.code(job.key);
        if (code && m_limits.isClosed(*code))
            continue;
        for (int i = 0; i < job.folders.size(); ++i) {
            for (const QString& name : indexOf(job.dirs[i]).pending) {
                if (KeptScan::takenFrom(job, name, s.bounds) == i)
                    ++n;
            }
        }
    }
    return n;
}

int UploaderScan::countPending()
{
    return count(latestScope());
}

QCoro::Task<int> UploaderScan::countPending(QStringList roots, int minAge, QDateTime at)
{
    QCoro::Task<void> looking = look(roots);
    co_await looking;
    co_return count(scope(roots, minAge, at, m_lists.trashSet()));
}

std::optional<TooLargeFile> UploaderScan::tooLarge()
{
    const Scope& s = latestScope();
    std::optional<std::tuple<double, int, std::pair<int, QString>>> best; // mtime, job, place
    QString bestName;
    for (int j = 0; j < s.jobs.size(); ++j) {
        const KeptScan::Job& job = s.jobs[j];
        // Refusals are recorded per event code, so a job without one holds nothing back.
        if (!m_lists.code(job.key))
            continue;
        for (int i = 0; i < job.folders.size(); ++i) {
            for (const QString& name : indexOf(job.dirs[i]).held) {
                if (KeptScan::takenFrom(job, name, s.bounds) != i)
                    continue;
                const double mtime = job.folders[i]->photos.value(name).mtime;
                const std::pair<int, QString> place = position(job, name, s.bounds);
                // The latest wins; on equal times the one the scan lists first.
                if (!best || mtime > std::get<0>(*best)
                    || (mtime == std::get<0>(*best) && std::make_pair(j, place) < std::make_pair(std::get<1>(*best), std::get<2>(*best)))) {
                    best = std::make_tuple(mtime, j, place);
                    bestName = name;
                }
            }
        }
    }
    if (!best)
        return std::nullopt;
    return TooLargeFile{bestName, m_limits.tooLargeMB()};
}
