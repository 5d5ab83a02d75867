/*
 * Keeps the web's event list in memory and refreshes it from a timer tick. A tick starts at most
 * one read: the list if it is due, merged through applyWebMetas, and then the current event's
 * counters in readStats. m_refreshing spans that whole chain, and finishRefresh ends it on
 * success, failure and cancellation alike. Changes to the list go through setMetas, which also
 * recomputes the current event and the events close to deletion. The deletion warning runs on each
 * tick, even while a read is in flight.
 */
#include "events/CloudInfo.h"

#include "events/CurrentEvent.h"
#include "platform/SettingsStore.h"

#include <QPointer>

const QString CloudInfo::deleteWarnDayKey = QStringLiteral("deleteWarnDay");
const QString CloudInfo::dueText = QStringLiteral("ถึงวันลบแล้ว เว็บกำลังลบออก (รูปในเครื่องนี้ยังอยู่)");

namespace {

// Counters read this long ago are read again while the details are shown.
constexpr qint64 statsFreshMs = 60 * 1000;
// An event stored while a read was in flight survives reads that lack it this long.
constexpr qint64 localAddMs = 120 * 1000;

} // namespace

CloudInfo::CloudInfo(CloudWebSource& source, CloudInfoEnv env, QObject* parent)
    : QObject(parent)
    , m_source(source)
    , m_env(std::move(env))
{
    m_timer.setInterval(tickSeconds * 1000);
    // Reads fall due by clock differences, not by counting ticks, so a timer that is a few percent
    // off is precise enough.
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(m_env.clock()); });
    if (m_env.autoStart)
        m_timer.start();
}

// With the details hidden and nothing pending, an upload 599 s ago gives 60, one 700 s ago gives
// 300, and one 2000 s ago, or none at all, gives 1800. Pending photos lower that last case to 300.
int CloudInfo::listInterval(const CloudActivity& a, bool detailsVisible, const QDateTime& now)
{
    std::optional<QDateTime> last = a.lastUpload;
    if (a.lastLogUpload && (!last || *a.lastLogUpload > *last))
        last = a.lastLogUpload;
    const std::optional<double> since = last ? std::optional<double>(last->msecsTo(now) / 1000.0) : std::nullopt;
    if (detailsVisible || (since && *since < 600))
        return 60;
    if (a.pending > 0 || (since && *since < 1800))
        return 300;
    return 1800;
}

void CloudInfo::tick(const QDateTime& now)
{
    if (!m_refreshing) {
        updateDerived();
        const int interval = listInterval(m_env.activity(), m_detailsVisible, now);
        // Only the start of the last list read is stored, so a changed interval counts from the
        // next tick. If the list was read 70 s ago and an upload ends now, the interval drops from
        // 1800 to 60 and the list is due.
        const bool listDue = !m_lastMetaRefresh || m_lastMetaRefresh->msecsTo(now) >= qint64(interval) * 1000;
        if (m_detailsVisible && m_current) {
            const auto counters = m_stats.constFind(m_current->code);
            // Without counters for the current event a read starts whether or not the list is due,
            // so a failed first read is tried again on the next tick.
            if (counters == m_stats.cend())
                refresh(listDue, now);
            else if (listDue)
                refresh(true, now);
            else if (counters->at.msecsTo(now) >= statsFreshMs)
                refresh(false, now);
        } else if (listDue) {
            refresh(true, now);
        }
    }
    deleteWarnStep(now);
}

void CloudInfo::studioAnswered()
{
    // The failed read would otherwise wait a whole interval from its start.
    if (!m_metasFailed)
        return;
    // Clearing the time makes the list due. If a read is in flight, the tick below starts nothing,
    // but the time stays cleared and the first tick after that read ends reads the list again.
    m_lastMetaRefresh.reset();
    tick(m_env.clock());
}

