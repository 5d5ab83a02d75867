#pragma once

#include "core/CancelFlag.h"
#include "core/Task.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QThreadPool>
#include <QTimer>

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

// Awaitables for coroutines (core/Task.h) that run on one QObject's thread:
// every wait resumes the coroutine through that object's event queue, so a
// coroutine never runs on another thread and never inside a signal of an
// object it is about to destroy. Destroying a suspended coroutine cancels
// its wait. Use them only on the context object's thread.

namespace AwaitDetail {

inline void resumeLater(QObject* context, std::coroutine_handle<> h)
{
    QMetaObject::invokeMethod(context, [h] { h.resume(); }, Qt::QueuedConnection);
}

} // namespace AwaitDetail

// co_await awaitFuture(context, f) waits until `f` is finished or cancelled
// and gives the future back (check isCanceled() / resultCount()).
template <typename T>
class FutureAwaiter {
public:
    FutureAwaiter(QObject* context, QFuture<T> future) : m_context(context), m_future(std::move(future)) {}

    bool await_ready() const { return m_future.isFinished(); }
    void await_suspend(std::coroutine_handle<> h)
    {
        m_watcher = std::make_unique<QFutureWatcher<T>>();
        QObject::connect(m_watcher.get(), &QFutureWatcherBase::finished, m_context,
                         [context = m_context, h] { AwaitDetail::resumeLater(context, h); });
        m_watcher->setFuture(m_future);
    }
    QFuture<T> await_resume() { return m_future; }

private:
    QObject* m_context;
    QFuture<T> m_future;
    std::unique_ptr<QFutureWatcher<T>> m_watcher;
};

template <typename T>
FutureAwaiter<T> awaitFuture(QObject* context, QFuture<T> future)
{
    return FutureAwaiter<T>(context, std::move(future));
}

// The value of a finished future, or nothing when it was cancelled.
template <typename T>
std::optional<T> resultOf(const QFuture<T>& f)
{
    if (f.isCanceled() || f.resultCount() < 1)
        return std::nullopt;
    return f.result();
}

// co_await valueOf(context, f): the value of `f` once it is finished, or
// nothing when it was cancelled.
template <typename T>
Task<std::optional<T>> valueOf(QObject* context, QFuture<T> future)
{
    FutureAwaiter<T> waiting = awaitFuture(context, future);
    const QFuture<T> done = co_await waiting;
    co_return resultOf(done);
}

// Runs `task` in `scope` and gives its result as a future, cancelled when the
// scope ends first.
template <typename T>
QFuture<T> launch(TaskScope& scope, Task<T> task)
{
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    QFuture<T> future = promise->future();
    scope.spawn([](Task<T> t, std::shared_ptr<QPromise<T>> p) -> Task<void> {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(t);
        } else {
            T value = co_await std::move(t);
            p->addResult(std::move(value));
        }
        p->finish();
    }(std::move(task), promise));
    return future;
}

// Runs `work` on `pool` and gives its result as a future.
template <typename F>
auto runOnPool(QThreadPool* pool, F work) -> QFuture<std::invoke_result_t<F>>
{
    using R = std::invoke_result_t<F>;
    auto promise = std::make_shared<QPromise<R>>();
    promise->start();
    QFuture<R> future = promise->future();
    pool->start([promise, work = std::move(work)]() mutable {
        if constexpr (std::is_void_v<R>) {
            work();
        } else {
            promise->addResult(work());
        }
        promise->finish();
    });
    return future;
}

// co_await pause(...) waits `seconds` (none when zero or less), ending early
// when `cancel` is raised. `wait`, when set, replaces the real timer (tests
// give one that completes at once and moves their clock).
class PauseAwaiter {
public:
    using Wait = std::function<QFuture<void>(double seconds)>;

    PauseAwaiter(QObject* context, double seconds, Wait wait, const CancelFlag* cancel)
        : m_context(context), m_seconds(seconds), m_wait(std::move(wait)), m_cancel(cancel)
    {
    }
    ~PauseAwaiter() { QObject::disconnect(m_cancelConnection); }
    PauseAwaiter(PauseAwaiter&&) = default;

    bool await_ready() const { return m_seconds <= 0 || (m_cancel && m_cancel->isCancelled()); }
    void await_suspend(std::coroutine_handle<> h)
    {
        auto resume = [this, h] {
            if (m_resumed)
                return;
            m_resumed = true;
            AwaitDetail::resumeLater(m_context, h);
        };
        if (m_wait) {
            m_watcher = std::make_unique<QFutureWatcher<void>>();
            QObject::connect(m_watcher.get(), &QFutureWatcherBase::finished, m_context, resume);
            m_watcher->setFuture(m_wait(m_seconds));
        } else {
            m_timer = std::make_unique<QTimer>();
            m_timer->setSingleShot(true);
            m_timer->setTimerType(Qt::CoarseTimer);
            QObject::connect(m_timer.get(), &QTimer::timeout, m_context, resume);
            m_timer->start(int(std::min(m_seconds * 1000.0, 2.0e9)));
        }
        if (m_cancel)
            m_cancelConnection = QObject::connect(m_cancel, &CancelFlag::cancelled, m_context, resume);
    }
    void await_resume() const {}

private:
    QObject* m_context;
    double m_seconds;
    Wait m_wait;
    const CancelFlag* m_cancel;
    std::unique_ptr<QFutureWatcher<void>> m_watcher;
    std::unique_ptr<QTimer> m_timer;
    QMetaObject::Connection m_cancelConnection;
    bool m_resumed = false;
};

// co_await wakeup.wait() suspends until notify() is called; a notify()
// without a waiter is kept for the next wait.
class Wakeup {
public:
    explicit Wakeup(QObject* context) : m_context(context) {}

    void notify()
    {
        if (m_waiter)
            AwaitDetail::resumeLater(m_context, std::exchange(m_waiter, {}));
        else
            m_pending = true;
    }

    auto wait()
    {
        struct Awaiter {
            Wakeup* self;
            bool await_ready() const { return std::exchange(self->m_pending, false); }
            void await_suspend(std::coroutine_handle<> h) { self->m_waiter = h; }
            void await_resume() const {}
        };
        return Awaiter{this};
    }

private:
    QObject* m_context;
    std::coroutine_handle<> m_waiter;
    bool m_pending = false;
};
