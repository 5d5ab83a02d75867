#include "web/UploaderScan.h"

#include "web/LocalScan.h"
#include "web/UploaderLimits.h"
#include "web/UploaderLists.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QThreadPool>

UploaderScan::UploaderScan(const UploaderConfig& config, UploaderLists& lists, const UploaderLimits& limits, QThreadPool& pool,
                           TaskOwner& tasks)
    : m_config(config)
    , m_lists(lists)
    , m_limits(limits)
    , m_pool(pool)
    , m_tasks(tasks)
{
}

void UploaderScan::aim(const QStringList& roots, int minAge)
{
    m_roots = roots;
    m_minAge = minAge;
}

QCoro::Task<QList<LocalJob>> UploaderScan::scanned(QStringList roots, int minAge, QDateTime at)
{
    const QDateTime keepFrom = m_config.keepFrom;
    const QSet<QString> trash = m_lists.trashSet();
    QFuture<QList<LocalJob>> f = QtConcurrent::run(&m_pool, [roots, minAge, at, keepFrom, trash] {
        return LocalScan::scan(roots, minAge, at, keepFrom, trash);
    });
    QCoro::Task<std::optional<QList<LocalJob>>> scanning = m_tasks.valueOf(f);
    const std::optional<QList<LocalJob>> jobs = co_await scanning;
    co_return jobs.value_or(QList<LocalJob>());
}

QCoro::Task<void> UploaderScan::refresh(QDateTime at)
{
    QCoro::Task<QList<LocalJob>> scanning = scanned(m_roots, m_minAge, at);
    m_latest = co_await scanning;
}

QCoro::Task<QList<LocalFile>> UploaderScan::filesOf(QString jobKey)
{
    for (const LocalJob& job : m_latest) {
        if (UploaderLists::jobKey(job.folder) == jobKey)
            co_return job.files;
    }
    QCoro::Task<QList<LocalJob>> scanning = scanned(m_roots, m_minAge, m_config.clock());
    const QList<LocalJob> fresh = co_await scanning;
    QList<LocalFile> files;
    for (const LocalJob& job : fresh) {
        if (UploaderLists::jobKey(job.folder) == jobKey)
            files = job.files;
    }
    co_return files;
}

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

int UploaderScan::countPending(const QList<LocalJob>& jobs)
{
    int n = 0;
    for (const LocalJob& job : jobs) {
        if (m_limits.badFolders().contains(job.folder))
            continue;
        const std::optional<QString> code = m_lists.code(job.folder);
        if (code && m_limits.isClosed(*code))
            continue;
        for (const LocalFile& file : job.files) {
            if (needs(code, file))
                ++n;
        }
    }
    return n;
}

std::optional<TooLargeFile> UploaderScan::tooLarge()
{
    const int limitMB = m_limits.tooLargeMB();
    const LocalFile* best = nullptr;
    for (const LocalJob& job : m_latest) {
        const std::optional<QString> code = m_lists.code(job.folder);
        if (!code)
            continue;
        for (const LocalFile& file : job.files) {
            const std::optional<SkipRow> row = m_lists.skip(*code, file.name);
            if (!row || row->code != QLatin1String("too_large") || row->size != file.size || row->mtime != file.mtimeKey())
                continue;
            if (!UploaderLists::stillTooLarge(*row, file, limitMB))
                continue;
            if (!best || file.mtime > best->mtime)
                best = &file;
        }
    }
    if (!best)
        return std::nullopt;
    return TooLargeFile{best->name, limitMB};
}
