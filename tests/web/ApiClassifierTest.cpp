/*
 * Checks how a web reply becomes a success or an ApiError, and how that error is then worded in
 * Thai. A local helper feeds status, body, network error and final host into ApiClassifier, and
 * the tables pin which of them decides when several apply. Further tests cover the detail fields
 * read from the JSON, the shortened copy of the body kept in the error, and the list of codes with
 * their raw names. The message tests reuse the helper, so they also show that parsed limits reach
 * the text.
 */
#include "web/ApiClassifier.h"

#include <gtest/gtest.h>

namespace {

using Net = QNetworkReply::NetworkError;

// The host that requests are meant for. A reply that ends on another host is treated as a captive
// portal.
const QString kHost = QStringLiteral("studio.example");

// The defaults describe a reply that arrived from the expected host without a network error, so a
// test of bodies passes just status and body.
ApiResult<QJsonObject> classify(int status, const QByteArray& body, std::optional<Net> error = std::nullopt,
                                std::optional<QString> finalHost = kHost)
{
    return ApiClassifier::classify(status, body, error, finalHost, kHost);
}

// The order is: network error, foreign host, redirect, then the body. A JSON object is judged by
// its error member first and its status second; for anything else only the status is left.
TEST(ApiClassifier, DecisionOrder)
{
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        std::optional<Net> error;
        std::optional<QString> finalHost;
        std::optional<ApiCode> expected; // nothing: success
        // Zero for every network error, even in the row that passes status 200: once the transport
        // failed, the status is not reported.
        int expectedStatus;
    };
    // Stands for the login page of a hotel network, which may arrive with any status.
    const QByteArray html = "<html><body>Login to the hotel Wi-Fi</body></html>";
    // Host names ignore case, error codes do not: "Forbidden" is unexpected. A code meant for the
    // client alone, such as "offline", is not accepted from a reply. An empty object with 404 is a
    // real not_found, but HTML with 404 is captive, because the web service would have answered in
    // JSON. 413, 429 and 503 keep their meaning even with HTML. A cancelled operation counts as a
    // time-out, since Qt reports an expired transfer time-out that way.
    const Case cases[] = {
        {"transport time-out", 0, {}, Net::TimeoutError, std::nullopt, ApiCode::timeout, 0},
        {"transfer time-out", 0, {}, Net::OperationCanceledError, std::nullopt, ApiCode::timeout, 0},
        {"refused", 0, {}, Net::ConnectionRefusedError, std::nullopt, ApiCode::offline, 0},
        {"no host", 0, {}, Net::HostNotFoundError, std::nullopt, ApiCode::offline, 0},
        {"closed", 0, {}, Net::RemoteHostClosedError, std::nullopt, ApiCode::offline, 0},
        {"tls", 0, {}, Net::SslHandshakeFailedError, std::nullopt, ApiCode::captive, 0},
        {"bad reply", 0, {}, Net::ProtocolFailure, std::nullopt, ApiCode::unexpected, 0},
        {"other transport", 0, {}, Net::UnknownNetworkError, std::nullopt, ApiCode::offline, 0},
        {"transport wins over a body", 200, "{}", Net::TimeoutError, kHost, ApiCode::timeout, 0},
        {"foreign host", 200, "{}", std::nullopt, QStringLiteral("login.hotel"), ApiCode::captive, 200},
        {"host case differs", 200, "{}", std::nullopt, QStringLiteral("Studio.EXAMPLE"), std::nullopt, 200},
        {"no final host", 200, "{}", std::nullopt, std::nullopt, std::nullopt, 200},
        {"301", 301, R"({"error":"not_found"})", std::nullopt, kHost, ApiCode::captive, 301},
        {"302 html", 302, html, std::nullopt, kHost, ApiCode::captive, 302},
        {"200 object", 200, R"({"ok":true})", std::nullopt, kHost, std::nullopt, 200},
        {"200 with error member", 200, R"({"error":"quota_jobs"})", std::nullopt, kHost, ApiCode::quota_jobs, 200},
        {"200 client-only code", 200, R"({"error":"offline"})", std::nullopt, kHost, ApiCode::unexpected, 200},
        {"200 unknown code", 200, R"({"error":"what"})", std::nullopt, kHost, ApiCode::unexpected, 200},
        {"200 error null", 200, R"({"error":null})", std::nullopt, kHost, ApiCode::unexpected, 200},
        {"code case differs", 403, R"({"error":"Forbidden"})", std::nullopt, kHost, ApiCode::unexpected, 403},
        {"403 named", 403, R"({"error":"forbidden"})", std::nullopt, kHost, ApiCode::forbidden, 403},
        {"403 empty object", 403, "{}", std::nullopt, kHost, ApiCode::unexpected, 403},
        {"502 empty object", 502, "{}", std::nullopt, kHost, ApiCode::server_error, 502},
        {"401 empty object", 401, "{}", std::nullopt, kHost, ApiCode::unauthorized, 401},
        {"404 object", 404, "{}", std::nullopt, kHost, ApiCode::not_found, 404},
        {"405 object", 405, "{}", std::nullopt, kHost, ApiCode::method_not_allowed, 405},
        {"200 html", 200, html, std::nullopt, kHost, ApiCode::captive, 200},
        {"200 empty", 200, {}, std::nullopt, kHost, ApiCode::captive, 200},
        {"200 array", 200, "[1,2]", std::nullopt, kHost, ApiCode::captive, 200},
        {"200 broken json", 200, "{\"ok\":", std::nullopt, kHost, ApiCode::captive, 200},
        {"404 html", 404, html, std::nullopt, kHost, ApiCode::captive, 404},
        {"413 html", 413, html, std::nullopt, kHost, ApiCode::too_large, 413},
        {"429 html", 429, html, std::nullopt, kHost, ApiCode::too_many, 429},
        {"503 html", 503, html, std::nullopt, kHost, ApiCode::server_error, 503},
        {"400 empty", 400, {}, std::nullopt, kHost, ApiCode::captive, 400},
    };
    for (const Case& c : cases) {
        const auto r = classify(c.status, c.body, c.error, c.finalHost);
        // Success has no error to read, so the case ends here.
        if (!c.expected) {
            EXPECT_TRUE(r.ok()) << c.name;
            continue;
        }
        // Must stop the test on failure: the lines below read error(), which a successful result
        // does not have.
        ASSERT_FALSE(r.ok()) << c.name;
        EXPECT_EQ(r.error().code, *c.expected) << c.name;
        EXPECT_EQ(r.error().status, c.expectedStatus) << c.name;
        // The expected value comes from rawExcerpt itself, so this only checks that the body was
        // passed through it; the cutting has its own test.
        EXPECT_EQ(r.error().raw, ApiClassifier::rawExcerpt(c.body)) << c.name;
        EXPECT_FALSE(r.error().folder.has_value()) << c.name;
    }
}