void CloudInfo::refresh(bool withList, const QDateTime& now)
{
    m_refreshing = true;
    if (!withList) {
        readStats();
        return;
    }
    // A failed read waits a whole interval, counted from its start.
    m_lastMetaRefresh = now;
    // The codes known before the read. When the answer comes, a code in m_metas but not in this
    // set was stored in the meantime, and its absence from the answer does not mean it is gone.
    const QList<QString> codes = m_metas.keys();
    const QSet<QString> codesBefore(codes.cbegin(), codes.cend());
    const QPointer<CloudInfo> self(this);
    m_source.metas()
        .then(QtFuture::Launch::Sync,
              [self, this, codesBefore](const std::optional<QList<EventMeta>>& list) {
                  if (!self)
                      return;
                  // A failed read keeps the list already held and only raises the failed flag; the
                  // counters are still read below.
                  if (list) {
                      QSet<QString> addedDuring;
                      for (auto it = m_metas.cbegin(); it != m_metas.cend(); ++it) {
                          if (!codesBefore.contains(it.key()))
                              addedDuring.insert(it.key());
                      }
                      applyWebMetas(*list, addedDuring);
                  }
                  setMetasFailed(!list);
                  // Counters come after the merge, because the new list may have made another
                  // event the current one.
                  readStats();
              })
        .onCanceled([self, this] {
            if (!self)
                return;
            // Cancellation skips the counters, so the refresh has to be ended here; otherwise
            // m_refreshing would stay set and no tick could start a read again.
            setMetasFailed(true);
            finishRefresh();
        });
}

void CloudInfo::readStats()
{
    // Needed even when the list came back unchanged: setMetas then returns early, while the clock
    // and the upload folders may have moved on.
    updateDerived();
    if (!m_detailsVisible || !m_current) {
        finishRefresh();
        return;
    }
    const EventMeta event = *m_current;
    const auto counters = m_stats.constFind(event.code);
    // This check matters when a list read led here: counters 40 s old are kept, and a later tick
    // reads them once they are 60 s old.
    if (counters != m_stats.cend() && counters->at.msecsTo(m_env.clock()) < statsFreshMs) {
        finishRefresh();
        return;
    }
    const QPointer<CloudInfo> self(this);
    // The answer is filed under the code captured here, since m_current may name another event by
    // the time it arrives.
    m_source.stats(event.code, event.folder)
        .then(QtFuture::Launch::Sync,
              [self, this, code = event.code](std::optional<EventStats> read) {
                  if (!self)
                      return;
                  // Counters that cannot be read keep the old ones; so does a
                  // photo count the web left out, with the photos it holds.
                  const auto kept = m_stats.constFind(code);
                  if (read && !read->photos && kept != m_stats.cend() && kept->photos) {
                      read->photos = kept->photos;
                      read->addedAtRead = kept->addedAtRead;
                  }
                  if (read && m_stats.value(code) != *read) {
                      m_stats.insert(code, *read);
                      emit statsChanged();
                  }
                  finishRefresh();
              })
        .onCanceled([self, this] {
            if (self)
                finishRefresh();
        });
}

void CloudInfo::finishRefresh()
{
    m_refreshing = false;
}

// The result is the web's list plus the local additions it does not show yet. A code first missed
// at 0 s is kept by a list applied at 60 s and dropped by one applied at 120 s that still lacks
// it.
void CloudInfo::applyWebMetas(const QList<EventMeta>& list, const QSet<QString>& addedDuring)
{
    const QDateTime now = m_env.clock();
    QMap<QString, EventMeta> fresh;
    for (const EventMeta& m : list)
        fresh.insert(m.code, m); // a code listed twice: the later record wins
    for (const QString& code : addedDuring) {
        // An entry already there keeps its first time, so repeated misses cannot extend the grace
        // period.
        if (!fresh.contains(code) && !m_localAdds.contains(code))
            m_localAdds.insert(code, now);
    }
    for (auto it = m_localAdds.begin(); it != m_localAdds.end();) {
        // Once the web lists a code, its own record decides. This must run before the local
        // additions are copied into fresh, or each of them would look listed by the web.
        if (it.value().msecsTo(now) >= localAddMs || fresh.contains(it.key()))
            it = m_localAdds.erase(it);
        else
            ++it;
    }
    for (auto it = m_localAdds.cbegin(); it != m_localAdds.cend(); ++it) {
        if (const auto kept = m_metas.constFind(it.key()); kept != m_metas.cend())
            fresh.insert(it.key(), *kept);
    }
    // The list is in place before metasLoadedChanged goes out. An empty first list changes nothing
    // in setMetas, yet still counts as loaded.
    setMetas(fresh);
    if (!m_metasLoaded) {
        m_metasLoaded = true;
        emit metasLoadedChanged();
    }
    bool pruned = false;
    // Counters of events no longer in the merged list are dropped, with one signal for the whole
    // batch.
    for (auto it = m_stats.begin(); it != m_stats.end();) {
        if (fresh.contains(it.key())) {
            ++it;
        } else {
            it = m_stats.erase(it);
            pruned = true;
        }
    }
    if (pruned)
        emit statsChanged();
}

