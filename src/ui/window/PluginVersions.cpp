/*
 * Answers three plug-in version questions through one shared memo, so repeated calls do not repeat
 * the reads. forget() empties it, making the next call read afresh.
 */
#include "ui/window/PluginVersions.h"

#include "core/VersionInfo.h"
#include "tools/PluginInstaller.h"

#include <QElapsedTimer>
#include <QHash>

#include <functional>

namespace PluginVersions {

namespace {

struct Entry {
    qint64 at;
    std::optional<QString> version;
};

QHash<QString, Entry>& memo()
{
    static QHash<QString, Entry> table;
    return table;
}

qint64 nowMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

std::optional<QString> cached(const QString& key, const std::function<std::optional<QString>()>& read)
{
    const qint64 now = nowMs();
    const auto it = memo().constFind(key);
    // An answer stored at 2000 ms serves until 11999 and is read again at 12000. A missing version
    // is remembered too, so a failed lookup is not retried at once.
    if (it != memo().constEnd() && now - it->at < 10000)
        return it->version;
    const auto version = read();
    memo().insert(key, {now, version});
    return version;
}

} // namespace

std::optional<QString> installed(const QString& pluginDir)
{
    // The one-letter prefix keeps the three kinds of answer apart even when their paths are equal.
    return cached(QStringLiteral("i") + pluginDir, [&] { return VersionInfo::pluginVersion(pluginDir); });
}

std::optional<QString> running(const QString& logPath)
{
    return cached(QStringLiteral("r") + logPath, [&] { return VersionInfo::runningPluginVersion(logPath); });
}

std::optional<QString> bundled(const AppPaths& paths)
{
    return cached(QStringLiteral("b") + paths.bundledPlugin.value_or(QString()),
                  [&] { return PluginInstaller::bundledVersion(paths); });
}

void forget()
{
    memo().clear();
}

} // namespace PluginVersions
