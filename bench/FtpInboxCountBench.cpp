// The inbox count's cost on the main thread (Lightroom route) with many
// files waiting in the inbox: the 15-second refresh, the reply after the
// last byte of a STOR (each stored photo asks for a count), and the longest
// time the event loop, which carries every FTP session, was held during a
// burst of 4 cameras. Each figure is taken with an empty inbox and with
// 5,000 files in it, in the same run.
#include "BenchSupport.h"
#include "platform/GlibcHeap.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kTicks = 20;
constexpr int kLatencyFiles = 30;
constexpr qsizetype kPhotoBytes = 1024 * 1024;
constexpr int kCameras = 4;
constexpr int kFilesPerCamera = 25;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Waits (running the event loop) until the shown count is `files`.
bool waitForCount(FTPServer& ftp, qint64 files)
{
    const auto until = bench::Clock::now() + std::chrono::seconds(10);
    while (ftp.stats().pending != files) {
        if (bench::Clock::now() > until)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

struct Figures {
    double tickMs;      // main thread inside one refresh, median
    double shownMs;     // from the refresh to the count being shown, median
    double replyMs;     // last byte of a STOR to its reply, median
    double longestHoldMs; // longest event-loop hold during the burst
};

Figures measure(int waiting, const QByteArray& photo)
{
    bench::Server server(FTPRoute::lightroom);
    const QString inbox = server.ftp().inboxDir();
    for (int i = 0; i < waiting; ++i) {
        QFile f(inbox + QStringLiteral("/W_%1.JPG").arg(i));
        f.open(QIODevice::WriteOnly);
        f.write("x");
    }
    Figures out{};

    std::vector<double> tick, shown;
    const QString extra = inbox + QStringLiteral("/EXTRA.JPG");
    for (int i = 0; i < kTicks; ++i) {
        // A change for each refresh to count: one more file, then one less.
        QFile f(extra);
        if (i % 2 == 0) {
            f.open(QIODevice::WriteOnly);
            f.write("x");
            f.close();
        } else {
            f.remove();
        }
        QElapsedTimer t;
        t.start();
        server.ftp().tick();
        tick.push_back(t.nsecsElapsed() / 1e6);
        if (!waitForCount(server.ftp(), waiting + (i % 2 == 0 ? 1 : 0)))
            std::fprintf(stderr, "count never shown\n");
        shown.push_back(t.nsecsElapsed() / 1e6);
    }
    out.tickMs = median(tick);
    out.shownMs = median(shown);

    std::vector<double> reply;
    bench::runParallel(1, [&](int) {
        bench::Camera camera(server.port(), server.ftp().password());
        for (int i = 0; i < kLatencyFiles; ++i) {
            bench::Clock::time_point sent;
            if (!camera.upload(QStringLiteral("L_%1.JPG").arg(i), photo, &sent).startsWith("226"))
                std::fprintf(stderr, "upload failed\n");
            reply.push_back(bench::seconds(sent) * 1000);
        }
    });
    out.replyMs = median(reply);

    // A zero timer runs whenever the event loop is free: the longest gap
    // between two of its runs is the longest the loop was held.
    QElapsedTimer gap;
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        out.longestHoldMs = std::max(out.longestHoldMs, gap.nsecsElapsed() / 1e6);
        gap.restart();
    });
    gap.start();
    probe.start();
    bench::runParallel(kCameras, [&](int index) {
        bench::Camera camera(server.port(), server.ftp().password());
        for (int i = 0; i < kFilesPerCamera; ++i)
            if (!camera.upload(QStringLiteral("B%1_%2.JPG").arg(index).arg(i), photo).startsWith("226"))
                std::fprintf(stderr, "upload failed\n");
    });
    probe.stop();
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    GlibcHeap::useOneArena(); // as the application does
    QCoreApplication app(argc, argv);
    const QByteArray photo = bench::jpegShaped(kPhotoBytes);
    std::printf("Inbox count on the main thread, Lightroom route, photos of 1 MB\n");
    std::printf("| files waiting | refresh, main thread (ms) | refresh to count shown (ms) | reply after last byte (ms) "
                "| longest event-loop hold, %d cameras x %d photos (ms) |\n",
                kCameras, kFilesPerCamera);
    std::printf("|---|---|---|---|---|\n");
    for (int waiting : {0, 5000}) {
        const Figures f = measure(waiting, photo);
        std::printf("| %d | %.2f | %.2f | %.2f | %.1f |\n", waiting, f.tickMs, f.shownMs, f.replyMs, f.longestHoldMs);
        std::fflush(stdout);
    }
    return 0;
}
