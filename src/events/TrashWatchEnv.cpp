/*
 * Binds the host callbacks to a SyncEngine through a QPointer, so a call made after the engine is
 * destroyed yields an empty value or false, or does nothing.
 */
#include "events/TrashWatchEnv.h"

#include "core/SyncEngine.h"

#include <QPointer>

TrashWatchHost TrashWatchHost::live(SyncEngine& engine)
{
    const QPointer<SyncEngine> e(&engine);
    TrashWatchHost h;
    h.folders = [e] { return e ? e->folders() : QStringList(); };
    // False without an engine, which marks the empty folder list as unknown.
    h.foldersKnown = [e] { return e && e->foldersKnown(); };
    h.retiredFolders = [e] { return e ? e->retiredFolders() : QStringList(); };
    h.forgetRetired = [e](const QStringList& paths) {
        if (e)
            e->forgetRetired(paths);
    };
    h.dataDir = [e] { return e ? e->dataDir() : QString(); };
    h.running = [e] { return e && e->running(); };
    h.busy = [e] { return e && e->busy(); };
    h.log = [e](const QString& line) {
        if (e)
            e->appendLog(line);
    };
    h.syncNow = [e] {
        if (e)
            e->syncNow();
    };
    return h;
}
