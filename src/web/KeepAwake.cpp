/*
 * Decides from the published snapshot, the engine and the standing whether the sleep lock should
 * be held. Nothing here runs on a timer: the two time limits take effect only when step() is
 * called, so it has to be called repeatedly.
 */
#include "web/KeepAwake.h"

#include "core/SyncEngine.h"
#include "platform/SleepLock.h"
#include "web/SnapshotPublication.h"
#include "web/StudioStanding.h"

KeepAwake::KeepAwake(std::shared_ptr<SleepLock> power, const SyncEngine& engine, const StudioStanding& standing,
                     const SnapshotPublication& publication)
    : m_power(std::move(power)), m_engine(engine), m_standing(standing), m_publication(publication)
{
}

void KeepAwake::step(const QDateTime& now)
{
    const UploaderSnapshot& s = m_publication.snapshot();
    const bool recentSuccess = s.lastSuccessAt && s.lastSuccessAt->secsTo(now) < 120;
    // An hour stuck ends the hold for pending photos, but a success under 120 seconds old still
    // keeps it.
    const bool stuck = s.stuckSince && s.stuckSince->secsTo(now) >= 3600;
    const bool working = s.state == UploaderState::idle || s.state == UploaderState::running
        || s.state == UploaderState::backoff || s.state == UploaderState::offline || s.state == UploaderState::captive;
    const bool keep = m_engine.running() && !m_standing.otherInstance()
        && (recentSuccess || (s.pending >= 1 && working && !stuck));
    if (keep) {
        // A lock already held is left alone, so its text keeps the count from when it was taken.
        if (!m_power->isHeld())
            m_power->hold(QStringLiteral("รอส่ง ") + QString::number(s.pending) + QStringLiteral(" รูป"));
    } else {
        m_power->release();
    }
}

void KeepAwake::release()
{
    m_power->release();
}
