#pragma once

// The web area: the studio's web client (WebAPI), the photo uploader
// (WebUploader over its UploaderWorker) and the main-thread runtime that
// steers them (WebRuntime).
//
// How it waits:
// - WebAPI answers every call with a QFuture finished on the thread it
//   lives in; its HTTP client sends on a thread of its own. Callers that
//   wait on one reply use a QFuture continuation (then(context, ...)).
// - Flows that wait on several replies in turn are QCoro tasks: the
//   runtime's loop, reads and passes on the main thread, and the uploader's
//   passes on the uploader's thread. Every wait of those tasks goes through
//   the object's TaskOwner, which resumes them on the object's own thread
//   and ends them with the object; the runtime's collaborators share the
//   runtime's TaskOwner. Await only named objects
//   (`auto t = f(); co_await t;`): the compiler this project is built with
//   destroys some temporaries of an await expression twice.
// - Disk and CPU work (scans, file reads, thumbnails) leaves the uploader's
//   thread through QtConcurrent::run on its pool; the uploader's own thread
//   leaves the main thread free. The runtime talks to the uploader only
//   through WebUploader's futures and its changed() signal.
// - Published values are plain getters with one change signal each, emitted
//   only on a real change, on the main thread.

#include "core/DeviceIdentity.h"
#include "core/DevicePrev.h"
#include "core/WebPassRunner.h"
#include "web/ApiError.h"
#include "web/ApiResult.h"
#include "web/CloudWebSource.h"
#include "web/HeaderPluginVersion.h"
#include "web/PassGate.h"
#include "web/SnapshotPublication.h"
#include "web/StudioInfo.h"
#include "web/StudioNotifications.h"
#include "web/StudioReadSchedule.h"
#include "web/StudioStanding.h"
#include "web/TaskOwner.h"
#include "web/TetherWatch.h"
#include "web/UploaderSnapshot.h"
#include "web/WebAlertSource.h"
#include "web/WebReplies.h"
#include "web/WebRuntimeEnv.h"
#include "web/WebRuntimeLoop.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class FTPServer;
class GalleryReads;
class GatedPassRunner;
class KeepAwake;
class NetDiagnosis;
class StatusPost;
class StudioKeyEntry;
class StudioKeyStore;
class StudioReads;
class SyncEngine;
class WebAPI;
class WebEventList;
class WebUploader;

// The main-thread coordinator of everything that talks to the studio's web
// gallery: it owns the web client, the studio-key store and the photo
// uploader, and the collaborators that use them: the standing with the
// studio (StudioStanding), the studio-record reads (StudioReads), key entry
// (StudioKeyEntry), the loop (WebRuntimeLoop), the upload passes
// (GatedPassRunner), the gallery reads (GalleryReads), the status post
// (StatusPost), keep-awake (KeepAwake) and the network diagnosis
// (NetDiagnosis). It is the one face the screens, the auto-send controller
// and the event list use. Building it sends nothing and starts no timer;
// start() brings it to life.
class WebRuntime final : public QObject, public WebPassRunner, public CloudWebSource {
    Q_OBJECT
public:
    static constexpr int tickSeconds = WebRuntimeLoop::tickSeconds;

    WebRuntime(WebRuntimeEnv env, SyncEngine& engine, FTPServer* ftp, QObject* parent = nullptr);
    ~WebRuntime() override;

    // ---- published (each real change emits its signal) ----
    const std::optional<StudioInfo>& studio() const { return m_standing.studio(); }
    // The uploader's latest snapshot, also while a pass runs.
    const UploaderSnapshot& snapshot() const { return m_publication.snapshot(); }
    WebGeneration webGeneration() const { return m_standing.webGeneration(); }
    // The studio key is confirmed by the web.
    bool codeOK() const { return m_standing.codeOK(); }
    // The web refused the stored key.
    bool badKey() const { return m_standing.badKey(); }
    // Captive portal or offline, from a failed studio read.
    std::optional<UploaderState> netIssue() const { return m_standing.netIssue(); }
    // Another copy of the application holds the uploader.
    bool otherInstance() const { return m_standing.otherInstance(); }
    // The storage figure of the last storage read ("500 MB / 25 GB") and its bytes.
    const std::optional<QString>& storageText() const { return m_standing.storageText(); }
    // The studio's storage as every page shows it: the web's figure, or the
    // engine's own until the web has answered.
    QString storageShown() const;
    std::optional<double> storageBytes() const { return m_standing.storageBytes(); }

    // The published values above and their policies; tests put it in any state.
    StudioStanding& standing() { return m_standing; }
    const StudioStanding& standing() const { return m_standing; }

    WebAPI& api() { return *m_api; }
    StudioKeyStore& keyStore() { return *m_keyStore; }
    WebUploader& uploader() { return *m_uploader; }
    // The named notices: studio and uploader changes.
    StudioNotifications& notices() { return m_notices; }
    // The latest burst of tethered shots, looked for at most once a minute by the tick.
    const TetherWatch& tether() const { return *m_tether; }
    const DeviceIdentity& device() const { return m_device; }
    const WebRuntimeEnv& env() const { return m_env; }
    // The date before which photos are never sent.
    const QDateTime& keepFrom() const { return m_keepFrom; }

    // The event list, held weakly (it must be a QObject).
    void setCloud(WebEventList* cloud);

