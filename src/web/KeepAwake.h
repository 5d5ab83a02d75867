#pragma once

#include <QDateTime>

#include <memory>

class SleepLock;
class SnapshotPublication;
class StudioStanding;
class SyncEngine;

// Keeps the machine awake while photos wait to be sent: the lock is held
// while auto-send runs and photos are pending in a state that can still
// send them (for at most an hour without progress), or for two minutes after
// a photo went out. Main thread.
class KeepAwake {
public:
    KeepAwake(std::shared_ptr<SleepLock> power, const SyncEngine& engine, const StudioStanding& standing,
              const SnapshotPublication& publication);

    // Holds or releases the lock for the situation at `now`.
    void step(const QDateTime& now);
    void release();

private:
    const std::shared_ptr<SleepLock> m_power;
    const SyncEngine& m_engine;
    const StudioStanding& m_standing;
    const SnapshotPublication& m_publication;
};
