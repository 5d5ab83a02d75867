// The FTP page model's work per redraw (the snapshot and the camera rows,
// built at least every 5 s on the main thread) and one thumbnail of a
// 24-megapixel photo (on the thumbnail queue).
#include "cameras/FTPCameraBook.h"
#include "cameras/FTPPageAdapter.h"
#include "cameras/FTPThumbCache.h"
#include "cameras/FTPThumbMaker.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A fixed moment instead of the current time, so the ages of uploads and events are the same in
// each run.
const QDateTime kNow(QDate(2026, 9, 30), QTime(14, 0));

// A busy day: three cameras, a full event list, ten thumbnails, recent uploads.
FTPPageInputs busyDay()
{
    FTPPageInputs in;
    in.now = kNow;
    in.ftp.enabled = true;
    in.ftp.portState = FTPPortState::ok;
    in.ftp.listeningPorts = {21, 2121};
    in.ftp.route = FTPRoute::direct;
    in.ftp.stats.receivedToday = 900;
    // The ledger is fed through its own login and received calls. Each camera logs in an hour
    // before kNow and sends 300 photos ten seconds apart, the last one 610 s before kNow. Three
    // cameras make the 900 set as receivedToday above; change the two together.
    FTPCameraLedger ledger;
    for (int cam = 0; cam < 3; ++cam) {
        const QString ip = QStringLiteral("192.168.1.%1").arg(20 + cam);
        ledger.login(ip, kNow.addSecs(-3600));
        for (int i = 0; i < 300; ++i)
            ledger.received(ip, 2'500'000, 12, QStringLiteral("DSC_%1.JPG").arg(i), kNow.addSecs(-3600 + i * 10));
    }
    in.ftp.cameras = ledger.cams;
    // Newest first: event 0 is at kNow and event 39 is 390 s earlier. The remainder by 3 spreads
    // them over the addresses ending in 20, 21 and 22, the same ones the ledger knows.
    for (int i = 0; i < 40; ++i) {
        FTPEvent e;
        e.kind = FTPEventKind::upload;
        e.time = kNow.addSecs(-i * 10);
        e.ip = QStringLiteral("192.168.1.%1").arg(20 + i % 3);
        e.detail = QStringLiteral("DSC_%1.JPG · 2441 KB · 12.0 วิ · 203 KB/วิ").arg(i);
        in.ftp.events.append(e);
    }
    for (int i = 0; i < 10; ++i)
        in.thumbItems.append({QStringLiteral("DSC_%1.JPG").arg(i), kNow.addSecs(-i * 10), std::nullopt,
                              QStringLiteral("192.168.1.%1").arg(20 + i % 3), std::nullopt});
    for (int i = 0; i < 20; ++i)
        in.recentUploads.append(Upload{"Job", QStringLiteral("DSC_%1.jpg").arg(i), ""});
    return in;
}

// The registry after a sync of the busy day.
struct BusyRegistry {
    // Member order matters: the settings file lies in dir, the book is built from settings, and
    // the inputs exist before the constructor body syncs the book with them. Destruction runs in
    // reverse, so the directory goes last.
    QTemporaryDir dir;
    SettingsStore settings{dir.filePath("settings.json")};
    FTPCameraBook book{settings, kNow};
    FTPPageInputs in = busyDay();
    BusyRegistry() { book.sync(in.ftp.cameras, kNow); }
};

void PageSnapshot(benchmark::State& state)
{
    // Built outside the timed loop, so neither filling the ledger nor the sync counts.
    // DoNotOptimize keeps the compiler from dropping the unused result.
    BusyRegistry r;
    for (auto _ : state)
        benchmark::DoNotOptimize(FTPPageAdapter::make(r.in, r.book, r.settings));
}
BENCHMARK(PageSnapshot)->Unit(benchmark::kMicrosecond);

void CameraRows(benchmark::State& state)
{
    // A registry of its own, so this measurement does not depend on whether PageSnapshot ran
    // before it.
    BusyRegistry r;
    for (auto _ : state)
        benchmark::DoNotOptimize(r.book.rows(r.in.ftp.cameras, kNow));
}
BENCHMARK(CameraRows)->Unit(benchmark::kMicrosecond);

void Thumbnail24MP(benchmark::State& state)
{
    QTemporaryDir dir;
    // The pixels start uninitialised; the gradient below covers the full rectangle before the
    // image is saved.
    QImage photo(6000, 4000, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient gradient(0, 0, 6000, 4000);
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(photo.rect(), gradient);
    // Painting has to end before save reads the image.
    painter.end();
    const QString src = dir.filePath("DSC_0001.JPG");
    photo.save(src, "JPEG", 90);
    const QString dst = dir.filePath("thumbs/t.jpg");
    // Drawing and encoding the source happen once, before timing starts. Each iteration works from
    // the same file and targets the same thumbnail path.
    for (auto _ : state)
        benchmark::DoNotOptimize(FTPThumbMaker::make(src, dst, dir.filePath("thumbs"), false));
}
BENCHMARK(Thumbnail24MP)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Takes the library's own flags out of argc and argv, so it has to come before the benchmarks
    // are run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
