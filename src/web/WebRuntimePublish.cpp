// Publication of the uploader's snapshot, keep-awake, and the device status
// posted to the web.
#include "web/WebRuntime.h"

#include "platform/SleepLock.h"
#include "core/SyncEngine.h"
#include "ftp/FTPServer.h"
#include "web/StatusLine.h"
#include "web/WebAlertSource.h"
#include "web/StudioNotifications.h"
#include "web/WebAPI.h"
#include "web/WebEventList.h"
#include "web/WebUploader.h"

#include <limits>

// Idle means nothing pending, no success within the last 1800 s, and the cloud details not on
// screen. A success 1799 s ago still counts as activity, one 1800 s ago does not; no success at
// all does not prevent idleness. The result stretches the intervals of the health read, the
// storage read and the status post.
bool WebRuntime::isIdle(const QDateTime& now) const
{
    if (snapshot().pending != 0)
        return false;
    if (snapshot().lastSuccessAt && snapshot().lastSuccessAt->secsTo(now) < 1800)
        return false;
    return !(m_cloudObject && m_cloud->detailsVisible());
}

double WebRuntime::healthEvery() const
{
    return isIdle(m_env.clock()) ? 600 : 60;
}

void WebRuntime::setSnapshot(const UploaderSnapshot& next)
{
    m_publication.set(next);
}

// Decides afresh on each call whether the machine is kept awake, from the published snapshot;
// callers must set a new snapshot first.
void WebRuntime::powerStep(const QDateTime& now)
{
    const UploaderSnapshot& s = snapshot();
    // A success less than 120 s old holds the machine awake by itself, even with nothing pending
    // or after a long stuck spell.
    const bool recentSuccess = s.lastSuccessAt && s.lastSuccessAt->secsTo(now) < 120;
    // After 3600 s stuck, pending photos alone no longer keep the machine awake.
    const bool stuck = s.stuckSince && s.stuckSince->secsTo(now) >= 3600;
    // States left out of this list, such as termsRequired or deviceLimit, do not justify staying
    // awake for pending photos.
    const bool working = s.state == UploaderState::idle || s.state == UploaderState::running
        || s.state == UploaderState::backoff || s.state == UploaderState::offline || s.state == UploaderState::captive;
    const bool keep = m_engine.running() && !m_f.otherInstance
        && (recentSuccess || (s.pending >= 1 && working && !stuck));
    if (keep) {
        // The hold is taken once and not renewed, so its text keeps the count from the moment it
        // was taken.
        if (!m_env.power->isHeld())
            m_env.power->hold(QStringLiteral("รอส่ง ") + QString::number(s.pending) + QStringLiteral(" รูป"));
    } else {
        m_env.power->release();
    }
}

// An enabled FTP server wins over the plug-in: the plug-in's health is looked at only when FTP is
// absent or off.
QString WebRuntime::statusMode() const
{
    if (m_ftp && m_ftp->enabled())
        return m_ftp->route() == FTPRoute::direct ? QStringLiteral("ftpDirect") : QStringLiteral("ftp");
    return m_engine.health().plugin == Health::State::ok ? QStringLiteral("lr") : QStringLiteral("idle");
}

// Example: the direct route with 2 cameras and 35 photos received gives "FTP ส่งเลย · กล้อง 2 ตัว
// · 35 รูปวันนี้". With no cameras the middle part is left out.
std::optional<QString> WebRuntime::ftpSummary() const
{
    if (!m_ftp || !m_ftp->enabled())
        return std::nullopt;
    QString text = m_ftp->route() == FTPRoute::direct ? QStringLiteral("FTP ส่งเลย") : QStringLiteral("FTP ผ่าน Lightroom");
    if (const qsizetype cameras = m_ftp->cameras().size(); cameras > 0)
        text += QStringLiteral(" · กล้อง ") + QString::number(cameras) + QStringLiteral(" ตัว");
    text += QStringLiteral(" · ") + QString::number(m_ftp->stats().receivedToday) + QStringLiteral(" รูปวันนี้");
    return text;
}

// Builds the device status on each call that gets past the checks, but posts it only when it has
// changed or the last post is old enough.
QCoro::Task<void> WebRuntime::statusStep(QDateTime now)
{
    // Unlike usable(), this does not look at the studio's status, so a suspended studio's device
    // still reports.
    if (!m_f.codeOK || m_f.badKey || m_webGeneration == WebGeneration::old || !m_studio)
        co_return;
    QCoro::Task<std::optional<bool>> asking = got(m_api->hasKey());
    const std::optional<bool> hasKey = co_await asking;
    if (!hasKey.value_or(false))
        co_return;
    const auto silent = WebAlertSource(*this, m_engine, m_ftp.data(), {}).pluginSilentMinutes(now);
    const QString line = StatusLine::make(snapshot(), silent ? std::optional(silent->minutes) : std::nullopt, ftpSummary());
    // Asked before the decision to post, so usage is metered on steps that post nothing too.
    QCoro::Task<std::optional<UsageDay>> metering = got(m_uploader->usageTick(now));
    const std::optional<UsageDay> usage = co_await metering;
    const StatusBody body = StatusLine::body(snapshot(), m_engine.health().plugin == Health::State::ok, statusMode(), line,
                                             m_device, usage);
    // The comparison copy drops the pass time and the usage; otherwise a change in either would
    // count as news.
    StatusBody cmp = body;
    cmp.lastPassAt.clear();
    cmp.usage.reset();
    // With no earlier post the elapsed time is infinite, so the first status goes out at once.
    const double elapsed = m_f.lastStatusAt ? m_f.lastStatusAt->msecsTo(now) / 1000.0
                                            : std::numeric_limits<double>::infinity();
    // Example: a change 20 s after the last post waits until 60 s have passed. An unchanged status
    // goes again after 300 s, or 1800 s while idle. The comparison is with the last body sent, so
    // a change that lasts is not lost while it waits.
    const bool changed = cmp != m_f.lastStatusCmp && elapsed >= 60;
    const bool quiet = elapsed >= (isIdle(now) ? 1800 : 300);
    if (!changed && !quiet)
        co_return;
    // Noted before the post is sent, so a failed post is not repeated at once but waits for the
    // same intervals.
    m_f.lastStatusAt = now;
    m_f.lastStatusCmp = cmp;
    QCoro::Task<std::optional<ApiResult<bool>>> posting = got(m_api->status(body));
    const std::optional<ApiResult<bool>> posted = co_await posting;
    // Only a refusal that came from the web counts; one made locally for want of a key carries no
    // 401. The studio read then decides whether the key is really bad.
    if (posted && !posted->ok() && posted->error().code == ApiCode::unauthorized && posted->error().status == 401)
        m_reads.want();
}
