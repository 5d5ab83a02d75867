#pragma once

#include "ui/window/SettingsPageSnapshot.h"

class SyncEngine;
class WebRuntime;

// Builds the settings page's snapshot from the live models.
namespace SettingsPageAdapter {

// `loginItem` is the launch-at-login state where it is offered; `alertSound`
// the alert sound setting.
SettingsPageSnapshot make(const SyncEngine& engine, const WebRuntime& runtime, std::optional<bool> loginItem,
                          bool alertSound);

} // namespace SettingsPageAdapter
