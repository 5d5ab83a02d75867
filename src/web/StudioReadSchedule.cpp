/*
 * Remembers when reads ended and what was asked for, and leaves the decision to StudioReadDue.
 */
#include "web/StudioReadSchedule.h"

bool StudioReadSchedule::due(const QDateTime& now, StudioReadDue situation) const
{
    // These three replace whatever the caller had set in them.
    situation.lastMeAt = m_lastAt;
    situation.backoffUntil = m_backoffUntil;
    situation.wanted = m_wanted;
    return situation.due(now);
}

void StudioReadSchedule::ended(const QDateTime& at, int ms)
{
    m_lastAt = at;
    m_lastMs = ms;
    m_wanted = false;
}

void StudioReadSchedule::restart(bool forgetLast)
{
    m_backoffUntil.reset();
    if (forgetLast)
        m_lastAt.reset();
    m_wanted = true;
}
