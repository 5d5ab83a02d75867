#pragma once

#include "ftp/FTPServer.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>

// What the FTP benchmarks share: a server on free ports under a temporary
// home, a blocking camera-like client, and a clock.
namespace bench {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from, Clock::time_point to = Clock::now());

// A server on free ports with its own settings, credentials and home.
struct Server {
    explicit Server(FTPRoute route);
    ~Server();
    FTPServer& ftp();
    quint16 port() const;
    QString home() const;

private:
    struct Parts;
    std::unique_ptr<Parts> m;
};

// One camera: logs in and uploads over passive connections, from
// `address` (127.0.0.1 or another loopback address), waiting `pause`
// before each command as a camera thinking between them does.
class Camera {
public:
    Camera(quint16 port, const QString& password, const QString& user = QStringLiteral("vorbel"),
           const QString& address = QStringLiteral("127.0.0.1"), std::chrono::milliseconds pause = {});
    ~Camera();
    // The reply to its password, or the greeting when that was no "220".
    QString login() const { return m_login; }
    // Sends `data` as `name`; `sent` is set when the last byte is handed
    // over and the data connection closed. Returns the final reply.
    QString upload(const QString& name, const QByteArray& data, Clock::time_point* sent = nullptr);

private:
    QString command(const QString& line);
    QString reply();
    const QString m_address;
    const std::chrono::milliseconds m_pause;
    int m_fd = -1;
    QByteArray m_buf;
    QString m_login;
};

// A port nobody listens on at the moment.
quint16 freePort();

// A blocking TCP connection to 127.0.0.1 at `port`, from `from` (a loopback
// address) when given; -1 when it fails.
int connectLoopback(quint16 port, const QString& from = {});
void sendAll(int fd, const char* data, qsizetype size);

// Runs `work` on `threads` threads while the main thread's event loop runs.
void runParallel(int threads, const std::function<void(int index)>& work);

// This process's resident memory in MB.
double residentMB();
// Its highest resident memory since the start or the last reset, in MB.
double peakResidentMB();
void resetPeakResident();

// Runs the main thread's event loop for `seconds`.
void idle(double seconds);

// `size` bytes that pass for a complete JPEG (its start and end markers
// around a filler), as quick to make as the disk is to write.
QByteArray jpegShaped(qsizetype size);

// A photo-like JPEG of the given size (noise, so it is as large as a camera's).
QByteArray photo(int width, int height, int quality = 92);

} // namespace bench
