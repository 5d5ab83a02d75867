/*
 * Collects the engine's, the runtime's and the caller's values into one plain snapshot, so that
 * the page never touches the live models. It also words the message for a failed change of launch
 * at login, which a caller can hand back to make() as loginItemError.
 */
#include "ui/window/SettingsPageAdapter.h"

#include "core/SyncEngine.h"
#include "core/VersionInfo.h"
#include "ui/window/PluginVersions.h"
#include "ui/window/SyncPageAdapter.h"
#include "web/WebRuntime.h"

namespace SettingsPageAdapter {

SettingsPageSnapshot make(const SyncEngine& engine, const WebRuntime& runtime, const ReportSendState& report,
                          const std::optional<PluginInstallResult>& pluginInstall, std::optional<bool> loginItem,
                          const QString& loginItemError, bool alertSound, bool pluginCarried)
{
    const AppPaths& paths = engine.paths();
    SettingsPageSnapshot s;
    s.studio = runtime.studio();
    s.report = report;
    s.webURL = engine.webURL();
    s.cloud = engine.health().cloud;
    // The studio card and this row read the same storage figure.
    s.storageText = runtime.storageShown();
    s.plugin = engine.health().plugin;
    s.pluginText = engine.health().pluginText;
    // The installed version is looked up at the install path and the running one in the plug-in's
    // log. They can differ, and pluginRestartNeeded() compares them.
    s.pluginInstalled = PluginVersions::installed(paths.installedPlugin());
    s.pluginRunning = PluginVersions::running(engine.pluginLog());
    s.pluginBundled = PluginVersions::bundled(paths);
    s.pluginCarried = pluginCarried;
    s.pluginInstall = pluginInstall;
    // Left empty when no folder was reported, which the page replaces with a placeholder.
    if (!engine.health().pluginOut.isEmpty())
        s.pluginOut = SyncPageAdapter::tilde(engine.health().pluginOut, paths.home);
    s.modulesPath = paths.lrModules();
    s.modulesShown = SyncPageAdapter::tilde(s.modulesPath, paths.home);
    s.loginItem = loginItem;
    s.loginItemError = loginItemError;
    s.alertSound = alertSound;
    s.version = VersionInfo::current().display;
    s.deviceName = runtime.device().name;
    s.deviceId = runtime.device().id;
    return s;
}

// With configHome "/home/user/.config" and home "/home/user", the folder reads
// "~/.config/autostart". A reason is added in brackets, as in " (Permission denied)"; an empty one
// adds nothing.
QString loginItemProblem(bool on, const QString& reason, const QString& configHome, const QString& home)
{
    const QString folder = SyncPageAdapter::tilde(configHome + QStringLiteral("/autostart"), home);
    return (on ? QStringLiteral("ตั้งให้แอพเปิดเองเมื่อเปิดเครื่องไม่ได้ — เขียนไฟล์ในโฟลเดอร์ ")
               : QStringLiteral("เลิกให้แอพเปิดเองเมื่อเปิดเครื่องไม่ได้ — ลบไฟล์ในโฟลเดอร์ "))
        + folder + QStringLiteral(" ไม่ได้") + (reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + QLatin1Char(')'));
}

} // namespace SettingsPageAdapter
