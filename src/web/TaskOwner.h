#pragma once

#include "core/CancelFlag.h"

#include <QCoroTask>
#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QTimer>

#include <coroutine>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>

// Ends an object's QCoro tasks with the object.
//
// A QCoro task runs to its end once started and cannot be stopped, while the
// tasks of an object use the object at every step. So every wait of those
// tasks goes through the object's TaskOwner (a member, destroyed before
// anything the tasks use): a wait resumes its task through the context
// object's event queue, never on another thread and never inside a signal of
// an object the task is about to destroy. Destroying the owner resumes every
// task still waiting with TaskOwner::Ended thrown from its wait: the task and
// the tasks awaiting it unwind (only destructors run) up to the task started
// through start() or launch(), which swallows it. Nothing of the object runs
// after that.
//
// Use it on the context object's thread only.
class TaskOwner {
public:
    // Thrown from a wait when the owner ends; never leaves start()/launch().
    struct Ended {};

    // Side effect tests replace: a pause of `seconds` that completes when the
    // future finishes (empty: a real timer).
    using Wait = std::function<QFuture<void>(double seconds)>;

    explicit TaskOwner(QObject* context) : m_context(context) {}
    TaskOwner(const TaskOwner&) = delete;
    TaskOwner& operator=(const TaskOwner&) = delete;
    ~TaskOwner();

    // Keeps `task` (already running up to its first wait) until it finishes;
    // `done` runs then, but not when the owner ended it.
    void start(QCoro::Task<> task, std::function<void()> done = {});

    // Runs `task` as one of its own and gives its result as a future,
    // cancelled when the owner ends it.
    template <typename T>
    QFuture<T> launch(QCoro::Task<T> task);

    // co_await owner.finished(f): waits until `f` is finished or cancelled
    // and gives it back (check isCanceled() / resultCount()).
    template <typename T>
    auto finished(QFuture<T> future);

    // co_await owner.valueOf(f): the value of `f`, or nothing when it was cancelled.
    template <typename T>
    QCoro::Task<std::optional<T>> valueOf(QFuture<T> future);

    // co_await owner.whenDone(f): waits until `f` is finished or cancelled.
    QCoro::Task<void> whenDone(QFuture<void> future);

    // co_await owner.pause(...): waits `seconds` (none when zero or less),
    // ending early when `cancel` is raised.
    auto pause(double seconds, Wait wait, const CancelFlag* cancel);

    // co_await wakeup.wait() suspends until notify(); a notify() without a
    // waiter is kept for the next wait.
    class Wakeup;

    // Tasks kept by start() or launch() that have not finished yet.
    int running() const { return m_running; }

private:
    // One suspended wait, listed with the owner until it resumes.
    class Waiting {
    public:
        explicit Waiting(TaskOwner* owner) : m_owner(owner) {}
        Waiting(const Waiting&) = delete;
        Waiting& operator=(const Waiting&) = delete;
        ~Waiting()
        {
            if (m_id)
                m_owner->m_waiting.erase(m_id);
        }

        void suspend(std::coroutine_handle<> h)
        {
            m_handle = h;
            m_id = ++m_owner->m_lastId;
            m_owner->m_waiting.emplace(m_id, this);
        }
        // Resumes the task from the event queue; later calls do nothing.
        void resumeLater() const
        {
            QMetaObject::invokeMethod(
                m_owner->m_context, [owner = m_owner, id = m_id] { owner->resume(id); }, Qt::QueuedConnection);
        }
        void throwIfEnded() const
        {
            if (m_ended)
                throw Ended{};
        }
        TaskOwner* owner() const { return m_owner; }

    private:
        friend class TaskOwner;
        TaskOwner* m_owner;
        quint64 m_id = 0;
        std::coroutine_handle<> m_handle;
        bool m_ended = false;
    };

    // What co_await sees of a wait: the wait itself stays where it was
    // declared (QCoro copies an awaiter it is given directly).
    template <typename W>
    struct Await {
        W* wait;
        bool await_ready() const { return wait->ready(); }
        void await_suspend(std::coroutine_handle<> h) { wait->suspendWith(h); }
        auto await_resume() { return wait->result(); }
    };

    template <typename T>
    class FutureWait;
    class PauseWait;

    void resume(quint64 id);
    static QCoro::Task<> keep(QCoro::Task<> task, std::function<void()> done, TaskOwner* owner);
    template <typename T>
    static QCoro::Task<> deliver(QCoro::Task<T> task, std::shared_ptr<QPromise<T>> promise);

