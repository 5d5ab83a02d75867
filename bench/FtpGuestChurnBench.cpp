// A camera logging in and storing a photo while guests on the event network
// hold connections to the FTP port without logging in, each connecting again
// at once when its connection is closed:
//
//   ftp_guest_churn_bench [GUEST_ADDRESSES] [ROUNDS] [turned-away|turned-away-before-user|pushed-out]
//
// The guests come from 127.0.0.10 on (64 addresses by default, one
// connection each), the camera from 127.0.0.2; a camera that is turned away
// tries again at once, for at most 60 s a round. Each round prints the time
// from the camera's first connection to its "226 Transfer complete", the
// connections it needed, and how many connections a second the guests made
// meanwhile; then the median and the slowest round, and how many rounds
// stored within 5 s (the camera's address is known from the second round
// on: it logged in before). With "turned-away", before each round the camera
// is turned away once, as one whose lost connections still fill its
// address's places: it logs in on one connection after another until one is
// refused, then closes them all; the round starts after that. With
// "turned-away-before-user", each round's camera comes from an address the
// server has not seen log in (127.0.1.1, 127.0.1.2, ...), which had a
// connection turned away before it ever sent USER: connections from it that
// send nothing, one after another, until one is refused, then all closed.
//
// "pushed-out" times a camera new to the server whose one silent connection
// (a connection check) was closed to make room for a crowd: each round a new
// server, the camera's silent connection from 127.0.0.2, then the guests
// arrive, each waiting 0.1 s before it connects again as a device on the
// network would (no tight loop). The round's clock starts when the server
// closes the silent connection; from then the camera tries every 0.5 s and
// waits 0.1 s before each of its commands.
#include "BenchSupport.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using bench::Clock;

constexpr qsizetype kPhotoBytes = 4 * 1024 * 1024;
constexpr int kWarmUpMs = 1'000;
constexpr int kGiveUpSeconds = 60;
constexpr double kTargetSeconds = 5;

// A guest: holds one connection, reads whatever comes, and connects again
// `pause` after the server closed it.
void guest(const QString& address, quint16 port, std::chrono::milliseconds pause, const std::atomic<bool>& stop,
           std::atomic<qint64>& connections)
{
    for (bool first = true; !stop; first = false) {
        if (!first)
            std::this_thread::sleep_for(pause);
        const int fd = bench::connectLoopback(port, address);
        if (fd < 0)
            continue;
        ++connections;
        char buffer[512];
        while (!stop) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 100) == 0)
                continue;
            if (recv(fd, buffer, sizeof buffer, 0) <= 0)
                break;
        }
        ::close(fd);
    }
}

// One attempt of the camera: the final reply of its upload, or the reply
// that turned it away.
QString attempt(quint16 port, const QString& password, const QByteArray& photo, const QString& name,
                const QString& address)
{
    bench::Camera camera(port, password, QStringLiteral("vorbel"), address);
    if (camera.login() != QLatin1String("230 Logged in"))
        return camera.login();
    return camera.upload(name, photo);
}

// Connections of the camera, each logged in, until the server refuses one;
// then they are closed.
void turnAway(quint16 port, const QString& password)
{
    std::vector<std::unique_ptr<bench::Camera>> held;
    constexpr int kAtMost = 256;
    while (int(held.size()) < kAtMost) {
        held.push_back(std::make_unique<bench::Camera>(port, password, QStringLiteral("vorbel"),
                                                       QStringLiteral("127.0.0.2")));
        if (held.back()->login() != QLatin1String("230 Logged in"))
            break;
    }
}

// The first reply line on `fd` ("" when the connection ends first).
QByteArray firstLine(int fd)
{
    QByteArray line;
    char c = 0;
    while (!line.endsWith("\r\n") && recv(fd, &c, 1, 0) == 1)
        line.append(c);
    return line.trimmed();
}

// Connections from `address` that send nothing, until the server refuses
// one; then they are closed.
void turnAwayBeforeUser(quint16 port, const QString& address)
{
    std::vector<int> held;
    constexpr int kAtMost = 256;
    while (int(held.size()) < kAtMost) {
        held.push_back(bench::connectLoopback(port, address));
        if (held.back() < 0 || !firstLine(held.back()).startsWith("220"))
            break;
    }
    for (const int fd : held)
        if (fd >= 0)
            ::close(fd);
}

// What happens to the camera before each round.
enum class Before { nothing, turnedAway, turnedAwayBeforeUser, pushedOut };

Before before(const char* argument)
{
    if (std::strcmp(argument, "turned-away") == 0)
        return Before::turnedAway;
    if (std::strcmp(argument, "turned-away-before-user") == 0)
        return Before::turnedAwayBeforeUser;
    if (std::strcmp(argument, "pushed-out") == 0)
        return Before::pushedOut;
    return Before::nothing;
}

struct Round {
    double seconds = 0;
    int attempts = 0;
    bool stored = false;
    double guestRate = 0;
};

// Guests from 127.0.0.10 on, one thread each, until `stop`.
struct Guests {
    std::atomic<bool> stop{false};
    std::atomic<qint64> connections{0};
    std::vector<std::thread> threads;

    Guests(int addresses, quint16 port, std::chrono::milliseconds pause)
    {
        for (int g = 0; g < addresses; ++g)
            threads.emplace_back(guest, QStringLiteral("127.0.0.%1").arg(10 + g), port, pause, std::cref(stop),
                                 std::ref(connections));
    }
    // Stops them while the main thread's event loop serves their last connections.
    void end()
    {
        stop = true;
        bench::runParallel(1, [&](int) {
            for (std::thread& t : threads)
                t.join();
        });
    }
};

