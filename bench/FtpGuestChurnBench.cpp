// A camera logging in and storing a photo while guests on the event network
// hold connections to the FTP port without logging in, each connecting again
// at once when its connection is closed:
//
//   ftp_guest_churn_bench [GUEST_ADDRESSES] [ROUNDS]
//
// The guests come from 127.0.0.10 on (64 addresses by default, one
// connection each), the camera from 127.0.0.2; a camera that is turned away
// tries again at once, for at most 60 s a round. Each round prints the time
// from the camera's first connection to its "226 Transfer complete", the
// connections it needed, and how many connections a second the guests made
// meanwhile; then the median and the slowest round.
#include "BenchSupport.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <cstdio>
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

// A guest: holds one connection, reads whatever comes, and connects again
// as soon as the server closes it.
void guest(const QString& address, quint16 port, const std::atomic<bool>& stop, std::atomic<qint64>& connections)
{
    while (!stop) {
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
QString attempt(quint16 port, const QString& password, const QByteArray& photo, const QString& name)
{
    bench::Camera camera(port, password, QStringLiteral("vorbel"), QStringLiteral("127.0.0.2"));
    if (camera.login() != QLatin1String("230 Logged in"))
        return camera.login();
    return camera.upload(name, photo);
}

struct Round {
    double seconds = 0;
    int attempts = 0;
    bool stored = false;
    double guestRate = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int guestAddresses = argc > 1 ? std::atoi(argv[1]) : 64;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 10;

    bench::Server server(FTPRoute::lightroom);
    const quint16 port = server.port();
    const QString password = server.ftp().password();
    const QByteArray photo = bench::jpegShaped(kPhotoBytes);

    std::atomic<bool> stop{false};
    std::atomic<qint64> connections{0};
    std::vector<std::thread> guests;
    for (int g = 0; g < guestAddresses; ++g)
        guests.emplace_back(guest, QStringLiteral("127.0.0.%1").arg(10 + g), port, std::cref(stop), std::ref(connections));

    std::printf("%d guest addresses, one connection each; a camera that is turned away tries again at once\n",
                guestAddresses);
    std::vector<Round> done;
    for (int r = 0; r < rounds; ++r) {
        bench::idle(kWarmUpMs / 1000.0);
        const qint64 before = connections.load();
        const auto start = Clock::now();
        const QString name = QStringLiteral("DSC_%1.JPG").arg(r, 4, 10, QLatin1Char('0'));
        Round round;
        bench::runParallel(1, [&](int) {
            while (bench::seconds(start) < kGiveUpSeconds) {
                ++round.attempts;
                if (attempt(port, password, photo, name) == QLatin1String("226 Transfer complete")) {
                    round.stored = true;
                    break;
                }
            }
            round.seconds = bench::seconds(start);
        });
        round.guestRate = double(connections.load() - before) / std::max(round.seconds, 1e-3);
        std::printf("round %2d: %s in %.3f s, %d connection(s), guests %.0f connections/s\n", r + 1,
                    round.stored ? "stored" : "NOT stored", round.seconds, round.attempts, round.guestRate);
        std::fflush(stdout);
        done.push_back(round);
    }
    stop = true;
    bench::runParallel(1, [&](int) {
        for (std::thread& t : guests)
            t.join();
    });

    std::vector<double> times;
    int stored = 0;
    for (const Round& r : done) {
        times.push_back(r.seconds);
        stored += r.stored ? 1 : 0;
    }
    std::sort(times.begin(), times.end());
    std::printf("stored %d of %d; login and store: median %.3f s, slowest %.3f s\n", stored, int(done.size()),
                times[times.size() / 2], times.back());
    return stored == int(done.size()) ? 0 : 1;
}
