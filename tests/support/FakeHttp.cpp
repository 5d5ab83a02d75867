#include "FakeHttp.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>

#include <sys/socket.h>

namespace {

// Nothing a test sends comes near this; it keeps a runaway client from
// filling the memory of a long-running fake.
constexpr qsizetype kMaxRequestBytes = 512LL * 1024 * 1024;

// A connection read at a set rate takes its share this often, and may take
// up to this many ticks' worth at once after a late one.
constexpr int kReadTickMs = 50;
constexpr int kReadBurstTicks = 4;
// The system's receive buffer of such a connection: what the client's
// writes may get ahead of the reading.
constexpr int kSlowReceiveBuffer = 4096;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 307: return "Temporary Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 415: return "Unsupported Media Type";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

QStringList FakeHttpRequest::segments() const
{
    QStringList out;
    const QList<QByteArray> parts = rawPath.split('/');
    for (const QByteArray& part : parts) {
        if (!part.isEmpty())
            out << QString::fromUtf8(QByteArray::fromPercentEncoding(part));
    }
    return out;
}

FakeHttpReply FakeHttpReply::json(int status, const QJsonObject& object)
{
    return text(status, QJsonDocument(object).toJson(QJsonDocument::Compact), "application/json");
}

FakeHttpReply FakeHttpReply::text(int status, const QByteArray& body, const QByteArray& contentType)
{
    FakeHttpReply r;
    r.status = status;
    r.body = body;
    r.headers << qMakePair(QByteArray("Content-Type"), contentType);
    return r;
}

FakeHttpReply FakeHttpReply::redirect(int status, const QByteArray& location)
{
    FakeHttpReply r = text(status, "<html><body>Moved</body></html>");
    r.headers << qMakePair(QByteArray("Location"), location);
    return r;
}

FakeHttpReply FakeHttpReply::dropped()
{
    FakeHttpReply r;
    r.kind = Kind::drop;
    return r;
}

FakeHttpReply FakeHttpReply::hanging()
{
    FakeHttpReply r;
    r.kind = Kind::hang;
    return r;
}

FakeHttpReply FakeHttpReply::delayed(int ms) const
{
    FakeHttpReply r = *this;
    r.delayMs = ms;
    return r;
}

FakeHttpReply FakeHttpReply::dripped(int ms) const
{
    FakeHttpReply r = *this;
    r.dripMs = ms;
    return r;
}

// One client connection: parses requests one after the other and answers
// each before reading the next. On a thread of its own, it hands each
// request to the server's thread and takes the reply back.
class FakeHttpServer::Connection : public QObject {
public:
    Connection(QTcpSocket* socket, FakeHttpServer* server)
        : m_socket(socket)
        , m_server(server)
        , m_rate(server->m_readRate)
    {
        m_socket->setParent(this);
        connect(m_socket, &QTcpSocket::readyRead, this, &Connection::readMore);
        if (m_rate > 0) {
            // The socket holds no more than a burst; the rest waits in the
            // system, whose small buffer holds the client back. The share
            // grows with the time that passed, however late a tick comes.
            const qint64 burst = std::max<qint64>(1, m_rate * kReadTickMs * kReadBurstTicks / 1000);
            m_socket->setReadBufferSize(burst);
            m_sinceShare.start();
            auto* tick = new QTimer(this);
            tick->setTimerType(Qt::PreciseTimer);
            connect(tick, &QTimer::timeout, this, [this, burst] {
                m_left = std::min(burst, m_left + m_rate * m_sinceShare.restart() / 1000);
                readMore();
            });
            tick->start(kReadTickMs);
        }
    }

