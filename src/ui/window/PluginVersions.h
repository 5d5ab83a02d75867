#pragma once

#include "core/AppPaths.h"

#include <QString>

#include <optional>

// The plug-in versions the settings page shows, each read from disk at most
// once in 10 seconds per path however often the page redraws.
namespace PluginVersions {

std::optional<QString> installed(const QString& pluginDir);
std::optional<QString> running(const QString& logPath);
// The version of the plug-in the application carries; none without one.
std::optional<QString> bundled(const AppPaths& paths);
// Reads everything afresh next time (after a reinstall).
void forget();

} // namespace PluginVersions
