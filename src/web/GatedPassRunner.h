#pragma once

#include "core/WebPassRunner.h"
#include "web/EventMeta.h"
#include "web/PassGate.h"
#include "web/UploadPass.h"

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <stop_token>

class KeepAwake;
class NetDiagnosis;
class SnapshotPublication;
class StudioKeyStore;
class StudioReadSchedule;
class StudioStanding;
class SyncEngine;
class TaskOwner;
class WebAPI;
class WebEventList;
class WebUploader;
struct WebRuntimeEnv;

// Every upload pass of the auto-send controller: the gate the runtime
// imposes (on top of PassGate), the pass itself and what its result changes:
// the uploader's log lines and new events handed on, the key, the studio
// read and the agreement, the network diagnosis and the keep-awake lock.
// Main thread; its waits go through the runtime's TaskOwner.
class GatedPassRunner final : public QObject {
    Q_OBJECT
public:
    using Cloud = std::function<WebEventList*()>; // the event list, none when it is gone
    using Tick = std::function<void()>;           // one step of the runtime's loop

    GatedPassRunner(WebUploader& uploader, WebAPI& api, StudioKeyStore& keyStore, StudioStanding& standing,
                    StudioReadSchedule& reads, NetDiagnosis& net, SnapshotPublication& publication,
                    KeepAwake& keepAwake, SyncEngine& engine, const WebRuntimeEnv& env, TaskOwner& tasks,
                    Cloud cloud, Tick tick, QObject* parent = nullptr);

    // The gate and the state the last pass ended in.
    const PassGate& gate() const { return m_gate; }

    // Runs one pass and calls `done` with its summary.
    QCoro::Task<void> run(PassRequest request, std::stop_token stop, std::function<void(WebPassSummary)> done);

signals:
    // Every event a pass created (true) or learned (false).
    void jobLearned(const EventMeta& meta, bool created);

private:
    QCoro::Task<void> afterPass(PassResult result);
    void termsRequired();

    WebUploader& m_uploader;
    WebAPI& m_api;
    StudioKeyStore& m_keyStore;
    StudioStanding& m_standing;
    StudioReadSchedule& m_reads;
    NetDiagnosis& m_net;
    SnapshotPublication& m_publication;
    KeepAwake& m_keepAwake;
    SyncEngine& m_engine;
    const WebRuntimeEnv& m_env;
    TaskOwner& m_tasks;
    const Cloud m_cloud;
    const Tick m_tick;
    PassGate m_gate;
};
