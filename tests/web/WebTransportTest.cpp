/*
 * Exercises WebTransport against the fixture's fake studio server and checks both what goes out
 * and what comes back. A test builds an endpoint, sends it through a transport with a parser that
 * passes the JSON object on unchanged, then waits for the future and compares the result with the
 * request the studio recorded. A test that needs other settings changes a copy of the config and
 * builds its own transport; the rest share one built on first use. Scripted replies, closed ports
 * and odd keys provoke the failures. The last tests cover threads, destruction during a call, and
 * the version text rule.
 */
#include "WebAPIFixture.h"

#include "web/InviteCode.h"

#include <QTcpServer>
#include <QtConcurrent>

namespace {

using Endpoint = WebTransport::Endpoint;

// Drives the transport alone: an endpoint's reply object as it came.
class WebTransportPipeline : public WebAPIFixture {
protected:
    // Sets just the method, path and acceptance test; the other endpoint fields keep their
    // defaults until a test changes them on the returned copy.
    static Endpoint get(const QString& path, std::function<bool(const QJsonObject&)> accept = {})
    {
        Endpoint e;
        e.method = "GET";
        e.path = path;
        e.accept = std::move(accept);
        return e;
    }

    static QFuture<ApiResult<QJsonObject>> send(WebTransport& transport, Endpoint endpoint)
    {
        // The parser ignores the status and wraps the object as it is, so an error seen by a test
        // comes from the transport and not from parsing.
        return transport.call<QJsonObject>(std::move(endpoint),
                                           [](const QJsonObject& o, int) { return ApiResult<QJsonObject>(o); });
    }

