// The cost of the uploader's passes as the photos already sent grow: a job
// of 100, 1,000 and 10,000 photos that the ledger and the fake studio (on a
// thread of its own) already hold, and per round
//   - a pass with nothing new,
//   - the pending count the web runtime asks for after it,
//   - a pass with one new photo (which it sends, thumbnail included).
// Prints medians; run by hand from the release build.
// `upload_pass_bench SENT [ROUNDS]` measures one job size only (for a profiler).
#include "web/WebAPI.h"
#include "web/WebUploader.h"

#include "UploaderBenchSupport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <QTextStream>

#include <optional>

namespace {

void save(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
}

QByteArray smallJpeg()
{
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(qRgb(40, 90, 60));
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return out;
}

struct Figures {
    double idle = 0;
    double count = 0;
    double oneNew = 0;
};

Figures measure(Studio& studio, WebAPI& api, int sent, int rounds, QTextStream& out)
{
    QTemporaryDir home;
    const AppPaths paths = AppPaths::underHome(home.path());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString code = QStringLiteral("pass%1").arg(sent);
    const QString folder = QStringLiteral("Pass%1").arg(sent);
    const QString job = paths.vorbelOut() + QLatin1Char('/') + folder + QLatin1Char('/');
    const QDateTime old = now.addSecs(-3600);
    const QString mtime = QString::number(double(old.toMSecsSinceEpoch()) / 1000.0, 'f', 3);
    const QByteArray bytes(1000, 'x');
    QString ledger;
    QMap<QString, FakeStudio::Photo> web;
    for (int i = 0; i < sent; ++i) {
        const QString name = QStringLiteral("S_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        writePhoto(job + name, bytes, old);
        ledger += name + QStringLiteral("\t1000\t") + mtime + QStringLiteral("\t-\t2026-01-01T00:00:00Z\t2026-01-01T00:00:00Z\n");
        web.insert(name, FakeStudio::Photo{name, bytes, {}, {}, QStringLiteral("2026-01-01T00:00:00Z")});
    }
    save(paths.webState() + QStringLiteral("/ledger/") + code + QStringLiteral(".tsv"), ledger.toUtf8());
    save(paths.webState() + QStringLiteral("/jobs.tsv"), (folder + QLatin1Char('\t') + code + QStringLiteral("\t2026-01-01T00:00:00Z\n")).toUtf8());
    QMetaObject::invokeMethod(studio.studio, [&] { studio.studio->addEvent(folder, code).photos = web; }, Qt::BlockingQueuedConnection);

    WebUploader uploader(api, UploaderConfig(paths, [] { return QDateTime::currentDateTimeUtc(); }, now.addDays(-1)));
    PassRequest request;
    request.roots = {paths.vorbelOut()};
    request.minAge = 0;
    request.transfers = 4;
    await(uploader.pass(request)); // the first pass compares the event with the web
    const QByteArray photo = smallJpeg();
    QList<double> idle;
    QList<double> count;
    QList<double> oneNew;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        await(uploader.pass(request));
        idle.append(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        await(uploader.pendingCount(request.roots, 0));
        count.append(double(t.nsecsElapsed()) / 1e6);
        writePhoto(job + QStringLiteral("N_%1.jpg").arg(i), photo, QDateTime::currentDateTimeUtc().addSecs(-1));
        t.restart();
        const PassResult r = await(uploader.pass(request));
        oneNew.append(double(t.nsecsElapsed()) / 1e6);
        if (r.uploaded != 1)
            out << "ERROR: a pass with one new photo sent " << r.uploaded << "\n";
    }
    return Figures{median(idle), median(count), median(oneNew)};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QList<int> sizes{100, 1000, 10000};
    int rounds = 15;
    if (argc >= 2)
        sizes = {QByteArray(argv[1]).toInt()};
    if (argc >= 3)
        rounds = QByteArray(argv[2]).toInt();

    Studio studio;
    const std::unique_ptr<WebAPI> client = benchApi(studio.studio->base(), studio.studio->studioKey);
    WebAPI& api = *client;

    out << "photos sent | pass, nothing new | pending count | pass, one new photo (ms, medians of " << rounds << ")\n";
    std::optional<Figures> first;
    for (int sent : sizes) {
        const Figures f = measure(studio, api, sent, rounds, out);
        if (!first)
            first = f;
        out << QString::asprintf("%11d | %17.2f | %13.2f | %19.2f   (one new photo: %.2fx the %d-photo job)\n", sent, f.idle, f.count,
                                 f.oneNew, f.oneNew / first->oneNew, sizes.first());
        out.flush();
    }
    return 0;
}
