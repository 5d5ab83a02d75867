#include "web/NetProbe.h"

#include "SilentNameServer.h"
#include "TestSupport.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A loopback server that answers every connection with `reply` and closes it.
class OneReplyServer {
public:
    explicit OneReplyServer(QByteArray reply)
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this, reply] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [s, reply] {
                    s->readAll();
                    s->write(reply);
                    s->disconnectFromHost();
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/studio").arg(server.serverPort()); }
    QTcpServer server;
};

// The answer "offline", as opposed to no answer at all.
const std::optional<std::optional<int>> kOffline{std::optional<int>()};

std::optional<std::optional<int>> probe(NetProbe& netProbe, const QString& url, int timeoutMs = 6000)
{
    std::optional<std::optional<int>> result;
    netProbe.head(url, timeoutMs, [&](std::optional<int> ms) { result = ms; });
    testsupport::waitUntil([&] { return result.has_value(); }, std::chrono::seconds(20));
    return result;
}

std::optional<std::optional<int>> probe(const QString& url, int timeoutMs = 6000)
{
    NetProbe netProbe;
    return probe(netProbe, url, timeoutMs);
}

} // namespace

TEST(NetProbe, AnyHttpAnswerCountsAsOnline)
{
    for (const char* reply : {"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n",
                              "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/\r\nContent-Length: 0\r\n\r\n",
                              "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n\r\n",
                              // A HEAD answer names the length of a body it does not carry.
                              "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 5120\r\n\r\n"}) {
        OneReplyServer server{QByteArray(reply)};
        const auto r = probe(server.url());
        ASSERT_TRUE(r.has_value()) << reply;
        ASSERT_TRUE(r->has_value()) << reply;
        EXPECT_GE(**r, 0);
    }
}

TEST(NetProbe, NoHttpAnswerIsOffline)
{
    OneReplyServer garbage{QByteArray("not http at all\r\n\r\n")};
    EXPECT_EQ(probe(garbage.url()), kOffline);

    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
    closed.close();
    EXPECT_EQ(probe(url), kOffline);

    for (const char* bad : {"", "not a url", "ftp://127.0.0.1/", "https://"})
        EXPECT_EQ(probe(QString::fromUtf8(bad)), kOffline) << bad;
}

TEST(NetProbe, SilentServerTimesOut)
{
    QTcpServer silent; // accepts and never answers
    silent.listen(QHostAddress::LocalHost, 0);
    EXPECT_EQ(probe(QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort()), 300), kOffline);
}

// A name server that never answers: the probe answers "offline" at its
// bound, and its end leaves the lookup behind instead of waiting for it.
TEST(NetProbe, ALookupThatHangsHoldsNeitherTheAnswerNorTheEnd)
{
    if (!testsupport::isolated())
        return SilentNameServer::runTestAgainBehindIt();
    SilentNameServer dns;
    auto netProbe = std::make_unique<NetProbe>();
    const QString stalled = QStringLiteral("http://stalled.example/");

    EXPECT_EQ(probe(*netProbe, stalled, 1000), kOffline);

    // Destroyed while a probe waits on its lookup: no second query (30
    // seconds on) came in meanwhile, and no answer is given.
    bool answered = false;
    const int before = dns.queries();
    netProbe->head(stalled, 600'000, [&](std::optional<int>) { answered = true; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return dns.queries() > before; }, std::chrono::seconds(20)));
    const int queries = dns.queries();
    netProbe.reset();
    EXPECT_EQ(dns.queries(), queries);
    testsupport::processEvents();
    EXPECT_FALSE(answered);
}
