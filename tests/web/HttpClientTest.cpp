/*
 * Runs HttpClient against local servers and compares both what went over the wire and the
 * HttpExchange that came back. A test sets the fixture's reply, sends a request and runs the event
 * loop until the callback fires; the list of received requests then shows what the server saw. An
 * exchange that fails has status 0, no body and an error, whereas an HTTP error status counts as
 * an ordinary answer. Tests of TLS, redirects and slow reading start servers of their own, and two
 * tests run themselves again in an isolated process to replace the system's certificates or name
 * server. The last test turns to the fake server's own threading.
 */
#include "web/HttpClient.h"

#include "FakeHttp.h"
#include "SilentNameServer.h"
#include "TestSupport.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include <optional>

namespace {

using testsupport::waitUntil;

// A client against a fake server that answers from `reply` and keeps what it received.
class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest()
    {
        // The ASSERT macros return from the function and so cannot be used in a constructor; after
        // a failure here the test body still runs.
        EXPECT_TRUE(server.listen());
    }

    HttpRequest request(const QByteArray& method, const QString& path, std::optional<QByteArray> body = std::nullopt,
                        double timeout = 10) const
    {
        // The path is filled in last because arg() would take a "%20" inside it for a place marker
        // if another arg() followed.
        return HttpRequest{QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.port()).arg(path)), method, {},
                           std::move(body), timeout, HttpRequest::kJsonReply};
    }

    // Sends and runs the event loop until the answer; records the thread it came on.
    HttpExchange exchange(HttpClient& client, HttpRequest r, std::chrono::seconds limit = std::chrono::seconds(20))
    {
        std::optional<HttpExchange> answer;
        client.send(std::move(r), [&](const HttpExchange& x) {
            answerThread = QThread::currentThread();
            answer = x;
        });
        EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }, limit));
        // Without an answer in time the expectation above has already failed; the default exchange
        // lets the caller go on to its own checks instead of reading an empty optional.
        return answer.value_or(HttpExchange{});
    }

    // Read afresh for each request the handler gets, so a test can change it between exchanges,
    // but only once the earlier request has reached the server.
    FakeHttpReply reply = FakeHttpReply::text(200, "{\"ok\":true}", "application/json");
    QList<FakeHttpRequest> received;
    // Declared after the reply and the list that its handler uses, so it is destroyed before them.
    FakeHttpServer server{[this](const FakeHttpRequest& r) {
        received.append(r);
        return reply;
    }};
    QThread* answerThread = nullptr;
};

TEST_F(HttpClientTest, ALargeBodyGoesOutWholeWithOnlyTheRequestsHeaders)
{
    QByteArray photo(3'200'000, Qt::Uninitialized);
    // Byte i is i * 7919 mod 251, which gives 0, 138, 25 and so on and repeats only every 251
    // bytes. A lost, doubled or shifted block therefore shows, unless its length is a multiple of
    // 251.
    for (qsizetype i = 0; i < photo.size(); ++i)
        photo[i] = char(i * 7919 % 251);
    HttpClient client;
    HttpRequest put = request("PUT", QStringLiteral("/api/admin/events/abc/upload/a%20b.jpg"), photo);
    // The header with an empty value must still be sent, which is why its presence is checked
    // below and not its value.
    put.headers = {{"content-type", "image/jpeg"}, {"content-md5", "abc=="}, {"x-empty", ""}};

    const HttpExchange x = exchange(client, put);
    EXPECT_EQ(x, (HttpExchange{200, "{\"ok\":true}", std::nullopt, QStringLiteral("127.0.0.1")}));
    EXPECT_EQ(answerThread, QThread::currentThread());
    ASSERT_EQ(received.size(), 1);
    const FakeHttpRequest& r = received.first();
    EXPECT_EQ(r.method, "PUT");
    EXPECT_EQ(r.target, "/api/admin/events/abc/upload/a%20b.jpg");
    // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of binary data.
    EXPECT_TRUE(r.body == photo);
    EXPECT_EQ(r.header("content-type"), "image/jpeg");
    EXPECT_EQ(r.header("content-md5"), "abc==");
    EXPECT_TRUE(r.hasHeader("x-empty"));
    EXPECT_EQ(r.header("content-length"), QByteArray::number(photo.size()));
    // Nothing of the library's own that the server might act on.
    for (const QByteArray name : {"expect", "accept", "user-agent", "cookie", "transfer-encoding"})
        EXPECT_FALSE(r.hasHeader(name)) << name.constData();

    // A body without a type goes without one; a call without body has none.
    exchange(client, request("POST", QStringLiteral("/plain"), QByteArray("x")));
    EXPECT_FALSE(received.last().hasHeader("content-type"));
    EXPECT_EQ(received.last().body, "x");
    exchange(client, request("DELETE", QStringLiteral("/gone")));
    EXPECT_EQ(received.last().method, "DELETE");
    EXPECT_TRUE(received.last().body.isEmpty());
}

