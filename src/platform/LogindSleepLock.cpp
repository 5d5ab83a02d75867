/*
 * Passes hold and release on to the LogindInhibitor it owns, whose state alone answers isHeld().
 */
#include "platform/LogindSleepLock.h"

#include "platform/LogindInhibitor.h"

LogindSleepLock::LogindSleepLock()
    : LogindSleepLock(std::make_unique<LogindInhibitor>(QDBusConnection::systemBus()))
{
}

LogindSleepLock::LogindSleepLock(std::unique_ptr<LogindInhibitor> inhibitor)
    : m_inhibitor(std::move(inhibitor))
{
}

LogindSleepLock::~LogindSleepLock() = default; // the inhibitor's lock closes with it

bool LogindSleepLock::isHeld() const
{
    return m_inhibitor->isHeld();
}

void LogindSleepLock::hold(const QString& reason)
{
    m_reason = reason;
    // Only sends the request, so isHeld() can still be false when this returns and turns true once
    // the reply is in.
    m_inhibitor->acquire(QStringLiteral("VORBEL VI VADI"), name);
}

void LogindSleepLock::release()
{
    m_inhibitor->release();
}
