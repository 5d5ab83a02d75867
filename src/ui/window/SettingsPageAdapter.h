#pragma once

#include "ui/window/SettingsPageSnapshot.h"

class SyncEngine;
class WebRuntime;

// Builds the settings page's snapshot from the live models.
namespace SettingsPageAdapter {

// `report` is where the administrator report's sending stands; `loginItem`
// the launch-at-login state where it is offered; `alertSound` the alert
// sound setting.
SettingsPageSnapshot make(const SyncEngine& engine, const WebRuntime& runtime, const ReportSendState& report,
                          std::optional<bool> loginItem, bool alertSound);

} // namespace SettingsPageAdapter
