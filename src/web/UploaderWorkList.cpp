/*
 * Turns the latest scan into the ordered list of photos that one pass has to send. Job by job it
 * first makes sure the folder has an event code, creating the event if need be, and lets the
 * reconciler compare the ledger where that is due. Only then are the remaining photos sorted,
 * oldest event first, and checked one by one against the ledger and the size limit. Events
 * obtained on the way collect in a list until the caller takes them.
 */
#include "web/UploaderWorkList.h"

#include "web/JobDate.h"
#include "web/UploaderJournal.h"
#include "web/UploaderLimits.h"
#include "web/UploaderLists.h"
#include "web/UploaderReconciler.h"
#include "web/UploaderRetry.h"
#include "web/UploaderScan.h"
#include "web/WebAPI.h"

#include <algorithm>

namespace {

constexpr qint64 kMiB = 1024 * 1024;

struct WorkEntry {
    QString folder;
    QString code;
    QList<LocalFile> files;
};

double oldest(const QList<LocalFile>& files)
{
    // Gives 0 for an empty list; build adds only entries that have files, so that value does not
    // take part in its sorting.
    double m = files.isEmpty() ? 0 : files.first().mtime;
    for (const LocalFile& f : files)
        m = std::min(m, f.mtime);
    return m;
}

} // namespace

UploaderWorkList::UploaderWorkList(WebAPI& api, const UploaderConfig& config, UploaderLists& lists, UploaderLimits& limits,
                                   UploaderScan& scan, UploaderReconciler& reconciler, UploaderJournal& journal, TaskOwner& tasks)
    : m_api(api)
    , m_config(config)
    , m_lists(lists)
    , m_limits(limits)
    , m_scan(scan)
    , m_reconciler(reconciler)
    , m_journal(journal)
    , m_tasks(tasks)
{
}

QList<NewJob> UploaderWorkList::takeNewJobs()
{
    // Empties the list while returning it, so each entry is handed out once.
    return std::exchange(m_newJobs, {});
}

// Returns the folder's event code, or nothing after any refusal, and the caller then passes over
// the folder. Refusals that concern the folder or new events are remembered in the limits or
// passed to the reconciler, and logged under a key per folder; any other error goes to pass->fail.
QCoro::Task<std::optional<QString>> UploaderWorkList::ensureJob(QString folder, std::shared_ptr<UploadPass> pass)
{
    WebAPI* api = &m_api;
    const UploaderConfig::Clock clock = m_config.clock;
    QCoro::Task<ApiResult<CreatedEvent>> creating = UploaderRetry::withRetry<CreatedEvent>(
        m_tasks, m_config, [api, folder, clock] { return api->createEventDetailed(folder, JobDate::string(clock())); },
        [pass] { return pass->mayGoOn(); }, pass->cancelFlag());
    const ApiResult<CreatedEvent> r = co_await creating;
    if (r.ok()) {
        const CreatedEvent& e = r.value();
        if (m_lists.setJob(folder, e.meta.code))
            m_journal.snap().jobs = m_lists.jobs();
        // An event that already existed is listed too; the second value is true only for one
        // created by this call.
        m_newJobs.append(NewJob{e.meta, !e.existing});
        if (!e.existing)
            m_journal.log(QStringLiteral("+ สร้าง QR ให้งานใหม่แล้ว: ") + folder);
        co_return e.meta.code;
    }
    const ApiError& e = r.error();
    const QString dash = QStringLiteral(" — ");
    switch (e.code) {
    case ApiCode::studio_closing:
        m_limits.holdClosingJob(folder);
        pass->noteError(e);
        m_journal.logOnce(QStringLiteral("closing\t") + folder, QStringLiteral("⚠ ยังไม่สร้าง QR ให้ ") + folder + dash + e.thai());
        break;
    case ApiCode::in_trash:
        m_reconciler.wantTrash();
        m_journal.logOnce(QStringLiteral("trash\t") + folder, QStringLiteral("⚠ ไม่สร้าง QR ให้ ") + folder + dash + e.thai());
        break;
    case ApiCode::bad_folder:
        m_limits.refuseFolder(folder);
        pass->noteError(e);
        m_journal.logOnce(QStringLiteral("bf\t") + folder, QStringLiteral("⚠ ") + m_journal.thai(e));
        break;
    case ApiCode::quota_jobs:
        // Sets the hold to end ten minutes from now.
        m_limits.setQuotaJobsUntil(m_limits.now().addSecs(600));
        pass->noteError(e);
        m_journal.logOnce(QStringLiteral("qj\t") + folder, QStringLiteral("⚠ ยังไม่สร้าง QR ให้ ") + folder + dash + e.thai());
        break;
    default:
        pass->fail(e, pass->cancelFlag());
        break;
    }
    co_return std::nullopt;
}

