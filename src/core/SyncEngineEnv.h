#pragma once

#include "core/Background.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// The side effects of the auto-send controller, replaced by tests.
struct SyncEngineEnv {
    // Wall clock.
    std::function<QDateTime()> now;
    // Seconds of a monotonic clock (the pass watchdog).
    std::function<double()> uptime;
    // Posts a system notification without sound.
    std::function<void(const QString& title, const QString& body)> notify;
    // Sends a bodiless request to `url`; answers with the milliseconds to any
    // HTTP response, or none (invalid address, error, time-out). Not set by
    // live(): the network probe lives with the web client, which the
    // application object brings.
    std::function<void(const QString& url, std::function<void(std::optional<int> ms)> done)> probe;
    // Free bytes of the volume holding a path.
    std::function<std::optional<qint64>(const QString& path)> freeBytes;
    // Watches folders and calls back on the main thread after changes, with
    // their times on the `uptime` clock; watching ends when the handle is released.
    using OnFolderChange = std::function<void(const QList<double>& changedAt)>;
    std::function<std::shared_ptr<void>(const QStringList& paths, OnFolderChange onChange)> watch;
    // Runs a job off the main thread.
    std::function<void(std::function<void()> job)> background;
    // Calls `job` on the main thread after `ms` milliseconds.
    std::function<void(int ms, std::function<void()> job)> later;

    // The running application's environment.
    static SyncEngineEnv live();

    // Runs `work` through `background`, then `then(result)` on the main
    // thread while `context` exists. `work` touches only what it captured by
    // value.
    template <typename Work, typename Then>
    void offMain(QObject* context, Work work, Then then) const
    {
        inBackgroundVia(background, context, std::move(work), std::move(then));
    }
};
