/*
 * Forwards hold, release and held queries to one owned LogindInhibitor, whose state alone answers
 * isHeld(); the default constructor gives it the system bus, while the other takes a ready-made
 * inhibitor.
 */
#include "core/PowerAssertion.h"

#include "platform/LogindInhibitor.h"

PowerAssertion::PowerAssertion()
    : PowerAssertion(std::make_unique<LogindInhibitor>(QDBusConnection::systemBus()))
{
}

PowerAssertion::PowerAssertion(std::unique_ptr<LogindInhibitor> inhibitor)
    : m_inhibitor(std::move(inhibitor))
{
}

PowerAssertion::~PowerAssertion() = default; // the inhibitor's lock closes with it

bool PowerAssertion::isHeld() const
{
    return m_inhibitor->isHeld();
}

void PowerAssertion::hold(const QString& reason)
{
    m_reason = reason;
    m_inhibitor->acquire(QStringLiteral("VORBEL VI VADI"), name);
}

void PowerAssertion::release()
{
    m_inhibitor->release();
}
