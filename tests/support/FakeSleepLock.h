/*
 * Counts changes of state, so a hold while held or a release while free leaves both counters as
 * they are.
 */
#pragma once

#include "platform/SleepLock.h"

// The test double: counts what was asked of it.
class FakeSleepLock : public SleepLock {
public:
    int holds = 0;
    int releases = 0;
    QString lastReason;

    bool isHeld() const override { return m_held; }

    void hold(const QString& reason) override
    {
        // Kept even when the lock is already held.
        lastReason = reason;
        if (!m_held) {
            ++holds;
            m_held = true;
        }
    }

    void release() override
    {
        if (m_held) {
            ++releases;
            m_held = false;
        }
    }

private:
    bool m_held = false;
};
