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

    bool operator==(const PreflightPageSnapshot&) const = default;

    // The plug-in row's finding when it says the FTP route needs no
    // Lightroom; shown as the Lightroom light's ok text.
    static std::optional<QString> lrDetail(const std::optional<PreflightReport>& report);

    // A red light's title names what failed: the first of the checks
    // `ids` that did not pass, "… ไม่ผ่าน"; `fallback` when none of them
    // says so.
    static QString failedTitle(const std::optional<PreflightReport>& report, const QList<PreflightItem::ID>& ids,
                               const QString& fallback);

    // "fresh", "running", "ready", "problems".
    static QStringList demoStates();
    static PreflightPageSnapshot demo(const QString& state);
};