    // Takes what came before it was connected; on the connection's thread.
    void start() { readMore(); }
    void close() { m_socket->abort(); }

private:
    void readMore()
    {
        // Straight into the buffer, which a known body length has sized already.
        const qsizetype had = m_buffer.size();
        qint64 available = m_socket->bytesAvailable();
        if (m_rate > 0) {
            available = std::min(available, m_left);
            m_left -= available;
        }
        if (had + available > kMaxRequestBytes) {
            m_socket->abort();
            return;
        }
        m_buffer.resize(had + available);
        m_buffer.resize(had + qMax<qint64>(0, m_socket->read(m_buffer.data() + had, available)));
        while (!m_busy) {
            FakeHttpRequest request;
            const qsizetype used = parse(request);
            if (used <= 0) {
                if (used < 0)
                    m_socket->abort();
                return;
            }
            request.whole = std::chrono::system_clock::now();
            m_buffer.remove(0, used); // the front only moves: nothing is copied
            m_busy = true;
            if (request.hasHeader("content-md5"))
                request.bodyMd5 = QCryptographicHash::hash(request.body, QCryptographicHash::Md5).toBase64();
            if (thread() == m_server->thread()) {
                respond(m_server->m_handler(request));
                continue;
            }
            // The connection outlives every reply: the server's thread ends
            // it, after every request it handed over.
            QMetaObject::invokeMethod(m_server, [server = m_server, self = this, request] {
                QMetaObject::invokeMethod(self, [self, reply = server->m_handler(request)] { self->respond(reply); });
            });
        }
    }

    // Bytes of the buffer that form one whole request; 0 when more must come; -1 when broken.
    qsizetype parse(FakeHttpRequest& request)
    {
        const qsizetype headEnd = m_buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return 0;
        const QList<QByteArray> lines = m_buffer.left(headEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        if (first.size() != 3)
            return -1;
        request.method = first.at(0);
        request.target = first.at(1);
        const qsizetype q = request.target.indexOf('?');
        request.rawPath = q < 0 ? request.target : request.target.left(q);
        request.query = q < 0 ? QByteArray() : request.target.mid(q + 1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        const qsizetype bodyStart = headEnd + 4;
        if (request.header("transfer-encoding").toLower().contains("chunked"))
            return dechunk(bodyStart, request.body);
        bool ok = true;
        const qsizetype length = request.hasHeader("content-length") ? request.header("content-length").toLongLong(&ok) : 0;
        if (!ok || length < 0 || bodyStart + length > kMaxRequestBytes)
            return -1;
        if (m_buffer.size() - bodyStart < length) {
            m_buffer.reserve(bodyStart + length);
            return 0;
        }
        if (m_buffer.size() == bodyStart + length) {
            // The buffer holds this request alone, as it mostly does: its
            // body is taken, not copied.
            request.body = std::exchange(m_buffer, QByteArray());
            request.body.remove(0, bodyStart);
            return bodyStart + length;
        }
        request.body = m_buffer.mid(bodyStart, length);
        return bodyStart + length;
    }

    qsizetype dechunk(qsizetype at, QByteArray& body) const
    {
        for (;;) {
            const qsizetype lineEnd = m_buffer.indexOf("\r\n", at);
            if (lineEnd < 0)
                return 0;
            bool ok = false;
            const qsizetype size = m_buffer.mid(at, lineEnd - at).split(';').value(0).trimmed().toLongLong(&ok, 16);
            if (!ok || size < 0)
                return -1;
            const qsizetype dataStart = lineEnd + 2;
            if (size == 0) {
                const qsizetype trailerEnd = m_buffer.indexOf("\r\n", dataStart);
                return trailerEnd < 0 ? 0 : trailerEnd + 2;
            }
            if (m_buffer.size() < dataStart + size + 2)
                return 0;
            body += m_buffer.mid(dataStart, size);
            at = dataStart + size + 2;
        }
    }

    void respond(const FakeHttpReply& reply)
    {
        if (reply.kind == FakeHttpReply::Kind::hang)
            return; // stays busy: nothing more is read on this connection
        if (reply.delayMs > 0) {
            QTimer::singleShot(reply.delayMs, this, [this, reply] { send(reply); });
            return;
        }
        send(reply);
    }

    void send(const FakeHttpReply& reply)
    {
        if (reply.kind == FakeHttpReply::Kind::drop) {
            m_socket->abort();
            return;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
        for (const auto& [name, value] : reply.headers)
            head += name + ": " + value + "\r\n";
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: keep-alive\r\n\r\n";
        if (reply.dripMs > 0) {
            m_socket->write(head);
            drip(reply.body, reply.dripMs);
            return;
        }
        m_socket->write(head + reply.body);
        answered();
    }

    void answered()
    {
        m_busy = false;
        // A request that arrived while this one was answered waits in the buffer.
        QTimer::singleShot(0, this, &Connection::readMore);
    }

    // Writes `rest` a byte every `ms` milliseconds, then takes the next request.
    void drip(QByteArray rest, int ms)
    {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, timer, rest]() mutable {
            if (rest.isEmpty()) {
                timer->deleteLater();
                answered();
                return;
            }
            m_socket->write(rest.left(1));
            rest.remove(0, 1);
        });
        timer->start(ms);
    }

    QTcpSocket* m_socket;
    FakeHttpServer* m_server;
    QByteArray m_buffer;
    bool m_busy = false;
    const qint64 m_rate; // bytes a second read at most; 0 reads all
    qint64 m_left = 0;   // bytes that may be read now
    QElapsedTimer m_sinceShare;
};

FakeHttpServer::FakeHttpServer(Handler handler, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
}

FakeHttpServer::~FakeHttpServer()
{
    closeConnections();
    for (Threaded& t : m_threaded)
        end(t);
}

void FakeHttpServer::end(Threaded& t)
{
    // Every reply handed to the connection before is taken first: nothing
    // reaches it after this.
    QMetaObject::invokeMethod(t.connection, [c = t.connection] { delete c; }, Qt::BlockingQueuedConnection);
    t.thread->quit();
    t.thread->wait();
}

bool FakeHttpServer::listen(quint16 port, bool tls)
{
    m_tls = tls;
    if (tls) {
        auto server = std::make_unique<QSslServer>();
        server->setSslConfiguration(serverTls());
        m_server = std::move(server);
    } else {
        m_server = std::make_unique<QTcpServer>();
    }
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, &FakeHttpServer::accept);
    if (!m_server->listen(QHostAddress::LocalHost, port))
        return false;
    if (m_readRate > 0) {
        // Connections take the listening socket's buffer (and the window they announce) from it.
        setsockopt(int(m_server->socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &kSlowReceiveBuffer, sizeof kSlowReceiveBuffer);
    }
    return true;
}

quint16 FakeHttpServer::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

void FakeHttpServer::accept()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        ++m_accepted;
        auto* c = new Connection(socket, this);
        if (!m_threadPerConnection) {
            c->setParent(this);
            connect(socket, &QTcpSocket::disconnected, c, &QObject::deleteLater);
            c->start();
            continue;
        }
        // The connection goes with its thread once its client has gone; the
        // news comes after every request it handed over.
        connect(socket, &QTcpSocket::disconnected, this, [this, c] {
            const auto t = std::find_if(m_threaded.begin(), m_threaded.end(), [c](const Threaded& t) { return t.connection == c; });
            if (t == m_threaded.end())
                return;
            end(*t);
            m_threaded.erase(t);
        });
        auto thread = std::make_unique<QThread>();
        thread->setObjectName(QStringLiteral("fake-http"));
        c->moveToThread(thread.get());
        thread->start();
        QMetaObject::invokeMethod(c, &Connection::start);
        m_threaded.push_back({std::move(thread), c});
    }
}

