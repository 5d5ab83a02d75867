#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSslConfiguration>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QThread;

// One HTTP request as a test server received it.
struct FakeHttpRequest {
    QByteArray method;                    // "GET", "PUT", ...
    QByteArray target;                    // as sent: percent-encoded path and query
    QByteArray rawPath;                   // the percent-encoded path, without the query
    QByteArray query;                     // the percent-encoded query, without "?"
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;                      // de-chunked
    // The Base64 MD5 of the body when the request carries "content-md5";
    // empty otherwise.
    QByteArray bodyMd5;
    std::chrono::system_clock::time_point whole; // when the last byte had come

    QByteArray header(const QByteArray& lowerCaseName) const { return headers.value(lowerCaseName); }
    bool hasHeader(const QByteArray& lowerCaseName) const { return headers.contains(lowerCaseName); }
    // The path segments, each percent-decoded ("a%2Fb" stays one segment "a/b").
    QStringList segments() const;
    // The decoded path with "/" between the segments.
    QString path() const { return QLatin1Char('/') + segments().join(QLatin1Char('/')); }
};

// What a test server answers, or how it misbehaves.
struct FakeHttpReply {
    enum class Kind {
        answer, // send the status, headers and body
        drop,   // close the connection without answering
        hang,   // never answer (the client's time-out decides)
    };
    Kind kind = Kind::answer;
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers; // Content-Length is added
    int delayMs = 0;                              // wait this long before answering or dropping
    int dripMs = 0;                               // send the body a byte at a time, this many ms apart

    static FakeHttpReply json(int status, const QJsonObject& object);
    static FakeHttpReply text(int status, const QByteArray& body,
                              const QByteArray& contentType = "text/html; charset=utf-8");
    static FakeHttpReply redirect(int status, const QByteArray& location);
    static FakeHttpReply dropped();
    static FakeHttpReply hanging();
    FakeHttpReply delayed(int ms) const;
    FakeHttpReply dripped(int ms) const;
};

// A small HTTP/1.1 server on 127.0.0.1 for tests: keep-alive connections,
// Content-Length and chunked request bodies, one request at a time per
// connection, optional TLS with the test certificate in tests/support/tls.
// The handler always runs on the server's thread.
class FakeHttpServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<FakeHttpReply(const FakeHttpRequest&)>;

    explicit FakeHttpServer(Handler handler, QObject* parent = nullptr);
    ~FakeHttpServer() override;

    // Each connection read, parsed and digested on a thread of its own, so
    // that many clients sending photos at once are not held up by one
    // thread (a benchmark's studio). Set before listening.
    void setThreadPerConnection(bool on) { m_threadPerConnection = on; }
    // Reads each connection at this many bytes a second at most, with small
    // buffers, so that the client's writes wait for it as for a slow link.
    // Set before listening; 0 reads as fast as the client writes.
    void setReadRate(qint64 bytesPerSecond) { m_readRate = bytesPerSecond; }
    // Listens on 127.0.0.1; port 0 picks a free one. With `tls` the server
    // speaks HTTPS with the test certificate.
    bool listen(quint16 port = 0, bool tls = false);
    quint16 port() const;
    bool tls() const { return m_tls; }

    // The server's configuration with the test certificate, and the
    // certificates a client trusts to accept it.
    static QSslConfiguration serverTls();
    static QList<QSslCertificate> trustedRoots();
    // The server's certificate as a PEM file, and a root that did not sign it.
    static QString certificateFile();
    static QList<QSslCertificate> otherRoots();

    // Closes every open connection (hanging ones included).
    void closeConnections();
    // Connections accepted since listening.
    int connectionsAccepted() const { return m_accepted; }
    // Connections whose client has not gone yet.
    int connectionsOpen() const;

private:
    class Connection;
    struct Threaded {
        std::unique_ptr<QThread> thread;
        Connection* connection; // lives on `thread` until its client or the server goes
    };

    void accept();
    // Deletes the connection on its thread, then ends the thread.
    static void end(Threaded& t);

    Handler m_handler;
    std::unique_ptr<QTcpServer> m_server;
    bool m_tls = false;
    bool m_threadPerConnection = false;
    qint64 m_readRate = 0;
    int m_accepted = 0;
    std::vector<Threaded> m_threaded;
};