    WebTransport& transport()
    {
        // Built from the config as it stands at the first call. Later changes to a config copy
        // don't reach it, which is why tests with their own settings call makeTransport() instead.
        if (!m_transport)
            m_transport = makeTransport(config());
        return *m_transport;
    }

private:
    // Being a member of the derived class, it is destroyed before the fixture base and its
    // members, so the transport goes first.
    std::unique_ptr<WebTransport> m_transport;
};

TEST_F(WebTransportPipeline, SendsTheKeyVersionAndDeviceHeaders)
{
    WebAPIConfig c = config();
    c.pluginVersion = [] { return std::optional<QString>(QStringLiteral("1.4.2")); };
    c.devicePrev = [] { return std::optional<QString>(QStringLiteral("mac-abcdefghij")); };
    auto transport = makeTransport(c);
    ASSERT_TRUE(await(send(*transport, get(QStringLiteral("me")))).ok());
    // An assertion that stops the test, because first() on an empty list is not allowed.
    ASSERT_EQ(studio.requests.size(), 1);
    const FakeHttpRequest& r = studio.requests.first();
    EXPECT_EQ(r.method, "GET");
    // Endpoint paths are relative: "me" becomes "/api/admin/me".
    EXPECT_EQ(r.rawPath, "/api/admin/me");
    EXPECT_EQ(r.header("x-admin-key"), studio.studioKey.toLatin1());
    EXPECT_EQ(r.header("cache-control"), "no-store");
    EXPECT_EQ(r.header("accept"), "application/json");
    EXPECT_EQ(r.header("x-vorbel-app"), "1.4.2.1530");
    EXPECT_EQ(r.header("x-vorbel-plugin"), "1.4.2");
    EXPECT_EQ(r.header("x-vorbel-device"), "mac2-0123456789abcdef");
    EXPECT_EQ(r.header("x-vorbel-device-prev"), "mac-abcdefghij");
    EXPECT_FALSE(r.hasHeader("cookie"));
}

// A version or device value that is unfit for a header costs that header alone; the call itself
// must still succeed. An unfit device id also takes a sound previous id with it, while an unfit or
// repeated previous id leaves the device header in place.
TEST_F(WebTransportPipeline, HeaderValidityRules)
{
    struct Case {
        const char* name;
        QString build;
        std::optional<QString> plugin;
        QString device;
        std::optional<QString> prev;
        // Optional, so that a header that was not sent differs from one sent with an empty value.
        std::optional<QByteArray> app, pluginHeader, deviceHeader, prevHeader; // nothing: not sent
    };
    const QString device = QStringLiteral("mac2-0123456789abcdef");
    const Case cases[] = {
        {"plugin of 21 characters", QStringLiteral("1.0"), QString(21, QLatin1Char('1')), device, std::nullopt,
         "1.0", std::nullopt, device.toLatin1(), std::nullopt},
        {"plugin with a blank", QStringLiteral("1.0"), QStringLiteral("1.4 beta"), device, std::nullopt,
         "1.0", std::nullopt, device.toLatin1(), std::nullopt},
        {"plugin with a line break", QStringLiteral("1.0"), QStringLiteral("1.4\r\nx-evil: 1"), device, std::nullopt,
         "1.0", std::nullopt, device.toLatin1(), std::nullopt},
        {"empty build reads 0.0.0", QString(), std::nullopt, device, std::nullopt,
         "0.0.0", std::nullopt, device.toLatin1(), std::nullopt},
        {"build not fit for a header", QStringLiteral("1.0 (beta)"), std::nullopt, device, std::nullopt,
         std::nullopt, std::nullopt, device.toLatin1(), std::nullopt},
        {"device of 3 characters sends neither device header", QStringLiteral("1.0"), QStringLiteral("2.0"),
         QStringLiteral("abc"), QStringLiteral("mac-abcdefghij"), "1.0", "2.0", std::nullopt, std::nullopt},
        {"previous id equal to the id", QStringLiteral("1.0"), std::nullopt, device, device,
         "1.0", std::nullopt, device.toLatin1(), std::nullopt},
        {"previous id not valid", QStringLiteral("1.0"), std::nullopt, device, QStringLiteral("mac\nbad"),
         "1.0", std::nullopt, device.toLatin1(), std::nullopt},
    };
    // The row with the device id "abc" sends no device header, and its call is still expected to
    // succeed.
    studio.requireDevice = false;
    for (const Case& c : cases) {
        WebAPIConfig cfg = config();
        // The first argument is the same in each row while the expected app header follows the
        // second: an empty build gives "0.0.0", not "1.0".
        cfg.version = VersionInfo(QStringLiteral("1.0"), c.build);
        // Captures the row by value, so the function holds its own copy and doesn't depend on the
        // loop's reference.
        cfg.pluginVersion = [c] { return c.plugin; };
        cfg.device.id = c.device;
        cfg.devicePrev = [c] { return c.prev; };
        // Leaves just this row's request in the list, which the count of one below relies on.
        studio.requests.clear();
        auto transport = makeTransport(cfg);
        EXPECT_TRUE(await(send(*transport, get(QStringLiteral("me")))).ok()) << c.name;
        ASSERT_EQ(studio.requests.size(), 1) << c.name;
        const FakeHttpRequest& r = studio.requests.first();
        // Asks hasHeader() first, to turn a missing header into nothing, which can then be
        // compared with the row's expected value.
        auto header = [&r](const QByteArray& name) {
            return r.hasHeader(name) ? std::optional<QByteArray>(r.header(name)) : std::nullopt;
        };
        EXPECT_EQ(header("x-vorbel-app"), c.app) << c.name;
        EXPECT_EQ(header("x-vorbel-plugin"), c.pluginHeader) << c.name;
        EXPECT_EQ(header("x-vorbel-device"), c.deviceHeader) << c.name;
        EXPECT_EQ(header("x-vorbel-device-prev"), c.prevHeader) << c.name;
        EXPECT_EQ(header("x-admin-key"), studio.studioKey.toLatin1()) << c.name;
    }
}

TEST_F(WebTransportPipeline, OnlyAStudioKeyIsEverSent)
{
    const std::optional<QString> refused[] = {
        std::nullopt,
        QString(),
        QStringLiteral("FAKESTUDIO00000000000001"),       // not normalised
        QStringLiteral("fakestudio0000000000001"),        // 23 characters
        QStringLiteral("fakestudio00000000000001\r\nx: y"), // a header injection
    };
    for (const auto& k : refused) {
        key = k;
        // Answered from the event queue, never inside the caller's own call.
        const QFuture<ApiResult<QJsonObject>> asked = send(transport(), get(QStringLiteral("me")));
        // A caller may therefore attach its handlers after the call returns, even for an error
        // that needs no network.
        EXPECT_FALSE(asked.isFinished());
        const ApiError e = errorOf(asked);
        EXPECT_EQ(e, ApiError::local(ApiCode::unauthorized, QStringLiteral("no key"))) << k.value_or(QStringLiteral("(none)")).toStdString();
    }
    // Checked once after the loop: the list is not cleared between rows, so a request from any one
    // of them would show here.
    EXPECT_TRUE(studio.requests.isEmpty());
}

TEST_F(WebTransportPipeline, AddressBuilding)
{
    // Trailing slashes go, a path under the address stays; the query follows as given.
    for (const QString& suffix : {QStringLiteral("//"), QStringLiteral("/studio/"), QStringLiteral("/studio//")}) {
        WebAPIConfig c = config();
        // With "/studio//" both closing slashes go and the target becomes
        // "/studio/api/admin/storage?fresh=1"; with "//" nothing is left of the suffix and it is
        // "/api/admin/storage?fresh=1".
        c.base = QUrl(studio.base().toString() + suffix);
        studio.requests.clear();
        auto transport = makeTransport(c);
        Endpoint e = get(QStringLiteral("storage"));
        // Given without the question mark, which the transport puts in.
        e.query = QStringLiteral("fresh=1");
        // The result is dropped on purpose: the test looks only at the target the studio received.
        await(send(*transport, e));
        ASSERT_EQ(studio.requests.size(), 1);
        const QByteArray expected = suffix.startsWith(QLatin1String("/studio")) ? "/studio/api/admin/storage?fresh=1"
                                                                                : "/api/admin/storage?fresh=1";
        EXPECT_EQ(studio.requests.first().target, expected) << suffix.toStdString();
    }
}

TEST_F(WebTransportPipeline, OnlyHttpsOrThisMachine)
{
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://studio.example", true},
        {"HTTPS://studio.example/x", true},
        {"http://127.0.0.1:8080", true},
        {"http://127.3.4.5", true},
        {"http://localhost:9000/", true},
        {"http://LOCALHOST", true},
        {"http://[::1]:8080", true},
        {"http://studio.example", false},
        {"http://127.0.0.1.example.com", false},
        {"http://10.0.0.1", false},
        {"ftp://127.0.0.1", false},
        {"https://", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebTransport::allowedBase(QUrl(QString::fromLatin1(c.url))), c.allowed) << c.url;

    WebAPIConfig c = config();
    c.base = QUrl(QStringLiteral("http://studio.example"));
    // The temporary transport lives until the end of the whole expression, so it is still there
    // while errorOf() waits. Splitting the line without keeping the pointer would destroy it
    // before the answer.
    const ApiError e = errorOf(send(*makeTransport(c), get(QStringLiteral("me"))));
    EXPECT_EQ(e, ApiError::local(ApiCode::unexpected, QStringLiteral("insecure url")));
    EXPECT_EQ(e.thai(), QString::fromUtf8("ที่อยู่เว็บต้องขึ้นต้นด้วย https:// — แก้ที่อยู่เว็บในหน้าตั้งค่า"));

    // The blank in the host makes the URL invalid. It is reported as "bad url" and not "insecure
    // url", so the two causes stay apart even with an https scheme.
    c.base = QUrl(QStringLiteral("https://bad host"));
    EXPECT_EQ(errorOf(send(*makeTransport(c), get(QStringLiteral("me")))),
              ApiError::local(ApiCode::unexpected, QStringLiteral("bad url")));
}

TEST_F(WebTransportPipeline, TransportOutcomes)
{
    // A redirect is not followed: it is the answer, and it is a captive portal.
    studio.script(QStringLiteral("GET"), QStringLiteral("me"), FakeHttpReply::redirect(302, "http://login.hotel.example/"));
    ApiError e = errorOf(send(transport(), get(QStringLiteral("me"))));
    EXPECT_EQ(e.code, ApiCode::captive);
    EXPECT_EQ(e.status, 302);
    EXPECT_EQ(studio.requests.size(), 1);

    // Status 200 does not make this a success: a page that isn't JSON counts as a captive portal
    // too, and its text is kept in raw.
    studio.script(QStringLiteral("GET"), QStringLiteral("overview"), FakeHttpReply::text(200, "<html>Welcome to the hotel</html>"));
    e = errorOf(send(transport(), get(QStringLiteral("overview"))));
    EXPECT_EQ(e.code, ApiCode::captive);
    EXPECT_EQ(e.raw, QStringLiteral("<html>Welcome to the hotel</html>"));

    // Too slow: the configured time-out ends the call; an endpoint's own one wins.
    WebAPIConfig slow = config();
    slow.timeout = 0.2;
    studio.script(QStringLiteral("GET"), QStringLiteral("trash"), FakeHttpReply::hanging());
    e = errorOf(send(*makeTransport(slow), get(QStringLiteral("trash"))));
    EXPECT_EQ(e, ApiError::local(ApiCode::timeout, QString()));
    studio.script(QStringLiteral("GET"), QStringLiteral("trash"), FakeHttpReply::hanging());
    Endpoint quick = get(QStringLiteral("trash"));
    quick.timeout = 0.2;
    EXPECT_EQ(errorOf(send(transport(), quick)), ApiError::local(ApiCode::timeout, QString()));

    // Nothing listens: offline.
    QTcpServer closed;
    // Port 0 lets the system choose a free port, which is then known to have been usable on this
    // machine.
    closed.listen(QHostAddress::LocalHost, 0);
    WebAPIConfig gone = config();
    // The port has to be read before close(), since serverPort() gives 0 once the server no longer
    // listens.
    gone.base = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
    closed.close();
    e = errorOf(send(*makeTransport(gone), get(QStringLiteral("trash"))));
    EXPECT_EQ(e.code, ApiCode::offline);
    // No HTTP reply arrived, so there is no status to report.
    EXPECT_EQ(e.status, 0);

    // The connection drops before a reply (also on the client's retry).
    studio.script(QStringLiteral("GET"), QStringLiteral("trash"), FakeHttpReply::dropped(), -1);
    EXPECT_EQ(errorOf(send(transport(), get(QStringLiteral("trash")))).code, ApiCode::offline);
}

TEST_F(WebTransportPipeline, RepliesLongerThanTheEndpointTakesAreUnexpected)
{
    // The text around the padding takes 8 bytes before and 2 after, so the body is 10 bytes longer
    // than kJsonReply.
    const QByteArray big = "{\"pad\":\"" + QByteArray(HttpRequest::kJsonReply, 'p') + "\"}";
    studio.script(QStringLiteral("GET"), QStringLiteral("me"), FakeHttpReply::text(200, big, "application/json"), 2);
    EXPECT_EQ(errorOf(send(transport(), get(QStringLiteral("me")))), ApiError::local(ApiCode::unexpected, QString()));
    Endpoint larger = get(QStringLiteral("me"));
    // The same body now fits, which shows that the limit belongs to the endpoint and that the size
    // alone caused the failure above.
    larger.maxReply = 2 * HttpRequest::kJsonReply;
    EXPECT_TRUE(await(send(transport(), larger)).ok());
}

TEST_F(WebTransportPipeline, CertificateErrorsAreNeverIgnored)
{
    FakeStudio secure(FakeStudio::Options{true, 0});
    ASSERT_TRUE(secure.listening());
    WebAPIConfig c = config();
    c.base = secure.base();
    // This second studio has its own key, so the fixture's key is switched to it; otherwise the
    // successful call further down would carry the wrong one.
    key = secure.studioKey;
    const ApiError e = errorOf(send(*makeTransport(c), get(QStringLiteral("me"))));
    EXPECT_EQ(e.code, ApiCode::captive);
    EXPECT_EQ(e.status, 0);
    // The connection fails before any request is written, so the key never reaches a server whose
    // certificate isn't accepted.
    EXPECT_TRUE(secure.requests.isEmpty());

    // With the matching roots the same server answers, so trust in the certificate was the only
    // obstacle. The config changed, hence a new transport.
    c.trustedRoots = FakeHttpServer::trustedRoots();
    EXPECT_TRUE(await(send(*makeTransport(c), get(QStringLiteral("me")))).ok());
    // One request in total: the second call's.
    ASSERT_EQ(secure.requests.size(), 1);
}

TEST_F(WebTransportPipeline, RepliesFailingTheirAcceptanceTest)
{
    auto hasViews = [](const QJsonObject& o) { return o.contains(QLatin1String("views")); };
    studio.script(QStringLiteral("GET"), QStringLiteral("events/*/stats"),
                  FakeHttpReply::json(200, QJsonObject{{QStringLiteral("views"), 3}}));
    EXPECT_EQ(valueOf(send(transport(), get(QStringLiteral("events/abc123/stats"), hasViews))),
              (QJsonObject{{QStringLiteral("views"), 3}}));

    // Valid JSON without "views". The text before the padding is 23 characters, so the first 200
    // kept in raw are those and 177 of the 500 p's.
    const QByteArray body = R"({"photos":3,"padding":")" + QByteArray(500, 'p') + "\"}";
    studio.script(QStringLiteral("GET"), QStringLiteral("events/*/stats"), FakeHttpReply::text(201, body, "application/json"));
    const ApiError e = errorOf(send(transport(), get(QStringLiteral("events/abc123/stats"), hasViews)));
    // Unlike the HTML page, a JSON object of the wrong shape is no captive portal: it is
    // unexpected, and the reply's real status stays with the error.
    EXPECT_EQ(e.code, ApiCode::unexpected);
    EXPECT_EQ(e.status, 201);
    EXPECT_EQ(e.raw, QString::fromLatin1(body.left(200)));
}

