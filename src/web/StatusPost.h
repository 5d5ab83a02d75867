#pragma once

#include "web/StatusBody.h"

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class FTPServer;
class SnapshotPublication;
class StudioReadSchedule;
class StudioStanding;
class SyncEngine;
class TaskOwner;
class WebAPI;
class WebUploader;
struct DeviceIdentity;

// The device status posted to the web: at most once a minute when it
// changed, else every 5 minutes while active and every 30 while idle. Also
// the working mode word and the FTP summary it shares with the
// administrator report. Main thread; its waits go through the runtime's
// TaskOwner.
class StatusPost {
public:
    using Idle = std::function<bool(const QDateTime&)>;                    // the studio is quiet at that time
    using SilentMinutes = std::function<std::optional<int>(const QDateTime&)>; // Lightroom's silence, whole minutes

    StatusPost(WebAPI& api, WebUploader& uploader, const SyncEngine& engine, FTPServer* ftp,
               const DeviceIdentity& device, const StudioStanding& standing, const SnapshotPublication& publication,
               StudioReadSchedule& reads, TaskOwner& tasks, Idle idle, SilentMinutes silentMinutes);

    // Posts the status at `now` when it is due.
    QCoro::Task<void> step(QDateTime now);

    // The working mode word of the status post and the FTP summary.
    QString mode() const;
    std::optional<QString> ftpSummary() const;

private:
    WebAPI& m_api;
    WebUploader& m_uploader;
    const SyncEngine& m_engine;
    QPointer<FTPServer> m_ftp;
    const DeviceIdentity& m_device;
    const StudioStanding& m_standing;
    const SnapshotPublication& m_publication;
    StudioReadSchedule& m_reads;
    TaskOwner& m_tasks;
    const Idle m_idle;
    const SilentMinutes m_silentMinutes;
    std::optional<QDateTime> m_lastAt;
    std::optional<StatusBody> m_lastCmp; // last posted body, volatile fields blanked
};
