// The uploader's view of the output folders: what is pending, what is closed,
// and the photo refused for its size.
#include "web/UploaderWorker.h"

#include "web/LocalScan.h"

#include <QtConcurrent/QtConcurrentRun>

QCoro::Task<QList<LocalJob>> UploaderWorker::scanned(QStringList roots, int minAge, QDateTime at)
{
    const QDateTime keepFrom = m_config.keepFrom;
    const QSet<QString> trash = m_lists.trashSet();
    QFuture<QList<LocalJob>> f = QtConcurrent::run(&m_pool, [roots, minAge, at, keepFrom, trash] {
        return LocalScan::scan(roots, minAge, at, keepFrom, trash);
    });
    QCoro::Task<std::optional<QList<LocalJob>>> scanning = value(f);
    const std::optional<QList<LocalJob>> jobs = co_await scanning;
    co_return jobs.value_or(QList<LocalJob>());
}

bool UploaderWorker::isClosed(const QString& code) const
{
    const auto it = m_closedUntil.constFind(code);
    return it != m_closedUntil.cend() && running(*it, now());
}

std::optional<UploaderWorker::Needs> UploaderWorker::needs(const std::optional<QString>& code, const LocalFile& file)
{
    if (!code)
        return Needs{true, true};
    if (m_lists.isRemoved(*code, file.name) || m_lists.skipped(*code, file, m_tooLargeMB))
        return std::nullopt;
    const std::optional<LedgerRow> row = m_lists.row(*code, file.name);
    if (!row || !row->same(file) || !row->fullDone())
        return Needs{true, true};
    if (row->thumbDone())
        return std::nullopt;
    return Needs{false, true};
}

int UploaderWorker::countPending(const QList<LocalJob>& jobs)
{
    int n = 0;
    for (const LocalJob& job : jobs) {
        if (m_badFolders.contains(job.folder))
            continue;
        const std::optional<QString> code = m_lists.code(job.folder);
        if (code && isClosed(*code))
            continue;
        for (const LocalFile& file : job.files) {
            if (needs(code, file))
                ++n;
        }
    }
    return n;
}

QCoro::Task<int> UploaderWorker::pendingCount(QStringList roots, int minAge)
{
    loadState();
    QCoro::Task<QList<LocalJob>> scanning = scanned(roots, minAge, now());
    const QList<LocalJob> jobs = co_await scanning;
    const int n = countPending(jobs);
    m_snap.pending = n;
    if (n == 0)
        m_snap.stuckSince.reset();
    publish();
    co_return n;
}

QCoro::Task<void> UploaderWorker::refreshPending()
{
    QCoro::Task<QList<LocalJob>> scanning = scanned(m_lastRoots, m_lastMinAge, now());
    m_lastScan = co_await scanning;
    m_snap.pending = countPending(m_lastScan);
    m_snap.tooLarge = currentTooLarge();
    const QDateTime t = now();
    m_snap.quotaJobs = running(m_quotaJobsUntil, t);
    m_failures.removeIf([&t](const QDateTime& f) { return f.secsTo(t) >= 86400; });
    m_snap.failed24h = int(m_failures.size());
    publish();
}

std::optional<TooLargeFile> UploaderWorker::currentTooLarge()
{
    const LocalFile* best = nullptr;
    for (const LocalJob& job : m_lastScan) {
        const std::optional<QString> code = m_lists.code(job.folder);
        if (!code)
            continue;
        for (const LocalFile& file : job.files) {
            const std::optional<SkipRow> row = m_lists.skip(*code, file.name);
            if (!row || row->code != QLatin1String("too_large") || row->size != file.size || row->mtime != file.mtimeKey())
                continue;
            if (!UploaderLists::stillTooLarge(*row, file, m_tooLargeMB))
                continue;
            if (!best || file.mtime > best->mtime)
                best = &file;
        }
    }
    if (!best)
        return std::nullopt;
    return TooLargeFile{best->name, m_tooLargeMB};
}