TEST(ApiClassifier, ReadsDetailsOnlyOfTheRightType)
{
    // A fraction is cut off, not rounded: 500.7 becomes 500. The usage is 2^53 + 1, which a double
    // can't hold, so reading it as a floating-point number would lose the last 1.
    const auto full = classify(403, R"({"error":"quota_bytes","limitMB":30,"limitKB":500.7,"max":3,
        "usageBytes":9007199254740993,"maxBytes":26843545600,"maxDeleteAt":"2026-01-31","version":"1.2.3"})");
    ASSERT_FALSE(full.ok());
    // Raw text is copied from the result, which leaves the comparison to the code, the status and
    // the detail fields. Comparing whole errors also catches a field that was filled by mistake.
    ApiError expected = ApiError::local(ApiCode::quota_bytes, full.error().raw, 403);
    expected.limitMB = 30;
    expected.limitKB = 500;
    expected.max = 3;
    expected.usageBytes = 9007199254740993LL;
    expected.maxBytes = 26843545600LL;
    expected.maxDeleteAt = QStringLiteral("2026-01-31");
    expected.version = QStringLiteral("1.2.3");
    EXPECT_EQ(full.error(), expected);

    // Wrong types are ignored field by field and do not spoil the error itself: the number in
    // quotes and the null both count as missing.
    const auto odd = classify(413, R"({"error":"too_large","limitMB":"30","max":1e300,"maxDeleteAt":"",
        "version":"","usageBytes":null})");
    ASSERT_FALSE(odd.ok());
    EXPECT_FALSE(odd.error().limitMB.has_value());
    EXPECT_FALSE(odd.error().max.has_value()); // far beyond 64 bits: treated as missing
    // An empty date is kept as an empty string, unlike the empty version in the next check, which
    // is dropped.
    EXPECT_EQ(odd.error().maxDeleteAt, QString());
    EXPECT_FALSE(odd.error().version.has_value());
    EXPECT_FALSE(odd.error().usageBytes.has_value());

    // Versions longer than 40 characters are cut, here from 50.
    const QString fifty(50, QLatin1Char('v'));
    const auto longVersion = classify(400, QByteArray(R"({"error":"bad_version","version":")") + fifty.toLatin1() + "\"}");
    EXPECT_EQ(longVersion.error().version, fifty.left(40));
}

