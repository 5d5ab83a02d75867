// The studio link at its worst, through the photo uploader and the fake
// studio on loopback (the studio on a thread of its own):
//   - one photo of 3.5 MB sent by an upload pass while the studio reads
//     16,000 bytes a second (a venue uplink held to 16 KB/s): whether it
//     arrives, in how long, in how many requests;
//   - a pass of four photos with four transfers whose first photo's reply
//     drips at 2 bytes a second (on its first attempt, or on as many as
//     --drips says): how much later the other three arrive than in the same
//     pass with a prompt reply.
// Each request's time-out is the application's own (60 s for a photo).
// Prints its figures; run by hand from the release build (about six minutes).
//   slow_link_bench [--slow | --drip] [--rate BYTES] [--photo-bytes N] [--drips N]
//   --rate 0 lets the studio read at once, for a link held outside (for
//   example by a traffic shaper on the loopback of a network namespace).
#include "web/WebUploader.h"

#include "BenchSupport.h"
#include "UploaderBenchSupport.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMutex>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

// When each photo's full upload arrived, in seconds since `clock` started.
struct Arrivals {
    QMutex lock;
    QElapsedTimer clock;
    QMap<QString, double> at;
    int requests = 0; // full-photo requests that came whole

    void note(const QString& name)
    {
        const QMutexLocker locked(&lock);
        ++requests;
        at.insert(name, double(clock.nsecsElapsed()) / 1e9);
    }
};

// The photo requests are counted and timed as the studio takes them; the
// first `drip` requests of the photo `dripping` are answered a byte every 500 ms.
void watchUploads(Studio& studio, Arrivals& arrivals, int drip, const QString& dripping = {})
{
    QMetaObject::invokeMethod(studio.studio, [&studio, &arrivals, drip, dripping] {
        auto dripped = std::make_shared<int>(drip);
        studio.studio->script(QStringLiteral("PUT"), QStringLiteral("events/*/upload/*"),
                              [&arrivals, dripped, dripping](const FakeHttpRequest& r) -> std::optional<FakeHttpReply> {
                                  arrivals.note(r.segments().last());
                                  if (*dripped <= 0 || r.segments().last() != dripping)
                                      return std::nullopt; // the studio stores it
                                  --*dripped;
                                  const QJsonObject ok{{QStringLiteral("ok"), true}, {QStringLiteral("size"), r.body.size()}};
                                  // Spaces after it keep the reply going for minutes.
                                  const QByteArray body = QJsonDocument(ok).toJson(QJsonDocument::Compact) + QByteArray(600, ' ');
                                  return FakeHttpReply::text(200, body, "application/json").dripped(500);
                              });
    }, Qt::BlockingQueuedConnection);
}

// Bytes that pass for a JPEG of `size` with the uploader (no thumbnail can be made of them).
QByteArray photoBytes(qsizetype size)
{
    QByteArray data = bench::jpegShaped(size);
    data[2] = char(0xFF);
    return data;
}

struct Pass {
    PassResult result;
    double seconds = 0;
};

Pass runPass(WebAPI& api, const QMap<QString, QByteArray>& photos, int transfers, Arrivals& arrivals)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QTemporaryDir home;
    const AppPaths paths = AppPaths::underHome(home.path());
    int i = 0;
    for (auto it = photos.cbegin(); it != photos.cend(); ++it)
        writePhoto(paths.vorbelOut() + QStringLiteral("/Slow/") + it.key(), it.value(), now.addSecs(-600 + i++));
    WebUploader uploader(api, UploaderConfig(paths, [] { return QDateTime::currentDateTimeUtc(); }, now.addDays(-1)));
    PassRequest request;
    request.roots = {paths.vorbelOut()};
    request.minAge = 0;
    request.transfers = transfers;
    arrivals.clock.start();
    Pass pass;
    pass.result = await(uploader.pass(request));
    pass.seconds = double(arrivals.clock.nsecsElapsed()) / 1e9;
    return pass;
}

