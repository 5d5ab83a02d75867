// Upload throughput and latency of the photo uploader against the fake
// studio back end on loopback (the back end on a thread of its own):
//   - photos and bytes per second for 200 photos of 3 MB with 1, 4 and 8
//     transfers, thumbnails made and sent as in the application, and again
//     with each thumbnail already beside its photo (as the direct route
//     leaves them);
//   - the time from a photo appearing in the output folder (its file closed)
//     to its "Copied (new)" line, with the pass started at once and no
//     minimum age (the auto-send loop adds its own wait and tick).
// upload_pass_bench measures what a pass costs as the photos already sent grow.
// Waits run an event loop. Prints its figures; run by hand from the release
// build.
//   uploader_bench --photo PATH     only writes the photo it sends (and its
//                                   thumbnail beside it, PATH.thumb.jpg) for a
//                                   peer to send the same bytes
//   uploader_bench --uploads        stops after the throughput figures
//   uploader_bench --studio URL --key KEY (--transfers N [--thumbs-beside] | --single)
//                                   sends to a studio running elsewhere (the
//                                   fake-studio program, fresh for each run):
//                                   the throughput with N transfers, printing
//                                   first "ready at US" (microseconds since the
//                                   epoch) when the photos are in the folder and
//                                   the pass starts; or one photo request alone
#include "web/QtThumbMaker.h"
#include "web/WebAPI.h"
#include "web/WebUploader.h"

#include "UploaderBenchSupport.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <chrono>

namespace {

// A camera-like JPEG of about `bytes`: fine noise over a gradient.
QByteArray cameraJpeg(qint64 bytes)
{
    QImage image(3000, 2000, QImage::Format_RGB32);
    QRandomGenerator rng(7);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int n = int(rng.bounded(80));
            line[x] = qRgb((x / 11 + n) & 255, (y / 7 + n) & 255, (x + y + n) / 17 & 255);
        }
    }
    QByteArray out;
    for (int q = 95; q >= 40; q -= 5) {
        out.clear();
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", q);
        if (out.size() <= bytes * 1.15)
            break;
    }
    return out;
}

constexpr int kPhotos = 200;

// The thumbnail the uploader makes of `photo` (480 pixels, quality 70).
QByteArray thumbnailOf(const QString& photo)
{
    const QtThumbMaker maker;
    return maker.encode(maker.decode(photo, 480), 70);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Median ms of one request of the client alone: the photo's upload.
double singleRequestMs(WebAPI& api, const QByteArray& photo)
{
    const CreatedEvent e = await(api.createEventDetailed(QStringLiteral("Bare"), QStringLiteral("1 January 2026"))).value();
    const QString md5 = WebUploader::md5(photo);
    QList<double> ms;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer t;
        t.start();
        await(api.upload(e.meta.code, QStringLiteral("bare%1.jpg").arg(i), photo, md5, 0, false));
        ms.append(double(t.nsecsElapsed()) / 1e6);
    }
    return median(ms);
}