TEST(ApiClassifier, RawExcerpt)
{
    // Two limits apply: the body is cut at 400 bytes, then the text at 200 characters. Here the
    // second one decides.
    EXPECT_EQ(ApiClassifier::rawExcerpt(QByteArray(1000, 'a')), QString(200, QLatin1Char('a')));
    // A three-byte Thai letter cut at byte 400 becomes one replacement character.
    const QByteArray thai = QString::fromUtf8("ก").toUtf8();
    // 140 letters are 420 bytes. The first 400 hold 133 whole letters (399 bytes) and one stray
    // byte, which becomes the replacement character.
    EXPECT_EQ(ApiClassifier::rawExcerpt(thai.repeated(140)), QString::fromUtf8(thai.repeated(133)) + QChar(0xFFFD));
    // Two bytes of an unfinished letter give one replacement character, not two.
    EXPECT_EQ(ApiClassifier::rawExcerpt(QByteArray(50, 'b') + thai.left(2)), QString(50, QLatin1Char('b')) + QChar(0xFFFD));
    // A broken letter in the middle must not swallow the valid character after it.
    EXPECT_EQ(ApiClassifier::rawExcerpt(QByteArray("b") + thai.left(1) + "c"), QStringLiteral("b\uFFFDc"));
    // Characters are user-perceived: a CR LF pair counts once.
    const QByteArray lines = QByteArray("\r\n").repeated(150) + QByteArray(100, 'a');
    // The body is exactly 400 bytes, so only the character limit cuts: 150 line ends count as 150,
    // which leaves room for 50 of the letters. Counting CR and LF apart would keep none of them.
    EXPECT_EQ(ApiClassifier::rawExcerpt(lines), QString::fromLatin1(QByteArray("\r\n").repeated(150) + QByteArray(50, 'a')));
}