TEST_F(HttpClientTest, ConnectionsAreKeptAliveAndRepliesComeWhole)
{
    HttpClient client;
    // Each status comes back with its body and no error: an error is kept for exchanges that yield
    // no usable reply. The requests run one after another, so the one connection is free again for
    // the next.
    for (int status : {200, 404, 302, 500}) {
        reply = FakeHttpReply::text(status, "body " + QByteArray::number(status));
        const HttpExchange x = exchange(client, request("GET", QStringLiteral("/r")));
        EXPECT_EQ(x.status, status);
        EXPECT_EQ(x.body, "body " + QByteArray::number(status));
        EXPECT_FALSE(x.error);
    }
    // A redirect is an answer, never followed.
    EXPECT_EQ(received.size(), 4);
    EXPECT_EQ(server.connectionsAccepted(), 1);
}

TEST_F(HttpClientTest, FailuresWithoutAReply)
{
    HttpClient client;

    // The server closes without answering, so status, body and host all stay unset and only the
    // error tells what happened.
    reply = FakeHttpReply::dropped();
    EXPECT_EQ(exchange(client, request("GET", QStringLiteral("/a"))),
              (HttpExchange{0, {}, QNetworkReply::RemoteHostClosedError, std::nullopt}));

    // A stall ends after the request's own time-out.
    reply = FakeHttpReply::hanging();
    EXPECT_EQ(exchange(client, request("PUT", QStringLiteral("/b"), QByteArray(1'000'000, 'b'), 0.3)),
              (HttpExchange{0, {}, QNetworkReply::TimeoutError, std::nullopt}));

    // Listening on port 0 obtains a free port from the system; closing the socket again leaves a
    // port on which a connection is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    HttpRequest refused = request("GET", QStringLiteral("/c"));
    refused.url.setPort(port);
    EXPECT_EQ(exchange(client, refused).error, QNetworkReply::ConnectionRefusedError);

    HttpRequest other = request("GET", QStringLiteral("/d"));
    // A scheme other than HTTP is reported through the callback as well, like a network failure.
    other.url = QUrl(QStringLiteral("ftp://127.0.0.1/"));
    EXPECT_EQ(exchange(client, other).error, QNetworkReply::ProtocolFailure);
}

TEST_F(HttpClientTest, RepliesLongerThanTheRequestTakesFail)
{
    const qint64 limit = HttpRequest::kJsonReply;
    // A zlib stream ("deflate") of `size` zero bytes: a few KiB that inflate to `size`.
    auto deflated = [](qint64 size) {
        // qCompress puts four bytes with the uncompressed length before the zlib stream. They are
        // cut off because the "deflate" coding expects the bare stream.
        FakeHttpReply r = FakeHttpReply::text(200, qCompress(QByteArray(size, '\0'), 9).mid(4), "application/json");
        r.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("deflate")));
        return r;
    };
    struct Case {
        const char* name;
        FakeHttpReply reply;
        qint64 maxReply;
        std::optional<qint64> taken; // none: fails as a protocol failure
    };
    // The limit is inclusive and counts bytes after inflating: exactly the limit passes, one more
    // fails. The 64-fold body shrinks about a thousandfold, to some 6% of the limit on the wire,
    // so a check of the transferred size alone would let it through.
    const QList<Case> cases{
        {"plain, at the limit", FakeHttpReply::text(200, QByteArray(limit, 'a')), limit, limit},
        {"plain, one byte over", FakeHttpReply::text(200, QByteArray(limit + 1, 'a')), limit, std::nullopt},
        {"plain, under a larger limit", FakeHttpReply::text(200, QByteArray(limit + 1, 'a')), 2 * limit, limit + 1},
        {"compressed, inflating past it", deflated(64 * limit), limit, std::nullopt},
        {"compressed, inflating within it", deflated(limit / 2), limit, limit / 2},
    };
    HttpClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reply = c.reply;
        HttpRequest r = request("GET", QStringLiteral("/big"));
        // Replaces the limit that the fixture's helper put in.
        r.maxReply = c.maxReply;
        const HttpExchange x = exchange(client, r);
        if (c.taken) {
            EXPECT_EQ(x.status, 200);
            EXPECT_EQ(x.body.size(), *c.taken);
            EXPECT_FALSE(x.error);
        } else {
            // Going over the limit discards everything, including the status 200 and the bytes
            // already read.
            EXPECT_EQ(x, (HttpExchange{0, {}, QNetworkReply::ProtocolFailure, std::nullopt}));
        }
    }
}

