#pragma once

#include "core/CancelFlag.h"
#include "web/ApiResult.h"
#include "web/TaskOwner.h"
#include "web/UploadOutcome.h"
#include "web/UploadPass.h"
#include "web/UploaderConfig.h"
#include "web/UploaderLists.h"
#include "web/UploaderLock.h"
#include "web/UploaderRecords.h"
#include "web/UploaderSnapshot.h"
#include "web/UsageMeter.h"
#include "web/WebAPI.h"
#include "web/WebUploader.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>

// The photo uploader's executor: all its state and every operation. It lives
// on one thread (WebUploader gives it its own) and is used only there; its
// operations run one at a time and interleave only at their waits (requests,
// file reads, scans, thumbnail making and pauses, which run elsewhere). A
// pass uploads several photos at once, each in a task of its own.
//
// WebUploader is the way in for the rest of the application; tests drive the
// executor directly.
class UploaderWorker : public QObject {
public:
    static constexpr int thumbEdge = WebUploader::thumbEdge;
    static constexpr qint64 thumbMaxBytes = WebUploader::thumbMaxBytes;

    // One photo to send in a pass.
    struct Item {
        QString code;   // the event
        QString folder; // the job folder (composed name)
        LocalFile file;
        bool needFull = true;
        bool needThumb = true;
    };

    // What a photo still needs on the web.
    struct Needs {
        bool full = true;
        bool thumb = true;
        bool operator==(const Needs&) const = default;
    };

    UploaderWorker(WebAPI& api, UploaderConfig config, QObject* parent = nullptr);
    ~UploaderWorker() override;

    // --- Lock, log and lists
    // Takes the state folder's lock (once); false while another process holds
    // it (the state is then otherInstance) or it cannot be taken (lockFailed).
    bool claimLock();
    void releaseLock();
    void log(const QString& text);
    void loadState();
    UploaderLists& lists() { return m_lists; }
    // One "Copied (new)" line for a sent file ("<job>/<file>", "<job>/thumbs/<file>").
    void syncLog(const QString& path);

    // --- Scan and pending count
    bool isClosed(const QString& code) const;
    std::optional<Needs> needs(const std::optional<QString>& code, const LocalFile& file);
    int countPending(const QList<LocalJob>& jobs);
    QCoro::Task<int> pendingCount(QStringList roots, int minAge);
    QCoro::Task<void> refreshPending();
    std::optional<TooLargeFile> currentTooLarge();

    // --- What the web runtime steers between passes
    UploaderSnapshot snapshot() const { return m_snap; }
    UsageDay usageTick(const QDateTime& now);
    void forgetJob(const QString& folder);
    void setGate(std::optional<UploaderState> state);
    void studioChanged(const std::optional<StudioInfo>& studio);
    void networkChanged();
    void reclassifyNet(UploaderState state);
    void clearNameClash();
    void keyChanged();
    void noteMetas(const QList<EventMeta>& metas);
    QStringList takeNewLog();
    QList<NewJob> takeNewJobs();

    // --- Comparing with the web
    QCoro::Task<std::optional<QSet<QString>>> refreshTrash();
    QCoro::Task<void> reconcile(QString code);

    // --- The pass
    // Starts a pass, or joins the one running. `caller` names the request.
    QFuture<PassResult> pass(PassRequest request, quint64 caller = 0);
    // Cancels the running pass if the request `caller` started it: it starts
    // no new work and ends. A request that joined a pass cannot cancel it.
    void cancelPass(quint64 caller);

    // Publishes the snapshot through `onPublish` when it changed since the last time.
    void publish();
    std::function<void(const UploaderSnapshot&)> onPublish;

    // Runs `task` on the executor as a task of its own; its result arrives
    // through the future (cancelled when the executor ends first).
    template <typename T>
    QFuture<T> launch(QCoro::Task<T> task) { return m_tasks->launch(std::move(task)); }

