#pragma once

#include "web/ApiResult.h"
#include "web/TaskOwner.h"
#include "web/UploaderConfig.h"

#include <QFuture>

#include <functional>
#include <optional>

// The uploader's waits on the back end.
namespace UploaderRetry {

// The answer of a request, or an "unexpected" error when the owner ended first.
template <typename T>
QCoro::Task<ApiResult<T>> answer(TaskOwner& tasks, QFuture<ApiResult<T>> future)
{
    QCoro::Task<std::optional<ApiResult<T>>> waiting = tasks.valueOf(std::move(future));
    std::optional<ApiResult<T>> r = co_await waiting;
    if (!r)
        co_return ApiResult<T>(ApiError::local(ApiCode::unexpected, QStringLiteral("cancelled")));
    co_return *r;
}

// Repeats a request while it fails in a way that may pass: once more after the
// first pause when offline, then after each pause of config.perRequestRetries
// while the back end or the network fails transiently, and only while
// `mayGoOn` says so (empty: always). Pauses end early when `cancel` is raised.
// `repeating` (if any) is called before each of those transient failures is
// tried again: the failure did not end the series.
template <typename T>
QCoro::Task<ApiResult<T>> withRetry(TaskOwner& tasks, const UploaderConfig& config, std::function<QFuture<ApiResult<T>>()> request,
                                    std::function<bool()> mayGoOn, const CancelFlag* cancel,
                                    std::function<void()> repeating = {})
{
    auto repeatable = [](ApiCode c) {
        return c == ApiCode::server_error || c == ApiCode::timeout || c == ApiCode::unexpected;
    };
    auto goOn = [&mayGoOn] { return !mayGoOn || mayGoOn(); };
    const QList<double> waits = config.perRequestRetries;
    QCoro::Task<ApiResult<T>> first = answer(tasks, request());
    ApiResult<T> r = co_await first;
    if (!r.ok() && r.error().code == ApiCode::offline && goOn()) {
        auto paused = tasks.pause(waits.isEmpty() ? 2.0 : waits.first(), config.wait, cancel);
        co_await paused;
        QCoro::Task<ApiResult<T>> again = answer(tasks, request());
        r = co_await again;
    }
    for (double wait : waits) {
        if (r.ok() || !repeatable(r.error().code) || !goOn())
            break;
        if (repeating)
            repeating();
        auto paused = tasks.pause(wait, config.wait, cancel);
        co_await paused;
        QCoro::Task<ApiResult<T>> again = answer(tasks, request());
        r = co_await again;
    }
    co_return r;
}

} // namespace UploaderRetry
