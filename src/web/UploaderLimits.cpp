#include "web/UploaderLimits.h"

#include "web/DeleteSchedule.h"
#include "web/UploaderLists.h"

#include <algorithm>
#include <climits>

UploaderLimits::UploaderLimits(const UploaderConfig& config)
    : m_config(config)
    , m_tooLargeMB(int(StudioLimits::defaults().maxFileMB))
{
}

bool UploaderLimits::running(const std::optional<QDateTime>& until, const QDateTime& t)
{
    if (!until)
        return false;
    const qint64 ms = t.msecsTo(*until);
    return ms > 0 && ms <= 660 * 1000;
}

std::optional<UploaderLimits::Stop> UploaderLimits::passError(const ApiError& error)
{
    m_failures.append(now());
    const QList<double>& ladder = m_config.offlineLadder;
    const double step = ladder.isEmpty() ? 15.0 : ladder[std::min<qsizetype>(ladder.size() - 1, m_offlineStreak)];
    auto block = [this](UploaderState state, int seconds) {
        m_blockedState = state;
        m_blockedUntil = now().addSecs(seconds);
    };
    switch (error.code) {
    case ApiCode::unauthorized:
        return Stop{error.status != 0 ? UploaderState::badKey : UploaderState::noKey, std::nullopt};
    case ApiCode::too_many:
    case ApiCode::forbidden:
    case ApiCode::device_required:
        return Stop{UploaderState::backoff, 600};
    case ApiCode::studio_paused:
        block(UploaderState::paused, 60);
        return Stop{UploaderState::paused, std::nullopt};
    case ApiCode::studio_blocked:
        block(UploaderState::blocked, 300);
        return Stop{UploaderState::blocked, std::nullopt};
    case ApiCode::studio_suspended:
        block(UploaderState::suspended, 300);
        return Stop{UploaderState::suspended, std::nullopt};
    case ApiCode::terms_required:
        block(UploaderState::termsRequired, 60);
        return Stop{UploaderState::termsRequired, std::nullopt};
    case ApiCode::device_limit:
        m_deviceBlock = UploaderState::deviceLimit;
        return Stop{UploaderState::deviceLimit, std::nullopt};
    case ApiCode::device_revoked:
        m_deviceBlock = UploaderState::deviceRevoked;
        return Stop{UploaderState::deviceRevoked, std::nullopt};
    case ApiCode::server_error:
    case ApiCode::timeout:
    case ApiCode::unexpected:
        return Stop{UploaderState::backoff, step};
    case ApiCode::offline:
        return Stop{UploaderState::offline, step};
    case ApiCode::captive:
        return Stop{UploaderState::captive, m_config.captiveRetry};
    default:
        return std::nullopt;
    }
}

void UploaderLimits::noteFailure()
{
    m_failures.append(now());
}

int UploaderLimits::failures24h()
{
    const QDateTime t = now();
    m_failures.removeIf([&t](const QDateTime& f) { return f.secsTo(t) >= 86400; });
    return int(m_failures.size());
}

void UploaderLimits::clearBlock()
{
    m_blockedState.reset();
    m_blockedUntil.reset();
}

void UploaderLimits::refuseKey(std::optional<size_t> hash)
{
    m_badKeyHash = hash;
    m_badKeyRetryAt = now().addSecs(600);
}

bool UploaderLimits::keyStillRefused(const std::optional<size_t>& hash) const
{
    return hash && m_badKeyHash && *hash == *m_badKeyHash && running(m_badKeyRetryAt, now());
}

void UploaderLimits::forgetRefusedKey()
{
    m_badKeyHash.reset();
    m_badKeyRetryAt.reset();
}

bool UploaderLimits::studioChanged(const StudioInfo& studio)
{
    const bool open = studio.status == StudioStatus::active || studio.status == StudioStatus::closing;
    if (open && m_blockedState && *m_blockedState != UploaderState::termsRequired)
        clearBlock();
    bool lifted = false;
    if (m_deviceBlock && (!studio.device || !studio.device->blocked())) {
        m_deviceBlock.reset();
        lifted = true;
    }
    if (!studio.termsBlocked() && m_blockedState == UploaderState::termsRequired)
        clearBlock();
    if (studio.status == StudioStatus::active)
        m_closingJobsUntil.clear();
    constexpr qint64 kRoom = 52428800; // 50 MiB
    if (studio.usageBytes < studio.limits.maxBytes - kRoom && m_quotaBytesUntil
        && studio.fetchedAt > m_quotaBytesUntil->addSecs(-600))
        m_quotaBytesUntil.reset();
    return lifted;
}

void UploaderLimits::noteMetas(const QList<EventMeta>& metas)
{
    for (const EventMeta& meta : metas) {
        if (!m_closedUntil.contains(meta.code))
            continue;
        const std::optional<int> days = meta.deleteAt ? DeleteSchedule::daysLeft(meta.deleteAt, now()) : std::nullopt;
        if (days && *days < 1)
            continue;
        m_closedUntil.remove(meta.code);
    }
}

void UploaderLimits::holdClosingJob(const QString& folder)
{
    m_closingJobsUntil.insert(UploaderLists::jobKey(folder), now().addSecs(300));
}

bool UploaderLimits::closingJobHeld(const QString& folder) const
{
    const auto it = m_closingJobsUntil.constFind(UploaderLists::jobKey(folder));
    return it != m_closingJobsUntil.cend() && running(*it, now());
}

bool UploaderLimits::isClosed(const QString& code) const
{
    const auto it = m_closedUntil.constFind(code);
    return it != m_closedUntil.cend() && running(*it, now());
}

void UploaderLimits::noteStudioLimit(qint64 maxFileMB)
{
    if (maxFileMB > 0 && m_lastStudioMB != maxFileMB) {
        m_lastStudioMB = int(std::min<qint64>(maxFileMB, INT_MAX));
        m_tooLargeMB = *m_lastStudioMB;
    }
}

void UploaderLimits::noteRefusedSize(std::optional<qint64> limitMB)
{
    // A limit below 1 MB cannot be meant: it would refuse every photo.
    if (limitMB && *limitMB >= 1)
        m_tooLargeMB = int(std::min<qint64>(*limitMB, INT_MAX));
}
