#pragma once

#include "core/AppPaths.h"
#include "tools/PluginInstallResult.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Installs the Lightroom Classic plug-in the application carries into
// Lightroom's modules folder (through a hidden temporary copy that is then
// moved or swapped into place), keeps it current at start, makes the three
// photo folders of the Lightroom route, and tells whether Lightroom Classic
// is present. Stateless; every call is synchronous plain file work, so the
// callers run it off the main thread. Never throws: failures are `failed`
// results carrying a Thai sentence.
namespace PluginInstaller {

// The two moves that put a copy in place; tests replace them to make them fail.
struct PlaceOps {
    // Swaps two existing folders in one step (the old one ends up at `a`).
    std::function<bool(const QString& a, const QString& b)> exchange;
    // Renames `from` to the free path `to`.
    std::function<bool(const QString& from, const QString& to)> move;

    static PlaceOps live();
};

inline const QString folderName = QStringLiteral("Vorbel Auto Export.lrplugin");
// Prefix of the temporary copy's name in the modules folder.
inline const QString tempPrefix = QStringLiteral(".Vorbel Auto Export.lrplugin.installing-");

// Where Lightroom Classic is installed for `home` on this system: it runs
// only through Wine, under the Wine prefix's program folder.
QString lightroomPrograms(const QString& home);
// Lightroom Classic's program folder in `programs`.
bool lightroomClassicFound(const QString& programs);
// The version of the plug-in the application carries; none without one.
std::optional<QString> bundledVersion(const AppPaths& paths);
// The start-up update: none when no plug-in is installed; otherwise up to
// date, not bundled, a failure, or the result of a forced install.
std::optional<PluginInstallResult> ensureLatest(const AppPaths& paths, const PlaceOps& ops = PlaceOps::live());
// Copies the plug-in into place unless an equal or newer one is installed
// (`force`: also over an equal one; never over a newer one) and makes the
// photo folders. A photo folder that cannot be made is the failure, also
// after the plug-in itself was copied.
PluginInstallResult install(const AppPaths& paths, bool force = false, const PlaceOps& ops = PlaceOps::live());
// Makes the inbox, tether and output folders; gives those that exist afterwards.
QStringList createFolders(const AppPaths& paths);

} // namespace PluginInstaller
