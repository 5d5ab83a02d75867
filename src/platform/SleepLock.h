#pragma once

#include <QString>

// Hold and release of the lock that keeps the computer from falling asleep on
// its own while photos wait to be sent. Both calls are idempotent: a second
// hold only updates the reason, a second release does nothing. Main thread.
class SleepLock {
public:
    virtual ~SleepLock() = default;
    virtual bool isHeld() const = 0;
    virtual void hold(const QString& reason) = 0;
    virtual void release() = 0;
};
