/*
 * Keeps a list of suspended waits by id and resumes each through the context's event queue. A wait
 * leaves the list before its task runs on, so it cannot be resumed twice. Destruction resumes the
 * remaining waits with Ended, which keep() catches.
 */
#include "web/TaskOwner.h"

TaskOwner::~TaskOwner()
{
    // Each resumed task unwinds at once; the waits it drops leave the list by themselves.
    while (!m_waiting.empty()) {
        // Starts from begin() each round because resuming can remove other entries. The zero id
        // stops the wait's destructor from erasing again.
        const auto first = m_waiting.begin();
        Waiting* waiting = first->second;
        m_waiting.erase(first);
        waiting->m_id = 0;
        waiting->m_ended = true;
        waiting->m_handle.resume();
    }
}

void TaskOwner::resume(quint64 id)
{
    // A timer and a cancel may both queue a resume; the second finds nothing.
    const auto it = m_waiting.find(id);
    if (it == m_waiting.end())
        return;
    Waiting* waiting = it->second;
    m_waiting.erase(it);
    waiting->m_id = 0;
    waiting->m_handle.resume();
}

void TaskOwner::start(QCoro::Task<> task, std::function<void()> done)
{
    ++m_running;
    QCoro::Task<> kept = keep(std::move(task), std::move(done), this);
    (void)kept; // runs on by itself
}

QCoro::Task<> TaskOwner::keep(QCoro::Task<> task, std::function<void()> done, TaskOwner* owner)
{
    bool ended = false;
    try {
        co_await task;
    } catch (const Ended&) {
        ended = true;
    }
    // The owner is being destroyed, so neither its counter nor `done` is touched.
    if (ended)
        co_return;
    --owner->m_running;
    if (done)
        done();
}

void TaskOwner::PauseWait::suspendWith(std::coroutine_handle<> h)
{
    suspend(h);
    QObject* context = owner()->m_context;
    if (m_wait) {
        m_watcher = std::make_unique<QFutureWatcher<void>>();
        QObject::connect(m_watcher.get(), &QFutureWatcherBase::finished, context, [this] { resumeLater(); });
        m_watcher->setFuture(m_wait(m_seconds));
    } else {
        m_timer = std::make_unique<QTimer>();
        m_timer->setSingleShot(true);
        m_timer->setTimerType(Qt::CoarseTimer);
        QObject::connect(m_timer.get(), &QTimer::timeout, context, [this] { resumeLater(); });
        // Capped to fit an int: 3,000,000 seconds becomes 2.0e9 milliseconds.
        m_timer->start(int(std::min(m_seconds * 1000.0, 2.0e9)));
    }
    if (m_cancel)
        m_cancelConnection = QObject::connect(m_cancel, &CancelFlag::cancelled, context, [this] { resumeLater(); });
}

QCoro::Task<void> TaskOwner::whenDone(QFuture<void> future)
{
    auto waiting = finished(std::move(future));
    co_await waiting;
}
