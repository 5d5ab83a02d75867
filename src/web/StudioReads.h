#pragma once

#include "web/ApiError.h"
#include "web/StudioInfo.h"
#include "web/StudioReadSchedule.h"

#include <QCoroTask>
#include <QDateTime>

#include <functional>

class DevicePrev;
class NetDiagnosis;
class SnapshotPublication;
class StudioKeyStore;
class StudioStanding;
class TaskOwner;
class WebAPI;
class WebUploader;
struct DeviceIdentity;
struct WebRuntimeEnv;

// The studio record: when it is read (on top of its schedule), the read
// itself, what a fresh record changes (the agreement handed to the web, the
// device change-over, the uploader's gate), a refused key and the failures
// of the read. Main thread; its waits go through the runtime's TaskOwner.
class StudioReads {
public:
    using Log = std::function<void(const QString&)>;
    using Idle = std::function<bool(const QDateTime&)>; // the studio is quiet at that time
    // Called once a record has been applied that answers a studio silent
    // until then (no read yet, or the last one failed).
    using Answered = std::function<void()>;

    StudioReads(const WebRuntimeEnv& env, WebAPI& api, StudioKeyStore& keyStore, WebUploader& uploader,
                StudioStanding& standing, SnapshotPublication& publication, NetDiagnosis& net, TaskOwner& tasks,
                const DeviceIdentity& device, DevicePrev& devicePrev, Log log, Idle idle, Answered answered);

    StudioReadSchedule& schedule() { return m_schedule; }
    const StudioReadSchedule& schedule() const { return m_schedule; }

    // A read is due at `now`.
    QCoro::Task<bool> due(QDateTime now);
    // Reads the studio record and applies the answer.
    QCoro::Task<void> refresh();
    // Publishes a record the web gave (the studio answered) and what
    // follows from it.
    QCoro::Task<void> apply(StudioInfo info);

private:
    QCoro::Task<void> refuseKey();
    QCoro::Task<void> handleError(ApiError error);

    const WebRuntimeEnv& m_env;
    WebAPI& m_api;
    StudioKeyStore& m_keyStore;
    WebUploader& m_uploader;
    StudioStanding& m_standing;
    SnapshotPublication& m_publication;
    NetDiagnosis& m_net;
    TaskOwner& m_tasks;
    const DeviceIdentity& m_device;
    DevicePrev& m_devicePrev;
    const Log m_log;
    const Idle m_idle;
    const Answered m_answered;
    StudioReadSchedule m_schedule;
};
