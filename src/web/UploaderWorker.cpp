// The uploader's executor: creation, lock, logs, and the small operations the
// web runtime steers it with between passes.
#include "web/UploaderWorker.h"

#include "core/Graphemes.h"
#include "core/UploadLog.h"
#include "web/DeleteSchedule.h"
#include "web/UploaderFiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace {

constexpr int kLogLines = 200;

} // namespace

UploaderWorker::UploaderWorker(WebAPI& api, UploaderConfig config, QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_config(std::move(config))
    , m_dir(m_config.paths.webState())
    , m_lists(m_dir, m_config.clock)
    , m_tooLargeMB(int(StudioLimits::defaults().maxFileMB))
    , m_tasks(std::make_unique<TaskOwner>(this))
{
    m_lists.onWriteFailed = [this](const QString& path) { noteWriteFailure(path); };
}

UploaderWorker::~UploaderWorker()
{
    m_tasks.reset();
    m_pool.waitForDone();
    m_lock.release();
}

bool UploaderWorker::running(const std::optional<QDateTime>& until, const QDateTime& t)
{
    if (!until)
        return false;
    const qint64 ms = t.msecsTo(*until);
    return ms > 0 && ms <= 660 * 1000;
}

bool UploaderWorker::mayGoOn(const CancelFlag* cancel) const
{
    return !(cancel && cancel->isCancelled()) && !m_stopState;
}

double UploaderWorker::uptime() const
{
    if (m_config.uptime)
        return m_config.uptime();
    QElapsedTimer t;
    t.start();
    return double(t.msecsSinceReference()) / 1000.0;
}

bool UploaderWorker::claimLock()
{
    if (!m_config.useLock || m_lock.held())
        return true;
    UploaderFiles::ensureDirs(m_dir);
    const QString path = m_dir + QStringLiteral("/.uploader.lock");
    switch (m_lock.claim(path)) {
    case UploaderLock::Claim::held:
        if (m_snap.state == UploaderState::otherInstance || m_snap.state == UploaderState::lockFailed)
            m_snap.state = UploaderState::idle;
        return true;
    case UploaderLock::Claim::busy:
        m_snap.state = UploaderState::otherInstance;
        return false;
    case UploaderLock::Claim::failed:
        qWarning("uploader: cannot lock %s; not uploading", qPrintable(path));
        logOnce(QStringLiteral("lock"), QStringLiteral("⚠ ล็อกโฟลเดอร์สถานะของตัวส่งรูปไม่ได้ — หยุดส่งไว้ก่อน (ตรวจสิทธิ์ของโฟลเดอร์)"));
        m_snap.state = UploaderState::lockFailed;
        return false;
    }
    return false;
}

void UploaderWorker::releaseLock()
{
    m_lock.release();
}

void UploaderWorker::log(const QString& text)
{
    const QString stamp = QLocale::c().toString(now().toLocalTime(), QStringLiteral("HH:mm:ss"));
    m_snap.recentLog.prepend(stamp + QStringLiteral("  ") + text);
    while (m_snap.recentLog.size() > kLogLines)
        m_snap.recentLog.removeLast();
    m_newLog.append(text);
    while (m_newLog.size() > kLogLines)
        m_newLog.removeFirst();
    publish();
}

void UploaderWorker::logOnce(const QString& key, const QString& text)
{
    if (m_loggedOnce.contains(key))
        return;
    m_loggedOnce.insert(key);
    log(text);
}

void UploaderWorker::noteWriteFailure(const QString& path)
{
    qWarning("uploader: cannot write %s", qPrintable(path));
    logOnce(QStringLiteral("write\t") + path,
            QStringLiteral("⚠ บันทึกไฟล์ ") + QFileInfo(path).fileName()
                + QStringLiteral(" ของตัวส่งรูปไม่ได้ (ดิสก์เต็มหรือไม่มีสิทธิ์เขียน?)"));
}

void UploaderWorker::loadState()
{
    m_lists.load();
    m_snap.jobs = m_lists.jobs();
}

void UploaderWorker::syncLog(const QString& path)
{
    const QString file = m_dir + QStringLiteral("/sync.log");
    const QFileInfo info(file);
    if (info.exists() && info.size() > UploadLog::rotateBytes) {
        QFile::remove(file + QStringLiteral(".1"));
        QFile::rename(file, file + QStringLiteral(".1"));
    }
    if (!UploaderFiles::append(file, UploadLog::line(path, now())))
        noteWriteFailure(file);
}

void UploaderWorker::publish()
{
    if (m_published == m_snap)
        return;
    m_published = m_snap;
    if (onPublish)
        onPublish(m_snap);
}

UsageDay UploaderWorker::usageTick(const QDateTime& at)
{
    m_usage.noteTick(m_snap.pending, m_snap.lastSuccessAt, at);
    return m_usage.body(at);
}

void UploaderWorker::forgetJob(const QString& folder)
{
    loadState();
    if (m_lists.forgetJob(folder))
        m_snap.jobs = m_lists.jobs();
}

void UploaderWorker::setGate(std::optional<UploaderState> state)
{
    m_gate = state;
    if (state) {
        m_snap.state = *state;
        return;
    }
    const UploaderState s = m_snap.state;
    if ((s == UploaderState::noKey || s == UploaderState::badKey || s == UploaderState::webNotReady) && !m_badKeyHash)
        m_snap.state = UploaderState::idle;
}

void UploaderWorker::studioChanged(const std::optional<StudioInfo>& studio)
{
    if (!studio)
        return;
    const bool open = studio->status == StudioStatus::active || studio->status == StudioStatus::closing;
    if (open && m_blockedState && *m_blockedState != UploaderState::termsRequired) {
        m_blockedState.reset();
        m_blockedUntil.reset();
    }
    if (m_deviceBlock && (!studio->device || !studio->device->blocked())) {
        m_deviceBlock.reset();
        if (m_snap.state == UploaderState::deviceLimit || m_snap.state == UploaderState::deviceRevoked)
            m_snap.state = UploaderState::idle;
    }
    if (!studio->termsBlocked()) {
        if (m_blockedState == UploaderState::termsRequired) {
            m_blockedState.reset();
            m_blockedUntil.reset();
        }
        if (m_snap.state == UploaderState::termsRequired)
            m_snap.state = UploaderState::idle;
    }
    if (studio->status == StudioStatus::active)
        m_closingJobsUntil.clear();
    constexpr qint64 kRoom = 52428800; // 50 MiB
    if (studio->usageBytes < studio->limits.maxBytes - kRoom && m_quotaBytesUntil
        && studio->fetchedAt > m_quotaBytesUntil->addSecs(-600))
        m_quotaBytesUntil.reset();
}

void UploaderWorker::networkChanged()
{
    m_offlineStreak = 0;
    m_snap.backoffUntil.reset();
    const UploaderState s = m_snap.state;
    if (s == UploaderState::captive || s == UploaderState::offline || s == UploaderState::backoff)
        m_snap.state = UploaderState::idle;
}

void UploaderWorker::reclassifyNet(UploaderState state)
{
    const UploaderState s = m_snap.state;
    if (s != UploaderState::captive && s != UploaderState::offline && s != UploaderState::backoff)
        return;
    auto show = [this](ApiCode code) {
        m_snap.lastError = Graphemes::fit(ApiError::local(code, {}).thai(), 120);
        m_snap.lastErrorCode = code;
    };
    switch (state) {
    case UploaderState::captive:
        m_snap.state = state;
        if (m_snap.lastErrorCode == ApiCode::offline)
            show(ApiCode::captive);
        break;
    case UploaderState::offline:
        m_snap.state = state;
        break;
    case UploaderState::backoff:
        m_snap.state = state;
        if (m_snap.lastErrorCode == ApiCode::captive)
            show(ApiCode::unexpected);
        break;
    default:
        break;
    }
}

void UploaderWorker::clearNameClash()
{
    m_snap.nameClash.reset();
}

void UploaderWorker::keyChanged()
{
    m_badKeyHash.reset();
    m_badKeyRetryAt.reset();
    if (m_snap.state == UploaderState::badKey)
        m_snap.state = UploaderState::idle;
}

void UploaderWorker::noteMetas(const QList<EventMeta>& metas)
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

QStringList UploaderWorker::takeNewLog()
{
    return std::exchange(m_newLog, {});
}

QList<NewJob> UploaderWorker::takeNewJobs()
{
    return std::exchange(m_newJobs, {});
}
