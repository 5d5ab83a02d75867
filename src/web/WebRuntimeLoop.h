#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class KeepAwake;
class NetDiagnosis;
class SnapshotPublication;
class StatusPost;
class StudioKeyStore;
class StudioReads;
class StudioStanding;
class SyncEngine;
class TaskOwner;
class TetherWatch;
class WebAPI;
class WebUploader;
struct WebRuntimeEnv;

// The web runtime's loop: start and stop, the 15-second tick (the
// uploader's lock, the key and the studio read, the deleted-jobs list, the
// pending count, the tether folder, the plug-in restart flag and onboarding
// steps, keep-awake, the status post and the notice banners), and the
// network, wake and address changes that bring a tick forward. Main thread;
// its waits go through the runtime's TaskOwner.
class WebRuntimeLoop final : public QObject {
    Q_OBJECT
public:
    static constexpr int tickSeconds = 15;

    // The parts of one tick the loop does not own.
    struct Steps {
        KeepAwake& keepAwake;
        StatusPost& status;
        TetherWatch& tether;
        std::function<QCoro::Task<void>()> countPending; // refreshes the count of photos still to send
    };

    WebRuntimeLoop(const WebRuntimeEnv& env, SyncEngine& engine, WebAPI& api, StudioKeyStore& keyStore,
                   WebUploader& uploader, StudioStanding& standing, StudioReads& reads, NetDiagnosis& net,
                   SnapshotPublication& publication, TaskOwner& tasks, Steps steps, QObject* parent = nullptr);

    // The tick's steps that the tools beside the runtime own: the plug-in
    // restart flag and the onboarding steps looked at again (the tick waits
    // for the look), and the rebuild of the notice banners that ends every tick.
    struct ToolSteps {
        std::function<QFuture<void>()> setup;
        std::function<void()> banners;
    };
    void setToolSteps(ToolSteps steps) { m_tools = std::move(steps); }

    void start();
    void stop();
    bool started() const { return m_started; }
    // One step of background work; returns at once while one runs.
    QFuture<void> tick();
    // One step now, or right after the one under way.
    void tickSoon();
    bool ticking() const { return m_ticking; }
    // The network path is usable (true) or not; its return counts as a network change.
    void pathChanged(bool satisfied);
    // The network came back or the machine woke.
    QFuture<void> networkChanged();

    // Seconds between refreshes of the web's deleted-jobs list, and when it was last asked for.
    double trashEvery(const QDateTime& now) const;
    const std::optional<QDateTime>& lastTrashAt() const { return m_lastTrashAt; }

private:
    QCoro::Task<void> tickTask();
    void tickEnded();
    QCoro::Task<void> networkChangedTask();
    void addressChanged();
    void log(const QString& text);

    const WebRuntimeEnv& m_env;
    SyncEngine& m_engine;
    WebAPI& m_api;
    StudioKeyStore& m_keyStore;
    WebUploader& m_uploader;
    StudioStanding& m_standing;
    StudioReads& m_reads;
    NetDiagnosis& m_net;
    SnapshotPublication& m_publication;
    TaskOwner& m_tasks;
    const Steps m_steps;
    ToolSteps m_tools;

    QTimer m_timer;
    std::shared_ptr<void> m_pathWatch;
    std::shared_ptr<void> m_wakeWatch;
    bool m_started = false;
    bool m_ticking = false;
    bool m_tickAgain = false; // a step was asked for while one ran
    bool m_lockFailed = false; // the uploader's lock file cannot be opened (logged once)
    std::optional<QDateTime> m_lastTrashAt;
    std::optional<bool> m_lastPathOK;
};
