#pragma once

#include "core/Background.h"

#include <QFuture>
#include <QFutureWatcher>

#include <optional>

#include <type_traits>
#include <utility>

// Calls `then(result)` on the main thread once `future` has its result, but
// only while `context` still exists; a cancelled future calls nothing.
// QFuture::then(context, ...) treats a context that is gone before the result
// as a programming error, yet an object that asked for something may well be
// closed before the answer comes (a set-up screen, a window).
template <typename T, typename Then>
void whenReady(const QFuture<T>& future, QObject* context, Then then)
{
    const QPointer<QObject> guard(context);
    if constexpr (std::is_void_v<T>) {
        QFuture<T>(future).then(QtFuture::Launch::Sync,
                                [guard, then = std::move(then)]() mutable { onMainWhileAlive(guard, std::move(then)); });
    } else {
        QFuture<T>(future).then(QtFuture::Launch::Sync, [guard, then = std::move(then)](T result) mutable {
            onMainWhileAlive(guard, [then = std::move(then), result = std::move(result)]() mutable {
                then(std::move(result));
            });
        });
    }
}

// Calls `then(result)` in `owner`'s thread once `future` has ended, with the
// result, or with nothing when it was cancelled; never once `owner` is gone.
// A future that has ended already is answered at once, without a turn of
// the event loop. For objects on any thread (call it on `owner`'s own): the
// watch is a child of `owner` and goes with it.
template <typename T, typename Then>
void whenEnded(const QFuture<T>& future, QObject* owner, Then then)
{
    const auto result = [](const QFuture<T>& ended) {
        return ended.isCanceled() || ended.resultCount() == 0 ? std::optional<T>() : std::optional<T>(ended.result());
    };
    if (future.isFinished()) {
        then(result(future));
        return;
    }
    auto* watcher = new QFutureWatcher<T>(owner);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, result, then = std::move(then)]() mutable {
        const QFuture<T> ended = watcher->future();
        watcher->deleteLater();
        then(result(ended));
    });
    watcher->setFuture(future);
}
