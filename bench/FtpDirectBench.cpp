// Direct route: time from the end of STOR (last byte sent, data connection
// closed) to the resized photo and its thumbnail being on disk, for a
// 24-megapixel JPEG, and photos per second with several cameras at once.
#include "BenchSupport.h"
#include "platform/GlibcHeap.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    GlibcHeap::useOneArena(); // as the application does
    QCoreApplication app(argc, argv);
    const QByteArray jpeg = bench::photo(6000, 4000);
    std::printf("Direct route, 24 MP JPEG of %.1f MB, %d cores\n", jpeg.size() / 1048576.0, QThread::idealThreadCount());

    {
        bench::Server server(FTPRoute::direct);
        const QString job = server.home() + "/Pictures/Vorbel_OUT/Bench";
        std::vector<double> latencies;
        bench::runParallel(1, [&](int) {
            bench::Camera camera(server.port(), server.ftp().password());
            for (int i = 0; i < 10; ++i) {
                bench::Clock::time_point sent;
                const QString name = QStringLiteral("DSC_%1").arg(i);
                // The reply follows the resize: both files exist when it comes.
                camera.upload(name + ".JPG", jpeg, &sent);
                const double s = bench::seconds(sent);
                if (!QFileInfo::exists(job + "/" + name + ".jpg") || !QFileInfo::exists(job + "/thumbs/" + name + ".jpg"))
                    std::fprintf(stderr, "missing output for %s\n", qPrintable(name));
                latencies.push_back(s * 1000);
            }
        });
        std::sort(latencies.begin(), latencies.end());
        std::printf("end of STOR -> photo and thumbnail on disk: median %.0f ms, min %.0f ms, max %.0f ms (10 photos)\n",
                    latencies[latencies.size() / 2], latencies.front(), latencies.back());
    }

    for (int cameras : {1, 4}) {
        constexpr int kPerCamera = 10;
        bench::Server server(FTPRoute::direct);
        bench::idle(1);
        const double idleMB = bench::residentMB();
        bench::resetPeakResident();
        const auto t0 = bench::Clock::now();
        bench::runParallel(cameras, [&](int index) {
            bench::Camera camera(server.port(), server.ftp().password());
            for (int i = 0; i < kPerCamera; ++i)
                camera.upload(QStringLiteral("C%1_%2.JPG").arg(index).arg(i), jpeg);
        });
        const double s = bench::seconds(t0);
        std::printf("%d camera(s) sending at once: %.2f photos/s (%d photos in %.1f s)\n", cameras,
                    cameras * kPerCamera / s, cameras * kPerCamera, s);
        const double burstMB = bench::residentMB();
        bench::idle(20);
        std::printf("  resident memory: %.0f MB before, %.0f MB at most, %.0f MB at the end of the burst, %.0f MB 20 s "
                    "later\n",
                    idleMB, bench::peakResidentMB(), burstMB, bench::residentMB());
        QFile status("/proc/self/status");
        status.open(QIODevice::ReadOnly);
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("Rss"))
                std::printf("  %s\n", line.constData());
    }
    return 0;
}
