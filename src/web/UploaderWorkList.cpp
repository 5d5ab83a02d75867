// From the scan to the photos of a pass, and sending them: events created and
// compared with the web where due, too-large photos refused, the oldest sent
// first with a bounded number of uploads at once and a time budget.
#include "web/UploaderWorker.h"

#include <algorithm>

namespace {

constexpr qint64 kMiB = 1024 * 1024;

struct WorkEntry {
    LocalJob job;
    QString code;
    QList<LocalFile> files;
};

double oldest(const QList<LocalFile>& files)
{
    double m = files.isEmpty() ? 0 : files.first().mtime;
    for (const LocalFile& f : files)
        m = std::min(m, f.mtime);
    return m;
}

} // namespace

bool UploaderWorker::shouldReconcile(const QString& code, bool pending, bool recent, bool full, const QDateTime& started) const
{
    if (m_reconcileWanted.contains(code) || (recent && full))
        return true;
    const auto last = m_lastReconcile.constFind(code);
    if (last == m_lastReconcile.cend())
        return pending || recent;
    return pending && double(last->msecsTo(started)) / 1000.0 >= m_config.reconcileEvery;
}

QCoro::Task<QList<UploaderWorker::Item>> UploaderWorker::workList(PassRequest request, QDateTime started, const CancelFlag* cancel)
{
    const int limitMB = std::max(m_tooLargeMB, 1);
    const qint64 limit = qint64(limitMB) * kMiB;
    const QList<LocalJob> scan = m_lastScan;
    const double startedSecs = double(started.toMSecsSinceEpoch()) / 1000.0;

    for (const LocalJob& job : scan) {
        if (job.old > 0)
            logOnce(QStringLiteral("old\t") + job.folder,
                    QStringLiteral("· มีรูปเก่ากว่าวันที่ติดตั้งแอพ ") + QString::number(job.old) + QStringLiteral(" รูปใน ")
                        + job.folder + QStringLiteral(" — ไม่ส่ง (ส่งเฉพาะรูปที่ export ตั้งแต่วันที่ติดตั้ง)"));
    }

    QList<WorkEntry> work;
    for (const LocalJob& job : scan) {
        if (m_badFolders.contains(job.folder))
            continue;
        if ((cancel && cancel->isCancelled()) || m_stopState)
            break;
        std::optional<QString> code = m_lists.code(job.folder);
        bool pending = false;
        bool recent = false;
        for (const LocalFile& f : job.files) {
            pending = pending || needs(code, f).has_value();
            recent = recent || startedSecs - f.mtime < 86400;
        }
        if (!pending && !(code && request.full && recent))
            continue;
        if (!code) {
            if (running(m_quotaJobsUntil, now()))
                continue;
            const auto closing = m_closingJobsUntil.constFind(UploaderLists::jobKey(job.folder));
            if (closing != m_closingJobsUntil.cend() && running(*closing, now()))
                continue;
            QCoro::Task<std::optional<QString>> creating = ensureJob(job.folder, cancel);
            code = co_await creating;
            if (!code)
                continue;
        }
        if (isClosed(*code))
            continue;
        if (shouldReconcile(*code, pending, recent, request.full, started)) {
            QCoro::Task<void> comparing = reconcile(*code);
            co_await comparing;
            if (!m_lists.code(job.folder))
                continue;
        }
        QList<LocalFile> files;
        for (const LocalFile& f : job.files) {
            if (needs(code, f))
                files.append(f);
        }
        if (!files.isEmpty())
            work.append(WorkEntry{job, *code, files});
    }

    std::stable_sort(work.begin(), work.end(), [](const WorkEntry& a, const WorkEntry& b) { return oldest(a.files) < oldest(b.files); });

    QList<Item> items;
    for (WorkEntry& entry : work) {
        std::stable_sort(entry.files.begin(), entry.files.end(), [](const LocalFile& a, const LocalFile& b) {
            return a.mtime != b.mtime ? a.mtime < b.mtime : a.name < b.name;
        });
        for (const LocalFile& file : entry.files) {
            if (m_lists.isRemoved(entry.code, file.name) || m_lists.skipped(entry.code, file, m_tooLargeMB))
                continue;
            const std::optional<LedgerRow> row = m_lists.row(entry.code, file.name);
            const bool sameVersion = row && row->same(file);
            if (sameVersion && row->fullDone() && row->thumbDone())
                continue;
            const bool needFull = !(sameVersion && row->fullDone());
            if (needFull && file.size > limit) {
                m_lists.setSkip(entry.code, file, ApiCode::too_large, m_tooLargeMB);
                ApiError error = ApiError::local(ApiCode::too_large, {});
                error.limitMB = limitMB;
                logOnce(QStringList{QStringLiteral("tl"), entry.code, file.name, file.mtimeKey()}.join(QLatin1Char('\t')),
                        QStringLiteral("⚠ ") + file.name + QStringLiteral(": ") + error.thai());
                noteError(error);
                continue;
            }
            items.append(Item{entry.code, entry.job.folder, file, needFull, true});
        }
    }
    co_return items;
}

QCoro::Task<void> UploaderWorker::uploadStage(QList<Item> items, int transfers, const CancelFlag* cancel)
{
    const qsizetype count = items.size();
    if (count == 0)
        co_return;
    const qsizetype window = std::min(std::max(transfers, 1), 8);
    const double deadline = uptime() + m_config.passBudget;
    auto inBudget = [this, deadline] { return uptime() < deadline; };

    // Every upload is a task of its own: cancelling the pass never cuts one short.
    struct Flight {
        explicit Flight(TaskOwner& owner) : wake(owner) {}
        int running = 0;
        int ended = 0;
        TaskOwner::Wakeup wake;
    };
    auto flight = std::make_shared<Flight>(*m_tasks);
    auto start = [this, flight, &items](qsizetype i) {
        ++flight->running;
        m_tasks->start(pair(items[i]), [flight] {
            ++flight->ended;
            flight->wake.notify();
        });
    };
    qsizetype next = 1;
    start(0);
    while (flight->ended == 0) {
        auto woken = flight->wake.wait();
        co_await woken;
    }
    flight->ended = 0;
    flight->running = 0;

    if (mayGoOn(cancel) && inBudget()) {
        while (next < count && next <= window)
            start(next++);
        while (flight->running > 0) {
            auto woken = flight->wake.wait();
            co_await woken;
            for (; flight->ended > 0; --flight->ended) {
                --flight->running;
                if (mayGoOn(cancel) && inBudget() && next < count)
                    start(next++);
            }
        }
    }

    if (next < count && !inBudget() && !m_stopState) {
        log(QStringLiteral("· รอบนี้ส่งนานเกิน ") + QString::number(qint64(m_config.passBudget / 60))
            + QStringLiteral(" นาที — ส่งที่เหลือ ") + QString::number(count - next) + QStringLiteral(" รูปในรอบถัดไป"));
    }
}
