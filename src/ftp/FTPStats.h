#pragma once

#include "ftp/FTPRoute.h"

#include <QDateTime>
#include <QString>

#include <optional>

// Today's receive counters of the whole FTP server.
struct FTPStats {
    qint64 receivedToday = 0;                 // files stored today
    qint64 pending = 0;                       // Lightroom: files waiting in the inbox; direct: resizes in flight
    qint64 leftInInbox = 0;                   // direct: files an earlier Lightroom route left in the inbox
    std::optional<double> avgSeconds;         // mean transfer time of the last 50 files today
    qint64 drops = 0;                         // camera connections lost today
    std::optional<QDateTime> lastReceived;    // kept across days
    QString lastFile;                         // safe name of the last stored file; kept across days
    std::optional<QString> connectedFrom;     // camera that logged in most recently, while one is logged in
    std::optional<QDateTime> lastConnectedAt; // last camera login of the run
    // The inbox's listing for the route in use is in; false from the start
    // and from a switch of route until then, while the inbox's files are not known.
    bool inboxCounted = true;

    // Files waiting in the inbox on `route`, as the inbox's own listing counts
    // them: every page reads this one figure. None until the listing is in.
    std::optional<qint64> inInbox(FTPRoute route) const
    {
        if (!inboxCounted)
            return std::nullopt;
        return route == FTPRoute::direct ? leftInInbox : pending;
    }

    bool operator==(const FTPStats&) const = default;
};
