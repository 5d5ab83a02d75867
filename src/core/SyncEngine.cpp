/*
 * Decides when an upload pass runs and keeps the counts, log and notifications that follow from
 * it. Timer ticks, folder changes, extra passes for fresh photos and direct requests all meet in
 * requestPass(), which starts a pass through the web side when none counts as busy; the answer
 * comes back through finishTick(). A generation number tells the current pass's answer from that
 * of a pass left behind. Delayed callbacks hold the engine through a QPointer, so one that fires
 * after the engine is gone does nothing.
 */
#include "core/SyncEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// A pass running this long is asked to stop.
constexpr double kWatchdogSeconds = 960;
// A pass that has not ended this long after being asked to stop is left behind.
constexpr double kAbandonSeconds = 60;
// A fresh photo's extra pass comes this long after it reaches the minimum
// age: the timer's rounding to whole milliseconds, and a little more.
constexpr double kFreshMarginSeconds = 0.01;
// Extra passes due closer together than this are one pass, at the later time.
constexpr double kFreshJoinSeconds = 0.1;
// Caps the age used to plan extra passes at one hour; the pass itself is given the uncapped
// minimum age.
constexpr int kMaxFreshWaitSeconds = 3600;
// At most one "sent" notification per this many seconds.
constexpr qint64 kNotifyGapSeconds = 60;
// The loop timer's period stays within these bounds.
constexpr int kMinPeriodSeconds = 3;
// One day is 86,400,000 ms, which still fits the int given to the timer.
constexpr int kMaxPeriodSeconds = 24 * 3600;
// What a pass is given, whatever the settings hold.
constexpr int kMaxTransfers = 8;

// Whether `path` lies on a removable disk that is not mounted: the folder
// would otherwise be created on the system disk in the disk's place.
bool onMissingVolume(const QString& path)
{
    // Cleaned first, so that "/mnt/../home/a" is judged as "/home/a" and not as a removable path.
    const QString clean = QDir::cleanPath(path);
    bool removable = false;
    for (const char* root : {"/Volumes/", "/media/", "/run/media/", "/mnt/"})
        removable = removable || clean.startsWith(QLatin1String(root));
    if (!removable)
        return false;
    QString existing = clean;
    // Climbs to the nearest parent that exists. With nothing mounted, "/mnt/card/out" may lead to
    // "/mnt"; if that lies on the root file system, the disk is missing. "/" exists, so the loop
    // ends.
    while (!QFileInfo::exists(existing))
        existing = QFileInfo(existing).path();
    return QStorageInfo(existing).rootPath() == QLatin1String("/");
}

} // namespace

SyncEngine::SyncEngine(AppPaths paths, SettingsStore& settings, SyncEngineEnv env, QObject* parent)
    : QObject(parent)
    , m_paths(std::move(paths))
    , m_env(std::move(env))
{
    m_settings = new SyncSettings(m_paths, settings, this);
    connect(m_settings, &SyncSettings::changed, this, &SyncEngine::changed);
    connect(m_settings, &SyncSettings::foldersChanged, this, &SyncEngine::foldersChanged);
    connect(m_settings, &SyncSettings::webURLChanged, this, &SyncEngine::webURLChanged);
    m_figures = new UploadLogFigures(dataDir(), m_env, this);
    connect(m_figures, &UploadLogFigures::changed, this, &SyncEngine::changed);
    connect(m_figures, &UploadLogFigures::recentUploadsChanged, this, &SyncEngine::recentUploadsChanged);
    // The web side is looked up through a callback because setWeb() comes after construction and
    // may change it.
    m_health = new HealthMonitor(m_paths, *m_settings, m_env, [this] { return web(); }, this);
    connect(m_health, &HealthMonitor::changed, this, &SyncEngine::changed);

    if (const auto& note = m_settings->foldersNote())
        appendLog(QStringLiteral("⚠ ") + *note);
    m_figures->refresh();
    m_health->checkLocal();
    m_health->checkWeb(true);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("loopTimer"));
    m_timer->setTimerType(Qt::CoarseTimer);
    connect(m_timer, &QTimer::timeout, this, [this] { tick(); });

    m_healthTimer = new QTimer(this);
    m_healthTimer->setObjectName(QStringLiteral("healthTimer"));
    m_healthTimer->setTimerType(Qt::PreciseTimer);
    m_healthTimer->setInterval(30 * 1000);
    connect(m_healthTimer, &QTimer::timeout, this, &SyncEngine::healthTick);
    m_healthTimer->start();

    // No web side is set yet, so start() arms the timer and the watcher here, but its first tick
    // ends in requestPass() without a pass.
    if (enabled())
        start();
    else
        countPending();
}

SyncEngine::~SyncEngine() = default;

