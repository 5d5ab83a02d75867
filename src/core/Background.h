#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

#include <utility>

// Calls `call()` on the main thread, later, but only while `guard`'s object
// still exists by then. Any thread.
template <typename Call>
void onMainWhileAlive(const QPointer<QObject>& guard, Call call)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [guard, call = std::move(call)]() mutable {
            if (guard)
                call();
        },
        Qt::QueuedConnection);
}

// Runs `work` through `start` (which runs a job off the main thread), then
// `then(result)` on the main thread, but only while `context` still exists.
// `work` receives only what it captured by value; nothing of `context` may be
// touched off the main thread.
template <typename Start, typename Work, typename Then>
void inBackgroundVia(const Start& start, QObject* context, Work work, Then then)
{
    start([guard = QPointer<QObject>(context), work = std::move(work), then = std::move(then)]() mutable {
        onMainWhileAlive(guard, [then = std::move(then), result = work()]() mutable { then(std::move(result)); });
    });
}

// The same on the shared thread pool.
template <typename Work, typename Then>
void inBackground(QObject* context, Work work, Then then)
{
    inBackgroundVia([](auto job) { QThreadPool::globalInstance()->start(std::move(job)); }, context, std::move(work),
                    std::move(then));
}