    QObject* m_context;
    std::map<quint64, Waiting*> m_waiting;
    quint64 m_lastId = 0;
    int m_running = 0;
};

template <typename T>
class TaskOwner::FutureWait : public Waiting {
public:
    FutureWait(TaskOwner* owner, QFuture<T> future) : Waiting(owner), m_future(std::move(future)) {}

    Await<FutureWait> operator co_await() & { return {this}; }
    bool ready() const { return m_future.isFinished(); }
    void suspendWith(std::coroutine_handle<> h)
    {
        suspend(h);
        m_watcher = std::make_unique<QFutureWatcher<T>>();
        QObject::connect(m_watcher.get(), &QFutureWatcherBase::finished, owner()->m_context,
                         [this] { resumeLater(); });
        m_watcher->setFuture(m_future);
    }
    QFuture<T> result()
    {
        throwIfEnded();
        return m_future;
    }

private:
    QFuture<T> m_future;
    std::unique_ptr<QFutureWatcher<T>> m_watcher;
};

class TaskOwner::PauseWait : public Waiting {
public:
    PauseWait(TaskOwner* owner, double seconds, Wait wait, const CancelFlag* cancel)
        : Waiting(owner), m_seconds(seconds), m_wait(std::move(wait)), m_cancel(cancel)
    {
    }
    ~PauseWait() { QObject::disconnect(m_cancelConnection); }

    Await<PauseWait> operator co_await() & { return {this}; }
    bool ready() const { return m_seconds <= 0 || (m_cancel && m_cancel->isCancelled()); }
    void suspendWith(std::coroutine_handle<> h);
    void result() const { throwIfEnded(); }

private:
    double m_seconds;
    Wait m_wait;
    const CancelFlag* m_cancel;
    std::unique_ptr<QFutureWatcher<void>> m_watcher;
    std::unique_ptr<QTimer> m_timer;
    QMetaObject::Connection m_cancelConnection;
};

class TaskOwner::Wakeup {
public:
    explicit Wakeup(TaskOwner& owner) : m_owner(&owner) {}
    Wakeup(const Wakeup&) = delete;
    Wakeup& operator=(const Wakeup&) = delete;

    class Awaiter : public Waiting {
    public:
        explicit Awaiter(Wakeup* wakeup) : Waiting(wakeup->m_owner), m_wakeup(wakeup) {}
        ~Awaiter()
        {
            if (m_wakeup->m_waiter == this)
                m_wakeup->m_waiter = nullptr;
        }
        Await<Awaiter> operator co_await() & { return {this}; }
        bool ready() const { return std::exchange(m_wakeup->m_pending, false); }
        void suspendWith(std::coroutine_handle<> h)
        {
            suspend(h);
            m_wakeup->m_waiter = this;
        }
        void result() const { throwIfEnded(); }

    private:
        friend class Wakeup;
        Wakeup* m_wakeup;
    };

    void notify()
    {
        if (m_waiter)
            std::exchange(m_waiter, nullptr)->resumeLater();
        else
            m_pending = true;
    }

    Awaiter wait() { return Awaiter(this); }

private:
    TaskOwner* m_owner;
    Awaiter* m_waiter = nullptr;
    bool m_pending = false;
};

inline auto TaskOwner::pause(double seconds, Wait wait, const CancelFlag* cancel)
{
    return PauseWait(this, seconds, std::move(wait), cancel);
}

template <typename T>
auto TaskOwner::finished(QFuture<T> future)
{
    return FutureWait<T>(this, std::move(future));
}

template <typename T>
QCoro::Task<std::optional<T>> TaskOwner::valueOf(QFuture<T> future)
{
    FutureWait<T> waiting(this, std::move(future));
    const QFuture<T> done = co_await waiting;
    if (done.isCanceled() || done.resultCount() < 1)
        co_return std::nullopt;
    co_return done.result();
}

template <typename T>
QFuture<T> TaskOwner::launch(QCoro::Task<T> task)
{
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    QFuture<T> future = promise->future();
    start(deliver(std::move(task), promise));
    return future;
}

template <typename T>
QCoro::Task<> TaskOwner::deliver(QCoro::Task<T> task, std::shared_ptr<QPromise<T>> promise)
{
    if constexpr (std::is_void_v<T>) {
        co_await task;
    } else {
        T value = co_await task;
        promise->addResult(std::move(value));
    }
    promise->finish();
}
