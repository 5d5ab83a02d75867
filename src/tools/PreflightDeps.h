#pragma once

#include "core/AppPaths.h"
#include "web/ApiResult.h"
#include "web/MeResult.h"

#include <QDateTime>
#include <QFuture>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class WebAPI;

// The probes one pre-event check reads the machine and the studio through.
// The web runtime fills them from its collaborators; tests fill them by hand.
// The local probes (plug-in version, power, disk, launch at login) are asked
// once per run on a worker thread, so they must not touch main-thread objects.
struct PreflightDeps {
    explicit PreflightDeps(AppPaths paths) : paths(std::move(paths)) {}

    WebAPI* api = nullptr; // the test upload's client; must outlive the run
    AppPaths paths;
    std::function<QDateTime()> clock;
    std::function<QFuture<ApiResult<MeResult>>()> studio; // whom the studio key belongs to
    std::function<std::optional<QString>()> pluginInstalledVersion;
    QString pluginLogPath;
    QStringList watchedRoots;
    bool ftpDirect = false;    // the FTP server is on and sends directly
    bool ftpEnabled = false;   // the FTP server is on
    bool ftpListening = false; // at least one FTP port is open
    // The build carries the Lightroom plug-in. Without one the plug-in rows
    // are left out and the route light judges the FTP direct route or the
    // job folder an editing program exports into.
    bool pluginCarried = true;
    std::function<std::optional<bool>()> onAC;
    std::function<std::optional<qint64>(const QString& path)> freeBytes;
    std::function<bool()> hasBattery = [] { return true; };
    std::function<std::optional<bool>()> loginItem = [] { return std::optional<bool>(); };
};
