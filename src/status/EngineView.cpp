/*
 * Copies the engine's values field by field into a plain record, so its readers work on one set of
 * values and need no SyncEngine.
 */
#include "status/EngineView.h"

#include "core/SyncEngine.h"

// A field added to EngineView keeps its default until it is also copied here.
EngineView EngineView::of(const SyncEngine& e)
{
    EngineView v;
    v.running = e.running();
    v.health = e.health();
    v.pluginMismatch = e.pluginMismatch();
    v.lastError = e.lastError();
    v.pending = e.pending();
    v.failingSince = e.failingSince();
    v.connBadSince = e.connBadSince();
    v.connBadChecks = e.connBadChecks();
    v.diskLowSince = e.diskLowSince();
    v.storageBytes = e.storageBytes();
    v.webURL = e.webURL();
    v.folders = e.folders();
    v.lastUpload = e.lastUpload();
    v.lastLogUpload = e.lastLogUpload();
    v.recentUploads = e.recentUploads();
    v.uploadedToday = e.uploadedToday();
    v.failed = e.failed();
    v.hourly = e.hourly();
    return v;
}
