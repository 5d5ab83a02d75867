#pragma once

#include "ui/window/SettingsPageSnapshot.h"

class SyncEngine;
class WebRuntime;

// Builds the settings page's snapshot from the live models.
namespace SettingsPageAdapter {

// `report` is where the administrator report's sending stands;
// `pluginInstall` the last plug-in install of this run; `loginItem` the
// launch-at-login state where it is offered and `loginItemError` why its
// last change failed; `alertSound` the alert sound setting; `pluginCarried`
// whether the build carries the Lightroom plug-in.
SettingsPageSnapshot make(const SyncEngine& engine, const WebRuntime& runtime, const ReportSendState& report,
                          const std::optional<PluginInstallResult>& pluginInstall, std::optional<bool> loginItem,
                          const QString& loginItemError, bool alertSound, bool pluginCarried);

// What the user reads when turning launch at login on or off failed:
// the autostart folder (under `configHome`, "~" for `home`) and the reason.
QString loginItemProblem(bool on, const QString& reason, const QString& configHome, const QString& home);

} // namespace SettingsPageAdapter
