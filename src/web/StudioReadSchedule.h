#pragma once

#include "web/StudioReadDue.h"

#include <QDateTime>

#include <optional>

// The schedule of studio-record reads: whether one is wanted soon, when the
// last one ended, how long it took and whether it succeeded, and the
// back-off the web asked for. It decides when the next read is due; the
// runtime supplies the facts about the studio and the key.
class StudioReadSchedule {
public:
    // The next read comes as soon as the schedule allows (15 s after the last).
    void want() { m_wanted = true; }
    // A read that cannot settle anything now is no longer wanted.
    void dropWish() { m_wanted = false; }
    bool wanted() const { return m_wanted; }

    // Whether a read is due at `now`; `situation` holds the runtime's facts,
    // the schedule fills in its own.
    bool due(const QDateTime& now, StudioReadDue situation) const;

    // A read ended at `at` after `ms` milliseconds; `ok` unless it failed
    // (none while the read's outcome is not known yet).
    void ended(const QDateTime& at, int ms);
    void setOK(bool ok) { m_lastOK = ok; }
    bool lastOK() const { return m_lastOK; }
    // The duration of the last read when it succeeded.
    std::optional<int> lastOKMs() const { return m_lastOK ? m_lastMs : std::nullopt; }

    // A read made outside the schedule (checking a typed key) at `at`: the
    // next scheduled one keeps its spacing from it.
    void readOutside(const QDateTime& at) { m_lastAt = at; }

    // The web asked to wait until `until`.
    void backOffUntil(const QDateTime& until) { m_backoffUntil = until; }
    // A new key: whatever the web asked of the old one no longer holds.
    void endBackOff() { m_backoffUntil.reset(); }
    // A new network or address: the back-off ends, and a read is wanted at
    // once; `forgetLast` also drops the last read's time.
    void restart(bool forgetLast);

private:
    bool m_wanted = false;
    std::optional<QDateTime> m_lastAt;
    std::optional<int> m_lastMs;
    bool m_lastOK = false;
    std::optional<QDateTime> m_backoffUntil;
};
