// When the studio record is read, the read itself, and the small decisions
// of the tick: may the web be used, how often the deleted-jobs list is
// refreshed, the count of photos still to send.
#include "web/WebRuntime.h"

#include "core/SyncEngine.h"
#include "web/StudioKeyStore.h"
#include "web/StudioReadDue.h"
#include "web/WebAPI.h"
#include "web/WebUploader.h"

#include <QElapsedTimer>
#include <QFileInfo>

// Gathers the facts and leaves the decision to m_reads.due. The tests repeat those of the live
// state at the time of asking, because the key hash has to be waited for first.
QCoro::Task<bool> WebRuntime::shouldRefreshMe(QDateTime now)
{
    StudioReadDue d;
    d.badKey = m_f.badKey;
    // The hash is fetched only after a refusal. It shows whether the key in use is still the
    // refused one; no hash on either side also counts as the same.
    if (m_f.badKey) {
        QCoro::Task<std::optional<std::optional<size_t>>> hashing = got(m_api->keyHash());
        const std::optional<std::optional<size_t>> hash = co_await hashing;
        d.sameBadKey = hash.value_or(std::nullopt) == m_f.badKeyHash;
    }
    d.oldWeb = m_webGeneration == WebGeneration::old;
    // Steady needs all of it: an active studio, an app version not below the minimum, and no write
    // block from the record or the uploader.
    d.steady = m_studio && m_studio->status == StudioStatus::active && m_studio->appState != VersionState::belowMin
        && !writeBlocked();
    d.idle = isIdle(now);
    co_return m_reads.due(now, d);
}

// Reads the studio record and sorts the reply into four outcomes: an error, a studio, an
// administrator's key, or an old web. Each sets the flags and gate that later passes go by.
QCoro::Task<void> WebRuntime::refreshMe()
{
    QCoro::Task<std::optional<bool>> asking = got(m_api->hasKey());
    const std::optional<bool> hasKey = co_await asking;
    // Without a key no request is made and no read is recorded; the uploader is just gated.
    if (!hasKey.value_or(false)) {
        QCoro::Task<void> gating = finished(m_uploader->setGate(UploaderState::noKey));
        co_await gating;
        co_return;
    }
    // The duration is taken from uptime and not from the clock, so a clock change during the read
    // cannot distort it. A read of 1.25 s is recorded as 1250 ms.
    const double started = m_env.uptime();
    QCoro::Task<std::optional<ApiResult<MeResult>>> reading = got(m_api->me());
    const std::optional<ApiResult<MeResult>> result = co_await reading;
    // Recorded before the result is examined, so failed reads count as reads too.
    m_reads.ended(m_env.clock(), int((m_env.uptime() - started) * 1000));
    if (!result)
        co_return; // the client is going away
    if (!result->ok()) {
        m_reads.setOK(false);
        QCoro::Task<void> handling = handleMeError(result->error());
        co_await handling;
    } else if (const auto* info = std::get_if<StudioInfo>(&result->value())) {
        m_reads.setOK(true);
        assign(m_f.netIssue, {}, &WebRuntime::netIssueChanged);
        QCoro::Task<void> applying = applyStudio(*info);
        co_await applying;
    } else if (std::holds_alternative<OwnerInfo>(result->value())) {
        // An administrator's key is no studio key: it leaves the storage.
        m_reads.setOK(true);
        assign(m_f.netIssue, {}, &WebRuntime::netIssueChanged);
        QCoro::Task<std::optional<bool>> clearing = got(m_keyStore->clear());
        co_await clearing;
        QCoro::Task<void> refusing = setBadKey();
        co_await refusing;
    } else {
        // A reply that is neither a studio nor an owner marks the web as the old generation. The
        // network issue is cleared all the same, because an answer did arrive.
        m_reads.setOK(false);
        assign(m_f.netIssue, {}, &WebRuntime::netIssueChanged);
        setWebGeneration(WebGeneration::old);
        QCoro::Task<void> gating = finished(m_uploader->setGate(UploaderState::webNotReady));
        co_await gating;
    }
}

// Lists only the statuses that forbid use, so any other status, unknown included, is usable. A
// missing record is not, which is why metasTask tests that case separately.
bool WebRuntime::usable() const
{
    if (!m_f.codeOK || m_f.badKey || m_f.otherInstance || m_webGeneration == WebGeneration::old || !m_studio)
        return false;
    const StudioStatus s = m_studio->status;
    return s != StudioStatus::blocked && s != StudioStatus::suspended && s != StudioStatus::removed;
}

// Gives 120 s while activeUntil lies in the future, 600 s while photos are pending and 1800 s
// otherwise. Activity is tested first, so it wins over a pending count.
double WebRuntime::trashEvery(const QDateTime& now) const
{
    if (snapshot().activeUntil && *snapshot().activeUntil > now)
        return 120;
    return snapshot().pending > 0 ? 600 : 1800;
}

// Counts the photos to send under the engine's folders, then publishes the uploader's snapshot and
// passes the count to the engine.
QCoro::Task<void> WebRuntime::refreshPending()
{
    if (m_f.pendingRefreshing)
        co_return;
    // Set before the first wait, so overlapping calls return above. It must be cleared again after
    // the waits, or pendingCount() would never start another recount.
    m_f.pendingRefreshing = true;
    QStringList roots;
    // Folders that do not exist at the moment are left out of the count.
    for (const QString& folder : m_engine.folders()) {
        if (QFileInfo::exists(folder))
            roots.append(folder);
    }
    QCoro::Task<std::optional<int>> counting = got(m_uploader->pendingCount(roots, m_engine.minAge()));
    const std::optional<int> count = co_await counting;
    QCoro::Task<std::optional<UploaderSnapshot>> reading = got(m_uploader->snapshot());
    const std::optional<UploaderSnapshot> snap = co_await reading;
    // The snapshot and the count are handled apart: either can be missing without holding back the
    // other.
    if (snap)
        setSnapshot(*snap);
    m_f.pendingRefreshing = false;
    if (count)
        m_engine.setPending(*count);
}