    // ---- the loop ----
    void start();
    void stop();
    // One step of background work; returns at once while one runs.
    QFuture<void> tick();
    // The network path is usable (true) or not; its return counts as a network change.
    void pathChanged(bool satisfied);
    // The network came back or the machine woke.
    QFuture<void> networkChanged();
    const WebRuntimeLoop& loop() const { return *m_loop; }
    // The steps of each tick that the tools beside the runtime own.
    void setToolSteps(WebRuntimeLoop::ToolSteps steps) { m_loop->setToolSteps(std::move(steps)); }
    // The next loop step reads the studio record at once.
    void wantStudioRead();
    // The studio page finished loading: without the key in memory, a loop
    // step reads it now (or right after the one under way).
    void studioPageLoaded();
    // When the studio record is read.
    const StudioReadSchedule& studioReads() const;
    // The gate of upload passes and the state the last one ended in.
    const PassGate& passGate() const;

    // ---- the studio key, the agreement and the end of set-up ----
    // Checks the typed or pasted key with the web and stores it (StudioKeyEntry::submit).
    QFuture<ApiResult<StudioInfo>> submitCode(const QString& text);
    // The Thai text shown under the key field for a failure of submitCode.
    static QString submitMessage(const ApiError& error, WebGeneration generation);
    // Records that the agreement built into this version was accepted here.
    void acceptAgreement();
    // Records that set-up is finished; the first time, the application is
    // also set to start at login.
    void finishOnboarding();
    // Leaves the studio: the key leaves the storage, the studio record and
    // the finished set-up are forgotten, and uploads stop until a new key.
    QFuture<void> logout();

    // ---- Lightroom's silence ----
    // The user dismissed a silence notice now: the silence counts from here.
    void dismissSilence() { m_silentDismissedAt = m_env.clock(); }
    const std::optional<QDateTime>& silentDismissedAt() const { return m_silentDismissedAt; }
    // Whole minutes of silence at `now` for the notices and the status post.
    std::optional<WebAlertSource::SilentMinutes> pluginSilentMinutes(const QDateTime& now) const;

    // ---- policies ----
    // The stop the uploader must observe before a pass; nothing lets it run.
    std::optional<UploaderState> desiredGate() const { return m_standing.desiredGate(); }
    // The runtime may use the web at all.
    bool usable() const { return m_standing.usable(); }
    // Seconds between refreshes of the web's deleted-jobs list.
    double trashEvery(const QDateTime& now) const { return m_loop->trashEvery(now); }
    // The studio is quiet: nothing pending, no recent success, event details not shown.
    bool isIdle(const QDateTime& now) const;
    // Studio writes are blocked for this machine (device or agreement).
    bool writeBlocked() const { return m_standing.writeBlocked(snapshot().state); }
    // Holds or releases the keep-awake lock.
    void powerStep(const QDateTime& now);
    // Publishes a new uploader snapshot and announces it, at most about once a second.
    void setSnapshot(const UploaderSnapshot& next) { m_publication.set(next); }
    // The storage figure as shown: "500 MB / 25 GB", "ใช้ 12 GB · ไม่จำกัด".
    static QString storageLine(qint64 used, std::optional<qint64> max, bool unlimited);
    // The working mode word of the status post and the FTP summary.
    QString statusMode() const;
    std::optional<QString> ftpSummary() const;

    // ---- WebPassRunner ----
    void runPass(const QStringList& roots, int minAge, int transfers, bool full, std::stop_token stop,
                 std::function<void(WebPassSummary)> done) override;
    int pendingCount() const override;
    void health(std::function<void(WebHealth)> done) override;
    double healthEvery() const override;

    // ---- CloudWebSource ----
    QFuture<std::optional<QList<EventMeta>>> metas() override;
    QFuture<std::optional<EventStats>> stats(const QString& code, const QString& folder) override;

signals:
    void studioChanged();
    void snapshotChanged();
    void webGenerationChanged();
    void codeOKChanged();
    void badKeyChanged();
    void netIssueChanged();
    void otherInstanceChanged();
    void storageChanged();
    // Something the set-up steps read changed (the agreement, the key, the
    // end of set-up): the set-up progress and the notices are read again.
    void setupChanged();
    // Every event a pass created (true) or learned (false).
    void jobLearned(const EventMeta& meta, bool created);

private:
    template <typename T>
    QCoro::Task<std::optional<T>> got(QFuture<T> future) { return m_tasks->valueOf(std::move(future)); }
    template <typename T>
    QFuture<T> launch(QCoro::Task<T> task) { return m_tasks->launch(std::move(task)); }
    void log(const QString& text);
    QCoro::Task<void> refreshPending();
    void studioAnswered();

    const WebRuntimeEnv m_env;
    SyncEngine& m_engine;
    QPointer<FTPServer> m_ftp;
    WebEventList* m_cloud = nullptr;
    QPointer<QObject> m_cloudObject;

    DeviceIdentity m_device;
    DevicePrev m_devicePrev;
    std::unique_ptr<HeaderPluginVersion> m_pluginVersion;
    std::unique_ptr<StudioKeyStore> m_keyStore;
    std::unique_ptr<WebAPI> m_api;
    QDateTime m_keepFrom;
    std::unique_ptr<WebUploader> m_uploader;
    std::unique_ptr<TetherWatch> m_tether;

    StudioNotifications m_notices;
    SnapshotPublication m_publication;
    StudioStanding m_standing;
    // Ended first (see the destructor): its coroutines use everything here.
    std::unique_ptr<TaskOwner> m_tasks;
    std::unique_ptr<NetDiagnosis> m_net;
    std::unique_ptr<StudioReads> m_reads;
    std::unique_ptr<StudioKeyEntry> m_keyEntry;
    std::unique_ptr<KeepAwake> m_keepAwake;
    std::unique_ptr<StatusPost> m_status;
    std::unique_ptr<GatedPassRunner> m_passes;
    std::unique_ptr<GalleryReads> m_gallery;
    std::unique_ptr<WebRuntimeLoop> m_loop;

    // The pending count's refresh.
    struct Fields {
        bool pendingRefreshing = false;
    };
    Fields m_f;
    std::optional<QDateTime> m_silentDismissedAt;
};
