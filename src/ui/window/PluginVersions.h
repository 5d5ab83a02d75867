#pragma once

#include <QString>

#include <optional>

// The plug-in versions the settings page shows, each read from disk at most
// once in 10 seconds per path however often the page redraws.
namespace PluginVersions {

std::optional<QString> installed(const QString& pluginDir);
std::optional<QString> running(const QString& logPath);
// Reads everything afresh next time (after a reinstall).
void forget();

} // namespace PluginVersions
