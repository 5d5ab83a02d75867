/*
 * Stores each differing snapshot and signals it at once, while the notice that goes with it is
 * spaced by the uptime clock and a single scheduled job.
 */
#include "web/SnapshotPublication.h"

#include <QPointer>

SnapshotPublication::SnapshotPublication(Uptime uptime, Later later, StudioNotifications& notices, QObject* parent)
    : QObject(parent), m_uptime(std::move(uptime)), m_later(std::move(later)), m_notices(notices)
{
}

void SnapshotPublication::set(const UploaderSnapshot& next)
{
    if (next == m_snapshot)
        return;
    m_snapshot = next;
    emit changed();
    const double now = m_uptime();
    if (m_lastNoticeAt && now - *m_lastNoticeAt < 1.0) {
        // Changes 0.2 s and 0.7 s after a notice share the job set by the first, which is due at
        // about 1.2 s.
        if (m_noticeScheduled)
            return;
        m_noticeScheduled = true;
        // The job may outlive this object, so it holds a guarded pointer.
        const QPointer<SnapshotPublication> self(this);
        m_later(1000, [self] {
            if (self) {
                self->m_noticeScheduled = false;
                self->notice(self->m_uptime());
            }
        });
        return;
    }
    notice(now);
}

void SnapshotPublication::notice(double at)
{
    m_lastNoticeAt = at;
    m_notices.post(StudioNotifications::vorbelUploaderChanged);
}
