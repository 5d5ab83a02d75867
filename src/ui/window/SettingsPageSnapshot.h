#pragma once

#include "core/Health.h"
#include "platform/Tint.h"
#include "tools/PluginInstallResult.h"
#include "tools/ReportSendState.h"
#include "web/StudioInfo.h"

#include <QString>
#include <QStringList>

#include <optional>

// Everything the settings page shows, read at one moment.
struct SettingsPageSnapshot {
    // The studio, none before a studio key was accepted.
    std::optional<StudioInfo> studio;
    ReportSendState report;
    QString webURL;
    Health::State cloud = Health::State::unknown;
    QString storageText; // empty before the first web check
    Health::State plugin = Health::State::unknown;
    QString pluginText;
    std::optional<QString> pluginInstalled;
    std::optional<QString> pluginRunning;
    std::optional<QString> pluginBundled; // the version the application carries
    bool pluginCarried = true;            // the build carries a plug-in at all
    std::optional<PluginInstallResult> pluginInstall; // the last install or update of this run
    QString pluginOut;     // shown form; empty when the plug-in reported none
    QString modulesPath;   // full path, for copying
    QString modulesShown;  // "~" form
    std::optional<bool> loginItem; // none where launch at login is not offered
    QString loginItemError;        // why the last change of launch at login failed; empty when it did not
    bool alertSound = true;
    QString version;
    QString deviceName;
    QString deviceId;

    bool operator==(const SettingsPageSnapshot&) const = default;

    // The installed and running plug-in versions differ (Lightroom must be
    // restarted to use the installed one).
    bool pluginRestartNeeded() const;
    // The reinstall button's tooltip, with the carried version when known;
    // in a build without a plug-in, what the button does there.
    QString reinstallTip() const;
    // The launch-at-login caption and the list of alerts, naming the plug-in
    // only where it is carried.
    QString loginNote() const;
    QString alertsNote() const;

    struct Line {
        QString text;
        Tint tint = Tint::green;
        bool operator==(const Line&) const = default;
    };
    // The line beside the reinstall button for the last install result; none without one.
    static std::optional<Line> installLine(const std::optional<PluginInstallResult>& result);
    // The same line in a build without the plug-in, where the button only
    // makes the photo folders.
    static std::optional<Line> foldersLine(const std::optional<PluginInstallResult>& result);

    // "fresh", "studio", "plugin-mismatch", "paused", "unlimited", "no-plugin", "login-failed".
    static QStringList demoStates();
    static SettingsPageSnapshot demo(const QString& state);
};
