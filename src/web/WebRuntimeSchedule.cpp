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

Task<bool> WebRuntime::shouldRefreshMe(QDateTime now)
{
    StudioReadDue d;
    d.lastMeAt = m_f.lastMeAt;
    d.backoffUntil = m_f.meBackoffUntil;
    d.wanted = m_f.meWanted;
    d.badKey = m_f.badKey;
    if (m_f.badKey) {
        Task<std::optional<std::optional<size_t>>> hashing = got(m_api->keyHash());
        const std::optional<std::optional<size_t>> hash = co_await std::move(hashing);
        d.sameBadKey = hash.value_or(std::nullopt) == m_f.badKeyHash;
    }
    d.oldWeb = m_webGeneration == WebGeneration::old;
    d.steady = m_studio && m_studio->status == StudioStatus::active && m_studio->appState != VersionState::belowMin
        && !writeBlocked();
    d.idle = isIdle(now);
    co_return d.due(now);
}

Task<void> WebRuntime::refreshMe()
{
    Task<std::optional<bool>> asking = got(m_api->hasKey());
    const std::optional<bool> hasKey = co_await std::move(asking);
    if (!hasKey.value_or(false)) {
        Task<void> gating = finished(m_uploader->setGate(UploaderState::noKey));
        co_await std::move(gating);
        co_return;
    }
    const double started = m_env.uptime();
    Task<std::optional<ApiResult<MeResult>>> reading = got(m_api->me());
    const std::optional<ApiResult<MeResult>> result = co_await std::move(reading);
    m_f.lastMeAt = m_env.clock();
    m_f.lastMeMs = int((m_env.uptime() - started) * 1000);
    m_f.meWanted = false;
    if (!result)
        co_return; // the client is going away
    if (!result->ok()) {
        m_f.lastMeOK = false;
        Task<void> handling = handleMeError(result->error());
        co_await std::move(handling);
    } else if (const auto* info = std::get_if<StudioInfo>(&result->value())) {
        m_f.lastMeOK = true;
        m_f.netIssue.reset();
        Task<void> applying = applyStudio(*info);
        co_await std::move(applying);
    } else if (std::holds_alternative<OwnerInfo>(result->value())) {
        // An administrator's key is no studio key: it leaves the storage.
        m_f.lastMeOK = true;
        m_f.netIssue.reset();
        Task<std::optional<bool>> clearing = got(m_keyStore->clear());
        co_await std::move(clearing);
        Task<void> refusing = setBadKey();
        co_await std::move(refusing);
    } else {
        m_f.lastMeOK = false;
        m_f.netIssue.reset();
        setWebGeneration(WebGeneration::old);
        Task<void> gating = finished(m_uploader->setGate(UploaderState::webNotReady));
        co_await std::move(gating);
    }
    rebuild();
}

bool WebRuntime::usable() const
{
    if (!m_f.codeOK || m_f.badKey || m_f.otherInstance || m_webGeneration == WebGeneration::old || !m_studio)
        return false;
    const StudioStatus s = m_studio->status;
    return s != StudioStatus::blocked && s != StudioStatus::suspended && s != StudioStatus::removed;
}

double WebRuntime::trashEvery(const QDateTime& now) const
{
    if (m_snapshot.activeUntil && *m_snapshot.activeUntil > now)
        return 120;
    return m_snapshot.pending > 0 ? 600 : 1800;
}

Task<void> WebRuntime::refreshPending()
{
    if (m_f.pendingRefreshing)
        co_return;
    m_f.pendingRefreshing = true;
    QStringList roots;
    for (const QString& folder : m_engine.folders()) {
        if (QFileInfo::exists(folder))
            roots.append(folder);
    }
    Task<std::optional<int>> counting = got(m_uploader->pendingCount(roots, m_engine.minAge()));
    const std::optional<int> count = co_await std::move(counting);
    Task<std::optional<UploaderSnapshot>> reading = got(m_uploader->snapshot());
    const std::optional<UploaderSnapshot> snap = co_await std::move(reading);
    if (snap)
        setSnapshot(*snap);
    m_f.pendingRefreshing = false;
    if (count)
        m_engine.setPending(*count);
}
