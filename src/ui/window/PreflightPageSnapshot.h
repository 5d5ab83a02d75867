#pragma once

#include "tools/PreflightReport.h"
#include "tools/ReportSendState.h"

#include <QStringList>

#include <optional>

// What the pre-event check page shows, read at one moment.
struct PreflightPageSnapshot {
    std::optional<PreflightReport> report; // none before the first check
    bool running = false;                  // a check started here is on its way
    ReportSendState reportState;
    bool pluginCarried = true; // the build carries the Lightroom plug-in

    bool operator==(const PreflightPageSnapshot&) const = default;

    // The plug-in row's finding when it says the FTP route needs no
    // Lightroom; shown as the Lightroom light's ok text.
    static std::optional<QString> lrDetail(const std::optional<PreflightReport>& report);
    // Why the route light is green in a build without the plug-in: the
    // first passed row of the FTP server (when it is on) and the output
    // folder, "title · detail".
    static std::optional<QString> routeDetail(const std::optional<PreflightReport>& report);

    // A red light's title names what failed: the first of the checks
    // `ids` that did not pass, "… ไม่ผ่าน"; `fallback` when none of them
    // says so.
    static QString failedTitle(const std::optional<PreflightReport>& report, const QList<PreflightItem::ID>& ids,
                               const QString& fallback);

    // "fresh", "running", "ready", "problems"; "noplugin-ready",
    // "noplugin-problems" and "noplugin-ftpdown" for a build without the
    // plug-in, judged by the check itself.
    static QStringList demoStates();
    static PreflightPageSnapshot demo(const QString& state);
};
