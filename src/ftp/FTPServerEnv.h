#pragma once

#include "core/AppPaths.h"
#include "ftp/FTPNet.h"
#include "ftp/FTPRoute.h"
#include "platform/GlibcHeap.h"
#include "platform/NetInterfaces.h"

#include <QDateTime>
#include <QList>

#include <functional>
#include <optional>

class CredentialStore;
class SleepLock;
class SettingsStore;

// Everything the FTP server takes from outside, so that tests can run it on
// free ports with their own clock, addresses, secrets and folders.
struct FTPServerEnv {
    FTPServerEnv(SettingsStore& settings, CredentialStore& credentials, SleepLock& power, AppPaths paths)
        : settings(&settings)
        , credentials(&credentials)
        , power(&power)
        , paths(std::move(paths))
    {
    }

    SettingsStore* settings;
    CredentialStore* credentials;
    SleepLock* power; // keeps the machine from idle sleep while the server runs
    AppPaths paths; // the inbox, the output root and the log folder derive from it
    // The route until the user picks one: the direct one where no Lightroom
    // plug-in can be at work.
    FTPRoute defaultRoute = FTPRoute::lightroom;

    QList<quint16> ports{21, 2121}; // FTP ports, in the order they are shown
    quint16 checkPort = 2122;       // phone-check page

    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    std::function<std::optional<QList<NetInterfaces::Entry>>()> interfaces = &NetInterfaces::list;

    // Takes back the memory of a burst of resizes, this long after its last one.
    HeapMemory* heap = &GlibcHeap::shared();
    int heapQuietMs = 3'000;

    // The repeating 15 s refresh; tests leave it off and call tick().
    bool autoTick = true;

    // Waits of the protocol, in milliseconds (tests shorten them).
    int dataWaitMs = 30'000;   // for a data connection after a transfer command
    int watchMs = 10'000;      // between two stall checks of an upload
    int checkCloseMs = 5'000;  // a phone-check connection lives at most this long
    int selfTestLimitMs = 15'000;
    double stallSeconds = 300; // an upload without new data this long is given up
    int loginMs = 15'000;      // for a camera to log in after connecting
    int refusedLoginMs = 1'000; // before the reply to a wrong password
    int backlogMs = 30'000;    // for a client to read the replies that piled up
    int failedLoginWindowMs = 60'000; // repeated failed logins from one address: one log line per window
    // How long the connections of a camera gone from the network last.
    FTPNet::KeepAlive controlKeepAlive = FTPNet::controlKeepAlive;
    FTPNet::KeepAlive dataKeepAlive = FTPNet::dataKeepAlive;

    // Camera sessions at once, in all and from one address, and of those
    // not logged in yet; the newest of these keeps its place this long while
    // it may still send its user name.
    int maxSessions = 128;
    int maxSessionsPerAddress = 16;
    int maxWaitingSessions = 16;
    int userGraceMs = 2'000;
};
