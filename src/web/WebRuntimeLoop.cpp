/*
 * Drives the background work of the web area in steps, from a timer and from changes of network,
 * wake and web address. One step claims the uploader's lock, reads the key, refreshes the studio
 * record when due, then the deleted-jobs list, the pending count, keep-awake and the status post.
 * Later parts rely on what earlier ones settled, so the order matters. m_ticking keeps steps from
 * overlapping, and m_tickAgain remembers a request made during one. Without the lock a step only
 * publishes the uploader's state and refreshes the banners.
 */
#include "web/WebRuntimeLoop.h"

#include "core/SyncEngine.h"
#include "web/AdminKeyRead.h"
#include "web/KeepAwake.h"
#include "web/NetDiagnosis.h"
#include "web/SnapshotPublication.h"
#include "web/StatusPost.h"
#include "web/StudioKeyStore.h"
#include "web/StudioReads.h"
#include "web/StudioStanding.h"
#include "web/TaskOwner.h"
#include "web/TetherWatch.h"
#include "web/WebAPI.h"
#include "web/WebRuntimeEnv.h"
#include "web/WebUploader.h"

#include <QPointer>

#include <utility>

// Sets up the timer without starting it. The objects passed in are used for the loop's whole life,
// so they must outlive it.
WebRuntimeLoop::WebRuntimeLoop(const WebRuntimeEnv& env, SyncEngine& engine, WebAPI& api, StudioKeyStore& keyStore,
                               WebUploader& uploader, StudioStanding& standing, StudioReads& reads, NetDiagnosis& net,
                               SnapshotPublication& publication, TaskOwner& tasks, Steps steps, QObject* parent)
    : QObject(parent)
    , m_env(env)
    , m_engine(engine)
    , m_api(api)
    , m_keyStore(keyStore)
    , m_uploader(uploader)
    , m_standing(standing)
    , m_reads(reads)
    , m_net(net)
    , m_publication(publication)
    , m_tasks(tasks)
    , m_steps(std::move(steps))
{
    m_timer.setInterval(tickSeconds * 1000);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    // A new web address takes the key and every request with it at once.
    connect(&m_engine, &SyncEngine::webURLChanged, this, &WebRuntimeLoop::addressChanged);
}

void WebRuntimeLoop::start()
{
    if (m_started)
        return;
    m_started = true;
    m_timer.start();
    // A watch may still report while the loop is being destroyed; the weak pointer turns such a
    // report into nothing.
    const QPointer<WebRuntimeLoop> self(this);
    if (m_env.watchPath) {
        m_pathWatch = m_env.watchPath([self](bool satisfied) {
            if (self)
                self->pathChanged(satisfied);
        });
    }
    if (m_env.watchWake) {
        m_wakeWatch = m_env.watchWake([self] {
            if (self)
                self->networkChanged();
        });
    }
    // The timer first fires a whole interval from now, so the first step is run by hand.
    tick();
}

// Clearing m_started lets start() work again later. Releasing the lock lets another copy of the
// application claim it.
void WebRuntimeLoop::stop()
{
    m_timer.stop();
    m_started = false;
    m_pathWatch.reset();
    m_wakeWatch.reset();
    m_steps.keepAwake.release();
    m_uploader.releaseLock();
}

QFuture<void> WebRuntimeLoop::tick()
{
    return m_tasks.launch(tickTask());
}

// For requests that must not be lost: tick() does nothing while a step runs, so the wish is kept
// for tickEnded. Several wishes during one step give one further step.
void WebRuntimeLoop::tickSoon()
{
    if (m_ticking)
        m_tickAgain = true;
    else
        tick();
}

// Each way out of tickTask after m_ticking is set must pass here, or no later step would ever run.
// The flag is cleared before tick(), which would otherwise return at once.
void WebRuntimeLoop::tickEnded()
{
    m_ticking = false;
    if (std::exchange(m_tickAgain, false))
        tick();
}

