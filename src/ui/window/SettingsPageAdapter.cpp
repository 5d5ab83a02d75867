#include "ui/window/SettingsPageAdapter.h"

#include "core/SyncEngine.h"
#include "core/VersionInfo.h"
#include "ui/window/PluginVersions.h"
#include "ui/window/SyncPageAdapter.h"
#include "web/WebRuntime.h"

namespace SettingsPageAdapter {

SettingsPageSnapshot make(const SyncEngine& engine, const WebRuntime& runtime, const ReportSendState& report,
                          std::optional<bool> loginItem, bool alertSound)
{
    const AppPaths& paths = engine.paths();
    SettingsPageSnapshot s;
    s.studio = runtime.studio();
    s.report = report;
    s.webURL = engine.webURL();
    s.cloud = engine.health().cloud;
    // The studio card and this row read the same storage figure.
    s.storageText = runtime.storageText().value_or(engine.storageText());
    s.plugin = engine.health().plugin;
    s.pluginText = engine.health().pluginText;
    s.pluginInstalled = PluginVersions::installed(paths.installedPlugin());
    s.pluginRunning = PluginVersions::running(engine.pluginLog());
    if (!engine.health().pluginOut.isEmpty())
        s.pluginOut = SyncPageAdapter::tilde(engine.health().pluginOut, paths.home);
    s.modulesPath = paths.lrModules();
    s.modulesShown = SyncPageAdapter::tilde(s.modulesPath, paths.home);
    s.loginItem = loginItem;
    s.alertSound = alertSound;
    s.version = VersionInfo::current().display;
    s.deviceName = runtime.device().name;
    s.deviceId = runtime.device().id;
    return s;
}

} // namespace SettingsPageAdapter