// The rounds of the other forms, on one server whose guests churn throughout.
void churn(Before form, int guestAddresses, int rounds, const QByteArray& photo,
           const std::function<void(int, const Round&)>& report)
{
    bench::Server server(FTPRoute::lightroom);
    const quint16 port = server.port();
    const QString password = server.ftp().password();
    Guests guests(guestAddresses, port, std::chrono::milliseconds(0));
    for (int r = 0; r < rounds; ++r) {
        bench::idle(kWarmUpMs / 1000.0);
        const QString address = form == Before::turnedAwayBeforeUser ? QStringLiteral("127.0.1.%1").arg(r + 1)
                                                                    : QStringLiteral("127.0.0.2");
        if (form == Before::turnedAway)
            bench::runParallel(1, [&](int) { turnAway(port, password); });
        if (form == Before::turnedAwayBeforeUser)
            bench::runParallel(1, [&](int) { turnAwayBeforeUser(port, address); });
        const qint64 before = guests.connections.load();
        const auto start = Clock::now();
        const QString name = QStringLiteral("DSC_%1.JPG").arg(r, 4, 10, QLatin1Char('0'));
        Round round;
        bench::runParallel(1, [&](int) {
            while (bench::seconds(start) < kGiveUpSeconds) {
                ++round.attempts;
                if (attempt(port, password, photo, name, address) == QLatin1String("226 Transfer complete")) {
                    round.stored = true;
                    break;
                }
            }
            round.seconds = bench::seconds(start);
        });
        round.guestRate = double(guests.connections.load() - before) / std::max(round.seconds, 1e-3);
        report(r, round);
    }
    guests.end();
}

// One round of "pushed-out" on a new server.
Round pushedOut(int guestAddresses, const QByteArray& photo, const QString& name)
{
    using namespace std::chrono_literals;
    constexpr auto kGuestPause = 100ms;
    constexpr auto kCameraPause = 100ms;
    constexpr auto kCameraRetry = 500ms;
    const QString address = QStringLiteral("127.0.0.2");
    bench::Server server(FTPRoute::lightroom);
    const quint16 port = server.port();
    const QString password = server.ftp().password();
    std::unique_ptr<Guests> guests;
    Round round;
    qint64 before = 0;
    bench::runParallel(1, [&](int) {
        const int silent = bench::connectLoopback(port, address);
        firstLine(silent);
        guests = std::make_unique<Guests>(guestAddresses, port, kGuestPause);
        pollfd p{silent, POLLIN, 0};
        const bool closed = poll(&p, 1, kGiveUpSeconds * 1000) == 1 && firstLine(silent).startsWith("421");
        ::close(silent);
        if (!closed) {
            std::printf("the camera's silent connection was not closed to make room\n");
            return;
        }
        before = guests->connections.load();
        const auto start = Clock::now();
        for (auto next = start; bench::seconds(start) < kGiveUpSeconds; next += kCameraRetry) {
            std::this_thread::sleep_until(next);
            ++round.attempts;
            bench::Camera camera(port, password, QStringLiteral("vorbel"), address, kCameraPause);
            round.stored = camera.login() == QLatin1String("230 Logged in")
                && camera.upload(name, photo) == QLatin1String("226 Transfer complete");
            round.seconds = bench::seconds(start);
            if (round.stored)
                break;
        }
    });
    round.guestRate = double(guests->connections.load() - before) / std::max(round.seconds, 1e-3);
    guests->end();
    return round;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int guestAddresses = argc > 1 ? std::atoi(argv[1]) : 64;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 10;
    const Before form = argc > 3 ? before(argv[3]) : Before::nothing;

    const QByteArray photo = bench::jpegShaped(kPhotoBytes);
    std::vector<Round> done;
    const auto report = [&done](int r, const Round& round) {
        std::printf("round %2d: %s in %.3f s, %d connection(s), guests %.0f connections/s\n", r + 1,
                    round.stored ? "stored" : "NOT stored", round.seconds, round.attempts, round.guestRate);
        std::fflush(stdout);
        done.push_back(round);
    };

    if (form == Before::pushedOut) {
        std::printf("%d guest addresses, one connection each, connecting again 0.1 s after each close; a new "
                    "camera whose silent connection was closed to make room tries every 0.5 s\n",
                    guestAddresses);
        for (int r = 0; r < rounds; ++r)
            report(r, pushedOut(guestAddresses, photo, QStringLiteral("DSC_%1.JPG").arg(r, 4, 10, QLatin1Char('0'))));
    } else {
        std::printf("%d guest addresses, one connection each; a camera that is turned away tries again at once%s\n",
                    guestAddresses,
                    form == Before::turnedAway               ? "; the camera was turned away just before"
                        : form == Before::turnedAwayBeforeUser ? "; a new camera, turned away before its first USER"
                                                               : "");
        churn(form, guestAddresses, rounds, photo, report);
    }

    std::vector<double> times;
    int stored = 0, inTime = 0;
    for (const Round& r : done) {
        times.push_back(r.seconds);
        stored += r.stored ? 1 : 0;
        inTime += r.stored && r.seconds < kTargetSeconds ? 1 : 0;
    }
    std::sort(times.begin(), times.end());
    std::printf("stored %d of %d, %d within %.0f s; login and store: median %.3f s, slowest %.3f s\n", stored,
                int(done.size()), inTime, kTargetSeconds, times[times.size() / 2], times.back());
    return stored == int(done.size()) ? 0 : 1;
}
