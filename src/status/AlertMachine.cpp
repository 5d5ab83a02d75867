/*
 * Turns condition start times into at most one effect per step, from state kept between steps.
 * Each step rebuilds the active list, compares it with the last one to tell fresh alarms from
 * repeats, then applies the silence an acknowledgement left behind.
 */
#include "status/AlertMachine.h"

#include <algorithm>

bool AlertMachine::onlyOnceKinds() const
{
    return std::all_of(m_active.begin(), m_active.end(), &AlertMachine::onceKind);
}

bool AlertMachine::allAcked() const
{
    return std::all_of(m_active.begin(), m_active.end(), [this](AlertKind k) { return m_acked.contains(k); });
}

std::optional<AlertMachine::Effect> AlertMachine::step(const QDateTime& now,
                                                       const QMap<AlertKind, QDateTime>& conditions, bool enabled,
                                                       bool sound)
{
    // Switching off forgets everything without a recovery notice, so conditions still raised later
    // ring as fresh.
    if (!enabled) {
        *this = AlertMachine();
        return std::nullopt;
    }
    QList<AlertKind> next;
    // Walking all instead of the map fixes the declaration order; exactly 60 seconds is not yet
    // active.
    for (AlertKind kind : AlertKinds::all) {
        const auto it = conditions.constFind(kind);
        if (it != conditions.cend() && it.value().msecsTo(now) > debounceMs)
            next.append(kind);
    }
    const QList<AlertKind> old = std::exchange(m_active, next);
    if (m_active.isEmpty()) {
        m_lastRing.reset();
        m_silencedUntil.reset();
        m_acked.clear();
        return old.isEmpty() ? std::nullopt : std::optional(Effect::recovered(sound));
    }
    const bool fresh = std::any_of(m_active.begin(), m_active.end(), [&old](AlertKind k) { return !old.contains(k); });

    if (!m_silencedUntil) {
        if (fresh) {
            m_lastRing = now;
            return Effect::alarm(m_active, sound, true);
        }
        if (!sound)
            return std::nullopt;
        if (m_lastRing && m_lastRing->msecsTo(now) < repeatEveryMs)
            return std::nullopt;
        // Device alone stays quiet here, but beside another kind it is repeated with it.
        if (onlyOnceKinds())
            return std::nullopt;
        m_lastRing = now;
        return Effect::alarm(m_active, sound, false);
    }

    // A kind that was not acknowledged ends the silence early; one that clears and returns while
    // another stays active is still acknowledged and keeps quiet.
    if (now < *m_silencedUntil && allAcked())
        return std::nullopt;
    m_silencedUntil.reset();
    m_acked.clear();
    if (fresh) {
        m_lastRing = now;
        return Effect::alarm(m_active, sound, true);
    }
    // A lapsed silence rings again at once, without waiting for the repeat interval.
    if (!sound || onlyOnceKinds())
        return std::nullopt;
    m_lastRing = now;
    return Effect::alarm(m_active, true, false);
}

void AlertMachine::acknowledge(const QDateTime& now)
{
    if (m_active.isEmpty())
        return;
    m_silencedUntil = now.addMSecs(silenceMs);
    m_acked = QSet<AlertKind>(m_active.begin(), m_active.end());
}
