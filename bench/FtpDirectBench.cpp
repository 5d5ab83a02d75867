// Direct route: for a 24-megapixel JPEG, the time from the end of STOR (last
// byte sent, data connection closed) to the camera's reply and to the
// resized photo and its thumbnail being on disk, the processor time the
// whole process spends per photo, and photos per second with several
// cameras at once.
#include "BenchSupport.h"
#include "platform/GlibcHeap.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace {

// Processor time of this process so far (user and system), in seconds.
double cpuSeconds()
{
    // RUSAGE_SELF sums all threads of the process, so the camera threads count along with the
    // server. Only differences between two calls are used.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return s(usage.ru_utime) + s(usage.ru_stime);
}

// True only once both outputs exist. An upload named DSC_3.JPG is looked for as DSC_3.jpg in the
// job folder and again under thumbs, so `name` comes without its extension.
bool resized(const QString& job, const QString& name)
{
    return QFileInfo::exists(job + "/" + name + ".jpg") && QFileInfo::exists(job + "/thumbs/" + name + ".jpg");
}

// Waits (looking every 5 ms) until the photo and its thumbnail are on disk.
void waitResized(const QString& job, const QString& name)
{
    const auto limit = bench::Clock::now() + std::chrono::seconds(60);
    while (!resized(job, name)) {
        // Giving up only prints a message and returns, so the caller still records the time: a
        // photo that never appears enters the figures as a little over 60,000 ms.
        if (bench::Clock::now() > limit) {
            std::fprintf(stderr, "missing output for %s\n", qPrintable(name));
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Takes a copy because sorting would otherwise reorder the caller's samples. `v` must not be
// empty. With an even count this is the upper of the two middle values: for 10 samples, index 5,
// the sixth smallest.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    GlibcHeap::useOneArena(); // as the application does
    QCoreApplication app(argc, argv);
    const QByteArray jpeg = bench::photo(6000, 4000);
    std::printf("Direct route, 24 MP JPEG of %.1f MB, %d cores\n", jpeg.size() / 1048576.0, QThread::idealThreadCount());

    {
        constexpr int kPhotos = 10;
        bench::Server server(FTPRoute::direct);
        const QString job = server.home() + "/Pictures/Vorbel_OUT/Bench";
        std::vector<double> replies;
        std::vector<double> onDisk;
        // Read after the server is constructed, so its start-up is not charged to the photos.
        const double cpu0 = cpuSeconds();
        bench::runParallel(1, [&](int) {
            bench::Camera camera(server.port(), server.ftp().password());
            for (int i = 0; i < kPhotos; ++i) {
                bench::Clock::time_point sent;
                const QString name = QStringLiteral("DSC_%1").arg(i);
                camera.upload(name + ".JPG", jpeg, &sent);
                // `sent` is filled in by upload() at the end of the data, so the time elapsed once
                // upload() returns is the wait for the reply. The same `sent` is used again below,
                // which makes the on-disk figure include that wait.
                replies.push_back(bench::seconds(sent) * 1000);
                // Holding back the next upload until this photo is on disk keeps photos from
                // overlapping, so each sample is the latency of one photo alone.
                waitResized(job, name);
                onDisk.push_back(bench::seconds(sent) * 1000);
            }
        });
        const double cpu = cpuSeconds() - cpu0;
        std::printf("end of STOR -> camera's reply: median %.0f ms, max %.0f ms (%d photos, one at a time)\n",
                    median(replies), *std::max_element(replies.begin(), replies.end()), kPhotos);
        std::printf("end of STOR -> photo and thumbnail on disk: median %.0f ms, min %.0f ms, max %.0f ms\n",
                    median(onDisk), *std::min_element(onDisk.begin(), onDisk.end()),
                    *std::max_element(onDisk.begin(), onDisk.end()));
        std::printf("processor time per photo (whole process, camera included): %.0f ms\n", cpu * 1000 / kPhotos);
    }

    for (int cameras : {1, 4}) {
        constexpr int kPerCamera = 10;
        bench::Server server(FTPRoute::direct);
        const QString job = server.home() + "/Pictures/Vorbel_OUT/Bench";
        bench::idle(1);
        const double idleMB = bench::residentMB();
        // The peak belongs to the whole process, so without this reset the earlier measurements
        // would show up in this round's maximum.
        bench::resetPeakResident();
        const auto t0 = bench::Clock::now();
        const double cpu0 = cpuSeconds();
        // Each camera sends all its photos before it looks for any output, so sending is not held
        // up by resizing. The clock is read after every camera has seen its last photo, or given
        // up on it.
        bench::runParallel(cameras, [&](int index) {
            bench::Camera camera(server.port(), server.ftp().password());
            for (int i = 0; i < kPerCamera; ++i)
                camera.upload(QStringLiteral("C%1_%2.JPG").arg(index).arg(i), jpeg);
            for (int i = 0; i < kPerCamera; ++i)
                waitResized(job, QStringLiteral("C%1_%2").arg(index).arg(i));
        });
        const double s = bench::seconds(t0);
        const double cpu = cpuSeconds() - cpu0;
        // With 4 cameras there are 40 photos: 20 s elapsed gives 2.00 photos/s, and 60 s of
        // processor time gives 1500 ms per photo.
        std::printf("%d camera(s) sending at once: %.2f photos/s resized (%d photos in %.1f s), %.0f ms processor "
                    "time per photo\n",
                    cameras, cameras * kPerCamera / s, cameras * kPerCamera, s, cpu * 1000 / (cameras * kPerCamera));
        // Has to be read before the 20 s idle below, which is there to show how much memory is
        // given back after the burst.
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