int FakeHttpServer::connectionsOpen() const
{
    return int(findChildren<Connection*>(Qt::FindDirectChildrenOnly).size() + m_threaded.size());
}

void FakeHttpServer::closeConnections()
{
    for (Connection* c : findChildren<Connection*>(Qt::FindDirectChildrenOnly))
        c->close();
    for (const Threaded& t : m_threaded)
        QMetaObject::invokeMethod(t.connection, &Connection::close);
}

QSslConfiguration FakeHttpServer::serverTls()
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(QSslCertificate(readFile(QStringLiteral(VORBEL_FAKE_TLS_DIR "/fake-studio.crt"))));
    config.setPrivateKey(QSslKey(readFile(QStringLiteral(VORBEL_FAKE_TLS_DIR "/fake-studio.key")), QSsl::Rsa));
    config.setPeerVerifyMode(QSslSocket::VerifyNone); // clients show no certificate
    return config;
}

QList<QSslCertificate> FakeHttpServer::trustedRoots()
{
    return {QSslCertificate(readFile(certificateFile()))};
}

QString FakeHttpServer::certificateFile()
{
    return QStringLiteral(VORBEL_FAKE_TLS_DIR "/fake-studio.crt");
}

QList<QSslCertificate> FakeHttpServer::otherRoots()
{
    return {QSslCertificate(readFile(QStringLiteral(VORBEL_FAKE_TLS_DIR "/other-root.crt")))};
}