void CloudInfo::deleteWarnStep(const QDateTime& now)
{
    // Until a first list has been merged the events are not known, and without settings the
    // once-a-day rule could not be kept.
    if (!m_metasLoaded || !m_env.settings)
        return;
    const QList<DeleteSchedule::Soon> near = DeleteSchedule::soon(m_metas.values(), now, 7);
    // Leaving before the day is stored means an event that comes into range later today is still
    // warned about today.
    if (near.isEmpty())
        return;
    const QString today = DeleteSchedule::today(now);
    if (m_env.settings->string(deleteWarnDayKey) == today)
        return;
    // Stored before posting: at most one warning a day, even one that cannot be shown.
    m_env.settings->setValue(deleteWarnDayKey, today);
    // Only the most urgent event is named; with three events near deletion the tail counts the
    // other 2.
    const QString moreTail = near.size() >= 2
        ? QStringLiteral(" · และอีก ") + QString::number(near.size() - 1) + QStringLiteral(" งาน")
        : QString();
    const DeleteSchedule::Soon& first = near.first();
    QString message;
    if (first.days == 0)
        message = QStringLiteral("งาน \"") + first.meta.title + QStringLiteral("\" (") + first.dateText
            + QStringLiteral(") · ") + dueText + moreTail;
    else
        message = DeleteSchedule::headline(first) + moreTail + QStringLiteral(" · เลื่อนหรือเก็บไว้ได้ในหน้า โปรเจ็ค & แกลเลอรี");
    notify(message);
}

void CloudInfo::setDetailsVisible(bool visible)
{
    if (m_detailsVisible == visible)
        return;
    m_detailsVisible = visible;
    // The tick reads the flag, so it has to be set first. A list read five minutes ago under an
    // 1800 s interval is then due at once, as the interval becomes 60.
    if (visible)
        tick(m_env.clock());
}

void CloudInfo::clearCreated()
{
    if (!m_created)
        return;
    m_created.reset();
    emit createdChanged();
}

void CloudInfo::activityChanged()
{
    updateDerived();
}

std::optional<EventMeta> CloudInfo::meta(const QString& code) const
{
    const auto it = m_metas.constFind(code);
    return it == m_metas.cend() ? std::nullopt : std::optional<EventMeta>(*it);
}

// Works on a copy so that setMetas can compare old with new, signal only a real change and
// recompute the derived values.
void CloudInfo::storeMeta(const EventMeta& meta)
{
    QMap<QString, EventMeta> next = m_metas;
    next.insert(meta.code, meta);
    setMetas(next);
}

void CloudInfo::setCreated(const EventMeta& meta)
{
    if (m_created == meta)
        return;
    m_created = meta;
    emit createdChanged();
}

void CloudInfo::notify(const QString& text)
{
    // Calling an empty std::function would throw, and an environment may come without a notifier.
    if (m_env.notify)
        m_env.notify(text);
}

void CloudInfo::setMetas(const QMap<QString, EventMeta>& metas)
{
    if (m_metas == metas)
        return;
    m_metas = metas;
    // Slots run directly by this signal still see the previous current event and deletion list;
    // those follow with signals of their own.
    emit metasChanged();
    updateDerived();
}

void CloudInfo::setMetasFailed(bool failed)
{
    if (m_metasFailed == failed)
        return;
    m_metasFailed = failed;
    emit metasFailedChanged();
}

// Both values depend on more than the list: the current event on the upload folders, the deletion
// list on the clock. That is why ticks and activity changes call this too.
void CloudInfo::updateDerived()
{
    const QList<EventMeta> all = m_metas.values();
    const std::optional<EventMeta> current = CurrentEvent::pick(all, m_env.activity().uploadFolders);
    if (current != m_current) {
        m_current = current;
        emit currentChanged();
    }
    const QList<DeleteSchedule::Soon> soon = DeleteSchedule::soon(all, m_env.clock());
    if (soon != m_deleteSoon) {
        m_deleteSoon = soon;
        emit deleteSoonChanged();
    }
}
