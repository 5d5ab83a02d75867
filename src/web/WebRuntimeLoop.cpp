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

QCoro::Task<void> WebRuntime::tickTask()
{
    if (m_f.ticking)
        co_return;
    m_f.ticking = true;
    const QDateTime now = m_env.clock();

    QCoro::Task<std::optional<bool>> claiming = got(m_uploader->claimLock());
    const std::optional<bool> claimed = co_await claiming;
    if (!claimed.value_or(false)) {
        QCoro::Task<std::optional<UploaderSnapshot>> reading = got(m_uploader->snapshot());
        const std::optional<UploaderSnapshot> snap = co_await reading;
        if (snap)
            setSnapshot(*snap);
        if (snap && snap->state == UploaderState::lockFailed) {
            // No second copy runs: the lock file itself cannot be opened.
            if (!m_f.lockFailed) {
                m_f.lockFailed = true;
                log(QStringLiteral("⚠ เปิดไฟล์ล็อกในโฟลเดอร์ของแอพไม่ได้ (สิทธิ์ของโฟลเดอร์หรือดิสก์มีปัญหา) — หยุดส่งไว้ก่อน: ")
                    + m_env.paths.webState());
            }
        } else if (!m_f.otherInstance) {
            assign(m_f.otherInstance, true, &WebRuntime::otherInstanceChanged);
            log(QStringLiteral("⚠ แอพ VORBEL VI VADI เปิดซ้อนอยู่ 2 ตัว — ตัวนี้หยุดส่งไว้ก่อน"));
        }
        m_env.power->release();
        m_f.ticking = false;
        co_return;
    }
    m_f.lockFailed = false;
    if (m_f.otherInstance) {
        assign(m_f.otherInstance, false, &WebRuntime::otherInstanceChanged);
        log(QStringLiteral("✓ เหลือแอพตัวเดียวแล้ว — ส่งต่อ"));
    }

    QCoro::Task<std::optional<AdminKeyRead>> keying = got(m_keyStore->read());
    const std::optional<AdminKeyRead> read = co_await keying;
    const AdminKeyRead key = read.value_or(AdminKeyRead::notReady());
    if (key.kind == AdminKeyRead::Kind::none) {
        assign(m_f.codeOK, false, &WebRuntime::codeOKChanged);
        QCoro::Task<void> gating = finished(m_uploader->setGate(UploaderState::noKey));
        co_await gating;
    } else if (key.kind == AdminKeyRead::Kind::key) {
        QCoro::Task<bool> asking = shouldRefreshMe(now);
        const bool due = co_await asking;
        if (due) {
            QCoro::Task<void> reading = refreshMe();
            co_await reading;
        }
    }

    if (usable() && (!m_f.lastTrashAt || m_f.lastTrashAt->secsTo(now) >= trashEvery(now))) {
        m_f.lastTrashAt = now;
        QCoro::Task<std::optional<std::optional<QSet<QString>>>> trashing = got(m_uploader->refreshTrash());
        co_await trashing;
    }

    m_tether->step(now);
    QCoro::Task<void> counting = refreshPending();
    co_await counting;
    powerStep(m_env.clock());
    QCoro::Task<void> posting = statusStep(m_env.clock());
    co_await posting;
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

QCoro::Task<void> WebRuntime::networkChangedTask()
{
    QCoro::Task<void> telling = finished(m_uploader->networkChanged());
    co_await telling;
    m_f.probeCache.reset();
    m_reads.restart(m_f.netIssue.has_value());
    QCoro::Task<void> ticking = tickTask();
    co_await ticking;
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
    m_reads.restart(true);
    tick();
}
