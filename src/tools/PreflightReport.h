#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The outcome of one pre-event check row. `running` is never produced by the
// check; the screen shows it while a check runs.
enum class PreflightLevel { ok, warn, bad, info, running };

namespace PreflightLevels {
QString rawValue(PreflightLevel level);
std::optional<PreflightLevel> fromRaw(const QString& text); // exact case name
} // namespace PreflightLevels

// One row of the pre-event check.
struct PreflightItem {
    enum class ID { app, code, pdpa, plugin, pluginLog, testUpload, power, lid, disk, folder, ftp, login, device };

    ID id = ID::app;
    QString title;  // Thai name of the check
    QString detail; // Thai finding
    PreflightLevel level = PreflightLevel::info;
    QString fix;    // Thai instruction; empty when there is nothing to do

    static QString rawValue(ID id);
    static std::optional<ID> idFromRaw(const QString& text); // exact case name

    bool operator==(const PreflightItem&) const = default;
};

// The result of one pre-event check.
struct PreflightReport {
    QList<PreflightItem> items; // in check order
    bool codeReady = false;      // the studio key works and a test photo reached the gallery
    // The route photos come in by works: the Lightroom route, or the FTP
    // direct route that makes it unneeded; in a build without the plug-in,
    // the FTP direct route or the watched job folder.
    bool lightroomReady = false;
    // The rows that light rests on, in check order: a red light names the
    // first of them that did not pass. On the FTP direct route of a build
    // without the plug-in, the FTP server's row alone.
    QList<PreflightItem::ID> routeRows;
    QDateTime at;                // when the check started

    // The first row, in check order, of the checks `ids` that did not pass
    // (bad or warn).
    std::optional<PreflightItem> firstFailed(const QList<PreflightItem::ID>& ids) const;

    bool operator==(const PreflightReport&) const = default;
};
