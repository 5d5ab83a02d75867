// The controller's web health read and the event list's reads.
#include "web/WebRuntime.h"

#include "core/FolderKeys.h"
#include "core/SyncEngine.h"
#include "web/WebAPI.h"
#include "web/WebUploader.h"

// The continuation is bound to this object: done runs on its thread, and not at all once the
// runtime is gone.
void WebRuntime::health(std::function<void(WebHealth)> done)
{
    launch(healthTask()).then(this, [done = std::move(done)](const WebHealth& h) { done(h); });
}

// Refreshes the studio record when due, then the storage figures at their own slower pace, and
// answers from the remembered fields. A failed request therefore still yields the last known
// storage text.
QCoro::Task<WebHealth> WebRuntime::healthTask()
{
    const QDateTime now = m_env.clock();
    // While another instance is in charge, nothing is sent: the answer holds remembered values and
    // no response time.
    if (m_f.otherInstance)
        co_return WebHealth{std::nullopt, m_reads.lastOK(), m_f.storageText, m_f.storageBytes};

    QCoro::Task<std::optional<bool>> asking = got(m_api->hasKey());
    const std::optional<bool> hasKey = co_await asking;
    if (hasKey.value_or(false)) {
        QCoro::Task<bool> deciding = shouldRefreshMe(now);
        const bool due = co_await deciding;
        if (due) {
            // Waited for, so that the answer below reflects this read and not the one before it.
            QCoro::Task<void> reading = refreshMe();
            co_await reading;
        }
    }

    const double every = isIdle(now) ? 3600 : 900;
    if (usable() && (!m_f.lastStorageAt || m_f.lastStorageAt->secsTo(now) >= every)) {
        // Set before the request, so a second health call during the wait does not ask for the
        // storage again.
        m_f.lastStorageAt = now;
        QCoro::Task<std::optional<ApiResult<WebStorage>>> reading = got(m_api->storage(false));
        const std::optional<ApiResult<WebStorage>> storage = co_await reading;
        if (!storage || !storage->ok()) {
            // The next attempt comes 300 s later while active, 3000 s while idle.
            m_f.lastStorageAt = now.addSecs(-600);
        } else {
            const WebStorage& s = storage->value();
            // The limit in the storage reply comes first; the studio record's limit only fills in
            // when the reply has none.
            std::optional<qint64> max = s.maxBytes;
            if (!max && m_studio)
                max = m_studio->limits.maxBytes;
            const std::optional<QString> text = storageLine(s.bytes, max, m_studio && m_studio->unlimited());
            const std::optional<double> bytes = double(s.bytes);
            // The text is rounded, so the bytes can change while the text stays the same; either
            // change is announced, and identical figures are not.
            if (text != m_f.storageText || bytes != m_f.storageBytes) {
                m_f.storageText = text;
                m_f.storageBytes = bytes;
                emit storageChanged();
            }
        }
    }
    co_return WebHealth{m_reads.lastOKMs(), m_reads.lastOK(), m_f.storageText, m_f.storageBytes};
}

// Example: 536870912 bytes used of 10737418240 gives "512 MB / 10 GB". Unlimited wins over any
// limit passed in, and without a limit only the used size is shown.
QString WebRuntime::storageLine(qint64 used, std::optional<qint64> max, bool unlimited)
{
    const auto size = [](qint64 x) {
        constexpr double mb = 1048576.0;
        constexpr double gb = 1073741824.0;
        // The unit is chosen before rounding: one byte under 1 GB prints as "1024 MB", exactly 1
        // GB as "1.0 GB". One decimal is kept below 10 GB.
        if (x < qint64(gb))
            return QString::asprintf("%.0f MB", double(x) / mb);
        const double g = double(x) / gb;
        return g < 10 ? QString::asprintf("%.1f GB", g) : QString::asprintf("%.0f GB", g);
    };
    if (unlimited)
        return QStringLiteral("ใช้ ") + size(used) + QStringLiteral(" · ไม่จำกัด");
    if (!max)
        return size(used);
    return size(used) + QStringLiteral(" / ") + size(*max);
}

