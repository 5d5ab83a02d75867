#pragma once

#include "web/TaskOwner.h"
#include "web/UploadPass.h"
#include "web/UploaderConfig.h"
#include "web/UploaderJournal.h"
#include "web/UploaderLimits.h"
#include "web/UploaderLists.h"
#include "web/UploaderLock.h"
#include "web/UploaderReconciler.h"
#include "web/UploaderScan.h"
#include "web/UploaderSender.h"
#include "web/UploaderSnapshot.h"
#include "web/UploaderThumbnailer.h"
#include "web/UploaderWorkList.h"
#include "web/UsageMeter.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>

class WebAPI;

// The photo uploader's executor: it owns the uploader's collaborators and
// runs the passes. It lives on one thread (WebUploader gives it its own) and
// is used only there; its operations run one at a time and interleave only
// at their waits (requests, file reads, scans, thumbnail making and pauses,
// which run elsewhere). A pass uploads several photos at once, each in a
// task of its own.
//
// WebUploader is the way in for the rest of the application; tests drive the
// executor and its collaborators directly.
class UploaderWorker : public QObject {
public:
    UploaderWorker(WebAPI& api, UploaderConfig config, QObject* parent = nullptr);
    ~UploaderWorker() override;

    // Takes the state folder's lock (once); false while another process holds
    // it (the state is then otherInstance) or it cannot be taken (lockFailed).
    bool claimLock();
    void releaseLock();
    // Reads the state folder's lists (once).
    void loadState();

    // --- What the web runtime steers between passes
    const UploaderSnapshot& snapshot() const { return m_journal.snap(); }
    UsageDay usageTick(const QDateTime& now);
    QCoro::Task<int> pendingCount(QStringList roots, int minAge);
    void setGate(std::optional<UploaderState> state);
    void studioChanged(const std::optional<StudioInfo>& studio);
    void networkChanged();
    void reclassifyNet(UploaderState state);
    void clearNameClash();
    void keyChanged();
    void noteMetas(const QList<EventMeta>& metas);
    // This run's full photos by event code, as they stand now.
    const QMap<QString, UploadTally>& tallies() const { return m_sender.tallies(); }
    QStringList takeNewLog() { return m_journal.takeNewLog(); }
    QList<NewJob> takeNewJobs() { return m_workList.takeNewJobs(); }
    QCoro::Task<std::optional<QSet<QString>>> refreshTrash();

    // --- The pass
    // Starts a pass, or joins the one running. `caller` names the request. A
    // running pass that its caller cancelled is not joined: it is abandoned
    // (it ends on its own and answers only its caller) and a new pass starts,
    // which leaves the photos still on their way in the old one alone.
    QFuture<PassResult> pass(PassRequest request, quint64 caller = 0);
    // Cancels the running pass if the request `caller` started it: it starts
    // no new work and ends. A request that joined a pass cannot cancel it.
    void cancelPass(quint64 caller);

    // Publishes the snapshot through `onPublish` when it changed since the last time.
    void publish() { m_journal.publish(); }
    std::function<void(const UploaderSnapshot&)>& onPublish() { return m_journal.onPublish; }

    // Runs `task` on the executor as a task of its own; its result arrives
    // through the future (cancelled when the executor ends first).
    template <typename T>
    QFuture<T> launch(QCoro::Task<T> task) { return m_tasks->launch(std::move(task)); }

    // The collaborators, for tests and the front.
    UploaderLists& lists() { return m_lists; }
    UploaderJournal& journal() { return m_journal; }
    UploaderLimits& limits() { return m_limits; }
    UploaderScan& scan() { return m_scan; }
    UploaderReconciler& reconciler() { return m_reconciler; }
    UploaderSender& sender() { return m_sender; }

private:
    QDateTime now() const { return m_config.clock(); }
    double uptime() const;
    // Forgets the event of a folder the web no longer knows.
    void forgetJob(const QString& folder);
    QCoro::Task<void> passRoot(std::shared_ptr<UploadPass> pass, std::shared_ptr<QPromise<PassResult>> promise);
    QCoro::Task<PassResult> run(std::shared_ptr<UploadPass> pass);
    // The gates a pass meets in their fixed order; the state that refuses it.
    QCoro::Task<std::optional<UploaderState>> refusal(const PassRequest& request);
    QCoro::Task<PassResult> blockedPass(UploaderState state);
    QCoro::Task<void> uploadStage(QList<UploaderWorkList::Item> items, std::shared_ptr<UploadPass> pass);
    // Scans again and counts what is pending.
    QCoro::Task<void> refreshPending();
    // Counts what is pending in the latest scan, with the failures of the day.
    void recount();
    PassResult conclude(std::shared_ptr<UploadPass> pass);
    template <typename T>
    QCoro::Task<std::optional<T>> value(QFuture<T> future) { return m_tasks->valueOf(std::move(future)); }

    WebAPI& m_api;
    const UploaderConfig m_config;
    const QString m_dir;
    QThreadPool m_pool; // scans, file reads, thumbnail making
    std::unique_ptr<TaskOwner> m_tasks;
    UploaderLists m_lists;
    UploaderLock m_lock;
    UploaderJournal m_journal;
    UsageMeter m_usage;
    UploaderLimits m_limits;
    UploaderScan m_scan;
    UploaderThumbnailer m_thumbnailer;
    UploaderReconciler m_reconciler;
    UploaderWorkList m_workList;
    UploaderSender m_sender;
    std::optional<UploaderState> m_gate;
    std::optional<QFuture<PassResult>> m_current;
    quint64 m_currentCaller = 0;
    std::shared_ptr<UploadPass> m_currentPass;
};
