// One photo PUT alone, several ways, against a running fake studio (the one
// the curl peer uses, see bench/peers/upload-vs-curl.sh):
//   - the application's web client (WebAPI::upload through WebTransport);
//   - Qt's HTTP client bare, the body from a QByteArray, from a QIODevice,
//     and with HTTP/2 not allowed;
//   - Qt's TCP socket with a hand-written HTTP/1.1 request, the whole body
//     handed to the socket at once (what Qt's sockets can do without its
//     HTTP client's 16 KB pieces and thread hand-offs).
// Each way: one request to open the connection, then 20 on it; prints the median.
//   single_put_bench BASE KEY EVENT-CODE PHOTO
#include "web/WebAPI.h"
#include "web/WebUploader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

constexpr int kRequests = 20;

// Runs `put(i)` (which ends its own wait) once to open the connection, then
// kRequests times; the median in ms.
double medianMs(const std::function<bool(int)>& put)
{
    if (!put(0))
        return -1;
    QList<double> ms;
    for (int i = 1; i <= kRequests; ++i) {
        QElapsedTimer t;
        t.start();
        if (!put(i))
            return -1;
        ms.append(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

bool waitFor(QNetworkReply* reply)
{
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const bool ok = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    reply->deleteLater();
    return ok;
}

// The body of one HTTP/1.1 reply with a Content-Length read from `socket`; false when it broke.
bool readReply(QTcpSocket& socket)
{
    QByteArray got;
    bool done = false;
    QEventLoop loop;
    auto check = [&] {
        got += socket.readAll();
        const qsizetype headEnd = got.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const qsizetype at = got.toLower().indexOf("content-length:");
        const qsizetype end = got.indexOf("\r\n", at);
        const qsizetype length = at < 0 ? 0 : got.mid(at + 15, end - at - 15).trimmed().toLongLong();
        if (got.size() >= headEnd + 4 + length) {
            done = got.startsWith("HTTP/1.1 200");
            loop.quit();
        }
    };
    const auto ready = QObject::connect(&socket, &QTcpSocket::readyRead, &loop, check);
    const auto gone = QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(ready);
    QObject::disconnect(gone);
    return done;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc != 5) {
        QTextStream(stderr) << "usage: single_put_bench BASE KEY EVENT-CODE PHOTO\n";
        return 2;
    }
    const QUrl base(QString::fromLocal8Bit(argv[1]));
    const QString key = QString::fromLocal8Bit(argv[2]);
    const QString code = QString::fromLocal8Bit(argv[3]);
    QFile file(QString::fromLocal8Bit(argv[4]));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    const QByteArray photo = file.readAll();
    const QString md5 = WebUploader::md5(photo);
    const QString uploads = base.toString() + QStringLiteral("/api/admin/events/") + code + QStringLiteral("/upload/");

    WebAPIConfig config;
    config.base = base;
    config.device = DeviceIdentity{QStringLiteral("bench-0123456789"), QStringLiteral("Bench"), std::nullopt};
    config.captiveProbe.reset();
    // The key at hand, as the application has it once the key is read.
    WebAPI api(
        config, [key] { return QtFuture::makeReadyFuture(std::optional<QString>(key)); },
        [key](const QUrl&) { return std::optional<QString>(key); });
    const double client = medianMs([&](int i) {
        QFuture<ApiResult<qint64>> f = api.upload(code, QStringLiteral("client%1.jpg").arg(i), photo, md5, 0, false);
        QFutureWatcher<ApiResult<qint64>> watcher;
        QEventLoop loop;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(f);
        if (!f.isFinished())
            loop.exec();
        return f.result().ok();
    });

    QNetworkAccessManager nam;
    auto request = [&](const QString& name) {
        QNetworkRequest r(QUrl(uploads + name));
        r.setRawHeader("x-admin-key", key.toLatin1());
        r.setRawHeader("content-md5", md5.toLatin1());
        r.setRawHeader("content-type", "image/jpeg");
        return r;
    };
    const double bytes = medianMs([&](int i) {
        return waitFor(nam.sendCustomRequest(request(QStringLiteral("bytes%1.jpg").arg(i)), "PUT", photo));
    });
    const double device = medianMs([&](int i) {
        QBuffer body;
        body.setData(photo);
        body.open(QIODevice::ReadOnly);
        return waitFor(nam.sendCustomRequest(request(QStringLiteral("device%1.jpg").arg(i)), "PUT", &body));
    });
    const double http1 = medianMs([&](int i) {
        QNetworkRequest r = request(QStringLiteral("http1-%1.jpg").arg(i));
        r.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        return waitFor(nam.sendCustomRequest(r, "PUT", photo));
    });

    QTcpSocket socket;
    socket.connectToHost(base.host(), quint16(base.port(80)));
    if (!socket.waitForConnected(5000))
        return 1;
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    const double raw = medianMs([&](int i) {
        const QByteArray path = QUrl(uploads + QStringLiteral("socket%1.jpg").arg(i)).path(QUrl::FullyEncoded).toLatin1();
        socket.write("PUT " + path + " HTTP/1.1\r\nHost: " + base.authority().toLatin1() + "\r\nx-admin-key: " + key.toLatin1()
                     + "\r\ncontent-md5: " + md5.toLatin1() + "\r\ncontent-type: image/jpeg\r\ncontent-length: "
                     + QByteArray::number(photo.size()) + "\r\n\r\n");
        socket.write(photo);
        return readReply(socket);
    });

    out << QString::asprintf("one %lld-byte PUT, median of %d (ms): web client %.1f; Qt HTTP client: body in memory %.1f, "
                             "body from a device %.1f, HTTP/2 not allowed %.1f; Qt TCP socket, whole body at once %.1f\n",
                             qlonglong(photo.size()), kRequests, client, bytes, device, http1, raw);
    return 0;
}
