/*
 * Runs NetProbe::head against small loopback servers and checks how each outcome is reported.
 * probe() starts a request, then waits with testsupport::waitUntil until the callback has stored a
 * result. The result has two layers: a missing outer value means the callback never came, a
 * missing inner value means offline, and a number is the time in milliseconds.
 */
#include "core/NetProbe.h"

#include "TestSupport.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

// A loopback server that answers every connection with `reply` and closes it.
class OneReplyServer {
public:
    explicit OneReplyServer(QByteArray reply)
    {
        // Port 0 lets the system choose a free port, which url() reads back through serverPort().
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this, reply] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                // The reply is captured by value here and above, because connections arrive after
                // the constructor's parameter is gone.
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

std::optional<std::optional<int>> probe(const QString& url, int timeoutMs = 6000)
{
    std::optional<std::optional<int>> result;
    NetProbe::head(url, timeoutMs, [&](std::optional<int> ms) { result = ms; });
    testsupport::waitUntil([&] { return result.has_value(); });
    return result;
}

} // namespace

TEST(NetProbe, AnyHttpAnswerCountsAsOnline)
{
    // The redirect aims at port 1, where no server of this test listens, so the 302 itself has to
    // count as the answer.
    for (const char* reply : {"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n",
                              "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/\r\nContent-Length: 0\r\n\r\n",
                              "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n\r\n"}) {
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

    // Listening and closing again yields a port that was free a moment ago, so the connection
    // finds nobody there.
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
