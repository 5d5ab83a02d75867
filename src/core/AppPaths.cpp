/*
 * Sets the base folders from which the path methods build the rest. The constructor asks XdgDirs,
 * underHome() then overwrites those four folders with fixed places, and live() adds the process's
 * home and the plug-in path.
 */
#include "core/AppPaths.h"

#include "platform/XdgDirs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// Members are initialised in the order they are declared, so `home` must stay declared before the
// XDG folders that are computed from it.
AppPaths::AppPaths(QString home_, std::optional<QString> bundledPlugin_)
    : home(std::move(home_))
    , bundledPlugin(std::move(bundledPlugin_))
    , configHome(XdgDirs::configHome(home))
    , dataHome(XdgDirs::dataHome(home))
    , cacheHome(XdgDirs::cacheHome(home))
    , stateHome(XdgDirs::stateHome(home))
{
}

AppPaths AppPaths::underHome(const QString& home, std::optional<QString> bundledPlugin)
{
    AppPaths p(home, std::move(bundledPlugin));
    p.configHome = home + QStringLiteral("/.config");
    p.dataHome = home + QStringLiteral("/.local/share");
    p.cacheHome = home + QStringLiteral("/.cache");
    p.stateHome = home + QStringLiteral("/.local/state");
    return p;
}

AppPaths AppPaths::live()
{
    // The application's resources lie in share/vorbel-vi-vadi beside the
    // binary's folder once installed, or in resources/ of the build tree.
    std::optional<QString> plugin;
    // applicationDirPath() needs an application object; without one the plug-in stays unset.
    if (QCoreApplication::instance()) {
        const QString bin = QCoreApplication::applicationDirPath();
        for (const QString& res : {bin + QStringLiteral("/../share/vorbel-vi-vadi"), bin + QStringLiteral("/resources")}) {
            if (QFileInfo(res).isDir()) {
                // The first folder that exists wins. cleanPath() turns "/usr/bin/../share" into
                // "/usr/share".
                plugin = QDir::cleanPath(res) + QStringLiteral("/Vorbel Auto Export.lrplugin");
                break;
            }
        }
    }
    return AppPaths(XdgDirs::processHome(), plugin);
}
