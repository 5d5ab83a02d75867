#pragma once

#include "web/UploadPass.h"
#include "web/UploadTally.h"
#include "web/UploaderConfig.h"
#include "web/UploaderSnapshot.h"
#include "web/UploaderState.h"
#include "web/StatusBody.h"

#include <QByteArray>
#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThread>

#include <optional>
#include <stop_token>

class UploaderWorker;
class WebAPI;

// The photo uploader: scans the output folders, creates an event on the web
// for each job folder, uploads every finished photo and its thumbnail with
// their digests, keeps its ledgers and lists in the state folder
// (AppPaths::webState), writes the upload log "sync.log", and turns failures
// into an UploaderState with a back-off.
//
// It is a serialized executor on a thread of its own: its operations run one
// at a time and interleave only at their waits; file, network and image work
// never runs on the caller's thread. Every operation below may be called from
// this object's thread and returns a future that finishes on the executor's
// thread (continue with `future.then(context, ...)`). The latest snapshot is
// also published on this object's thread: current() and changed().
//
// The web runtime drives it, in this order of a typical tick:
//   claimLock()                     take the state folder's lock (false: another copy uploads)
//   setGate(state)                  its own view of key, back end and network (nothing: passes run)
//   studioChanged(info), keyChanged(), networkChanged(), noteMetas(events)
//   tallies()                       before and after a read of the studio's photo counts
//   pass(request, stop)             run (or join) one upload pass
//   reclassifyNet(state)            after a pass that ended captive, offline or backoff
//   takeNewLog(), takeNewJobs()     what the pass logged and the events it created or found
//   snapshot(), pendingCount(...), usageTick(now), refreshTrash(), clearNameClash()
//   releaseLock()                   when it stops
class WebUploader : public QObject {
    Q_OBJECT
public:
    // `api` must outlive the uploader. Nothing is read or written until the
    // first operation that needs the state folder.
    WebUploader(WebAPI& api, UploaderConfig config, QObject* parent = nullptr);
    // Ends the executor: a running pass is abandoned (its uploads stop where
    // they are; what was recorded stays), the lock is released.
    ~WebUploader() override;

    // The content digest sent with every upload: the MD5 of the bytes in
    // standard Base64 (24 characters).
    static QString md5(const QByteArray& bytes);

    // The latest published snapshot.
    const UploaderSnapshot& current() const { return m_current; }

    QFuture<bool> claimLock();
    QFuture<void> releaseLock();
    QFuture<UploaderSnapshot> snapshot();
    // Today's usage figures for the status report, after noting this tick.
    QFuture<UsageDay> usageTick(const QDateTime& now);
    // Photos still to send under `roots`; also updates the snapshot's pending count.
    QFuture<int> pendingCount(const QStringList& roots, int minAge);
    // Holds passes back with `state` (nothing lets them run).
    QFuture<void> setGate(std::optional<UploaderState> state);
    QFuture<void> studioChanged(const std::optional<StudioInfo>& studio);
    QFuture<void> networkChanged();
    QFuture<void> reclassifyNet(UploaderState state);
    QFuture<void> clearNameClash();
    QFuture<void> keyChanged();
    QFuture<void> noteMetas(const QList<EventMeta>& metas);
    // This run's full photos by event code, for a read of the studio's photo counts.
    QFuture<QMap<QString, UploadTally>> tallies();
    QFuture<QStringList> takeNewLog();
    QFuture<QList<NewJob>> takeNewJobs();
    // Refreshes the deleted-folder list from the web; nothing when the web could not be read.
    QFuture<std::optional<QSet<QString>>> refreshTrash();
    // Runs one pass, or joins the running one (and gets its result). A stop
    // requested on `stop` (on this object's thread) cancels the pass only
    // when this call started it: it then starts no new upload and ends.
    QFuture<PassResult> pass(const PassRequest& request, std::stop_token stop = {});

signals:
    void changed();

private:
    template <typename F>
    auto onExecutor(F work) -> QFuture<std::invoke_result_t<F, UploaderWorker&>>;

    QThread m_thread;
    UploaderWorker* m_worker;
    quint64 m_calls = 0;
    UploaderSnapshot m_current;
};
