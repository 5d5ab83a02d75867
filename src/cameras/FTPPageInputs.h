#pragma once

#include "cameras/FTPThumbCache.h"
#include "core/TrashedFolder.h"
#include "core/Upload.h"
#include "ftp/FTPCameraLedger.h"
#include "ftp/FTPEvent.h"
#include "ftp/FTPPortState.h"
#include "ftp/FTPRoute.h"
#include "ftp/FTPStats.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class FTPServer;
class SyncEngine;

// The FTP server's published values that the FTP page model reads.
struct FTPServerView {
    bool enabled = false;
    FTPPortState portState = FTPPortState::off;
    FTPStats stats;
    QList<FTPEvent> events; // newest first
    std::optional<QString> primaryIP;
    std::optional<QString> subnetPrefix;
    QList<quint16> listeningPorts;
    QList<quint16> ports; // configured
    QString username;
    QString password;
    FTPRoute route = FTPRoute::lightroom;
    QString job;
    QString inboxDir;
    QString logPath;
    std::optional<QString> checkURL;
    bool checkListening = false;
    bool checkFailed = false; // the check port failed to open (a retry waits)
    quint16 checkPort = 2122;
    std::optional<QDateTime> lastCheckAt;
    QString lastCheckFrom;
    QString lastError;
    QString portError;
    bool lowPortDenied = false; // port 21 failed for lack of the right to open it
    QString passwordStoreError; // the system's store does not keep the password
    bool passwordStandIn = false; // the keyring cannot give the password: a stand-in serves
    StandInReason passwordStandInReason = StandInReason::locked; // ... and why
    QMap<QString, FTPCameraStats> cameras; // per-camera counters by address

    // Files waiting in the inbox on the current route; none until counted.
    std::optional<qint64> inInbox() const { return stats.inInbox(route); }

    static FTPServerView of(const FTPServer& ftp);
};

// Everything the FTP page model reads, copied from the live models for one
// redraw. `read` fills what the server, the auto-send controller and the
// thumbnail cache publish; the page adds what its own models know.
struct FTPPageInputs {
    FTPServerView ftp;
    // The auto-send controller.
    bool sendLoopRunning = false;
    QList<Upload> recentUploads;
    QStringList folders;
    // The thumbnail cache.
    QList<FTPThumbCache::Item> thumbItems;
    QHash<QString, QImage> thumbImages;
    std::optional<QString> thumbModel;
    // The overview's camera model, used when the thumbnail cache knows none.
    std::optional<QString> overviewModel;
    // The in-memory thumbnail of a sent photo (null while not loaded), looked
    // up in the output folders.
    std::function<QImage(const Upload& upload, const QStringList& sources)> uploadThumb;
    // The self-test.
    bool testRunning = false;
    QString testResult;
    bool showPassword = false;
    // The build carries the Lightroom plug-in.
    bool pluginCarried = true;
    // Deleted output folders waiting to be released.
    QList<TrashedFolder> trashedFolders;
    QDateTime now;

    static FTPPageInputs read(const FTPServer& ftp, const SyncEngine& engine, const FTPThumbCache& cache,
                              const QDateTime& now);
};
