/*
 * Checks how the web client reports its key, escapes path segments, strips folder prefixes and
 * sizes its timeouts. The fixture's tests drive api() against a fake studio and change the key
 * variable between calls, so each await has to finish before the next assignment. The timeout test
 * needs no fixture, as it calls static functions with plain numbers.
 */
#include "WebAPIFixture.h"

#include "web/InviteCode.h"
#include "web/WebUploader.h"

#include <QtConcurrent>

namespace {

class WebAPIPipeline : public WebAPIFixture {};

TEST_F(WebAPIPipeline, KeyPresenceAndHash)
{
    key = std::nullopt;
    EXPECT_FALSE(await(api().hasKey()));
    EXPECT_EQ(await(api().keyHash()), std::nullopt);
    key = QString();
    EXPECT_TRUE(await(api().hasKey()));
    key = studio.studioKey;
    EXPECT_EQ(await(api().keyHash()), InviteCode::hash(studio.studioKey));
}

TEST_F(WebAPIPipeline, PathSegmentEscaping)
{
    struct Escape {
        QString in;
        QString out;
    };
    // The slash is escaped too, so a name stays one path segment. Other text goes out as UTF-8
    // bytes: each of the three Thai letters becomes three escapes.
    const Escape escapes[] = {
        {QStringLiteral("a b/c?d"), QStringLiteral("a%20b%2Fc%3Fd")},
        {QStringLiteral("x#y%z;w"), QStringLiteral("x%23y%25z%3Bw")},
        {QStringLiteral("ok-._~!$&'()*+,=:@"), QStringLiteral("ok-._~!$&'()*+,=:@")},
        {QString::fromUtf8("งาน\r\n"), QStringLiteral("%E0%B8%87%E0%B8%B2%E0%B8%99%0D%0A")},
    };
    for (const Escape& e : escapes)
        EXPECT_EQ(WebAPI::pathEscape(e.in), e.out);
}

TEST_F(WebAPIPipeline, CallsFromOtherThreadsFinishOnTheClientsThread)
{
    studio.addEvent(QStringLiteral("Job"), QStringLiteral("abc123"));
    WebAPI& client = api();
    const QByteArray data = jpeg();
    // The calls start on a pool thread, which returns their futures unfinished; the test's thread
    // then awaits each one.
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
    // A prefix is an underscore, five lower-case letters or digits and a slash. Just the first one
    // goes, so "_ab12c/A/B" keeps its inner slash.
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
    // Ten million bytes get 100, while six million still get the floor of 60.
    EXPECT_EQ(WebAPI::uploadTimeout(10000000), 100);
    EXPECT_EQ(WebAPI::reportTimeout(30), 60);
    EXPECT_EQ(WebAPI::reportTimeout(90), 90);
}

} // namespace
