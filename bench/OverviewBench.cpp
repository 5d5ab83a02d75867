// The overview's per-second redraw on a busy day: one snapshot from the live
// values of 4 cameras, 2,000 photos sent today and 40 cached thumbnails, and
// the QR image of a guest link. Prints the median of 100 runs of each.
#include "cameras/FTPCameraBook.h"
#include "ftp/FTPCameraLedger.h"
#include "platform/SettingsStore.h"
#include "status/OverviewAdapter.h"
#include "status/OverviewModel.h"
#include "status/QRCode.h"
#include "status/ThumbStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Times each run by itself and sorts the times. The number of runs is even, so the median is the
// mean of the 50th and 51st: 0.40 and 0.42 ms give 0.41. The two indices depend on the 100 in the
// loop and must change with it.
template <typename F>
double medianMs(F&& run)
{
    std::vector<double> ms;
    for (int i = 0; i < 100; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return (ms[49] + ms[50]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    SettingsStore settings(dir.path() + QStringLiteral("/settings.json"));
    // A fixed moment, also handed to the model and the thumbnail store as their clock, so that
    // each run sees the same day. Its hour, 14, is the one filled in the hourly figures below.
    const QDateTime now(QDate(2026, 9, 30), QTime(14, 40, 31));
    FTPCameraBook book(settings, now);

    // Four cameras with a day's receiving behind them.
    FTPCameraLedger ledger;
    for (int c = 0; c < 4; ++c) {
        const QString ip = QStringLiteral("192.168.1.%1").arg(20 + c);
        ledger.login(ip, now.addSecs(-6 * 3600));
        // 500 photos from each of 4 cameras make the 2,000 used in the other figures. At 40 s
        // apart the last comes 19,960 s after the login six hours ago, about 27 minutes before
        // now.
        for (int i = 0; i < 500; ++i)
            ledger.received(ip, 2000 * 1024, 3.0, QStringLiteral("IMG_%1.jpg").arg(i), now.addSecs(-6 * 3600 + i * 40));
    }
    FTPServerView ftp;
    ftp.enabled = true;
    ftp.portState = FTPPortState::ok;
    ftp.listeningPorts = {2121};
    ftp.primaryIP = QStringLiteral("192.168.1.2");
    ftp.cameras = ledger.cams;
    ftp.stats.receivedToday = 2000;
    ftp.stats.connectedFrom = QStringLiteral("192.168.1.20");
    ftp.stats.lastReceived = now.addSecs(-5);
    // Newest first, 30 s apart. Multiples of 5 are connections, so the 40 events hold 8 of them
    // and 32 uploads, spread in turn over the four camera addresses.
    for (int i = 0; i < 40; ++i) {
        FTPEvent e;
        e.kind = i % 5 ? FTPEventKind::upload : FTPEventKind::connect;
        e.time = now.addSecs(-i * 30);
        e.ip = QStringLiteral("192.168.1.%1").arg(20 + i % 4);
        e.detail = QStringLiteral("IMG_%1.jpg · 2150 KB · 3 วิ · 716 KB/วิ").arg(i);
        ftp.events.append(e);
    }

    OverviewInputs in;
    in.now = now;
    in.ftp = ftp;
    in.engine.running = true;
    in.engine.webURL = QStringLiteral("https://gallery.example.org");
    in.engine.folders = {dir.path() + QStringLiteral("/out")};
    in.engine.uploadedToday = 2000;
    // IMG_2000 down to IMG_1989, newest first. The thumbnails requested below start with the same
    // names.
    for (int i = 0; i < 12; ++i)
        in.engine.recentUploads.append({QStringLiteral("job"), QStringLiteral("IMG_%1.jpg").arg(2000 - i),
                                        now.addSecs(-i * 20).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"))});
    in.engine.hourly[14] = 2000;
    EventMeta current;
    current.code = QStringLiteral("abc123");
    current.folder = QStringLiteral("job");
    current.title = QStringLiteral("งานแต่ง");
    in.events.current = current;
    in.events.metasLoaded = true;
    EventStats stats;
    stats.photos = 2000;
    stats.views = 420;
    // Filed under the current event's code, the same key the later readings use.
    in.events.stats.insert(current.code, stats);
    // Given a value first, because the next two lines reach into it.
    in.runtime = OverviewRuntime{};
    in.runtime->studio = StudioInfo{};
    in.runtime->state = UploaderState::running;

    // 40 thumbnails in memory, the newest photo's preview too.
    QImage thumb(320, 213, QImage::Format_RGB32);
    thumb.fill(Qt::gray);
    // The clock and the loaders hold references to the local time and image, which must therefore
    // outlive both objects. The loaders hand back a ready image, so no photo file is needed.
    ThumbStore thumbs([&now] { return now; }, [&thumb](const QStringList&, int) { return thumb; });
    OverviewModel model([&now] { return now; }, [](const QStringList&) { return std::nullopt; },
                        [&thumb](const QStringList&, int) { return thumb; });
    for (int i = 0; i < 40; ++i)
        thumbs.image({QStringLiteral("job"), QStringLiteral("IMG_%1.jpg").arg(2000 - i), {}}, in.engine.folders);
    model.bigImage(in.engine.recentUploads.first(), in.engine.folders);
    QElapsedTimer wait;
    wait.start();
    // Requested images arrive while events are processed, so the loop runs them until all 40 are
    // in and the snapshot is timed with a full cache. After 10 s it goes on with what there is;
    // the count printed at the end shows how many that was.
    while (thumbs.size() < 40 && wait.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Ten readings for the same event, with views rising from 420 to 429.
    for (int i = 0; i < 10; ++i) {
        EventStats more = stats;
        more.views = 420 + i;
        model.noteStats({{current.code, more}}, current.code);
    }

    // Kept outside the timed call so that the row counts of the last run can be printed.
    OverviewSnapshot last;
    const double snapshot = medianMs([&] { last = OverviewAdapter::make(in, model, thumbs, book); });
    const QString link = QStringLiteral("https://gallery.example.org/e/abc123?openExternalBrowser=1");
    const double qr = medianMs([&] { (void)QRCode::matrix(link, 8); });
    const double png = medianMs([&] { (void)QRCode::png(link); });

    std::printf("overview snapshot (4 cameras, 2000 photos today, %lld thumbnails cached): median %.3f ms\n",
                (long long)thumbs.size(), snapshot);
    std::printf("QR image of a guest link, scale 8: median %.3f ms\n", qr);
    std::printf("QR PNG of a guest link, 1024 px: median %.3f ms\n", png);
    // These counts show that the timed snapshot really had content; without a camera section the
    // last one is 0.
    std::printf("(snapshot: %lld route stations, %lld feed rows, %lld camera rows)\n", (long long)last.route.size(),
                (long long)last.feed.size(), (long long)(last.camera ? last.camera->cameras.size() : 0));
    return 0;
}