QFuture<std::optional<QList<EventMeta>>> WebRuntime::metas()
{
    return launch(metasTask());
}

// An empty optional means the list could not be read, which differs from an empty list of events.
// On success it also refreshes the counts statsTask uses and the studio fields the overview
// carries.
QCoro::Task<std::optional<QList<EventMeta>>> WebRuntime::metasTask()
{
    if (m_f.otherInstance)
        co_return std::nullopt;
    // The key has been accepted but no studio record is held. usable() refuses that case, yet the
    // list may still be read.
    const bool awaitingRecord = m_f.codeOK && !m_f.badKey && m_webGeneration != WebGeneration::old && !m_studio;
    if (!usable() && !awaitingRecord)
        co_return std::nullopt;
    QCoro::Task<std::optional<ApiResult<WebOverview>>> reading = got(m_api->overview());
    const std::optional<ApiResult<WebOverview>> reply = co_await reading;
    if (!reply)
        co_return std::nullopt;
    if (!reply->ok()) {
        const ApiError& e = reply->error();
        // A refused key or a studio_ error suggests the held record is out of date, so a full
        // studio read is asked for.
        if (e.code == ApiCode::unauthorized || ApiCodes::rawValue(e.code).startsWith(QLatin1String("studio_")))
            m_reads.want();
        co_return std::nullopt;
    }
    const WebOverview& overview = reply->value();
    m_f.overviewCounts = overview.counts;
    // The overview only amends a record already held, and an unknown status never overwrites a
    // known one.
    if (overview.studio && m_studio && overview.studio->status != StudioStatus::unknown) {
        const StudioInfo& web = *overview.studio;
        // A copy of the whole record is amended, so fields not overwritten here, such as the
        // device and the limits, survive.
        StudioInfo mine = *m_studio;
        const bool statusOrReason = mine.status != web.status || mine.pausedReason != web.pausedReason;
        if (statusOrReason || mine.name != web.name || mine.contact != web.contact) {
            mine.status = web.status;
            mine.name = web.name;
            mine.contact = web.contact;
            mine.reason = web.reason;
            mine.pausedReason = web.pausedReason;
            // A new name or contact is simply taken over; a new status or pause reason also calls
            // for the full record.
            if (statusOrReason)
                m_reads.want();
            // Stored here before the uploader is told, so both end up with the same record.
            setStudio(mine);
            QCoro::Task<void> telling = finished(m_uploader->studioChanged(mine));
            co_await telling;
        }
    }
    // The uploader learns the events before the caller gets them.
    QCoro::Task<void> noting = finished(m_uploader->noteMetas(overview.events));
    co_await noting;
    co_return overview.events;
}

QFuture<std::optional<EventStats>> WebRuntime::stats(const QString& code, const QString& folder)
{
    return launch(statsTask(code, folder));
}

// Takes its strings by value: the coroutine can outlive the references stats() was called with.
QCoro::Task<std::optional<EventStats>> WebRuntime::statsTask(QString code, QString folder)
{
    if (!usable())
        co_return std::nullopt;
    QCoro::Task<std::optional<ApiResult<EventStats>>> reading = got(m_api->stats(code));
    const std::optional<ApiResult<EventStats>> reply = co_await reading;
    if (!reply || !reply->ok())
        co_return std::nullopt;
    EventStats stats = reply->value();
    // The photo count comes from the last overview, not from this reply. It is looked up under the
    // normalised folder key, then under the folder name as given; if neither is known the count is
    // emptied, so the reply's own figure is not shown.
    const QString composed = FolderKeys::nfcKey(folder);
    if (m_f.overviewCounts.contains(composed))
        stats.photos = m_f.overviewCounts.value(composed);
    else if (m_f.overviewCounts.contains(folder))
        stats.photos = m_f.overviewCounts.value(folder);
    else
        stats.photos.reset();
    co_return stats;
}
