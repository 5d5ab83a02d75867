#pragma once

// The studio's events on the web: the list with its counters, the current
// event, the deletion schedule and the daily deletion warning.
//
// Async style of this area: plain signals and QFuture continuations on the
// main thread (run where the web side finishes its futures, guarded by a
// QPointer: a continuation may outlive its model at shutdown); the name release, which must wait on the web inside a pass,
// runs on a thread of its own (see TrashWatch).

#include "events/CloudInfoEnv.h"
#include "web/CloudWebSource.h"
#include "web/DeleteSchedule.h"
#include "web/EventMeta.h"
#include "web/EventStats.h"
#include "web/WebEventList.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <optional>

// The application's picture of the studio's events. It reads the list on its
// own 15-second tick, more often while photos flow or the overview's details
// are on screen, reads the current event's counters while the details are
// shown, and once a day (Thai calendar) warns about events the web will soon
// delete. Main thread; every published value has its own change signal,
// emitted only on a real change.
class CloudInfo final : public QObject, public WebEventList {
    Q_OBJECT
public:
    static constexpr int tickSeconds = 15;
    // Settings key of the day the last deletion warning went out.
    static const QString deleteWarnDayKey;
    // Said of an event whose deletion day has come.
    static const QString dueText;

    CloudInfo(CloudWebSource& source, CloudInfoEnv env, QObject* parent = nullptr);

    // ---- published ----
    const QMap<QString, EventMeta>& metas() const { return m_metas; }
    bool metasLoaded() const { return m_metasLoaded; }
    bool metasFailed() const { return m_metasFailed; }
    const QMap<QString, EventStats>& stats() const { return m_stats; }
    const std::optional<EventMeta>& created() const { return m_created; }
    // The event receiving photos now; nothing without events.
    const std::optional<EventMeta>& current() const { return m_current; }
    // Events to warn about (deletion at most 7 days away), most urgent first.
    const QList<DeleteSchedule::Soon>& deleteSoon() const { return m_deleteSoon; }

    // The overview's details are on screen; turning them on reads at once.
    void setDetailsVisible(bool visible);
    // The overview dismissed the new-event card.
    void clearCreated();
    // The upload activity changed: the current event may be another one.
    void activityChanged();

    // ---- the loop ----
    void tick(const QDateTime& now);
    // Merges a list read from the web; `addedDuring` are codes stored while it was read.
    void applyWebMetas(const QList<EventMeta>& list, const QSet<QString>& addedDuring);
    void deleteWarnStep(const QDateTime& now);
    bool refreshing() const { return m_refreshing; }
    // Seconds between list reads for this activity.
    static int listInterval(const CloudActivity& activity, bool detailsVisible, const QDateTime& now);

    // ---- WebEventList (the web runtime after a pass) ----
    std::optional<EventMeta> meta(const QString& code) const override;
    void storeMeta(const EventMeta& meta) override;
    void setCreated(const EventMeta& meta) override;
    void notify(const QString& text) override;
    bool detailsVisible() const override { return m_detailsVisible; }
    // A list the studio could not give is read again at once.
    void studioAnswered() override;

signals:
    void metasChanged();
    void metasLoadedChanged();
    void metasFailedChanged();
    void statsChanged();
    void createdChanged();
    void currentChanged();
    void deleteSoonChanged();

private:
    void refresh(bool withList, const QDateTime& now);
    void readStats();
    void finishRefresh();
    void setMetas(const QMap<QString, EventMeta>& metas);
    void setMetasFailed(bool failed);
    void updateDerived();

    CloudWebSource& m_source;
    const CloudInfoEnv m_env;

    QMap<QString, EventMeta> m_metas;
    bool m_metasLoaded = false;
    bool m_metasFailed = false;
    QMap<QString, EventStats> m_stats;
    std::optional<EventMeta> m_created;
    std::optional<EventMeta> m_current;
    QList<DeleteSchedule::Soon> m_deleteSoon;

    bool m_detailsVisible = false;
    bool m_refreshing = false;
    std::optional<QDateTime> m_lastMetaRefresh;
    QMap<QString, QDateTime> m_localAdds;
    QTimer m_timer;
};
