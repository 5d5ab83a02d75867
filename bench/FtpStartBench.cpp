// Process start to the FTP port accepting: starts the built application
// (offscreen, a fresh home with the FTP server switched on, no session bus)
// and times how long after the start a connection to port 2121 succeeds.
// Several rounds; prints each and the median.
//
//   ftp_start_bench [PROGRAM] [ROUNDS]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr quint16 kPort = 2121;

// The kernel completes a loopback handshake as soon as the port listens, so success marks the
// listening socket, not a greeting from the server. A refused attempt returns at once, which keeps
// polling cheap.
bool accepting()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(kPort);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
}

// Milliseconds from the start to the port accepting; -1 when it never did.
qint64 round(const QString& program)
{
    // A new home for each round, so that no round starts faster on files an earlier one left
    // behind. It is declared before the process object and so is deleted after it.
    QTemporaryDir home;
    const QString config = home.path() + QStringLiteral("/.config/VORBEL VI VADI");
    QDir().mkpath(config);
    QFile settings(config + QStringLiteral("/settings.json"));
    if (!settings.open(QIODevice::WriteOnly))
        return -1;
    settings.write(R"({"ftpEnabled": true, "enabled": false})");
    // Closing writes out the buffered text, so the settings are complete on disk before the
    // program starts.
    settings.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    // These would take precedence over HOME and lead the program to the real user's directories.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/vorbel-bench-bus"));
    // Chromium refuses to run as root with its sandbox on.
    if (getuid() == 0)
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    QProcess app;
    app.setProcessEnvironment(env);
    app.setStandardOutputFile(QProcess::nullDevice());
    app.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    // Started before the process, so that its creation and loading count too.
    clock.start();
    app.start(program, {});
    qint64 ms = -1;
    while (clock.elapsed() < 30'000 && app.state() != QProcess::NotRunning) {
        if (accepting()) {
            ms = clock.elapsed();
            break;
        }
        // The pause sets the resolution: a reading is late by roughly half a millisecond at most.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    app.terminate();
    // The process has to be gone before the next round, or its port would answer for the new one.
    // It gets 15 s to quit by itself, then is killed and waited for.
    if (!app.waitForFinished(15'000))
        app.kill();
    app.waitForFinished();
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    const QString program = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(VORBEL_APP_BINARY);
    // Text that is not a number becomes 0 and so one round, which keeps the median below from
    // reading an empty list.
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 7;
    // Another listener would answer the first attempt of each round, and the time printed would
    // not be the program's.
    if (accepting()) {
        std::printf("port %d is already in use on this computer: stop what holds it first\n", kPort);
        return 1;
    }
    std::vector<qint64> times;
    for (int i = 0; i < rounds; ++i) {
        const qint64 ms = round(program);
        std::printf("round %d: start to port %d accepting: %lld ms\n", i + 1, kPort, static_cast<long long>(ms));
        std::fflush(stdout);
        if (ms < 0)
            return 1;
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    // With 7 rounds this is the fourth fastest; with an even number, such as 4, it is the slower
    // of the middle two.
    std::printf("median: %lld ms (best %lld, worst %lld)\n", static_cast<long long>(times[times.size() / 2]),
                static_cast<long long>(times.front()), static_cast<long long>(times.back()));
    return 0;
}
