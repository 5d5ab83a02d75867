/*
 * Turns the captive probe's answer into an uploader state: success gives nothing, failure gives
 * captive, and no answer gives offline. An answer, even a missing one, is reused for 60 seconds.
 */
#include "web/NetDiagnosis.h"

#include "web/TaskOwner.h"
#include "web/WebAPI.h"

NetDiagnosis::NetDiagnosis(WebAPI& api, std::function<QDateTime()> clock, TaskOwner& tasks)
    : m_api(api), m_clock(std::move(clock)), m_tasks(tasks)
{
}

QCoro::Task<std::optional<UploaderState>> NetDiagnosis::classify(UploaderState fallback)
{
    if (!m_api.config().captiveProbe)
        co_return fallback;
    const QDateTime now = m_clock();
    std::optional<bool> ok;
    // A negative age means the clock was set back, so the probe runs again.
    if (m_cache && m_cache->at.msecsTo(now) >= 0 && m_cache->at.msecsTo(now) < 60000) {
        ok = m_cache->ok;
    } else {
        QCoro::Task<std::optional<std::optional<bool>>> probing = m_tasks.valueOf(m_api.captiveProbeOK());
        const std::optional<std::optional<bool>> answer = co_await probing;
        ok = answer.value_or(std::nullopt);
        m_cache = Probe{now, ok};
    }
    if (!ok)
        co_return UploaderState::offline;
    co_return *ok ? std::nullopt : std::optional(UploaderState::captive);
}
