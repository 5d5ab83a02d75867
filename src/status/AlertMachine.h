#pragma once

#include "status/AlertKind.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>

#include <optional>

// The whole memory of the alarm, as a plain value without clock or output:
// a condition becomes active once it has lasted more than a minute; an alarm
// rings when it is raised and repeats every minute while the sound is on,
// until the user acknowledges it (ten minutes of silence) or everything
// clears (a recovery notice). The alert centre steps it every 10 seconds.
class AlertMachine {
public:
    static constexpr qint64 debounceMs = 60'000;
    static constexpr qint64 repeatEveryMs = 60'000;
    static constexpr qint64 silenceMs = 600'000;

    // What one step asks the alert centre to do.
    struct Effect {
        enum class Kind { alarm, recovered };
        Kind kind = Kind::alarm;
        QList<AlertKind> kinds; // alarm: the active kinds in declaration order
        bool sound = false;
        bool fresh = false;     // alarm: a kind became active in this step

        static Effect alarm(QList<AlertKind> kinds, bool sound, bool fresh) { return {Kind::alarm, std::move(kinds), sound, fresh}; }
        static Effect recovered(bool sound) { return {Kind::recovered, {}, sound, false}; }
        bool operator==(const Effect&) const = default;
    };

    // Kinds that ring once but never repeat on their own.
    static bool onceKind(AlertKind kind) { return kind == AlertKind::device; }

    // `conditions` maps each raised kind to the moment it counts from;
    // `enabled` is whether automatic sending runs; `sound` the user's setting.
    std::optional<Effect> step(const QDateTime& now, const QMap<AlertKind, QDateTime>& conditions, bool enabled,
                               bool sound);
    // Silences the current alarm for ten minutes; nothing when none is active.
    void acknowledge(const QDateTime& now);

    const QList<AlertKind>& active() const { return m_active; }
    const std::optional<QDateTime>& lastRing() const { return m_lastRing; }
    const std::optional<QDateTime>& silencedUntil() const { return m_silencedUntil; }
    const QSet<AlertKind>& acked() const { return m_acked; }

private:
    bool onlyOnceKinds() const;
    bool allAcked() const;

    QList<AlertKind> m_active;
    std::optional<QDateTime> m_lastRing;
    std::optional<QDateTime> m_silencedUntil;
    QSet<AlertKind> m_acked;
};