    // Internal steps, public for tests.
    QCoro::Task<PassResult> run(PassRequest request, const CancelFlag* cancel);
    QCoro::Task<PassResult> blockedPass(UploaderState state, QString error);
    QCoro::Task<std::optional<QString>> ensureJob(QString folder, const CancelFlag* cancel);
    QCoro::Task<QList<Item>> workList(PassRequest request, QDateTime started, const CancelFlag* cancel);
    QCoro::Task<void> uploadStage(QList<Item> items, int transfers, const CancelFlag* cancel);
    QCoro::Task<void> pair(Item item);
    QCoro::Task<UploadOutcome> putFull(Item item);
    QCoro::Task<UploadOutcome> putThumb(Item item, bool retryFull);
    void markThumb(const Item& item, const QString& thumbAt);
    UploadOutcome handleItemError(const ApiError& error, const Item& item, const CancelFlag* cancel);
    void noteSuccess();
    void noteError(const ApiError& error);
    void stop(UploaderState state, const ApiError& error, std::optional<double> backoff);
    void handlePassError(const ApiError& error, const CancelFlag* cancel);
    QCoro::Task<PassResult> conclude(PassRequest request, QDateTime started);

    // Repeats a request of a pass while it fails in a way that may pass: once
    // more after the first pause when offline, then after each pause of
    // perRequestRetries while the back end or the network fails transiently,
    // and only while the pass may go on.
    template <typename T>
    QCoro::Task<ApiResult<T>> withRetry(std::function<QFuture<ApiResult<T>>()> request, const CancelFlag* cancel);

    // Read access for tests and the front.
    int tooLargeMB() const { return m_tooLargeMB; }
    const std::optional<UploaderState>& stopState() const { return m_stopState; }
    int offlineStreak() const { return m_offlineStreak; }
    const QList<LocalJob>& lastScan() const { return m_lastScan; }
    const QSet<QString>& reconcileWanted() const { return m_reconcileWanted; }
    const QHash<QString, QDateTime>& lastReconcile() const { return m_lastReconcile; }
    const QHash<QString, QDateTime>& closedUntil() const { return m_closedUntil; }
    const std::optional<QDateTime>& quotaBytesUntil() const { return m_quotaBytesUntil; }
    const std::optional<QDateTime>& quotaJobsUntil() const { return m_quotaJobsUntil; }
    const std::optional<UploaderState>& blockedState() const { return m_blockedState; }
    const std::optional<QDateTime>& blockedUntil() const { return m_blockedUntil; }
    const std::optional<UploaderState>& deviceBlock() const { return m_deviceBlock; }
    bool trashWanted() const { return m_trashWanted; }
    const QList<QDateTime>& failures() const { return m_failures; }
    const QSet<QString>& badFolders() const { return m_badFolders; }

    // Windows tests set directly rather than waiting for the back end to cause them.
    QHash<QString, QDateTime>& closedUntilForTest() { return m_closedUntil; }
    std::optional<QDateTime>& quotaBytesUntilForTest() { return m_quotaBytesUntil; }
    std::optional<QDateTime>& quotaJobsUntilForTest() { return m_quotaJobsUntil; }
    UploaderSnapshot& snapForTest() { return m_snap; }

private:
    struct FileBytes {
        QByteArray data;
        QString md5;
    };

    QDateTime now() const { return m_config.clock(); }
    // An end time holds back work at `t` only while 0 < u - t <= 660 seconds.
    static bool running(const std::optional<QDateTime>& until, const QDateTime& t);
    bool mayGoOn(const CancelFlag* cancel) const;
    void logOnce(const QString& key, const QString& text);
    void noteWriteFailure(const QString& path);
    QCoro::Task<QList<LocalJob>> scanned(QStringList roots, int minAge, QDateTime at);
    QCoro::Task<std::optional<FileBytes>> readFile(LocalFile file);
    QCoro::Task<std::optional<QByteArray>> readBytes(QString path);
    QCoro::Task<bool> makeThumb(Item item, QString cache, int quality);
    QCoro::Task<UploadOutcome> thumbSteps(Item item, bool retryFull, QString cache);
    UploadOutcome countedThumbFailure(const Item& item);
    QCoro::Task<void> passRoot(PassRequest request, std::shared_ptr<QPromise<PassResult>> promise);
    bool shouldReconcile(const QString& code, bool pending, bool recent, bool full, const QDateTime& started) const;
    double uptime() const;