TEST_F(WebTransportPipeline, NoHeaderValueCarriesALineBreak)
{
    studio.addEvent(QStringLiteral("Job"), QStringLiteral("abc123"));
    Endpoint e;
    e.method = "PUT";
    e.path = QStringLiteral("events/abc123/upload/a.jpg");
    // Written out as it stands, this value would end its own line and add a second x-admin-key
    // header.
    e.headers.append(qMakePair(QByteArray("content-md5"), QByteArray("x\r\nx-admin-key: other")));
    e.body = jpeg();
    e.contentType = "image/jpeg";
    // A bad header set by the endpoint fails the whole call before sending, whereas an unfit
    // version or device value is merely left out.
    EXPECT_EQ(errorOf(send(transport(), e)), ApiError::local(ApiCode::unexpected, QStringLiteral("bad header")));
    EXPECT_TRUE(studio.requests.isEmpty());
}

TEST_F(WebTransportPipeline, WorkFromOtherThreadsRunsOnTheTransportsThread)
{
    // Fetched here and not in the worker, because the first transport() call builds the object and
    // would otherwise do so on the pool's thread.
    WebTransport& t = transport();
    QThread* const own = t.thread();
    // Two futures, one inside the other: the outer finishes when the worker has handed over the
    // work, the inner when that work calls resolve.
    QFuture<QFuture<QThread*>> started = QtConcurrent::run([&t] {
        return t.onOwnThread<QThread*>([](auto resolve) { resolve(QThread::currentThread()); });
    });
    EXPECT_EQ(await(await(started)), own);
}

