/*
 * Copies what the live models publish into plain values, so the page model can work on one set of
 * inputs per redraw. FTPPageInputs::read() takes the server's part from FTPServerView::of() and
 * adds the send loop's and the thumbnail cache's values.
 */
#include "cameras/FTPPageInputs.h"

#include "core/SyncEngine.h"
#include "ftp/FTPServer.h"

FTPServerView FTPServerView::of(const FTPServer& ftp)
{
    FTPServerView v;
    v.enabled = ftp.enabled();
    v.portState = ftp.portState();
    v.stats = ftp.stats();
    v.events = ftp.events();
    v.primaryIP = ftp.primaryIP();
    v.subnetPrefix = ftp.subnetPrefix();
    v.listeningPorts = ftp.listeningPorts();
    v.ports = ftp.ports();
    v.username = ftp.username();
    v.password = ftp.password();
    v.route = ftp.route();
    v.job = ftp.job();
    v.inboxDir = ftp.inboxDir();
    v.logPath = ftp.logPath();
    v.checkURL = ftp.checkURL();
    v.checkListening = ftp.checkListening();
    v.checkFailed = ftp.checkFailed();
    v.checkPort = ftp.checkPort();
    v.lastCheckAt = ftp.lastCheckAt();
    v.lastCheckFrom = ftp.lastCheckFrom();
    v.lastError = ftp.lastError();
    v.portError = ftp.portError();
    v.lowPortDenied = ftp.lowPortDenied();
    v.passwordStoreError = ftp.passwordStoreError();
    v.passwordStandIn = ftp.passwordStandIn();
    v.passwordStandInReason = ftp.passwordStandInReason();
    v.cameras = ftp.cameras();
    return v;
}

// Leaves the self-test, showPassword, pluginCarried, overviewModel, trashedFolders and uploadThumb
// at their defaults for the caller to set. An unset uploadThumb is an empty std::function, and
// calling that throws.
FTPPageInputs FTPPageInputs::read(const FTPServer& ftp, const SyncEngine& engine, const FTPThumbCache& cache,
                                  const QDateTime& now)
{
    FTPPageInputs in;
    in.ftp = FTPServerView::of(ftp);
    in.sendLoopRunning = engine.running();
    in.recentUploads = engine.recentUploads();
    in.folders = engine.folders();
    in.thumbItems = cache.items();
    in.thumbImages = cache.images();
    in.thumbModel = cache.cameraModel();
    // Passed in rather than read here, so the caller decides the moment ages are measured from.
    in.now = now;
    return in;
}
