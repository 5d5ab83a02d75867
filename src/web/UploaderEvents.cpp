// The event of a new job folder: created on the web (or found there), with the
// back end's refusals turned into waits and notes.
#include "web/UploaderWorker.h"

#include "web/JobDate.h"

// `folder` is taken by value because a reference could dangle while the coroutine is suspended;
// `cancel` is a bare pointer that is used again after the wait, so it must outlive the task.
QCoro::Task<std::optional<QString>> UploaderWorker::ensureJob(QString folder, const CancelFlag* cancel)
{
    WebAPI* api = &m_api;
    const UploaderConfig::Clock clock = m_config.clock;
    // The date is worked out inside the lambda, so each call of it uses the day at that moment,
    // even when a repeat falls after midnight.
    QCoro::Task<ApiResult<CreatedEvent>> creating = withRetry<CreatedEvent>(
        [api, folder, clock] { return api->createEventDetailed(folder, JobDate::string(clock())); }, cancel);
    const ApiResult<CreatedEvent> r = co_await creating;
    if (r.ok()) {
        const CreatedEvent& e = r.value();
        if (m_lists.setJob(folder, e.meta.code))
            m_snap.jobs = m_lists.jobs();
        m_newJobs.append(NewJob{e.meta, !e.existing});
        if (!e.existing)
            log(QStringLiteral("+ สร้าง QR ให้งานใหม่แล้ว: ") + folder);
        co_return e.meta.code;
    }
    const ApiError& e = r.error();
    const QString dash = QStringLiteral(" — ");
    switch (e.code) {
    case ApiCode::studio_closing:
        // This wait of five minutes holds for one folder only. The prefix in the log key lets the
        // same folder still be logged for a different refusal.
        m_closingJobsUntil.insert(UploaderLists::jobKey(folder), now().addSecs(300));
        noteError(e);
        logOnce(QStringLiteral("closing\t") + folder, QStringLiteral("⚠ ยังไม่สร้าง QR ให้ ") + folder + dash + e.thai());
        break;
    case ApiCode::in_trash:
        m_trashWanted = true;
        logOnce(QStringLiteral("trash\t") + folder, QStringLiteral("⚠ ไม่สร้าง QR ให้ ") + folder + dash + e.thai());
        break;
    case ApiCode::bad_folder:
        m_badFolders.insert(folder);
        noteError(e);
        logOnce(QStringLiteral("bf\t") + folder, QStringLiteral("⚠ ") + e.thai());
        break;
    case ApiCode::quota_jobs:
        // One time serves all folders here, unlike the closing case: the job quota is not tied to
        // a single folder.
        m_quotaJobsUntil = now().addSecs(600);
        noteError(e);
        logOnce(QStringLiteral("qj\t") + folder, QStringLiteral("⚠ ยังไม่สร้าง QR ให้ ") + folder + dash + e.thai());
        break;
    default:
        handlePassError(e, cancel);
        break;
    }
    co_return std::nullopt;
}