QCoro::Task<void> WebRuntimeLoop::tickTask()
{
    if (m_ticking)
        co_return;
    m_ticking = true;
    const QDateTime now = m_env.clock();

    // Claimed anew in each step, so a copy that was held back takes over by itself once the other
    // one lets go. A claim that ends without a value counts as not held.
    QCoro::Task<std::optional<bool>> claiming = m_tasks.valueOf(m_uploader.claimLock());
    const std::optional<bool> claimed = co_await claiming;
    if (!claimed.value_or(false)) {
        QCoro::Task<std::optional<UploaderSnapshot>> reading = m_tasks.valueOf(m_uploader.snapshot());
        const std::optional<UploaderSnapshot> snap = co_await reading;
        if (snap)
            m_publication.set(*snap);
        // Two causes look alike to the claim, and the snapshot's state tells them apart. Each is
        // logged when it begins and not in every step; a successful claim resets both.
        if (snap && snap->state == UploaderState::lockFailed) {
            // No second copy runs: the lock file itself cannot be opened.
            if (!m_lockFailed) {
                m_lockFailed = true;
                log(QStringLiteral("⚠ เปิดไฟล์ล็อกในโฟลเดอร์ของแอพไม่ได้ (สิทธิ์ของโฟลเดอร์หรือดิสก์มีปัญหา) — หยุดส่งไว้ก่อน: ")
                    + m_env.paths.webState());
            }
        } else if (!m_standing.otherInstance()) {
            m_standing.setOtherInstance(true);
            log(QStringLiteral("⚠ แอพ VORBEL VI VADI เปิดซ้อนอยู่ 2 ตัว — ตัวนี้หยุดส่งไว้ก่อน"));
        }
        m_steps.keepAwake.release();
        if (m_tools.banners)
            m_tools.banners();
        tickEnded();
        co_return;
    }
    m_lockFailed = false;
    if (m_standing.otherInstance()) {
        m_standing.setOtherInstance(false);
        log(QStringLiteral("✓ เหลือแอพตัวเดียวแล้ว — ส่งต่อ"));
    }

    // Passes wait at the gate until the key is read and the studio confirms it.
    const bool gated = m_standing.desiredGate().has_value();
    QCoro::Task<std::optional<AdminKeyRead>> keying = m_tasks.valueOf(m_keyStore.read());
    const std::optional<AdminKeyRead> read = co_await keying;
    const AdminKeyRead key = read.value_or(AdminKeyRead::notReady());
    // A key that is not ready matches neither branch: the gate stays as it is and the next step
    // reads again. Only a definite absence sets noKey.
    if (key.kind == AdminKeyRead::Kind::none) {
        m_standing.setCodeOK(false);
        QCoro::Task<void> gating = m_tasks.whenDone(m_uploader.setGate(UploaderState::noKey));
        co_await gating;
    } else if (key.kind == AdminKeyRead::Kind::key) {
        QCoro::Task<bool> asking = m_reads.due(now);
        const bool due = co_await asking;
        if (due) {
            QCoro::Task<void> reading = m_reads.refresh();
            co_await reading;
        }
        // The photos waiting for the key go now rather than with the next loop step.
        if (gated && !m_standing.desiredGate())
            m_engine.tick(false, true, false);
    }

    if (m_standing.usable() && (!m_lastTrashAt || m_lastTrashAt->secsTo(now) >= trashEvery(now))) {
        // Noted before the request, so a failed one also waits out the full interval.
        m_lastTrashAt = now;
        QCoro::Task<std::optional<std::optional<QSet<QString>>>> trashing = m_tasks.valueOf(m_uploader.refreshTrash());
        co_await trashing;
    }

    QCoro::Task<void> counting = m_steps.countPending();
    co_await counting;
    // The waits above can take long, so the steps from here on ask the clock again instead of
    // using the time the step began.
    m_steps.tether.step(m_env.clock());
    if (m_tools.setup) {
        QCoro::Task<void> looking = m_tasks.whenDone(m_tools.setup());
        co_await looking;
    }
    m_steps.keepAwake.step(m_env.clock());
    QCoro::Task<void> posting = m_steps.status.step(m_env.clock());
    co_await posting;
    if (m_tools.banners)
        m_tools.banners();
    tickEnded();
}

// Seconds, checked only when a step runs. With 3 photos pending and no activity, a refresh at
// 10:00 is followed by the first step from 10:10 on; with nothing pending, from 10:30 on.
double WebRuntimeLoop::trashEvery(const QDateTime& now) const
{
    const UploaderSnapshot& s = m_publication.snapshot();
    if (s.activeUntil && *s.activeUntil > now)
        return 120;
    return s.pending > 0 ? 600 : 1800;
}

// Only a change from unusable to usable counts. The first report after the start has nothing
// before it, so the reports true, false, true cause one network change, at the third.
void WebRuntimeLoop::pathChanged(bool satisfied)
{
    if (satisfied && m_lastPathOK == std::optional<bool>(false))
        networkChanged();
    m_lastPathOK = satisfied;
}

QFuture<void> WebRuntimeLoop::networkChanged()
{
    return m_tasks.launch(networkChangedTask());
}

// The uploader is told, the old diagnosis dropped and the read schedule restarted before the step
// runs, because the step decides from them whether the studio is read.
QCoro::Task<void> WebRuntimeLoop::networkChangedTask()
{
    QCoro::Task<void> telling = m_tasks.whenDone(m_uploader.networkChanged());
    co_await telling;
    m_net.forget();
    m_reads.schedule().restart(m_standing.netIssue().has_value());
    QCoro::Task<void> ticking = tickTask();
    co_await ticking;
    m_engine.tick(false, true, false);
}

void WebRuntimeLoop::addressChanged()
{
    // Without an address from the environment the current base stands in, so the comparison below
    // ends the call and the key is kept.
    const QUrl base = m_env.apiBase().value_or(m_api.config().base);
    if (base == m_api.config().base)
        return;
    // The key of the old address must not travel to the new one: it is read
    // again from the new address's storage, and the studio read is due now.
    m_api.setBase(base);
    m_keyStore.forgetMemory();
    m_uploader.keyChanged();
    m_reads.schedule().restart(true);
    tick();
}

void WebRuntimeLoop::log(const QString& text)
{
    m_engine.appendLog(text);
}