WebPassRunner* SyncEngine::web() const
{
    // A tracked object that has been destroyed leaves m_webObject null while m_web still holds the
    // old address, so that address must not be handed out.
    if (m_webObject.isNull() && m_webObjectTracked)
        return nullptr;
    return m_web;
}

void SyncEngine::setWeb(WebPassRunner* web)
{
    m_web = web;
    m_webObject = dynamic_cast<QObject*>(web);
    m_webObjectTracked = !m_webObject.isNull();
}

void SyncEngine::start()
{
    // Set before the tick below, since requestPass() turns away an unforced request while the loop
    // is stopped.
    publish(m_running, true);
    setEnabled(true);
    scheduleTimer();
    watchFolders();
    appendLog(QStringLiteral("▶ เริ่มส่งอัตโนมัติ (ทันทีที่มีไฟล์ใหม่ · ตรวจซ้ำทุก ") + QString::number(interval()) + QStringLiteral(" วิ)"));
    tick();
}

void SyncEngine::stop()
{
    // A pass under way is not interrupted, and its photos still count when it ends. Extra passes
    // already planned still wake up, but start nothing while the loop stays stopped.
    publish(m_running, false);
    setEnabled(false);
    m_timer->stop();
    m_watcher.reset();
    publish(m_failingSince, std::optional<QDateTime>());
    appendLog(QStringLiteral("■ หยุดส่งอัตโนมัติ"));
}

void SyncEngine::scheduleTimer()
{
    // Starting again restarts the period.
    m_timer->start(std::clamp(interval(), kMinPeriodSeconds, kMaxPeriodSeconds) * 1000);
}

void SyncEngine::watchFolders()
{
    // The whole list goes to the watcher below, including folders that are missing or could not be
    // created.
    const QStringList& folders = m_settings->folders();
    for (const QString& f : folders) {
        if (QFileInfo::exists(f))
            continue;
        if (onMissingVolume(f)) {
            appendLog(QStringLiteral("⚠ ยังไม่ได้เสียบดิสก์ของโฟลเดอร์ต้นทาง: ") + f);
            continue;
        }
        if (QDir().mkpath(f)) {
            QString shown = f;
            if (shown.startsWith(m_paths.home))
                shown = QStringLiteral("~") + shown.mid(m_paths.home.size());
            appendLog(QStringLiteral("+ สร้างโฟลเดอร์ต้นทาง ") + shown);
        } else {
            appendLog(QStringLiteral("⚠ สร้างโฟลเดอร์ต้นทางไม่ได้: ") + f);
        }
    }
    m_watcher.reset(); // the old watcher ends before the new one starts
    QPointer<SyncEngine> self(this);
    m_watcher = m_env.watch(folders, [self](const QList<double>& changedAt) {
        if (self)
            self->foldersChangedAt(changedAt);
    });
}

void SyncEngine::tick(bool force, bool instant, bool full)
{
    // No change times are known here, so the present moment stands in: with a minimum age of 10 s,
    // the extra pass falls due 10.01 s from now.
    if (instant && (force || m_running))
        armFreshPhotoPasses({m_env.uptime()});
    requestPass(force, instant, full);
}

void SyncEngine::foldersChangedAt(const QList<double>& changedAt)
{
    if (m_running)
        armFreshPhotoPasses(changedAt);
    requestPass(false, true, false);
}

void SyncEngine::armFreshPhotoPasses(const QList<double>& changedAt)
{
    // A photo that has just arrived is younger than the minimum age, so the
    // pass it asks for leaves it behind. One more pass follows as soon as it
    // is old enough (counted from when it was written), instead of the photo
    // waiting for the loop timer.
    const int age = std::clamp(minAge(), 0, kMaxFreshWaitSeconds);
    if (age == 0)
        return;
    const double now = m_env.uptime();
    for (const double at : changedAt) {
        // At uptime 100 with a minimum age of 5, a photo written at 98 is due at 103.01. One
        // written at 90 was due at 95.01 and needs no extra pass.
        const double due = at + age + kFreshMarginSeconds;
        if (due <= now + kFreshMarginSeconds)
            continue; // old enough already: the pass asked for now takes it
        // The latest near one takes it, so raising it keeps the list in order.
        const auto near = std::find_if(m_freshDues.rbegin(), m_freshDues.rend(),
                                       [due](double d) { return std::abs(d - due) < kFreshJoinSeconds; });
        // Dues of 103.01 and 103.05 become one at 103.05; keeping the earlier time would leave the
        // second photo too young.
        if (near != m_freshDues.rend())
            *near = std::max(*near, due);
        else
            m_freshDues.insert(std::upper_bound(m_freshDues.begin(), m_freshDues.end(), due), due);
    }
    scheduleFreshPass();
}

