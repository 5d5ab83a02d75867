/*
 * Lets callers on one thread drive a worker that lives on another. Each operation is wrapped in a
 * closure, queued to the worker's event loop and answered through a future. Operations whose
 * result comes later hand over a promise of their own, which a watcher on the worker's thread
 * fulfils. After each closure the worker publishes, and the snapshot hops back to this object's
 * thread, the only one that touches m_current.
 */
#include "web/WebUploader.h"

#include "web/UploaderWorker.h"

#include <QCryptographicHash>
#include <QPointer>
#include <QPromise>

#include <memory>

namespace {

// Hands the result of `from` to `to` once it is there; `keep` lives until then.
template <typename T>
void forward(const QFuture<T>& from, QObject* context, std::shared_ptr<QPromise<T>> to, std::shared_ptr<void> keep = {})
{
    // As a child of `context` the watcher dies with it. The promise it holds is then dropped
    // unfinished, which cancels the caller's future instead of leaving it waiting forever.
    auto watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, to, keep] {
        if constexpr (!std::is_void_v<T>) {
            // A cancelled future finishes without a result, and asking it for one would be
            // invalid. `to` then finishes empty too.
            if (watcher->future().resultCount() > 0)
                to->addResult(watcher->future().result());
        }
        to->finish();
        watcher->deleteLater();
    });
    // Set only after connecting, so that a future already finished still reaches the handler.
    watcher->setFuture(from);
}

} // namespace

WebUploader::WebUploader(WebAPI& api, UploaderConfig config, QObject* parent)
    : QObject(parent)
    , m_worker(new UploaderWorker(api, std::move(config)))
{
    m_thread.setObjectName(QStringLiteral("uploader"));
    // Works only because the worker was made without a parent; Qt refuses to move a child object.
    m_worker->moveToThread(&m_thread);
    // Installed before the thread starts, so no closure can publish while the callback is being
    // set.
    m_worker->onPublish() = [this](const UploaderSnapshot& snapshot) {
        QMetaObject::invokeMethod(this, [this, snapshot] {
            m_current = snapshot;
            emit changed();
        }, Qt::QueuedConnection);
    };
    m_thread.start();
}

WebUploader::~WebUploader()
{
    // The worker must die on its own thread while that event loop still runs, hence before quit().
    // The call blocks, so destroying the uploader on the executor's thread would deadlock.
    QMetaObject::invokeMethod(m_worker, [worker = m_worker] { delete worker; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QString WebUploader::md5(const QByteArray& bytes)
{
    // The 16 digest bytes become five groups of four characters, then two characters and "==" for
    // the last byte: 24.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toBase64());
}

template <typename F>
auto WebUploader::onExecutor(F work) -> QFuture<std::invoke_result_t<F, UploaderWorker&>>
{
    using R = std::invoke_result_t<F, UploaderWorker&>;
    auto promise = std::make_shared<QPromise<R>>();
    promise->start();
    QFuture<R> future = promise->future();
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, promise, work = std::move(work)]() mutable {
        if constexpr (std::is_void_v<R>) {
            work(*worker);
        } else {
            promise->addResult(work(*worker));
        }
        // The future ends before the snapshot goes out, so a continuation may still find the older
        // one in current().
        promise->finish();
        worker->publish();
    }, Qt::QueuedConnection);
    return future;
}

QFuture<bool> WebUploader::claimLock()
{
    return onExecutor([](UploaderWorker& w) { return w.claimLock(); });
}

QFuture<void> WebUploader::releaseLock()
{
    return onExecutor([](UploaderWorker& w) { w.releaseLock(); });
}

QFuture<UploaderSnapshot> WebUploader::snapshot()
{
    return onExecutor([](UploaderWorker& w) { return w.snapshot(); });
}

QFuture<UsageDay> WebUploader::usageTick(const QDateTime& now)
{
    return onExecutor([now](UploaderWorker& w) { return w.usageTick(now); });
}

QFuture<void> WebUploader::setGate(std::optional<UploaderState> state)
{
    return onExecutor([state](UploaderWorker& w) { w.setGate(state); });
}

QFuture<void> WebUploader::studioChanged(const std::optional<StudioInfo>& studio)
{
    return onExecutor([studio](UploaderWorker& w) { w.studioChanged(studio); });
}

QFuture<void> WebUploader::networkChanged()
{
    return onExecutor([](UploaderWorker& w) { w.networkChanged(); });
}

QFuture<void> WebUploader::reclassifyNet(UploaderState state)
{
    return onExecutor([state](UploaderWorker& w) { w.reclassifyNet(state); });
}

QFuture<void> WebUploader::clearNameClash()
{
    return onExecutor([](UploaderWorker& w) { w.clearNameClash(); });
}

QFuture<void> WebUploader::keyChanged()
{
    return onExecutor([](UploaderWorker& w) { w.keyChanged(); });
}

QFuture<void> WebUploader::noteMetas(const QList<EventMeta>& metas)
{
    return onExecutor([metas](UploaderWorker& w) { w.noteMetas(metas); });
}

QFuture<QMap<QString, UploadTally>> WebUploader::tallies()
{
    return onExecutor([](UploaderWorker& w) -> QMap<QString, UploadTally> { return w.tallies(); });
}

QFuture<QStringList> WebUploader::takeNewLog()
{
    return onExecutor([](UploaderWorker& w) { return w.takeNewLog(); });
}

QFuture<QList<NewJob>> WebUploader::takeNewJobs()
{
    return onExecutor([](UploaderWorker& w) { return w.takeNewJobs(); });
}

QFuture<int> WebUploader::pendingCount(const QStringList& roots, int minAge)
{
    // The future of onExecutor() ends as soon as the count is launched, so the caller gets this
    // promise's future instead.
    auto promise = std::make_shared<QPromise<int>>();
    promise->start();
    QFuture<int> future = promise->future();
    onExecutor([roots, minAge, promise](UploaderWorker& w) {
        forward(w.launch(w.pendingCount(roots, minAge)), &w, promise);
    });
    return future;
}

QFuture<std::optional<QSet<QString>>> WebUploader::refreshTrash()
{
    auto promise = std::make_shared<QPromise<std::optional<QSet<QString>>>>();
    promise->start();
    QFuture<std::optional<QSet<QString>>> future = promise->future();
    onExecutor([promise](UploaderWorker& w) { forward(w.launch(w.refreshTrash()), &w, promise); });
    return future;
}

QFuture<PassResult> WebUploader::pass(const PassRequest& request, std::stop_token stop)
{
    auto promise = std::make_shared<QPromise<PassResult>>();
    promise->start();
    QFuture<PassResult> future = promise->future();
    // Numbers the call, from 1, so a late stop cannot cancel a pass that another call started.
    const quint64 call = ++m_calls;
    // Starts empty because the closure must hold it before the callback exists. forward() keeps it
    // until the pass ends, and its release then unregisters the callback.
    auto stopHook = std::make_shared<std::optional<std::stop_callback<std::function<void()>>>>();
    onExecutor([request, call, promise, stopHook](UploaderWorker& w) {
        forward(w.pass(request, call), &w, promise, stopHook);
    });
    if (stop.stop_possible()) {
        // Posted after the pass itself, so the executor sees them in this order.
        QPointer<WebUploader> self(this);
        // If a stop was already requested, the callback runs right here, inside emplace().
        stopHook->emplace(stop, [self, call] {
            if (self)
                QMetaObject::invokeMethod(self->m_worker, [worker = self->m_worker, call] { worker->cancelPass(call); },
                                          Qt::QueuedConnection);
        });
    }
    return future;
}
