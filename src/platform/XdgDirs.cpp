/*
 * Resolves the XDG base folders afresh from the environment at each call, with the home folder
 * passed in for the fallbacks.
 */
#include "platform/XdgDirs.h"

#include <QDir>
#include <QtGlobal>

namespace {

QString fromEnv(const char* name, const QString& home, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name);
    // A relative value is ignored just like an empty one, as the XDG specification demands.
    if (!value.isEmpty() && QDir::isAbsolutePath(value)) {
        // "/data//x/" becomes "/data/x", so a caller can append "/name" without doubling the
        // slash.
        QString clean = QDir::cleanPath(value);
        return clean;
    }
    return home + fallback;
}

} // namespace

namespace XdgDirs {

QString configHome(const QString& home) { return fromEnv("XDG_CONFIG_HOME", home, QStringLiteral("/.config")); }
QString dataHome(const QString& home) { return fromEnv("XDG_DATA_HOME", home, QStringLiteral("/.local/share")); }
QString cacheHome(const QString& home) { return fromEnv("XDG_CACHE_HOME", home, QStringLiteral("/.cache")); }
QString stateHome(const QString& home) { return fromEnv("XDG_STATE_HOME", home, QStringLiteral("/.local/state")); }

QString processHome()
{
    QString home = QDir::homePath();
    // Stops at one character so that a home of "/" survives.
    while (home.size() > 1 && home.endsWith(QLatin1Char('/')))
        home.chop(1);
    return home;
}

} // namespace XdgDirs