void SyncEngine::scheduleFreshPass()
{
    if (m_freshDues.empty())
        return;
    const double next = m_freshDues.front();
    // A wake-up already planned for then (or before) will see to it.
    if (m_freshWakeAt && *m_freshWakeAt <= next)
        return;
    // An earlier due plans another wake-up without cancelling the later one, which still fires and
    // handles whatever is due by then.
    m_freshWakeAt = next;
    QPointer<SyncEngine> self(this);
    m_env.later(std::max(0, static_cast<int>(std::lround((next - m_env.uptime()) * 1000))), [self, next] {
        if (self)
            self->freshPhotoPass(next);
    });
}

void SyncEngine::freshPhotoPass(double wakeAt)
{
    // A superseded wake-up must not erase the record of the current plan. Comparing doubles
    // exactly works because both are copies of one value.
    if (m_freshWakeAt == wakeAt)
        m_freshWakeAt.reset();
    const double now = m_env.uptime();
    bool due = false;
    // Rounding to milliseconds can wake this slightly early; the margin lets that due through.
    // However many are reached, they make one request.
    while (!m_freshDues.empty() && m_freshDues.front() <= now + kFreshMarginSeconds) {
        m_freshDues.erase(m_freshDues.begin());
        due = true;
    }
    scheduleFreshPass();
    if (due)
        requestPass(false, true, false);
}

void SyncEngine::requestPass(bool force, bool instant, bool full)
{
    // The watchdog has no timer of its own and looks at the pass only when a request arrives. With
    // requests every 300 s, a pass begun at 0 is told to stop at 1200 (900 is still under 960) and
    // left behind at 1500.
    if (m_busy && m_busySince) {
        const double now = m_env.uptime();
        if (!m_watchdogFired && now - *m_busySince > kWatchdogSeconds) {
            m_watchdogFired = true;
            m_watchdogAt = now;
            m_passStop.request_stop();
            appendLog(QStringLiteral("⚠ รอบก่อนค้างเกินเวลา — สั่งหยุดรอบนั้นแล้ว รอให้จบก่อนเริ่มรอบใหม่"));
        } else if (m_watchdogFired && m_watchdogAt && now - *m_watchdogAt > kAbandonSeconds) {
            // The pass ignores the stop request: leave it behind so that
            // auto-send goes on. Its late summary still counts its photos.
            ++m_passGen;
            m_busySince.reset();
            m_watchdogAt.reset();
            // With busy cleared, this same request can go on below and start the next pass.
            publish(m_busy, false);
            appendLog(QStringLiteral("⚠ รอบก่อนไม่หยุดตามสั่ง — ข้ามไปเริ่มรอบใหม่"));
        }
    }
    // Several instant requests during a pass fold into one flag, which finishTick() turns into a
    // single follow-up. Other requests during a pass are dropped by the next test.
    if (instant && m_busy) {
        m_rerun = true;
        return;
    }
    if (m_busy || (!force && !m_running))
        return;
    WebPassRunner* web = this->web();
    // Returns before any state changes, so busy cannot stay set without a pass to clear it.
    if (!web)
        return;

    // Busy, generation and stop source are all in place before runPass(), so even an answer given
    // from inside that call is handled correctly.
    publish(m_busy, true);
    m_busySince = m_env.uptime();
    m_watchdogFired = false;
    m_watchdogAt.reset();
    const int gen = ++m_passGen;
    // A stop request cannot be withdrawn from a stop source, so each pass needs a new one.
    m_passStop = std::stop_source();
    QStringList roots;
    // Checked anew for each pass, so a folder that reappears is included again.
    for (const QString& f : m_settings->folders()) {
        if (QFileInfo::exists(f))
            roots.append(f);
    }
    QPointer<SyncEngine> self(this);
    web->runPass(roots, std::max(minAge(), 0), std::clamp(transfers(), 1, kMaxTransfers), full, m_passStop.get_token(),
                 [self, gen](WebPassSummary summary) {
                     if (self)
                         self->finishTick(gen, summary);
                 });
}

void SyncEngine::syncNow()
{
    tick(true, false, true);
}