TEST(ApiError, Messages)
{
    auto error = [](ApiCode code) { return ApiError::local(code, {}); };
    // Without a maximum the message speaks of the number of devices in general; once max is set it
    // names the number.
    ApiError deviceLimit = error(ApiCode::device_limit);
    EXPECT_EQ(deviceLimit.thai(), QString::fromUtf8("รหัสนี้ใช้ครบจำนวนเครื่องแล้ว · ให้แอดมินเพิกถอนเครื่องเก่าก่อน"));
    deviceLimit.max = 3;
    EXPECT_EQ(deviceLimit.thai(), QString::fromUtf8("รหัสนี้ใช้ครบ 3 เครื่องแล้ว · ให้แอดมินเพิกถอนเครื่องเก่าก่อน"));

    ApiError folder = error(ApiCode::bad_folder);
    EXPECT_EQ(folder.thai(), QString::fromUtf8("ชื่อโฟลเดอร์ ใช้ไม่ได้ (ยาวเกิน 60 ตัวอักษร หรือมีตัวอักษรต้องห้าม) — เปลี่ยนชื่อ Session ใน Lightroom"));
    // A name that is set but empty must read like no name, without a pair of empty quotes.
    folder.folder = QString();
    EXPECT_EQ(folder.thai(), error(ApiCode::bad_folder).thai());
    folder.folder = QStringLiteral("Job A");
    EXPECT_EQ(folder.thai(), QString::fromUtf8("ชื่อโฟลเดอร์ \"Job A\" ใช้ไม่ได้ (ยาวเกิน 60 ตัวอักษร หรือมีตัวอักษรต้องห้าม) — เปลี่ยนชื่อ Session ใน Lightroom"));

    // An HTML reply carries no limit, so the text falls back to 30 MB.
    const auto tooLargeHtml = classify(413, "<html></html>");
    EXPECT_EQ(tooLargeHtml.error().thai(), QString::fromUtf8("ไฟล์ใหญ่เกิน 30 MB — ปิด \"ต้นฉบับ ไม่ย่อ\" ในปลั๊กอิน (ใช้ 2048)"));
    const auto tooLargeKB = classify(413, R"({"error":"too_large","limitKB":500})");
    EXPECT_EQ(tooLargeKB.error().thai(), QString::fromUtf8("ไฟล์ใหญ่เกิน 500 KB — ปิด \"ต้นฉบับ ไม่ย่อ\" ในปลั๊กอิน (ใช้ 2048)"));
    // When both limits are present the one in MB wins.
    const auto tooLargeMB = classify(413, R"({"error":"too_large","limitMB":12,"limitKB":500})");
    EXPECT_EQ(tooLargeMB.error().thai(), QString::fromUtf8("ไฟล์ใหญ่เกิน 12 MB — ปิด \"ต้นฉบับ ไม่ย่อ\" ในปลั๊กอิน (ใช้ 2048)"));

    EXPECT_EQ(error(ApiCode::conflict).thai(), error(ApiCode::sweep_started).thai());
    // The marker in raw replaces the general text of the unexpected code with advice about https.
    // Any other raw text, as in the next check, has no influence.
    EXPECT_EQ(ApiError::local(ApiCode::unexpected, ApiError::insecureUrlMarker()).thai(),
              QString::fromUtf8("ที่อยู่เว็บต้องขึ้นต้นด้วย https:// — แก้ที่อยู่เว็บในหน้าตั้งค่า"));
    EXPECT_EQ(ApiError::local(ApiCode::unexpected, QStringLiteral("x")).thai(), ApiCodes::thai(ApiCode::unexpected));
}

TEST(ApiCode, RawValues)
{
    const auto& all = ApiCodes::allCases();
    // Fixes the number of codes and both ends of the list, so adding a code means updating this
    // test.
    ASSERT_EQ(all.size(), 36u);
    EXPECT_EQ(all.front(), ApiCode::unauthorized);
    EXPECT_EQ(all.back(), ApiCode::unexpected);
    // Each raw name must lead back to its own code, which also rules out two codes sharing a name.
    for (ApiCode code : all)
        EXPECT_EQ(ApiCodes::fromRaw(ApiCodes::rawValue(code)), code);
    EXPECT_EQ(ApiCodes::rawValue(ApiCode::bad_md5), QStringLiteral("bad_md5"));
    // The lookup is exact: a capital letter or an empty name finds nothing.
    EXPECT_FALSE(ApiCodes::fromRaw(QStringLiteral("Unauthorized")).has_value());
    EXPECT_FALSE(ApiCodes::fromRaw(QString()).has_value());
    // Counts the codes classed as transient, so that a code changing sides is noticed even if it
    // is not one of the two named below.
    int transient = 0;
    for (ApiCode code : all)
        transient += ApiCodes::transient(code) ? 1 : 0;
    EXPECT_EQ(transient, 5);
    EXPECT_TRUE(ApiCodes::transient(ApiCode::server_error));
    EXPECT_FALSE(ApiCodes::transient(ApiCode::quota_bytes));
}

} // namespace
