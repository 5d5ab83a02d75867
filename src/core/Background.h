#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

#include <utility>

// Runs `work` through `start` (which runs a job off the main thread), then
// `then(result)` on the main thread, but only while `context` still exists.
// `work` receives only what it captured by value; nothing of `context` may be
// touched off the main thread.
template <typename Start, typename Work, typename Then>
void inBackgroundVia(const Start& start, QObject* context, Work work, Then then)
{
    start([guard = QPointer<QObject>(context), work = std::move(work), then = std::move(then)]() mutable {
        auto result = work();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, then = std::move(then), result = std::move(result)]() mutable {
                if (guard)
                    then(std::move(result));
            },
            Qt::QueuedConnection);
    });
}

// The same on the shared thread pool.
template <typename Work, typename Then>
void inBackground(QObject* context, Work work, Then then)
{
    inBackgroundVia([](auto job) { QThreadPool::globalInstance()->start(std::move(job)); }, context, std::move(work),
                    std::move(then));
}
