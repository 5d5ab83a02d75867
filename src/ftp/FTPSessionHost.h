#pragma once

#include "ftp/FTPEvent.h"
#include "ftp/FTPNet.h"
#include "ftp/FTPStore.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class FTPSession;
class QThreadPool;

// The waits a session keeps.
struct FTPSessionTimes {
    int dataWaitMs = 30'000;   // for a data connection after a transfer command
    int watchMs = 10'000;      // between two stall checks of an upload
    double stallSeconds = 300; // an upload without new data this long is given up
    int loginMs = 15'000;      // to log in after connecting
    int refusedLoginMs = 1'000; // before the reply to a wrong password
    int loginAttempts = 3;     // wrong passwords before the connection is closed
    int backlogMs = 30'000;    // for a client to read the replies that piled up
    // A camera gone from the network.
    FTPNet::KeepAlive control = FTPNet::controlKeepAlive;
    FTPNet::KeepAlive data = FTPNet::dataKeepAlive;
};

// How a session ended, as its host learns it.
struct FTPSessionEnd {
    bool drop = false;        // lost, not closed in order
    bool midTransfer = false; // an upload was running
    QString why;              // "FIN", "ECONNRESET", "stop", "local", ...
    qint64 kb = 0;            // received of the running upload
    double silent = 0;        // seconds since the last byte or command
    QString file;             // the running upload's name

    bool operator==(const FTPSessionEnd&) const = default;
};

// Everything a camera session may ask of the server it belongs to.
class FTPSessionHost {
public:
    virtual ~FTPSessionHost() = default;

    virtual QString password() const = 0;
    virtual QStringList lanIPs() const = 0;
    virtual FTPSessionTimes times() const = 0;
    // Upload data moves on this pool (network reads and disk writes).
    virtual QThreadPool& pumpPool() = 0;

    virtual void authed(FTPSession* session) = 0;
    // The session is over; the host deletes it later.
    virtual void ended(FTPSession* session, const FTPSessionEnd& end) = 0;

    virtual void record(FTPEventKind kind, const QString& ip, const QString& detail) = 0;
    virtual void log(const QString& ip, const QString& kind, const QString& text) = 0;
    // A wrong user name or password from `ip`.
    virtual void loginFailed(const QString& ip, const QString& detail) = 0;
    // `ip` keeps failing to log in: its sessions leave out the lines that
    // would flood the log.
    virtual bool quiet(const QString& ip) const = 0;
    virtual void truncated(const QString& name) = 0;
    virtual void diskError(const QString& name) = 0;
    virtual void activeFailed() = 0;

    virtual std::optional<qint64> storedSize(const QString& safeName) const = 0;
    virtual QString tempPath(const QString& name) = 0;
    // An upload starting now is hashed as it arrives (FTPStore::wantsDigest).
    virtual bool wantsDigest() const = 0;
    virtual void store(const FTPStore::Upload& upload, std::function<void(FTPStore::Result)> reply) = 0;
};
