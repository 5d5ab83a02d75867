/*
 * Copies the engine's current values and the web summary into one plain snapshot, shortening and
 * looking up the folder paths on the way, so the page can compare and draw it without reading the
 * engine.
 */
#include "ui/window/SyncPageAdapter.h"

#include "core/SyncEngine.h"
#include "core/ThaiTime.h"

namespace SyncPageAdapter {

SyncPageSnapshot make(const SyncEngine& engine, const WebSyncInfo& web, const QDateTime& now, const QString& home,
                      const std::function<bool(const QString&)>& exists, bool pluginCarried)
{
    SyncPageSnapshot s;
    s.running = engine.running();
    s.busy = engine.busy();
    s.interval = engine.interval();
    s.minAge = engine.minAge();
    s.transfers = engine.transfers();
    s.notify = engine.notify();
    s.pending = engine.pending();
    s.uploadedSession = engine.uploadedSession();
    s.failed = engine.failed();
    s.lastError = engine.lastError();
    s.lastRunAgo = timeAgo(engine.lastRun(), now);
    for (const QString& path : engine.folders())
        s.folders.append({path, tilde(path, home), exists(path)});
    for (const QString& path : engine.retiredFolders()) {
        // A retired folder that can be found again is left out, so the rows added here have
        // `exists` false.
        if (!exists(path))
            s.retired.append({path, tilde(path, home), false});
    }
    s.web = web;
    s.activity = engine.activity();
    s.log = engine.log();
    s.pluginCarried = pluginCarried;
    return s;
}

QString tilde(const QString& path, const QString& home)
{
    // Replacing an empty string would insert "~" around each character. With home /home/user,
    // /home/user/Pictures becomes ~/Pictures.
    if (home.isEmpty())
        return path;
    QString out = path;
    return out.replace(home, QStringLiteral("~"));
}

} // namespace SyncPageAdapter
