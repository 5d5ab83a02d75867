/*
 * Runs an FTP server and blocking socket clients inside one process, and supplies the measurements
 * and payloads around them. Server is built on the thread that pumps events, while Camera blocks
 * in recv, so cameras belong on the workers of runParallel, whose caller keeps the event loop
 * turning until they finish. The memory figures come from /proc/self, and the image makers give
 * the same bytes on each run for the same arguments.
 */
#include "BenchSupport.h"

#include "FakeSleepLock.h"
#include "ftp/TcpListener.h"
#include "MemoryCredentialStore.h"
#include "platform/SettingsStore.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>

#include <arpa/inet.h>
#include <future>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace bench {

double seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// Listening on port 0 makes the kernel pick an unused port. The number is not reserved once the
// probe is gone, so bind it soon.
quint16 freePort()
{
    TcpListener probe;
    probe.listen(0);
    return probe.port();
}

int connectLoopback(quint16 port, const QString& from)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (!from.isEmpty()) {
        sockaddr_in source{};
        source.sin_family = AF_INET;
        inet_pton(AF_INET, from.toLatin1().constData(), &source.sin_addr);
        // The source port stays zero, so the kernel chooses it; only the address is fixed, which
        // lets several cameras appear as different hosts.
        bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source);
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// One send may take only part of the data, so the loop advances by what was accepted. MSG_NOSIGNAL
// turns a closed peer into an error instead of a SIGPIPE that would end the process. An error
// stops the sending silently; callers notice it through the server's reply.
void sendAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        data += n;
        size -= n;
    }
}

// The server is declared last so that it is destroyed first, while the settings, credentials,
// power lock and directory given to its environment still exist.
struct Server::Parts {
    QTemporaryDir home{QDir::tempPath() + "/vorbel-bench-XXXXXX"};
    SettingsStore settings{home.path() + "/settings.json"};
    MemoryCredentialStore credentials;
    FakeSleepLock power;
    std::unique_ptr<FTPServer> ftp;
};

Server::Server(FTPRoute route)
    : m(std::make_unique<Parts>())
{
    FTPServerEnv env(m->settings, m->credentials, m->power, AppPaths::underHome(m->home.path()));
    env.ports = {freePort(), freePort()};
    env.checkPort = freePort();
    env.autoTick = false;
    env.interfaces = [] { return std::optional<QList<NetInterfaces::Entry>>(QList<NetInterfaces::Entry>{}); };
    m->ftp = std::make_unique<FTPServer>(env);
    m->ftp->setRoute(route);
    m->ftp->setJob("Bench");
    m->ftp->setEnabled(true);
    // port() takes the first listening port, so construction does not return before the server
    // listens.
    while (!m->ftp->listening())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Defined here because the unique_ptr needs the complete Parts type to delete it.
Server::~Server() = default;

FTPServer& Server::ftp()
{
    return *m->ftp;
}

quint16 Server::port() const
{
    return m->ftp->listeningPorts().first();
}

QString Server::home() const
{
    return m->home.path();
}

Camera::Camera(quint16 port, const QString& password, const QString& user, const QString& address,
               std::chrono::milliseconds pause)
    : m_address(address)
    , m_pause(pause)
    , m_fd(connectLoopback(port, address))
{
    // After a failed connection the descriptor is -1, recv fails and the greeting is empty, so the
    // login stops at the check below.
    m_login = reply();
    if (!m_login.startsWith(QLatin1String("220")))
        return;
    command("USER " + user);
    m_login = command("PASS " + password);
    command("TYPE I");
}

Camera::~Camera()
{
    if (m_fd >= 0) {
        command("QUIT");
        ::close(m_fd);
    }
}

// Returns the final line of a reply, recognised by a space after the three-digit code. With
// "220-Hello" followed by "220 Ready", the first line is dropped and the second returned. Bytes
// beyond that line stay in m_buf for the next call. The result is empty when the connection closes
// or fails.
QString Camera::reply()
{
    for (;;) {
        const qsizetype nl = m_buf.indexOf("\r\n");
        if (nl >= 0) {
            const QString line = QString::fromUtf8(m_buf.left(nl));
            m_buf.remove(0, nl + 2);
            if (line.size() > 3 && line.at(3) == QLatin1Char(' '))
                return line;
            continue;
        }
        char chunk[1024];
        const ssize_t n = recv(m_fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return {};
        m_buf.append(chunk, n);
    }
}

QString Camera::command(const QString& line)
{
    std::this_thread::sleep_for(m_pause);
    const QByteArray bytes = (line + "\r\n").toUtf8();
    sendAll(m_fd, bytes.constData(), bytes.size());
    return reply();
}

QString Camera::upload(const QString& name, const QByteArray& data, Clock::time_point* sent)
{
    const QString epsv = command("EPSV");
    // A reply ending in "(|||50000|)" is cut to "50000|)" and then to "50000". Connecting from
    // m_address gives the data connection the same source as the control connection.
    const int dataFd = connectLoopback(quint16(epsv.section("(|||", 1).section('|', 0, 0).toUInt()), m_address);
    // This consumes the preliminary reply to STOR. The final one is read at the end, after closing
    // the data connection has marked the end of the file.
    command("STOR " + name);
    sendAll(dataFd, data.constData(), data.size());
    ::close(dataFd);
    if (sent)
        *sent = Clock::now();
    return reply();
}

void runParallel(int threads, const std::function<void(int)>& work)
{
    std::vector<std::future<void>> running;
    for (int i = 0; i < threads; ++i)
        running.push_back(std::async(std::launch::async, work, i));
    // Polls with a zero wait so that events keep running between checks. The async launch policy
    // matters: a deferred task would never become ready here.
    for (auto& f : running)
        while (f.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

namespace {

// A "Vm...:" line of /proc/self/status in MB.
double statusMB(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The kernel reports kB: "VmRSS: 2048 kB" leaves "2048" after the key and unit are cut off,
    // giving 2 MB. A missing line or unreadable file gives 0.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

} // namespace

double residentMB()
{
    return statusMB("VmRSS:");
}

double peakResidentMB()
{
    return statusMB("VmHWM:");
}

void resetPeakResident()
{
    // Writing 5 to clear_refs resets the peak (VmHWM) to the current resident size. If the file
    // cannot be opened, the old peak stays.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

void idle(double seconds)
{
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

QByteArray jpegShaped(qsizetype size)
{
    QByteArray data(size, Qt::Uninitialized);
    // Keeps bits 24 to 31 of the product, so neighbouring bytes differ without a random generator:
    // index 1 gives 0x9E, index 2 gives 0x3C. The markers overwrite both ends, so size must be at
    // least 4 for them not to overlap.
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char((i * 2654435761u) >> 24);
    data[0] = char(0xFF);
    data[1] = char(0xD8);
    data[size - 2] = char(0xFF);
    data[size - 1] = char(0xD9);
    return data;
}

QByteArray photo(int width, int height, int quality)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The fixed seed repeats the same noise on each run, which keeps file sizes and timings
    // comparable.
    QRandomGenerator rng(42);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // One noise value from 0 to 47 shifts all three channels. Red and green can wrap: at x
            // = 5999 of 6000, 254 + 47 = 301 becomes 45. Blue stays within 128 to 175.
            const int n = int(rng.bounded(48));
            line[x] = qRgb((x * 255 / width + n) & 0xff, (y * 255 / height + n) & 0xff, (128 + n) & 0xff);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

} // namespace bench