void slowLink(qint64 rate, qint64 bytes, QTextStream& out)
{
    Studio studio(FakeStudio::Options{.readRate = rate});
    const std::unique_ptr<WebAPI> api = benchApi(studio.studio->base(), studio.studio->studioKey);
    Arrivals arrivals;
    watchUploads(studio, arrivals, 0);
    const Pass pass = runPass(*api, {{QStringLiteral("IMG_0001.JPG"), photoBytes(bytes)}}, 1, arrivals);
    const QMutexLocker locked(&arrivals.lock);
    out << QString::asprintf("photo of %lld bytes, studio reading %s: %s after %.1f s (%.1f KB/s), %d request(s) came whole, pass %.1f s%s\n",
                             qlonglong(bytes), rate > 0 ? qPrintable(QString::number(rate) + QStringLiteral(" B/s")) : "at once",
                             arrivals.at.contains(QStringLiteral("IMG_0001.JPG")) ? "arrived" : "NOT arrived",
                             arrivals.at.value(QStringLiteral("IMG_0001.JPG")),
                             double(bytes) / 1000.0 / std::max(0.001, arrivals.at.value(QStringLiteral("IMG_0001.JPG"))),
                             arrivals.requests, pass.seconds,
                             pass.result.error.isEmpty() ? "" : qPrintable(QStringLiteral(", error: ") + pass.result.error));
    out.flush();
}

// Seconds from the pass's start until the last of the photos after the first arrived.
double othersArrive(int drips, QTextStream& out)
{
    Studio studio;
    const std::unique_ptr<WebAPI> api = benchApi(studio.studio->base(), studio.studio->studioKey);
    Arrivals arrivals;
    QMap<QString, QByteArray> photos;
    for (int i = 1; i <= 4; ++i)
        photos.insert(QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0')), photoBytes(300'000 + i));
    watchUploads(studio, arrivals, drips, photos.firstKey());
    const Pass pass = runPass(*api, photos, 4, arrivals);
    const QMutexLocker locked(&arrivals.lock);
    double last = 0;
    for (auto it = arrivals.at.cbegin(); it != arrivals.at.cend(); ++it) {
        if (it.key() != photos.firstKey())
            last = std::max(last, it.value());
    }
    const QString replies = drips > 0 ? QStringLiteral("first photo's reply dripping at 2 B/s on %1 attempt(s)").arg(drips)
                                      : QStringLiteral("prompt replies");
    out << QString::asprintf("%s: %d photos sent, the other three in by %.2f s, pass %.2f s%s\n",
                             qPrintable(replies), pass.result.uploaded, last, pass.seconds,
                             pass.result.error.isEmpty() ? "" : qPrintable(QStringLiteral(", error: ") + pass.result.error));
    out.flush();
    return last;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.jpeg=false"));
    QCommandLineParser parser;
    const QCommandLineOption slowOption(QStringLiteral("slow"), QStringLiteral("Only the photo over the slow link."));
    const QCommandLineOption dripOption(QStringLiteral("drip"), QStringLiteral("Only the dripping reply."));
    const QCommandLineOption rateOption(QStringLiteral("rate"), QStringLiteral("Bytes a second the studio reads (0: at once)."),
                                        QStringLiteral("BYTES"), QStringLiteral("16000"));
    const QCommandLineOption bytesOption(QStringLiteral("photo-bytes"), QStringLiteral("The slow photo's size."), QStringLiteral("N"),
                                         QStringLiteral("3500000"));
    const QCommandLineOption dripsOption(QStringLiteral("drips"), QStringLiteral("Attempts of the first photo whose reply drips."),
                                         QStringLiteral("N"), QStringLiteral("1"));
    parser.addOptions({slowOption, dripOption, rateOption, bytesOption, dripsOption});
    parser.process(app);

    QTextStream out(stdout);
    const bool all = !parser.isSet(slowOption) && !parser.isSet(dripOption);
    if (all || parser.isSet(slowOption))
        slowLink(parser.value(rateOption).toLongLong(), parser.value(bytesOption).toLongLong(), out);
    if (all || parser.isSet(dripOption)) {
        const double prompt = othersArrive(0, out);
        const double dripping = othersArrive(std::max(1, parser.value(dripsOption).toInt()), out);
        out << QString::asprintf("the dripping reply delays the other photos by %.1f s\n", dripping - prompt);
    }
    return 0;
}
