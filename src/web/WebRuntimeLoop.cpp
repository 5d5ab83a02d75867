// The runtime's loop: start and stop, the 15-second tick, network and wake.
#include "web/WebRuntime.h"

#include "platform/SleepLock.h"
#include "core/SyncEngine.h"
#include "web/StudioKeyStore.h"
#include "web/WebAPI.h"
#include "web/WebUploader.h"

void WebRuntime::start()
{
    if (m_f.started)
        return;
    m_f.started = true;
    m_timer.start();
    const QPointer<WebRuntime> self(this);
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
    tick();
}

void WebRuntime::stop()
{
    m_timer.stop();
    m_f.started = false;
    m_pathWatch.reset();
    m_wakeWatch.reset();
    m_env.power->release();
    m_uploader->releaseLock();
}

QFuture<void> WebRuntime::tick()
{
    return launch(tickTask());
}

Task<void> WebRuntime::tickTask()
{
    if (m_f.ticking)
        co_return;
    m_f.ticking = true;
    const QDateTime now = m_env.clock();

    Task<std::optional<bool>> claiming = got(m_uploader->claimLock());
    const std::optional<bool> claimed = co_await std::move(claiming);
    if (!claimed.value_or(false)) {
        if (!m_f.otherInstance) {
            m_f.otherInstance = true;
            log(QStringLiteral("⚠ แอพ VORBEL VI VADI เปิดซ้อนอยู่ 2 ตัว — ตัวนี้หยุดส่งไว้ก่อน"));
        }
        Task<std::optional<UploaderSnapshot>> reading = got(m_uploader->snapshot());
        const std::optional<UploaderSnapshot> snap = co_await std::move(reading);
        if (snap)
            setSnapshot(*snap);
        m_env.power->release();
        rebuild();
        m_f.ticking = false;
        co_return;
    }
    if (m_f.otherInstance) {
        m_f.otherInstance = false;
        log(QStringLiteral("✓ เหลือแอพตัวเดียวแล้ว — ส่งต่อ"));
    }

    Task<std::optional<AdminKeyRead>> keying = got(m_keyStore->read());
    const std::optional<AdminKeyRead> read = co_await std::move(keying);
    const AdminKeyRead key = read.value_or(AdminKeyRead::notReady());
    if (key.kind == AdminKeyRead::Kind::none) {
        m_f.codeOK = false;
        Task<void> gating = finished(m_uploader->setGate(UploaderState::noKey));
        co_await std::move(gating);
    } else if (key.kind == AdminKeyRead::Kind::key) {
        Task<bool> asking = shouldRefreshMe(now);
        const bool due = co_await std::move(asking);
        if (due) {
            Task<void> reading = refreshMe();
            co_await std::move(reading);
        }
    }

    if (usable() && (!m_f.lastTrashAt || m_f.lastTrashAt->secsTo(now) >= trashEvery(now))) {
        m_f.lastTrashAt = now;
        Task<std::optional<std::optional<QSet<QString>>>> trashing = got(m_uploader->refreshTrash());
        co_await std::move(trashing);
    }

    Task<void> counting = refreshPending();
    co_await std::move(counting);
    powerStep(m_env.clock());
    Task<void> posting = statusStep(m_env.clock());
    co_await std::move(posting);
    rebuild();
    m_f.ticking = false;
}

void WebRuntime::pathChanged(bool satisfied)
{
    if (satisfied && m_f.lastPathOK == std::optional<bool>(false))
        networkChanged();
    m_f.lastPathOK = satisfied;
}

QFuture<void> WebRuntime::networkChanged()
{
    return launch(networkChangedTask());
}

Task<void> WebRuntime::networkChangedTask()
{
    Task<void> telling = finished(m_uploader->networkChanged());
    co_await std::move(telling);
    m_f.probeCache.reset();
    m_f.meBackoffUntil.reset();
    if (m_f.netIssue)
        m_f.lastMeAt.reset();
    m_f.meWanted = true;
    Task<void> ticking = tickTask();
    co_await std::move(ticking);
    m_engine.tick(false, true, false);
}

void WebRuntime::addressChanged()
{
    const QUrl base = m_env.apiBase().value_or(m_api->config().base);
    if (base == m_api->config().base)
        return;
    // The key of the old address must not travel to the new one: it is read
    // again from the new address's storage, and the studio read is due now.
    m_api->setBase(base);
    m_keyStore->forgetMemory();
    m_uploader->keyChanged();
    m_f.lastMeAt.reset();
    m_f.meBackoffUntil.reset();
    m_f.meWanted = true;
    tick();
}