// One pass sending kPhotos photos from a fresh folder with `transfers` at once.
// `thumb` given: each photo has it beside it in "thumbs/", as the direct
// route leaves them, so the uploader sends it as it is.
void throughput(WebAPI& api, const QByteArray& photo, const QByteArray& thumb, int transfers, bool printReady,
                QTextStream& out)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QTemporaryDir home;
    const AppPaths paths = AppPaths::underHome(home.path());
    for (int i = 0; i < kPhotos; ++i) {
        const QString name = QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0'));
        writePhoto(paths.vorbelOut() + QStringLiteral("/Bench/") + name, photo, now.addSecs(-600 + i));
        if (!thumb.isEmpty())
            writePhoto(paths.vorbelOut() + QStringLiteral("/Bench/thumbs/") + name, thumb, now);
    }
    WebUploader uploader(api, UploaderConfig(paths, [] { return QDateTime::currentDateTimeUtc(); }, now.addDays(-1)));
    PassRequest request;
    request.roots = {paths.vorbelOut()};
    request.minAge = 0;
    request.transfers = transfers;
    if (printReady) {
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch());
        out << "ready at " << qlonglong(us.count()) << "\n";
    }
    QElapsedTimer t;
    t.start();
    const PassResult r = await(uploader.pass(request));
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    out << QString::asprintf("transfers %d: %d photos in %.2f s = %.1f photos/s, %.1f MB/s of photos (thumbnails %s and sent too)%s\n",
                             transfers, r.uploaded, seconds, r.uploaded / seconds, r.uploaded * double(photo.size()) / seconds / 1e6,
                             thumb.isEmpty() ? "made" : "beside the photos", r.error.isEmpty() ? "" : " ERROR");
    out.flush();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption photoOption(QStringLiteral("photo"), QStringLiteral("Only write the photo and its thumbnail."), QStringLiteral("PATH"));
    const QCommandLineOption uploadsOption(QStringLiteral("uploads"), QStringLiteral("Stop after the throughput figures."));
    const QCommandLineOption studioOption(QStringLiteral("studio"), QStringLiteral("A running studio's address."), QStringLiteral("URL"));
    const QCommandLineOption keyOption(QStringLiteral("key"), QStringLiteral("Its studio key."), QStringLiteral("KEY"));
    const QCommandLineOption transfersOption(QStringLiteral("transfers"), QStringLiteral("With --studio: one pass with N transfers."), QStringLiteral("N"));
    const QCommandLineOption besideOption(QStringLiteral("thumbs-beside"),
                                          QStringLiteral("With --transfers: each photo's thumbnail lies beside it."));
    const QCommandLineOption singleOption(QStringLiteral("single"), QStringLiteral("With --studio: one photo request alone."));
    parser.addOptions({photoOption, uploadsOption, studioOption, keyOption, transfersOption, besideOption, singleOption});
    parser.process(app);

    QTextStream out(stdout);
    const QByteArray photo = cameraJpeg(3 * 1000 * 1000);
    QByteArray thumbnail;
    {
        QTemporaryDir dir;
        writePhoto(dir.filePath(QStringLiteral("p.jpg")), photo, QDateTime::currentDateTimeUtc());
        thumbnail = thumbnailOf(dir.filePath(QStringLiteral("p.jpg")));
    }
    if (parser.isSet(photoOption)) {
        // The photo and its thumbnail as files, for a peer to send the same bytes.
        const QString path = parser.value(photoOption);
        writePhoto(path, photo, QDateTime::currentDateTimeUtc());
        return writeFile(path + QStringLiteral(".thumb.jpg"), thumbnailOf(path)) ? 0 : 1;
    }
    if (parser.isSet(studioOption)) {
        const std::unique_ptr<WebAPI> client = benchApi(QUrl(parser.value(studioOption)), parser.value(keyOption));
        WebAPI& api = *client;
        if (parser.isSet(singleOption))
            out << QString::asprintf("one photo upload request alone: median %.1f ms\n", singleRequestMs(api, photo));
        else
            throughput(api, photo, parser.isSet(besideOption) ? thumbnail : QByteArray(),
                       parser.value(transfersOption).toInt(), true, out);
        return 0;
    }
    const bool uploadsOnly = parser.isSet(uploadsOption);
    out << "photo: " << photo.size() << " bytes, 3000x2000 JPEG; " << kPhotos << " photos\n";
    {
        // What one thumbnail costs on its own (decoded scaled, written at quality 70).
        QTemporaryDir dir;
        writePhoto(dir.filePath(QStringLiteral("p.jpg")), photo, QDateTime::currentDateTimeUtc());
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < 20; ++i)
            writeFile(dir.filePath(QStringLiteral("t.jpg")), thumbnailOf(dir.filePath(QStringLiteral("p.jpg"))));
        out << QString::asprintf("one thumbnail alone: %.1f ms\n", double(t.nsecsElapsed()) / 1e6 / 20);
    }

    Studio studio;
    const std::unique_ptr<WebAPI> client = benchApi(studio.studio->base(), studio.studio->studioKey);
    WebAPI& api = *client;
    // One request of the client alone, for comparison.
    out << QString::asprintf("one photo upload request alone: median %.1f ms\n", singleRequestMs(api, photo));

    for (const QByteArray& beside : {QByteArray(), thumbnail}) {
        for (int transfers : {1, 4, 8}) {
            studio.clear();
            throughput(api, photo, beside, transfers, false, out);
        }
    }
    if (uploadsOnly)
        return 0;

    // Latency: one photo at a time into an idle uploader.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    {
        QTemporaryDir home;
        const AppPaths paths = AppPaths::underHome(home.path());
        studio.clear();
        WebUploader uploader(api, UploaderConfig(paths, [] { return QDateTime::currentDateTimeUtc(); }, now.addDays(-1)));
        PassRequest request;
        request.roots = {paths.vorbelOut()};
        request.minAge = 0;
        request.transfers = 4;
        writePhoto(paths.vorbelOut() + QStringLiteral("/Live/warm.jpg"), photo, now.addSecs(-60));
        await(uploader.pass(request)); // the event exists from here on
        QList<double> ms;
        for (int i = 0; i < 30; ++i) {
            const QString name = QStringLiteral("live%1.jpg").arg(i);
            QElapsedTimer t;
            t.start();
            writePhoto(paths.vorbelOut() + QStringLiteral("/Live/") + name, photo, QDateTime::currentDateTimeUtc().addSecs(-1));
            // The photo's full upload is recorded before the session count
            // grows and the snapshot is published.
            const int sent = uploader.current().uploadedSession;
            QEventLoop loop;
            QObject::connect(&uploader, &WebUploader::changed, &loop, [&] {
                if (uploader.current().uploadedSession > sent)
                    loop.quit();
            });
            const QFuture<PassResult> pass = uploader.pass(request);
            loop.exec();
            ms.append(double(t.nsecsElapsed()) / 1e6);
            await(pass);
        }
        std::sort(ms.begin(), ms.end());
        out << QString::asprintf("photo in folder -> \"Copied (new)\": median %.1f ms, 90th %.1f ms, worst %.1f ms (%lld photos)\n",
                                 ms[ms.size() / 2], ms[int(ms.size() * 0.9)], ms.last(), qlonglong(ms.size()));
    }
    return 0;
}