TEST_F(HttpClientTest, ADrippingReplyEndsAtItsTimeOutWithoutHoldingOthers)
{
    HttpClient client;
    std::optional<HttpExchange> dripped;
    // A byte every 50 ms never leaves the line silent for a second.
    reply = FakeHttpReply::text(200, QByteArray(100'000, 'd')).dripped(50);
    // At 50 ms a byte the whole reply would take 5000 seconds, so within this test only the
    // five-second time-out can end it.
    HttpRequest slow = request("GET", QStringLiteral("/drip"), std::nullopt, 5);
    client.send(slow, [&](const HttpExchange& x) { dripped = x; });
    // The handler copies the reply when the request arrives. Changing it before then would give
    // the slow request the quick answer.
    ASSERT_TRUE(waitUntil([&] { return received.size() == 1; }));

    reply = FakeHttpReply::text(200, "quick");
    EXPECT_EQ(exchange(client, request("GET", QStringLiteral("/quick"))).body, "quick");
    // The quick exchange must finish while the slow one is still running; otherwise it would prove
    // nothing about waiting.
    EXPECT_FALSE(dripped.has_value());

    EXPECT_TRUE(waitUntil([&] { return dripped.has_value(); }, std::chrono::seconds(30)));
    EXPECT_EQ(dripped.value_or(HttpExchange{}), (HttpExchange{0, {}, QNetworkReply::TimeoutError, std::nullopt}));
}

// Each phase has its own bound: a body that the peer takes slowly but
// steadily goes up whatever the time it takes, and once it is in, the reply
// has the request's time-out, however steadily it drips. (A bound on the
// whole exchange, four time-outs, cut the first and waited for the second.)
TEST_F(HttpClientTest, TheRequestAndItsReplyAreBoundedApart)
{
    struct Case {
        const char* name;
        double timeout;
        qint64 readRate; // bytes a second the server reads; 0: at once
        qint64 bodyBytes;
        FakeHttpReply answer;
        std::optional<QNetworkReply::NetworkError> error;
    };
    const QList<Case> cases{
        // About ten seconds at 32 KiB a second: past four time-outs.
        {"a body taken slowly but steadily", 2, 32 * 1024, 352 * 1024, FakeHttpReply::text(200, "{\"ok\":true}"), std::nullopt},
        // Two seconds of reply, one byte every 50 ms: past the time-out, within four.
        {"a reply dripping once the body is in", 1, 0, 100'000, FakeHttpReply::text(200, QByteArray(40, 'd')).dripped(50),
         QNetworkReply::TimeoutError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray body(c.bodyBytes, 'p');
        std::optional<QByteArray> got;
        // The handler is given the complete body, so a value here shows that the upload had
        // finished, even in the case whose reply then times out.
        FakeHttpServer slow([&](const FakeHttpRequest& r) {
            got = r.body;
            return c.answer;
        });
        slow.setReadRate(c.readRate);
        ASSERT_TRUE(slow.listen());
        HttpClient client;
        HttpRequest put = request("PUT", QStringLiteral("/photo"), body, c.timeout);
        // The helper fills in the port of the fixture's server, which has to be replaced by that
        // of this case's server.
        put.url.setPort(slow.port());
        // The wait has to outlast the slow upload: 352 KiB at 32 KiB a second takes 11 seconds,
        // past four time-outs of 2 seconds.
        const HttpExchange x = exchange(client, put, std::chrono::seconds(60));
        EXPECT_EQ(x.error, c.error);
        ASSERT_TRUE(got.has_value());
        EXPECT_TRUE(*got == body);
        if (!c.error)
            EXPECT_EQ(x.body, c.answer.body);
    }
}

// A request that asks for it follows redirects, a few at most, and never
// from https to plain http.
TEST_F(HttpClientTest, RedirectsAreFollowedOnlyWhereAskedAndNeverToPlainHttpFromHttps)
{
    // Each server sends /from and /loop on, and answers every other path with its name.
    QByteArray to;
    // One list for each server, so that a case can check where every hop went as well as what came
    // back.
    QList<QByteArray> plainAsked;
    QList<QByteArray> secureAsked;
    auto routes = [&to](QList<QByteArray>& asked, const QByteArray& name) {
        // The name is copied because the parameter is gone once the handler runs. The list and the
        // target are held by reference, so each case can clear the one and set the other without
        // new servers.
        return [&asked, &to, name](const FakeHttpRequest& r) {
            asked.append(r.rawPath);
            if (r.rawPath == "/from")
                return FakeHttpReply::redirect(302, to);
            if (r.rawPath == "/loop")
                return FakeHttpReply::redirect(301, "/loop");
            return FakeHttpReply::text(200, name);
        };
    };
    FakeHttpServer plain(routes(plainAsked, "plain"));
    FakeHttpServer secure(routes(secureAsked, "secure"));
    ASSERT_TRUE(plain.listen());
    // The second argument makes this server speak TLS; port 0 lets the system choose a free port.
    ASSERT_TRUE(secure.listen(0, true));
    const QByteArray plainBase = "http://127.0.0.1:" + QByteArray::number(plain.port());
    // The two bases use different host names, so the host in the answer also tells which server
    // gave it.
    const QByteArray secureBase = "https://localhost:" + QByteArray::number(secure.port());
    QByteArray roots;
    // PEM certificates can simply be joined one after another to form a bundle.
    for (const QSslCertificate& c : FakeHttpServer::trustedRoots())
        roots += c.toPem();
    HttpClient client(roots);

    struct Case {
        const char* name;
        QByteArray from; // base of the first request
        QByteArray path;
        QByteArray to;   // where /from sends it
        int redirects;
        HttpExchange answer;
        QList<QByteArray> plainAsked;
        QList<QByteArray> secureAsked;
    };
    // The count limits redirects, not requests: with 2, /loop is asked three times, once at first
    // and twice more, and the next redirect fails. With 0 the 302 itself is the answer and carries
    // no error. After a followed redirect the host is that of the last server, so http to https
    // ends with "localhost".
    const QList<Case> cases{
        {"http to http", plainBase, "/from", plainBase + "/to", 3, {200, "plain", std::nullopt, QStringLiteral("127.0.0.1")},
         {"/from", "/to"}, {}},
        {"http to https", plainBase, "/from", secureBase + "/to", 3, {200, "secure", std::nullopt, QStringLiteral("localhost")},
         {"/from"}, {"/to"}},
        {"https to https", secureBase, "/from", secureBase + "/to", 3, {200, "secure", std::nullopt, QStringLiteral("localhost")},
         {}, {"/from", "/to"}},
        {"https to http is refused", secureBase, "/from", plainBase + "/to", 3,
         {0, {}, QNetworkReply::ProtocolFailure, std::nullopt}, {}, {"/from"}},
        {"not asked: the redirect is the answer", plainBase, "/from", plainBase + "/to", 0,
         {302, "<html><body>Moved</body></html>", std::nullopt, QStringLiteral("127.0.0.1")}, {"/from"}, {}},
        {"no more than asked", plainBase, "/loop", {}, 2, {0, {}, QNetworkReply::TooManyRedirectsError, std::nullopt},
         {"/loop", "/loop", "/loop"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The servers outlive the cases, so requests recorded for the previous case have to be
        // cleared.
        plainAsked.clear();
        secureAsked.clear();
        to = c.to;
        HttpRequest r = request("GET", {});
        r.url = QUrl(QString::fromLatin1(c.from + c.path));
        r.redirects = c.redirects;
        EXPECT_EQ(exchange(client, r), c.answer);
        // The answer alone would not show whether a refused hop was sent before it failed; the
        // empty list for the plain server does.
        EXPECT_EQ(plainAsked, c.plainAsked);
        EXPECT_EQ(secureAsked, c.secureAsked);
    }
}

TEST_F(HttpClientTest, OnlyTheGivenRootsAreTrusted)
{
    FakeHttpServer secure([](const FakeHttpRequest&) { return FakeHttpReply::text(200, "secret"); });
    ASSERT_TRUE(secure.listen(0, true));
    HttpRequest r = request("GET", QStringLiteral("/s"));
    r.url = QUrl(QStringLiteral("https://localhost:%1/s").arg(secure.port()));

    // Without given roots the client relies on the system's, which do not vouch for the test
    // server's certificate.
    HttpClient system;
    EXPECT_EQ(exchange(system, r), (HttpExchange{0, {}, QNetworkReply::SslHandshakeFailedError, std::nullopt}));

    QByteArray roots;
    for (const QSslCertificate& c : FakeHttpServer::trustedRoots())
        roots += c.toPem();
    HttpClient trusting(roots);
    EXPECT_EQ(exchange(trusting, r), (HttpExchange{200, "secret", std::nullopt, QStringLiteral("localhost")}));
}

TEST_F(HttpClientTest, TheSystemsCertificateFolderIsNotTrustedBesideTheGivenRoots)
{
    // The test has two passes. The first prepares a certificate folder and starts the test again
    // with that folder over /etc/ssl/certs; the second, already isolated, skips this block and
    // makes the actual checks.
    if (!testsupport::isolated()) {
        // The system's certificate folder, as curl finds it, trusts the test
        // server (its certificate under its OpenSSL subject hash), and so does
        // the system's bundle.
        QTemporaryDir folder;
        // OpenSSL looks up certificates in a folder by this hash of the subject, so a test
        // certificate with another subject needs another file name here.
        ASSERT_TRUE(QFile::copy(FakeHttpServer::certificateFile(), folder.filePath(QStringLiteral("88d0bdcb.0"))));
        ASSERT_TRUE(QFile::copy(FakeHttpServer::certificateFile(), folder.filePath(QStringLiteral("ca-certificates.crt"))));
        // An empty result means that the isolated run could not be set up, which skips the test;
        // otherwise the exit code carries the inner run's verdict.
        const std::optional<int> code = testsupport::runAgainIsolated({{folder.path(), QStringLiteral("/etc/ssl/certs")}}, false);
        if (!code)
            GTEST_SKIP() << "no user and mount namespaces here";
        EXPECT_EQ(*code, 0);
        // The checks below hold only where the folder has been replaced, so the outer pass must
        // stop here.
        return;
    }
    FakeHttpServer secure([](const FakeHttpRequest&) { return FakeHttpReply::text(200, "secret"); });
    ASSERT_TRUE(secure.listen(0, true));
    HttpRequest r = request("GET", QStringLiteral("/s"));
    r.url = QUrl(QStringLiteral("https://localhost:%1/s").arg(secure.port()));

    HttpClient system;
    // This is the control: it proves that the replaced folder is in effect, so the failure below
    // can only come from the given roots.
    EXPECT_EQ(exchange(system, r).status, 200); // the system trusts it here
    QByteArray roots;
    for (const QSslCertificate& c : FakeHttpServer::otherRoots())
        roots += c.toPem();
    HttpClient only(roots);
    EXPECT_EQ(exchange(only, r), (HttpExchange{0, {}, QNetworkReply::SslHandshakeFailedError, std::nullopt}));
}

TEST_F(HttpClientTest, ALookupThatHangsHoldsNeitherOtherRequestsNorTheEnd)
{
    if (!testsupport::isolated())
        return SilentNameServer::runTestAgainBehindIt();
    SilentNameServer dns;
    // Held by pointer so that the test can choose the moment of destruction and look at the query
    // count right after it.
    auto client = std::make_unique<HttpClient>();
    HttpRequest stalled = request("GET", QStringLiteral("/"), std::nullopt, 1);
    stalled.url = QUrl(QStringLiteral("http://stalled.example/"));

    // The request gives up at its own bound while its lookup goes on.
    std::optional<HttpExchange> first;
    client->send(stalled, [&](const HttpExchange& x) { first = x; });
    ASSERT_TRUE(waitUntil([&] { return first.has_value(); }, std::chrono::seconds(20)));
    EXPECT_EQ(first->error, QNetworkReply::TimeoutError);
    // Others are answered meanwhile.
    EXPECT_EQ(exchange(*client, request("GET", QStringLiteral("/after"))).status, 200);

    // The end does not wait for a lookup either: no second query (30 seconds
    // on) came in while the client was destroyed.
    stalled.timeout = 600;
    const int before = dns.queries();
    client->send(stalled, [](const HttpExchange&) {});
    // Destroying the client proves something only while a lookup is under way, so a new query must
    // have reached the name server first.
    ASSERT_TRUE(waitUntil([&] { return dns.queries() > before; }, std::chrono::seconds(20)));
    const int queries = dns.queries();
    client.reset();
    EXPECT_EQ(dns.queries(), queries);
}

TEST_F(HttpClientTest, RequestsFromOtherThreadsAnswerOnTheClientsThread)
{
    HttpClient client;
    std::atomic<int> answered = 0;
    QList<QThread*> threads;
    // Sends from pool threads and returns once all four calls have been made; the answers are
    // awaited separately below.
    QtConcurrent::blockingMap(QList<int>{1, 2, 3, 4}, [&](int n) {
        client.send(request("GET", QStringLiteral("/t%1").arg(n)), [&](const HttpExchange& x) {
            EXPECT_EQ(x.status, 200);
            // The list needs no lock as long as the callbacks all run on the client's thread,
            // which is what the test goes on to check.
            threads.append(QThread::currentThread());
            ++answered;
        });
    });
    EXPECT_TRUE(waitUntil([&] { return answered == 4; }));
    EXPECT_EQ(threads, QList<QThread*>(4, QThread::currentThread()));
}

TEST_F(HttpClientTest, ClosingWithRequestsRunningAnswersNone)
{
    reply = FakeHttpReply::hanging();
    // Declared outside the block because the callbacks refer to it and must not outlive it, even
    // if one came after the client's end.
    bool answered = false;
    {
        HttpClient client;
        client.send(request("PUT", QStringLiteral("/h"), QByteArray(2'000'000, 'h')), [&](const HttpExchange&) { answered = true; });
        client.send(request("GET", QStringLiteral("/h")), [&](const HttpExchange&) { answered = true; });
        // Both requests have to be at the server before the block ends, or the client would be
        // closed with nothing running.
        EXPECT_TRUE(waitUntil([&] { return received.size() == 2; }));
    }
    // A callback that was still queued when the client ended would run now and be noticed.
    testsupport::processEvents(std::chrono::milliseconds(50));
    EXPECT_FALSE(answered);
}

} // namespace

// The benchmark's studio reads each connection on a thread of its own; its
// handler still runs on the server's thread, a connection ends with its
// client, and the server ends with a request still waiting for its answer.
TEST(FakeHttpServerThreads, HandlerOnTheServersThreadConnectionsEndWithTheirClientOrTheServer)
{
    // Outlives the server in the block below, so it can still receive the outcome of the request
    // that the server leaves unanswered.
    HttpClient client;
    QList<QThread*> handlerThreads;
    std::optional<HttpExchange> hung;
    {
        FakeHttpServer server([&](const FakeHttpRequest& r) {
            handlerThreads.append(QThread::currentThread());
            return r.path() == QLatin1String("/h") ? FakeHttpReply::hanging() : FakeHttpReply::text(200, r.body);
        });
        server.setThreadPerConnection(true);
        ASSERT_TRUE(server.listen());
        const auto url = [&](const char* path) { return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.port()).arg(QLatin1String(path))); };
        {
            HttpClient gone;
            int answered = 0;
            // Three large bodies at once, each of a different letter, would show up data mixed
            // between the connections' threads.
            for (int i = 0; i < 3; ++i) {
                gone.send(HttpRequest{url("/a"), "PUT", {}, QByteArray(1'000'000, char('a' + i)), 10, HttpRequest::kJsonReply},
                          [&, i](const HttpExchange& x) {
                              EXPECT_EQ(x.body, QByteArray(1'000'000, char('a' + i)));
                              ++answered;
                          });
            }
            ASSERT_TRUE(waitUntil([&] { return answered == 3; }));
            // Answered connections stay open for reuse, so all three still count until their
            // client is destroyed.
            EXPECT_EQ(server.connectionsOpen(), 3);
        }
        EXPECT_TRUE(waitUntil([&] { return server.connectionsOpen() == 0; }));
        client.send(HttpRequest{url("/h"), "GET", {}, std::nullopt, 10, HttpRequest::kJsonReply},
                    [&](const HttpExchange& x) { hung = x; });
        // Three uploads and this request make four handler calls, so the server is known to hold
        // the unanswered request when its block ends.
        ASSERT_TRUE(waitUntil([&] { return handlerThreads.size() == 4; }));
    }
    EXPECT_EQ(handlerThreads, QList<QThread*>(4, QThread::currentThread()));
    EXPECT_TRUE(waitUntil([&] { return hung.has_value(); }));
    // Only the presence of an error is required, not its kind.
    EXPECT_TRUE(hung.value_or(HttpExchange{}).error.has_value());
}
