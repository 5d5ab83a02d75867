#pragma once

#include "core/AppPaths.h"
#include "platform/FileSystemWatch.h"
#include "web/QtThumbMaker.h"

#include <QDateTime>
#include <QFuture>
#include <QList>

#include <functional>
#include <memory>

// How the photo uploader works; fixed for its life.
struct UploaderConfig {
    using Clock = std::function<QDateTime()>;

    UploaderConfig(AppPaths paths, Clock clock, QDateTime keepFrom)
        : paths(std::move(paths)), clock(std::move(clock)), keepFrom(std::move(keepFrom))
    {
    }

    AppPaths paths;    // the state folder is paths.webState()
    Clock clock;       // the only source of "now": stamps, file times, back-off windows
    QDateTime keepFrom; // photos modified before it are never sent
    std::shared_ptr<const ThumbMaker> thumbMaker = std::make_shared<QtThumbMaker>();
    QList<double> perRequestRetries{2, 8, 30};         // seconds between attempts of one request
    QList<double> offlineLadder{15, 30, 60, 120, 300}; // back-off per consecutive offline pass
    double captiveRetry = 30;   // back-off while a captive portal intercepts
    double reconcileEvery = 600; // least seconds between two comparisons of an event with the web
    double passBudget = 600;    // seconds of uptime one pass may start uploads for
    double rescanEvery = 300;   // seconds after which a scan reads the output folders whole again
    bool useLock = true;        // take the state folder's lock
    bool pluginCarried = true;  // the build carries the Lightroom plug-in: the texts shown may name it

    // Side effects tests replace. `wait` pauses between attempts (empty: a
    // real timer); `uptime` gives monotonic seconds that stand still while
    // the machine sleeps (empty: the system's); `makeWatch` watches the
    // output folders for changes (empty: inotify).
    std::function<QFuture<void>(double seconds)> wait;
    std::function<double()> uptime;
    std::function<std::unique_ptr<FileSystemWatch>(const QStringList& folders)> makeWatch;
};
