#pragma once

#include "web/StudioNotifications.h"
#include "web/UploaderSnapshot.h"

#include <QObject>

#include <functional>
#include <optional>

// The uploader snapshot as the main thread shows it. Each new value is
// published at once (changed()); the uploader-changed notice that goes with
// it comes at most about once a second: a change within a second of the last
// notice is announced once, a second later.
class SnapshotPublication : public QObject {
    Q_OBJECT
public:
    using Uptime = std::function<double()>;                            // monotonic seconds
    using Later = std::function<void(int ms, std::function<void()> job)>; // runs `job` on this thread later

    SnapshotPublication(Uptime uptime, Later later, StudioNotifications& notices, QObject* parent = nullptr);

    const UploaderSnapshot& snapshot() const { return m_snapshot; }
    // Publishes `next` when it differs from the current snapshot.
    void set(const UploaderSnapshot& next);

signals:
    void changed();

private:
    void notice(double at);

    const Uptime m_uptime;
    const Later m_later;
    StudioNotifications& m_notices;
    UploaderSnapshot m_snapshot;
    std::optional<double> m_lastNoticeAt;
    bool m_noticeScheduled = false;
};