QCoro::Task<QList<UploaderWorkList::Item>> UploaderWorkList::build(std::shared_ptr<UploadPass> pass)
{
    // At least 1, so a limit of zero or below does not refuse every photo. With 25 the limit is
    // 26,214,400 bytes, and a photo of exactly that size still passes.
    const int limitMB = std::max(m_limits.tooLargeMB(), 1);
    const qint64 limit = qint64(limitMB) * kMiB;
    // A local copy, so the list being looped over stays the same across the awaits below.
    const QList<UploaderScan::Job> scan = m_scan.latest();
    const QDateTime started = pass->started();
    const double startedSecs = double(started.toMSecsSinceEpoch()) / 1000.0;
    const bool full = pass->request().full;

    for (const UploaderScan::Job& job : scan) {
        if (job.old > 0)
            m_journal.logOnce(QStringLiteral("old\t") + job.folder,
                              QStringLiteral("· มีรูปเก่ากว่าวันที่ติดตั้งแอพ ") + QString::number(job.old) + QStringLiteral(" รูปใน ")
                                  + job.folder + QStringLiteral(" — ไม่ส่ง (ส่งเฉพาะรูปที่ export ตั้งแต่วันที่ติดตั้ง)"));
    }

    QList<WorkEntry> work;
    for (const UploaderScan::Job& job : scan) {
        if (m_limits.badFolders().contains(job.folder))
            continue;
        // Ends only the gathering; the entries found so far are still sorted and returned.
        if (!pass->mayGoOn())
            break;
        std::optional<QString> code = m_lists.code(job.folder);
        const bool pending = !m_scan.pendingOf(job.folder).isEmpty();
        const bool recent = job.newest && startedSecs - *job.newest < 86400;
        // A job with nothing pending goes on only in a full pass, with a known code and a newest
        // photo less than 86,400 seconds (24 hours) old at the start, so that it can be compared.
        // A folder without a code thus gets an event only when it has photos to send.
        if (!pending && !(code && full && recent))
            continue;
        if (!code) {
            if (m_limits.newEventsHeld() || m_limits.closingJobHeld(job.folder))
                continue;
            QCoro::Task<std::optional<QString>> creating = ensureJob(job.folder, pass);
            code = co_await creating;
            if (!code)
                continue;
        }
        if (m_limits.isClosed(*code))
            continue;
        if (m_reconciler.due(*code, pending, recent, full, started)) {
            QCoro::Task<void> comparing = m_reconciler.reconcile(*code);
            co_await comparing;
            // The comparison can take the folder's code away, and its photos then have no event to
            // go to in this pass.
            if (!m_lists.code(job.folder))
                continue;
        }
        // Asked again rather than reusing `pending`, since the awaits above may have changed what
        // is left to send.
        const QList<LocalFile> files = m_scan.pendingOf(job.folder);
        if (!files.isEmpty())
            work.append(WorkEntry{job.folder, *code, files});
    }

    // Events with equally old photos keep the order of the scan.
    std::stable_sort(work.begin(), work.end(), [](const WorkEntry& a, const WorkEntry& b) { return oldest(a.files) < oldest(b.files); });

    QList<Item> items;
    for (WorkEntry& entry : work) {
        std::stable_sort(entry.files.begin(), entry.files.end(), [](const LocalFile& a, const LocalFile& b) {
            // The name decides between photos of the same time, which keeps the order the same
            // from pass to pass.
            return a.mtime != b.mtime ? a.mtime < b.mtime : a.name < b.name;
        });
        for (const LocalFile& file : entry.files) {
            if (m_lists.isRemoved(entry.code, file.name) || m_lists.skipped(entry.code, file, m_limits.tooLargeMB()))
                continue;
            const std::optional<LedgerRow> row = m_lists.row(entry.code, file.name);
            const bool sameVersion = row && row->same(file);
            if (sameVersion && row->fullDone() && row->thumbDone())
                continue;
            // A row for this version with the full photo done but no thumbnail gives false, so
            // only the thumbnail is left to send. No row, or a row for another version, gives
            // true.
            const bool needFull = !(sameVersion && row->fullDone());
            // Checked only when the full photo must go up, so one already sent can still get its
            // thumbnail after the limit has dropped. The skip is stored with the limit in force,
            // the same value that skipped() is asked with above.
            if (needFull && file.size > limit) {
                m_lists.setSkip(entry.code, file, ApiCode::too_large, m_limits.tooLargeMB());
                ApiError error = ApiError::local(ApiCode::too_large, {});
                error.limitMB = limitMB;
                m_journal.logOnce(QStringList{QStringLiteral("tl"), entry.code, file.name, file.mtimeKey()}.join(QLatin1Char('\t')),
                                  QStringLiteral("⚠ ") + file.name + QStringLiteral(": ") + m_journal.thai(error));
                pass->noteError(error);
                continue;
            }
            items.append(Item{entry.code, entry.folder, file, needFull, true});
        }
    }
    co_return items;
}
