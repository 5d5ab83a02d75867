#include "WebAPIFixture.h"

#include "web/InviteCode.h"
#include "web/WebUploader.h"

#include <QTcpServer>
#include <QtConcurrent>

#include <cmath>

namespace {

class WebAPIPipeline : public WebAPIFixture {};

TEST_F(WebAPIPipeline, SendsTheKeyVersionAndDeviceHeaders)
{
    WebAPIConfig c = config();
    c.pluginVersion = [] { return std::optional<QString>(QStringLiteral("1.4.2")); };
    c.devicePrev = [] { return std::optional<QString>(QStringLiteral("mac-abcdefghij")); };
    auto api = makeApi(c);
    ASSERT_TRUE(await(api->me()).ok());
    ASSERT_EQ(studio.requests.size(), 1);
    const FakeHttpRequest& r = studio.requests.first();
    EXPECT_EQ(r.method, "GET");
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

TEST_F(WebAPIPipeline, HeaderValidityRules)
{
    struct Case {
        const char* name;
        QString build;
        std::optional<QString> plugin;
        QString device;
        std::optional<QString> prev;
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
    studio.requireDevice = false;
    for (const Case& c : cases) {
        WebAPIConfig cfg = config();
        cfg.version = VersionInfo(QStringLiteral("1.0"), c.build);
        cfg.pluginVersion = [c] { return c.plugin; };
        cfg.device.id = c.device;
        cfg.devicePrev = [c] { return c.prev; };
        studio.requests.clear();
        auto api = makeApi(cfg);
        EXPECT_TRUE(await(api->me()).ok()) << c.name;
        ASSERT_EQ(studio.requests.size(), 1) << c.name;
        const FakeHttpRequest& r = studio.requests.first();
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

TEST_F(WebAPIPipeline, OnlyAStudioKeyIsEverSent)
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
        const ApiError e = errorOf(api().me());
        EXPECT_EQ(e, ApiError::local(ApiCode::unauthorized, QStringLiteral("no key"))) << k.value_or(QStringLiteral("(none)")).toStdString();
    }
    EXPECT_TRUE(studio.requests.isEmpty());
    key = std::nullopt;
    EXPECT_FALSE(await(api().hasKey()));
    EXPECT_EQ(await(api().keyHash()), std::nullopt);
    key = QString();
    EXPECT_TRUE(await(api().hasKey()));
    key = studio.studioKey;
    EXPECT_EQ(await(api().keyHash()), InviteCode::hash(studio.studioKey));
}

TEST_F(WebAPIPipeline, AddressBuilding)
{
    // Trailing slashes go, a path under the address stays.
    for (const QString& suffix : {QStringLiteral("//"), QStringLiteral("/studio/"), QStringLiteral("/studio//")}) {
        WebAPIConfig c = config();
        c.base = QUrl(studio.base().toString() + suffix);
        studio.requests.clear();
        auto api = makeApi(c);
        await(api->storage(false));
        ASSERT_EQ(studio.requests.size(), 1);
        const QByteArray expected = suffix.startsWith(QLatin1String("/studio")) ? "/studio/api/admin/storage" : "/api/admin/storage";
        EXPECT_EQ(studio.requests.first().target, expected) << suffix.toStdString();
    }

    struct Escape {
        QString in;
        QString out;
    };
    const Escape escapes[] = {
        {QStringLiteral("a b/c?d"), QStringLiteral("a%20b%2Fc%3Fd")},
        {QStringLiteral("x#y%z;w"), QStringLiteral("x%23y%25z%3Bw")},
        {QStringLiteral("ok-._~!$&'()*+,=:@"), QStringLiteral("ok-._~!$&'()*+,=:@")},
        {QString::fromUtf8("งาน\r\n"), QStringLiteral("%E0%B8%87%E0%B8%B2%E0%B8%99%0D%0A")},
    };
    for (const Escape& e : escapes)
        EXPECT_EQ(WebAPI::pathEscape(e.in), e.out);
}

TEST_F(WebAPIPipeline, OnlyHttpsOrThisMachine)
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
        EXPECT_EQ(WebAPI::allowedBase(QUrl(QString::fromLatin1(c.url))), c.allowed) << c.url;

    WebAPIConfig c = config();
    c.base = QUrl(QStringLiteral("http://studio.example"));
    auto api = makeApi(c);
    const ApiError e = errorOf(api->me());
    EXPECT_EQ(e, ApiError::local(ApiCode::unexpected, QStringLiteral("insecure url")));
    EXPECT_EQ(e.thai(), QString::fromUtf8("ที่อยู่เว็บต้องขึ้นต้นด้วย https:// — แก้ที่อยู่เว็บในหน้าตั้งค่า"));
    EXPECT_EQ(await(api->webGeneration()), WebGeneration::unknown);

    c.base = QUrl(QStringLiteral("https://bad host"));
    EXPECT_EQ(errorOf(makeApi(c)->me()), ApiError::local(ApiCode::unexpected, QStringLiteral("bad url")));
}

TEST_F(WebAPIPipeline, TransportOutcomes)
{
    // A redirect is not followed: it is the answer, and it is a captive portal.
    studio.script(QStringLiteral("GET"), QStringLiteral("me"), FakeHttpReply::redirect(302, "http://login.hotel.example/"));
    ApiError e = errorOf(api().me());
    EXPECT_EQ(e.code, ApiCode::captive);
    EXPECT_EQ(e.status, 302);
    EXPECT_EQ(studio.requests.size(), 1);

    studio.script(QStringLiteral("GET"), QStringLiteral("overview"), FakeHttpReply::text(200, "<html>Welcome to the hotel</html>"));
    e = errorOf(api().overview());
    EXPECT_EQ(e.code, ApiCode::captive);
    EXPECT_EQ(e.raw, QStringLiteral("<html>Welcome to the hotel</html>"));

    // Too slow: the configured time-out ends the call.
    WebAPIConfig slow = config();
    slow.timeout = 0.2;
    studio.script(QStringLiteral("GET"), QStringLiteral("trash"), FakeHttpReply::hanging());
    e = errorOf(makeApi(slow)->trash());
    EXPECT_EQ(e, ApiError::local(ApiCode::timeout, QString()));

    // Nothing listens: offline.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    WebAPIConfig gone = config();
    gone.base = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
    closed.close();
    e = errorOf(makeApi(gone)->trash());
    EXPECT_EQ(e.code, ApiCode::offline);
    EXPECT_EQ(e.status, 0);

    // The connection drops before a reply (also on the client's retry).
    studio.script(QStringLiteral("GET"), QStringLiteral("trash"), FakeHttpReply::dropped(), -1);
    EXPECT_EQ(errorOf(api().trash()).code, ApiCode::offline);
}

TEST_F(WebAPIPipeline, CertificateErrorsAreNeverIgnored)
{
    FakeStudio secure(FakeStudio::Options{true, 0});
    ASSERT_TRUE(secure.listening());
    WebAPIConfig c = config();
    c.base = secure.base();
    key = secure.studioKey;
    const ApiError e = errorOf(makeApi(c)->me());
    EXPECT_EQ(e.code, ApiCode::captive);
    EXPECT_EQ(e.status, 0);
    EXPECT_TRUE(secure.requests.isEmpty());

    c.sessionConfig = FakeHttpServer::clientTrustingTls();
    EXPECT_TRUE(await(makeApi(c)->me()).ok());
    ASSERT_EQ(secure.requests.size(), 1);
}

TEST_F(WebAPIPipeline, RepliesFailingTheirAcceptanceTest)
{
    studio.script(QStringLiteral("GET"), QStringLiteral("events/*/stats"),
                  FakeHttpReply::json(200, QJsonObject{{QStringLiteral("views"), 3}}));
    const EventStats onlyViews = valueOf(api().stats(QStringLiteral("abc123")));
    EXPECT_EQ(onlyViews, (EventStats{std::nullopt, 3, std::nullopt, now}));

    const QByteArray body = R"({"photos":3,"padding":")" + QByteArray(500, 'p') + "\"}";
    studio.script(QStringLiteral("GET"), QStringLiteral("events/*/stats"), FakeHttpReply::text(201, body, "application/json"));
    const ApiError e = errorOf(api().stats(QStringLiteral("abc123")));
    EXPECT_EQ(e.code, ApiCode::unexpected);
    EXPECT_EQ(e.status, 201);
    EXPECT_EQ(e.raw, QString::fromLatin1(body.left(200)));
}

TEST_F(WebAPIPipeline, NoHeaderValueCarriesALineBreak)
{
    studio.addEvent(QStringLiteral("Job"), QStringLiteral("abc123"));
    const ApiError e = errorOf(api().upload(QStringLiteral("abc123"), QStringLiteral("a.jpg"), jpeg(),
                                            QStringLiteral("x\r\nx-admin-key: other"), 0, false));
    EXPECT_EQ(e, ApiError::local(ApiCode::unexpected, QStringLiteral("bad header")));
    EXPECT_TRUE(studio.requests.isEmpty());
}

TEST_F(WebAPIPipeline, CallsFromOtherThreadsFinishOnTheClientsThread)
{
    studio.addEvent(QStringLiteral("Job"), QStringLiteral("abc123"));
    WebAPI& client = api();
    const QByteArray data = jpeg();
    QFuture<QList<QFuture<ApiResult<qint64>>>> started = QtConcurrent::run([&client, data] {
        QList<QFuture<ApiResult<qint64>>> uploads;
        for (int i = 0; i < 4; ++i)
            uploads << client.upload(QStringLiteral("abc123"), QStringLiteral("p%1.jpg").arg(i), data, WebUploader::md5(data), 0, false);
        return uploads;
    });
    for (const auto& upload : await(started))
        EXPECT_EQ(valueOf(upload), data.size());
    EXPECT_EQ(studio.event(QStringLiteral("abc123"))->photos.size(), 4);
}

TEST_F(WebAPIPipeline, EventFolderNames)
{
    struct Case {
        QString in;
        QString out;
    };
    const Case cases[] = {
        {QStringLiteral("_ab12c/Wedding"), QStringLiteral("Wedding")},
        {QStringLiteral("_ab12c/A/B"), QStringLiteral("A/B")},
        {QStringLiteral("_AB12C/Wedding"), QStringLiteral("_AB12C/Wedding")},
        {QStringLiteral("_ab12/Wedding"), QStringLiteral("_ab12/Wedding")},
        {QStringLiteral("_ab12cd/Wedding"), QStringLiteral("_ab12cd/Wedding")},
        {QStringLiteral("ab12c/Wedding"), QStringLiteral("ab12c/Wedding")},
        {QStringLiteral("_ab12c"), QStringLiteral("_ab12c")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebAPI::bare(c.in), c.out) << c.in.toStdString();
}

TEST(WebAPITimeouts, GrowWithTheBody)
{
    EXPECT_EQ(WebAPI::uploadTimeout(1000), 60);
    EXPECT_EQ(WebAPI::uploadTimeout(6000000), 60);
    EXPECT_EQ(WebAPI::uploadTimeout(10000000), 100);
    EXPECT_EQ(WebAPI::reportTimeout(30), 60);
    EXPECT_EQ(WebAPI::reportTimeout(90), 90);
}

TEST(WebAPIVersionText, Pattern)
{
    EXPECT_TRUE(WebAPI::ok(QStringLiteral("1.4.2")));
    EXPECT_TRUE(WebAPI::ok(QStringLiteral("1.0.0-beta.2")));
    EXPECT_TRUE(WebAPI::ok(QString(20, QLatin1Char('9'))));
    EXPECT_FALSE(WebAPI::ok(QString(21, QLatin1Char('9'))));
    EXPECT_FALSE(WebAPI::ok(QString()));
    EXPECT_FALSE(WebAPI::ok(QStringLiteral("1.4 beta")));
    EXPECT_FALSE(WebAPI::ok(QStringLiteral("1.4\n")));
    EXPECT_FALSE(WebAPI::ok(QString::fromUtf8("๑.๒")));
}

} // namespace
