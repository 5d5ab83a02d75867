// Main-thread cost of many small settings writes, as a photo burst makes
// them: per received photo the two FTP flags (unchanged after the first) and
// one value that does change. Measured on an idle disk, then while four
// "cameras" write and sync data to the same disk.
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kPhotos = 2000;
constexpr int kCameras = 4;

struct Figures {
    double medianUs;
    double worstUs;
};

Figures measure(SettingsStore& store)
{
    std::vector<double> perPhoto;
    perPhoto.reserve(kPhotos);
    for (int i = 0; i < kPhotos; ++i) {
        QElapsedTimer t;
        t.start();
        store.setValue(QStringLiteral("ftpEverReceived"), true);
        store.setValue(QStringLiteral("ftpLastReceivedRoute"), QStringLiteral("direct"));
        store.setValue(QStringLiteral("photosSeen"), i);
        perPhoto.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    std::sort(perPhoto.begin(), perPhoto.end());
    return {perPhoto[perPhoto.size() / 2], perPhoto.back()};
}

// Writes 4 MB blocks and syncs them, like a camera's photos landing on disk.
void cameraLoad(const QString& path, const std::atomic<bool>& stop)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    const QByteArray block(4 * 1024 * 1024, 'x');
    while (!stop) {
        f.write(block);
        f.flush();
        fdatasync(f.handle());
        if (f.size() > 256 * 1024 * 1024)
            f.resize(0);
    }
}

void report(const char* what, const Figures& f)
{
    std::printf("%-28s median %8.1f us  worst %9.1f us per photo\n", what, f.medianUs, f.worstUs);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    {
        SettingsStore store(dir.path() + QStringLiteral("/settings.json"));
        QElapsedTimer total;
        total.start();
        report("idle disk:", measure(store));
        store.flush();
        std::printf("%-28s %lld ms for %d photos, flushed\n", "", qint64(total.elapsed()), kPhotos);
    }
    {
        SettingsStore store(dir.path() + QStringLiteral("/settings-busy.json"));
        std::atomic<bool> stop{false};
        std::vector<std::thread> cameras;
        for (int i = 0; i < kCameras; ++i)
            cameras.emplace_back(cameraLoad, dir.path() + QStringLiteral("/camera-%1.bin").arg(i), std::cref(stop));
        report("4 cameras writing:", measure(store));
        stop = true;
        for (std::thread& c : cameras)
            c.join();
    }
    return 0;
}