    template <typename T>
    QCoro::Task<ApiResult<T>> answer(QFuture<ApiResult<T>> future);
    template <typename T>
    QCoro::Task<std::optional<T>> value(QFuture<T> future) { return m_tasks->valueOf(std::move(future)); }
    auto pause(double seconds, const CancelFlag* cancel) { return m_tasks->pause(seconds, m_config.wait, cancel); }

    WebAPI& m_api;
    const UploaderConfig m_config;
    const QString m_dir;
    UploaderLists m_lists;
    UploaderLock m_lock;
    UploaderSnapshot m_snap;
    std::optional<UploaderSnapshot> m_published;
    UsageMeter m_usage;
    QSet<QString> m_badFolders;
    QHash<QString, QDateTime> m_closedUntil;
    QHash<QString, QDateTime> m_lastReconcile;
    QSet<QString> m_reconcileWanted;
    QStringList m_lastRoots;
    int m_lastMinAge = 1;
    QList<LocalJob> m_lastScan;
    std::optional<QFuture<PassResult>> m_current;
    quint64 m_currentCaller = 0;
    CancelFlag* m_currentCancel = nullptr;
    QList<QDateTime> m_failures;
    int m_offlineStreak = 0;
    std::optional<QDateTime> m_quotaJobsUntil;
    QHash<QString, QDateTime> m_closingJobsUntil; // by job key
    std::optional<QDateTime> m_quotaBytesUntil;
    std::optional<QDateTime> m_blockedUntil;
    std::optional<UploaderState> m_blockedState;
    std::optional<UploaderState> m_deviceBlock;
    std::optional<size_t> m_badKeyHash;
    std::optional<QDateTime> m_badKeyRetryAt;
    std::optional<UploaderState> m_gate;
    bool m_trashWanted = false;
    QSet<QString> m_loggedOnce;
    QStringList m_newLog;
    QList<NewJob> m_newJobs;
    std::optional<UploaderState> m_stopState;
    std::optional<ApiError> m_stopError;
    std::optional<double> m_stopBackoff;
    QSet<QString> m_skipJobs;
    int m_passUploaded = 0;
    QList<ApiError> m_passErrors;
    bool m_passSuccess = false;
    std::optional<int> m_lastStudioMB;
    QHash<QString, int> m_thumbFails;
    QHash<QString, int> m_readFails;
    int m_tooLargeMB;
    QThreadPool m_pool; // scans, file reads, thumbnail making
    std::unique_ptr<TaskOwner> m_tasks; // first to go: its tasks use everything above
};

template <typename T>
QCoro::Task<ApiResult<T>> UploaderWorker::answer(QFuture<ApiResult<T>> future)
{
    QCoro::Task<std::optional<ApiResult<T>>> waiting = value(std::move(future));
    std::optional<ApiResult<T>> r = co_await waiting;
    if (!r)
        co_return ApiResult<T>(ApiError::local(ApiCode::unexpected, QStringLiteral("cancelled")));
    co_return *r;
}

template <typename T>
QCoro::Task<ApiResult<T>> UploaderWorker::withRetry(std::function<QFuture<ApiResult<T>>()> request, const CancelFlag* cancel)
{
    auto repeatable = [](ApiCode c) {
        return c == ApiCode::server_error || c == ApiCode::timeout || c == ApiCode::unexpected;
    };
    const QList<double> waits = m_config.perRequestRetries;
    QCoro::Task<ApiResult<T>> first = answer(request());
    ApiResult<T> r = co_await first;
    if (!r.ok() && r.error().code == ApiCode::offline && mayGoOn(cancel)) {
        auto paused = pause(waits.isEmpty() ? 2.0 : waits.first(), cancel);
        co_await paused;
        QCoro::Task<ApiResult<T>> again = answer(request());
        r = co_await again;
    }
    for (double wait : waits) {
        if (r.ok() || !repeatable(r.error().code) || !mayGoOn(cancel))
            break;
        auto paused = pause(wait, cancel);
        co_await paused;
        QCoro::Task<ApiResult<T>> again = answer(request());
        r = co_await again;
    }
    co_return r;
}
