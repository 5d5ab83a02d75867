#pragma once

#include "platform/SleepLock.h"

#include <memory>

class LogindInhibitor;

// The real lock: a logind idle inhibitor named `name` (the reason is kept
// for display and logs only). A lock the system does not grant stays not
// held; a later hold asks again. Destroying the object releases the lock.
class LogindSleepLock : public SleepLock {
public:
    static inline const QString name = QStringLiteral("VORBEL VI VADI: กำลังส่งรูป");

    LogindSleepLock(); // over the system bus
    explicit LogindSleepLock(std::unique_ptr<LogindInhibitor> inhibitor);
    ~LogindSleepLock() override;

    bool isHeld() const override;
    void hold(const QString& reason) override;
    void release() override;
    const QString& reason() const { return m_reason; }

private:
    std::unique_ptr<LogindInhibitor> m_inhibitor;
    QString m_reason;
};