void SyncEngine::finishTick(int gen, const WebPassSummary& summary)
{
    m_figures->rollDay();
    // This pass was left behind: its photos count, but the state below may already belong to a
    // newer pass.
    if (gen != m_passGen) {
        countUploaded(summary.uploaded);
        return;
    }
    publish(m_busy, false);
    m_busySince.reset();
    m_watchdogAt.reset();
    publish(m_lastRun, std::optional<QDateTime>(m_env.now()));
    countUploaded(summary.uploaded);

    if (!summary.error.isEmpty()) {
        publish(m_failed, m_failed + 1);
        // m_lastError still holds the previous outcome here, so a run of failures notifies once,
        // until a success clears it. The test must stay ahead of the publish below.
        if (m_lastError.isEmpty() && notify())
            m_env.notify(QStringLiteral("VORBEL VI VADI · ส่งไม่สำเร็จ"), summary.error);
        publish(m_lastError, summary.error);
        appendLog(QStringLiteral("⚠ ") + summary.error);
        // Keeps the time of the first failure in a run, not the latest.
        if (!m_failingSince)
            publish(m_failingSince, std::optional<QDateTime>(m_env.now()));
    } else {
        publish(m_lastError, QString());
        publish(m_failingSince, std::optional<QDateTime>());
    }
    countPending();
    if (m_rerun) {
        // Cleared before the request, or a pass answering at once would find it set and ask again.
        // The follow-up is unforced, so it does not run if the loop has stopped meanwhile.
        m_rerun = false;
        requestPass(false, true, false);
    }
}

void SyncEngine::countUploaded(int uploaded)
{
    if (uploaded <= 0)
        return;
    // Raised before notifyUploaded(), because the message shows this total.
    publish(m_uploadedSession, m_uploadedSession + uploaded);
    m_figures->addToday(uploaded);
    publish(m_lastUpload, std::optional<QDateTime>(m_env.now()));
    appendLog(QStringLiteral("⬆ ส่งแล้ว ") + QString::number(uploaded) + QStringLiteral(" รูป"));
    notifyUploaded(uploaded);
    m_figures->refresh();
}

void SyncEngine::notifyUploaded(int n)
{
    if (!notify())
        return;
    m_notifyPending += n;
    if (!m_lastNotifyAt) {
        flushNotify();
        return;
    }
    // If the last notification was 20 s ago, 60000 - 20000 leaves 40000 ms. Uploads until then add
    // to m_notifyPending, and one message carries the sum.
    const qint64 wait = kNotifyGapSeconds * 1000 - m_lastNotifyAt->msecsTo(m_env.now());
    if (wait <= 0) {
        flushNotify();
    } else if (!m_notifyScheduled) {
        m_notifyScheduled = true;
        QPointer<SyncEngine> self(this);
        m_env.later(static_cast<int>(wait), [self] {
            if (self)
                self->flushNotify();
        });
    }
}

void SyncEngine::flushNotify()
{
    m_notifyScheduled = false;
    // A planned flush may fire after a direct one has already sent everything.
    if (m_notifyPending < 1)
        return;
    m_env.notify(QStringLiteral("VORBEL VI VADI"),
                 QString::number(m_notifyPending) + QStringLiteral(" รูปขึ้นคลาวด์แล้ว (รวม ") + QString::number(m_uploadedSession) + QStringLiteral(")"));
    m_notifyPending = 0;
    m_lastNotifyAt = m_env.now();
}

void SyncEngine::countPending()
{
    WebPassRunner* web = this->web();
    publish(m_pending, web ? web->pendingCount() : 0);
}

void SyncEngine::noteFTP(const QString& path, bool directRoute, bool pluginCarried)
{
    const QString waits = pluginCarried ? QStringLiteral(" → รอ Lightroom") : QStringLiteral(" → รอโปรแกรมแต่งรูป export");
    appendLog(QStringLiteral("📷 รับจากกล้อง ") + QFileInfo(path).fileName()
              + (directRoute ? QStringLiteral(" → ย่อรูปแล้ว รอส่ง") : waits));
}

void SyncEngine::appendLog(const QString& text)
{
    // Newest first. Each call adds one line, so removing one from the end is enough to hold the
    // limit.
    m_log.prepend(QLocale::c().toString(m_env.now(), QStringLiteral("HH:mm:ss")) + QStringLiteral("  ") + text);
    if (m_log.size() > logLimit)
        m_log.removeLast();
    emit changed();
}

void SyncEngine::setFolders(const QStringList& folders)
{
    // A stopped engine needs no watcher now; start() sets one up from the current list.
    if (m_settings->setFolders(folders) && m_running)
        watchFolders();
}

void SyncEngine::setInterval(int seconds)
{
    if (m_settings->setInterval(seconds) && m_running) {
        scheduleTimer();
        appendLog(QStringLiteral("⏱ ตรวจซ้ำทุก ") + QString::number(seconds) + QStringLiteral(" วิ"));
    }
}

void SyncEngine::addFolder(const QString& path, const QStringList& replacing)
{
    if (m_settings->addFolder(path, replacing) && m_running)
        watchFolders();
    checkHealth(false);
    countPending();
}

void SyncEngine::checkHealth(bool force)
{
    m_health->checkLocal();
    m_health->checkWeb(force);
}

void SyncEngine::healthTick()
{
    m_figures->rollDay();
    checkHealth(false);
    // While the loop runs, finished passes recount; while it is stopped, this timer keeps the
    // figure fresh.
    if (!m_running)
        countPending();
}