TEST_F(WebTransportPipeline, WithTheKeyAtHandACallGoesFromTheCallersThreadAndIsAnsweredOnTheNetwork)
{
    // The uploader's photos: built where they are asked for and answered on
    // the network thread, never waiting for the transport's thread; without
    // a sound key at hand, exactly as call().
    struct Case {
        const char* name;
        std::optional<QString> atHand;
        // True when the call skips the transport's thread and is sent and answered without it.
        bool direct;
    };
    const Case cases[] = {
        {"the studio key at hand", studio.studioKey, true},
        {"nothing at hand", std::nullopt, false},
        {"no studio key at hand", QStringLiteral("fakestudio00000000000001\r\nx: y"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        studio.requests.clear();
        // The counters are declared before the transport that refers to them, so they outlive it
        // in each round.
        int keyReads = 0;
        QList<QUrl> askedFor;
        WebTransport t(
            config(),
            [&] {
                ++keyReads;
                // The fixture's sound key, so the rows without a usable key at hand still succeed
                // by the slower way.
                return QtFuture::makeReadyFuture(key);
            },
            [&](const QUrl& base) {
                askedFor.append(base);
                return c.atHand;
            });
        // The added slash makes this address differ from the config's while leading to the same
        // studio, so askedFor can tell which of the two the transport used.
        const QUrl moved(studio.base().toString() + QStringLiteral("/"));
        t.setBase(moved);
        // A synchronous continuation runs on the thread that finishes the pending future, so
        // currentThread() there names the thread that answered. A failed call gives nullptr, which
        // the assertion below catches.
        QFuture<QThread*> answeredOn =
            t.callFromHere<QJsonObject>(get(QStringLiteral("me")), [](const QJsonObject& o, int) { return ApiResult<QJsonObject>(o); })
                .then(QtFuture::Launch::Sync, [](const ApiResult<QJsonObject>& r) { return r.ok() ? QThread::currentThread() : nullptr; });
        QThread* const on = await(answeredOn);
        ASSERT_NE(on, nullptr);
        EXPECT_EQ(askedFor, QList<QUrl>{moved}); // the key for the address the request goes to
        // A usable key at hand means the key future is never asked for; in the other rows it is
        // asked for exactly once.
        EXPECT_EQ(keyReads, c.direct ? 0 : 1);
        // In the rows that fall back, the answer must come on the transport's own thread, as with
        // call().
        EXPECT_EQ(on != t.thread(), c.direct);
        ASSERT_EQ(studio.requests.size(), 1);
        EXPECT_EQ(studio.requests.first().header("x-admin-key"), studio.studioKey.toLatin1());
        EXPECT_EQ(studio.requests.first().header("x-vorbel-device"), "mac2-0123456789abcdef");
    }
}

TEST_F(WebTransportPipeline, AKeyThatComesAfterTheTransportIsGoneSendsNothing)
{
    // The key store may answer after the application closed the uploader's client.
    QPromise<std::optional<QString>> answer;
    answer.start();
    auto gone = std::make_unique<WebTransport>(config(), [&answer] { return answer.future(); });
    QFuture<ApiResult<QJsonObject>> asked = send(*gone, get(QStringLiteral("me")));
    // This must come before the reset: the key question is then already open when the transport
    // goes, which is the case under test.
    QCoreApplication::processEvents(); // the request reaches the transport, which asks for the key
    gone.reset();
    // The answer arrives with a sound key, so only the transport's absence can keep the request
    // from going out.
    answer.addResult(key);
    answer.finish();
    EXPECT_TRUE(testsupport::waitUntil([&] { return asked.isFinished(); }));
    // The caller's future ends as cancelled and holds no result, so it must be checked for that
    // before a result is read; it is not left pending forever.
    EXPECT_TRUE(asked.isCanceled());
    EXPECT_TRUE(studio.requests.isEmpty());
}

// Needs no fixture, as ok() is called on the class without a transport. Twenty characters are the
// most it takes; empty text, blanks, a closing line break and digits outside ASCII are refused.
TEST(WebTransportVersionText, Pattern)
{
    EXPECT_TRUE(WebTransport::ok(QStringLiteral("1.4.2")));
    EXPECT_TRUE(WebTransport::ok(QStringLiteral("1.0.0-beta.2")));
    EXPECT_TRUE(WebTransport::ok(QString(20, QLatin1Char('9'))));
    EXPECT_FALSE(WebTransport::ok(QString(21, QLatin1Char('9'))));
    EXPECT_FALSE(WebTransport::ok(QString()));
    EXPECT_FALSE(WebTransport::ok(QStringLiteral("1.4 beta")));
    EXPECT_FALSE(WebTransport::ok(QStringLiteral("1.4\n")));
    EXPECT_FALSE(WebTransport::ok(QString::fromUtf8("๑.๒")));
}

} // namespace
