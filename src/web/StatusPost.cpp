/*
 * Posts the device status when it is due, and supplies the mode word and the FTP summary. A step
 * gives up early unless the studio's standing and a held key allow a post, then builds the line
 * and the body and compares the body with the last one sent. Time and body are noted before
 * sending, so a failed post waits its turn like a successful one.
 */
#include "web/StatusPost.h"

#include "core/SyncEngine.h"
#include "ftp/FTPServer.h"
#include "web/SnapshotPublication.h"
#include "web/StatusLine.h"
#include "web/StudioReadSchedule.h"
#include "web/StudioStanding.h"
#include "web/TaskOwner.h"
#include "web/WebAPI.h"
#include "web/WebUploader.h"

#include <limits>

StatusPost::StatusPost(WebAPI& api, WebUploader& uploader, const SyncEngine& engine, FTPServer* ftp,
                       const DeviceIdentity& device, const StudioStanding& standing,
                       const SnapshotPublication& publication, StudioReadSchedule& reads, TaskOwner& tasks, Idle idle,
                       SilentMinutes silentMinutes)
    : m_api(api)
    , m_uploader(uploader)
    , m_engine(engine)
    , m_ftp(ftp)
    , m_device(device)
    , m_standing(standing)
    , m_publication(publication)
    , m_reads(reads)
    , m_tasks(tasks)
    , m_idle(std::move(idle))
    , m_silentMinutes(std::move(silentMinutes))
{
}

QString StatusPost::mode() const
{
    // An enabled FTP server decides the mode, whatever the plug-in's health. The pointer turns
    // null when the server is destroyed, hence the test before use.
    if (m_ftp && m_ftp->enabled())
        return m_ftp->route() == FTPRoute::direct ? QStringLiteral("ftpDirect") : QStringLiteral("ftp");
    return m_engine.health().plugin == Health::State::ok ? QStringLiteral("lr") : QStringLiteral("idle");
}

std::optional<QString> StatusPost::ftpSummary() const
{
    if (!m_ftp || !m_ftp->enabled())
        return std::nullopt;
    QString text = m_ftp->route() == FTPRoute::direct ? QStringLiteral("FTP ส่งเลย") : QStringLiteral("FTP ผ่าน Lightroom");
    if (const qsizetype cameras = m_ftp->cameras().size(); cameras > 0)
        text += QStringLiteral(" · กล้อง ") + QString::number(cameras) + QStringLiteral(" ตัว");
    text += QStringLiteral(" · ") + QString::number(m_ftp->stats().receivedToday) + QStringLiteral(" รูปวันนี้");
    return text;
}

QCoro::Task<void> StatusPost::step(QDateTime now)
{
    if (!m_standing.codeOK() || m_standing.badKey() || m_standing.webGeneration() == WebGeneration::old
        || !m_standing.studio())
        co_return;
    QCoro::Task<std::optional<bool>> asking = m_tasks.valueOf(m_api.hasKey());
    const std::optional<bool> hasKey = co_await asking;
    // An empty result counts as no key. Nothing has been noted yet, so a later step can try again
    // at once.
    if (!hasKey.value_or(false))
        co_return;
    const UploaderSnapshot& snapshot = m_publication.snapshot();
    const QString line = StatusLine::make(snapshot, m_silentMinutes(now), ftpSummary());
    QCoro::Task<std::optional<UsageDay>> metering = m_tasks.valueOf(m_uploader.usageTick(now));
    const std::optional<UsageDay> usage = co_await metering;
    // Snapshot and plug-in health are read after the wait, so the body holds what is current now.
    const StatusBody body = StatusLine::body(m_publication.snapshot(), m_engine.health().plugin == Health::State::ok,
                                             mode(), line, m_device, now, usage);
    // The pass time and the usage figures move on their own; left in, they would make an otherwise
    // equal body count as changed.
    StatusBody cmp = body;
    cmp.lastPassAt.clear();
    cmp.usage.reset();
    // Before the first post the elapsed time is infinite, so that post is due at once.
    const double elapsed = m_lastAt ? m_lastAt->msecsTo(now) / 1000.0 : std::numeric_limits<double>::infinity();
    // A change 40 s after a post is held until 60 s have passed, and goes out then only if the
    // body still differs from the last one.
    const bool changed = cmp != m_lastCmp && elapsed >= 60;
    const bool quiet = elapsed >= (m_idle(now) ? 1800 : 300);
    if (!changed && !quiet)
        co_return;
    // Set before the wait below, so a step that starts while this post is under way does not send
    // the same body again.
    m_lastAt = now;
    m_lastCmp = cmp;
    QCoro::Task<std::optional<ApiResult<bool>>> posting = m_tasks.valueOf(m_api.status(body));
    const std::optional<ApiResult<bool>> posted = co_await posting;
    // Only a refused key asks for a new studio record; other failures are left to a later post.
    if (posted && !posted->ok() && posted->error().code == ApiCode::unauthorized && posted->error().status == 401)
        m_reads.want();
}
