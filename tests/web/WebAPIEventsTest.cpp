/*
 * Drives the event, upload, photo list, trash, overview, statistics and storage calls of a WebAPI
 * against a FakeStudio. A call made through api() reaches the fake, which records it in
 * studio.requests and answers either from its own state or with a reply queued by script();
 * valueOf and errorOf then unwrap the result. The tests therefore check both directions: what was
 * sent, and how good, odd or refused replies are read. Uploads go to the event code abc123, so a
 * test that expects them to succeed has to add that event first.
 */
#include "WebAPIFixture.h"

#include "web/WebUploader.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <limits>

namespace {

class WebAPIEvents : public WebAPIFixture {
protected:
    // Sends the digest that really belongs to the data, so a refusal seen through this helper has
    // another cause. Tests of a wrong digest call api().upload directly.
    QFuture<ApiResult<qint64>> upload(const QString& file, const QByteArray& data, double mtime = 0, bool thumb = false)
    {
        return api().upload(QStringLiteral("abc123"), file, data, WebUploader::md5(data), mtime, thumb);
    }
};

TEST_F(WebAPIEvents, CreatesTheEventOfAJobFolder)
{
    const CreatedEvent created = valueOf(api().createEventDetailed(QStringLiteral("Wedding A"), QStringLiteral("2026-03-04")));
    EXPECT_FALSE(created.existing);
    EXPECT_EQ(created.meta.folder, QStringLiteral("Wedding A")); // the studio prefix is gone
    EXPECT_EQ(created.meta.code, studio.events.first().code);
    const QJsonObject body = QJsonDocument::fromJson(studio.requests.last().body).object();
    // The folder name doubles as the title, and the message is sent as an empty string instead of
    // being left out.
    EXPECT_EQ(body, (QJsonObject{{QStringLiteral("folder"), QStringLiteral("Wedding A")}, {QStringLiteral("title"), QStringLiteral("Wedding A")},
                                 {QStringLiteral("date"), QStringLiteral("2026-03-04")}, {QStringLiteral("message"), QString()},
                                 {QStringLiteral("auto"), true}}));
    EXPECT_EQ(studio.requests.last().header("content-type"), "application/json");

    // Asking again for the same folder is not an error: the back end hands back the event it has
    // and marks it as existing. createEvent gives the same meta without that mark, and after three
    // calls there is still one event.
    const CreatedEvent again = valueOf(api().createEventDetailed(QStringLiteral("Wedding A"), QStringLiteral("2026-03-04")));
    EXPECT_TRUE(again.existing);
    EXPECT_EQ(again.meta, created.meta);
    EXPECT_EQ(valueOf(api().createEvent(QStringLiteral("Wedding A"), QStringLiteral("2026-03-04"))), created.meta);
    EXPECT_EQ(studio.events.size(), 1);
}

TEST_F(WebAPIEvents, CreationReplies)
{
    const QString folder = QStringLiteral("Job");
    // Queues one reply for the next creation only, so each check below scripts its own and the
    // last one, without a script, reaches the fake's own rules.
    auto create = [&](const FakeHttpReply& reply) {
        studio.script(QStringLiteral("POST"), QStringLiteral("events"), reply);
        return await(api().createEventDetailed(folder, QString()));
    };
    // A reply that doesn't say whether the event existed counts as a new one.
    const auto noExisting = create(FakeHttpReply::json(200, {{QStringLiteral("code"), QStringLiteral("abc123")}, {QStringLiteral("folder"), QStringLiteral("_ab12c/Job")}}));
    ASSERT_TRUE(noExisting.ok());
    EXPECT_FALSE(noExisting.value().existing);

    // Without a code the event can't be addressed later, so a 200 is still a failure, and the body
    // is kept in raw for diagnosis.
    const auto noCode = create(FakeHttpReply::json(200, {{QStringLiteral("folder"), QStringLiteral("Job")}}));
    EXPECT_EQ(noCode.error().code, ApiCode::unexpected);
    EXPECT_EQ(noCode.error().raw, QStringLiteral(R"({"folder":"Job"})"));

    // A code in capitals is not accepted, even with a 201; the error keeps that status.
    const auto badCode = create(FakeHttpReply::json(201, {{QStringLiteral("code"), QStringLiteral("ABC123")}, {QStringLiteral("folder"), QStringLiteral("Job")}}));
    EXPECT_EQ(badCode.error(), ApiError::local(ApiCode::unexpected, QString(), 201));

    // The error names the folder the caller asked for, not the "other" of the reply, and the Thai
    // message quotes it.
    const auto badFolder = create(FakeStudio::error(400, QStringLiteral("bad_folder"), {{QStringLiteral("folder"), QStringLiteral("other")}}));
    EXPECT_EQ(badFolder.error().code, ApiCode::bad_folder);
    EXPECT_EQ(badFolder.error().folder, folder);
    EXPECT_TRUE(badFolder.error().thai().contains(QStringLiteral("\"Job\"")));

    // The fake's own judgement of a folder name comes back the same way.
    const QString tooLong(61, QLatin1Char('x'));
    const ApiError refused = errorOf(api().createEvent(tooLong, QString()));
    EXPECT_EQ(refused.code, ApiCode::bad_folder);
    EXPECT_EQ(refused.folder, tooLong);
}

TEST_F(WebAPIEvents, UploadsPhotoAndThumbnailWithTheirDigest)
{
    studio.addEvent(QStringLiteral("Job"), QStringLiteral("abc123"));
    const QByteArray photo = jpeg(5000);
    const QByteArray thumb = jpeg(300);
    // The space and the '#' have to be escaped in the path; a bare '#' would begin a URL fragment
    // and cut the name short. The fake still files the photo under the unescaped name.
    const QString name = QStringLiteral("a b#1.jpg");
    EXPECT_EQ(valueOf(upload(name, photo, 1700000000.5)), 5000);
    // The thumbnail goes second because the back end refuses one whose photo it doesn't have
    // (no_full, 409). Its mtime of 0 means no time is known, so the header is left out.
    EXPECT_EQ(valueOf(upload(name, thumb, 0, true)), 300);

    const FakeStudio::Event* e = studio.event(QStringLiteral("abc123"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->photos.value(name).data, photo);
    EXPECT_EQ(e->photos.value(name).mtime, "1700000000.500");
    EXPECT_EQ(e->thumbs.value(name).data, thumb);
    EXPECT_EQ(e->thumbs.value(name).md5, WebUploader::md5(thumb).toLatin1());

    const FakeHttpRequest& last = studio.requests.last();
    EXPECT_EQ(last.method, "PUT");
    EXPECT_EQ(last.rawPath, "/api/admin/events/abc123/upload/thumbs/a%20b%231.jpg");
    EXPECT_EQ(last.header("content-type"), "image/jpeg");
    EXPECT_FALSE(last.hasHeader("x-vorbel-mtime"));
}

TEST_F(WebAPIEvents, ModificationTimeHeader)
{
    studio.addEvent(QStringLiteral("Job"), QStringLiteral("abc123"));
    struct Case {
        double mtime;
        std::optional<QByteArray> header;
    };
    // Only a finite time above zero is sent, with three decimals: 2.25 becomes "2.250". The 1e300
    // row shows that even a huge value is written out in plain digits, without an exponent.
    const Case cases[] = {
        {0, std::nullopt},
        {-5, std::nullopt},
        {std::nan(""), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {2.25, "2.250"},
        {1e300, QByteArray::number(1e300, 'f', 3)},
    };
    for (const Case& c : cases) {
        valueOf(upload(QStringLiteral("p.jpg"), jpeg(), c.mtime));
        const FakeHttpRequest& r = studio.requests.last();
        // Folds a missing header into nullopt, so one comparison tells "not sent" from "sent with
        // the wrong text".
        EXPECT_EQ(r.hasHeader("x-vorbel-mtime") ? std::optional(r.header("x-vorbel-mtime")) : std::nullopt, c.header) << c.mtime;
    }
}

TEST_F(WebAPIEvents, UploadReplies)
{
    studio.addEvent(QStringLiteral("Job"), QStringLiteral("abc123"));
    const QByteArray data = jpeg(1000);
    struct Case {
        const char* name;
        QJsonObject reply;
    };
    // A 200 alone doesn't prove that the photo arrived. The reply must also say ok and give, as a
    // number, the 1000 bytes that were sent; 999, the text "1000" and a value far beyond qint64
    // all fail, and the error keeps status 200.
    const Case cases[] = {
        {"one byte short", {{QStringLiteral("ok"), true}, {QStringLiteral("size"), 999}}},
        {"not ok", {{QStringLiteral("ok"), false}, {QStringLiteral("size"), 1000}}},
        {"size as text", {{QStringLiteral("ok"), true}, {QStringLiteral("size"), QStringLiteral("1000")}}},
        {"huge size", {{QStringLiteral("ok"), true}, {QStringLiteral("size"), 1e300}}},
    };
    for (const Case& c : cases) {
        studio.script(QStringLiteral("PUT"), QStringLiteral("events/*/upload/*"), FakeHttpReply::json(200, c.reply));
        const ApiError e = errorOf(upload(QStringLiteral("p.jpg"), data));
        EXPECT_EQ(e.code, ApiCode::unexpected) << c.name;
        EXPECT_EQ(e.status, 200) << c.name;
    }

    // The fake checks what it got against "content-md5", a photo-sized body
    // (hashed off the fake's own thread) as well as a small one.
    for (const QByteArray& body : {data, jpeg(3'000'000)}) {
        // The digest belongs to other bytes, so what arrives can't match it and the fake answers
        // 400.
        const ApiError digest = errorOf(api().upload(QStringLiteral("abc123"), QStringLiteral("p.jpg"), body, WebUploader::md5("other"), 0, false));
        EXPECT_EQ(digest.code, ApiCode::bad_md5) << body.size();
        EXPECT_EQ(digest.status, 400) << body.size();
        // The same body with its own digest goes through, which pins the refusal above on the
        // digest alone.
        EXPECT_EQ(testsupport::await(api().upload(QStringLiteral("abc123"), QStringLiteral("p.jpg"), body, WebUploader::md5(body), 0, false)).value(),
                  body.size());
    }
}

TEST_F(WebAPIEvents, BackEndRefusalsReachTheCaller)
{
    // One refusal: arrange changes the fake, act makes the call, and the rest is the expected
    // error. An empty thai means that the message is not compared.
    struct Case {
        const char* name;
        std::function<void(FakeStudio&)> arrange;
        std::function<QFuture<ApiResult<qint64>>()> act;
        ApiCode code;
        int status;
        QString thai;
    };
    auto photo = [this] { return upload(QStringLiteral("p.jpg"), jpeg()); };
    // QJsonObject hands out values as copies, so the changed limits have to be inserted back into
    // the studio record to take effect.
    auto limits = [](FakeStudio& s, const char* key, qint64 value) {
        QJsonObject l = s.studio.value(QLatin1String("limits")).toObject();
        l.insert(QLatin1String(key), value);
        s.studio.insert(QStringLiteral("limits"), l);
    };
    // Each row departs from the default state in one way. With maxFileMB at 0 even the 1000-byte
    // test photo is too large, and the message repeats that 0; for the device limit, the single
    // place is already taken by another device.
    const Case cases[] = {
        {"thumbnail before its photo", [](FakeStudio&) {},
         [this] { return upload(QStringLiteral("t.jpg"), jpeg(), 0, true); }, ApiCode::no_full, 409, {}},
        {"not a JPEG", [](FakeStudio&) {},
         [this] { return upload(QStringLiteral("p.jpg"), QByteArray("GIF89a")); }, ApiCode::not_jpeg, 415, {}},
        {"file too large", [limits](FakeStudio& s) { limits(s, "maxFileMB", 0); }, photo, ApiCode::too_large, 413,
         QString::fromUtf8("ไฟล์ใหญ่เกิน 0 MB — ปิด \"ต้นฉบับ ไม่ย่อ\" ในปลั๊กอิน (ใช้ 2048)")},
        {"storage full", [limits](FakeStudio& s) { limits(s, "maxBytes", 10); }, photo, ApiCode::quota_bytes, 403, {}},
        {"studio paused", [](FakeStudio& s) { s.studio.insert(QStringLiteral("status"), QStringLiteral("paused")); }, photo,
         ApiCode::studio_paused, 403, {}},
        {"device revoked", [](FakeStudio& s) { s.revokedDevices.insert(QStringLiteral("mac2-0123456789abcdef")); }, photo,
         ApiCode::device_revoked, 403, {}},
        {"device limit", [](FakeStudio& s) { s.maxDevices = 1; s.devices = {QStringLiteral("mac-other00001")}; }, photo,
         ApiCode::device_limit, 403,
         QString::fromUtf8("รหัสนี้ใช้ครบ 1 เครื่องแล้ว · ให้แอดมินเพิกถอนเครื่องเก่าก่อน")},
        {"unknown event", [](FakeStudio& s) { s.events.clear(); }, photo, ApiCode::not_found, 404, {}},
        {"wrong key", [](FakeStudio& s) { s.studioKey = QStringLiteral("otherkey0000000000000001"); }, photo,
         ApiCode::unauthorized, 401, {}},
    };
    // Kept because the "wrong key" row replaces the fake's key. The client's own key was copied
    // when the fixture was built and stays as it was, which is what makes the two differ.
    const QString studioKey = studio.studioKey;
    for (const Case& c : cases) {
        // Everything a row may have changed is put back before the next one, and the event is
        // added anew; otherwise one row's refusal would leak into the rows after it.
        studio.studio = FakeStudio::defaultStudio();
        studio.studioKey = studioKey;
        studio.maxDevices = 0;
        studio.devices.clear();
        studio.revokedDevices.clear();
        studio.events.clear();
        studio.addEvent(QStringLiteral("Job"), QStringLiteral("abc123"));
        c.arrange(studio);
        const ApiError e = errorOf(c.act());
        EXPECT_EQ(e.code, c.code) << c.name;
        EXPECT_EQ(e.status, c.status) << c.name;
        if (!c.thai.isEmpty())
            EXPECT_EQ(e.thai(), c.thai) << c.name;
    }
}

TEST_F(WebAPIEvents, PhotoList)
{
    studio.addEvent(QStringLiteral("Job"), QStringLiteral("abc123"));
    EXPECT_TRUE(valueOf(api().photos(QStringLiteral("abc123"))).isEmpty());
    valueOf(upload(QStringLiteral("b.jpg"), jpeg(10)));
    const QList<WebPhoto> stored = valueOf(api().photos(QStringLiteral("abc123")));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().name, QStringLiteral("b.jpg"));
    EXPECT_EQ(stored.first().size, 10);
    EXPECT_FALSE(stored.first().uploaded.isEmpty());

    // A missing size reads as -1, so it can't be taken for an empty file, and 7.9 is cut to 7. The
    // entry without a name and the bare string are skipped without failing the rest of the list.
    const QJsonArray list{
        QJsonObject{{QStringLiteral("name"), QStringLiteral("a.jpg")}},
        QJsonObject{{QStringLiteral("size"), 5}},
        QStringLiteral("c.jpg"),
        QJsonObject{{QStringLiteral("name"), QStringLiteral("d.jpg")}, {QStringLiteral("size"), 7.9}, {QStringLiteral("uploaded"), QStringLiteral("t")}},
    };
    studio.script(QStringLiteral("GET"), QStringLiteral("events/*/photos"), FakeHttpReply::json(200, {{QStringLiteral("photos"), list}}));
    EXPECT_EQ(valueOf(api().photos(QStringLiteral("abc123"))),
              (QList<WebPhoto>{{QStringLiteral("a.jpg"), -1, QString()}, {QStringLiteral("d.jpg"), 7, QStringLiteral("t")}}));
    // When the list itself has the wrong type nothing can be saved from it, so the call fails
    // instead of returning an empty list.
    studio.script(QStringLiteral("GET"), QStringLiteral("events/*/photos"), FakeHttpReply::json(200, {{QStringLiteral("photos"), 3}}));
    EXPECT_EQ(errorOf(api().photos(QStringLiteral("abc123"))).code, ApiCode::unexpected);
}

TEST_F(WebAPIEvents, Trash)
{
    // The hidden flag may come as a boolean or a number: 1 and true hide, 0 and a missing value
    // don't, and neither does the text "yes". An entry with an empty name is dropped, and the
    // studio prefix is taken off "Job A".
    const QJsonArray list{
        QJsonObject{{QStringLiteral("name"), QStringLiteral("_ab12c/Job A")}, {QStringLiteral("time"), QStringLiteral("t1")}, {QStringLiteral("hidden"), 1}},
        QJsonObject{{QStringLiteral("name"), QStringLiteral("Job B")}, {QStringLiteral("hidden"), QStringLiteral("yes")}},
        QJsonObject{{QStringLiteral("name"), QString()}},
        QJsonObject{{QStringLiteral("name"), QStringLiteral("Job C")}, {QStringLiteral("hidden"), true}},
        QJsonObject{{QStringLiteral("name"), QStringLiteral("Job D")}, {QStringLiteral("hidden"), 0}},
    };
    studio.script(QStringLiteral("GET"), QStringLiteral("trash"), FakeHttpReply::json(200, {{QStringLiteral("trash"), list}}));
    EXPECT_EQ(valueOf(api().trash()), (QList<WebTrashItem>{{QStringLiteral("Job A"), QStringLiteral("t1"), true},
                                                           {QStringLiteral("Job B"), QString(), false},
                                                           {QStringLiteral("Job C"), QString(), true},
                                                           {QStringLiteral("Job D"), QString(), false}}));
}

TEST_F(WebAPIEvents, Overview)
{
    FakeStudio::Event& e = studio.addEvent(QStringLiteral("Job A"), QStringLiteral("abc123"));
    e.deleteAt = QStringLiteral("2026-05-01");
    valueOf(upload(QStringLiteral("p.jpg"), jpeg(10)));
    const WebOverview view = valueOf(api().overview());
    ASSERT_EQ(view.events.size(), 1);
    EXPECT_EQ(view.events.first().folder, QStringLiteral("Job A"));
    EXPECT_EQ(view.events.first().deleteAt, QStringLiteral("2026-05-01"));
    // Counts are keyed by the folder name without the studio prefix, the same form that the events
    // carry, so the two can be matched.
    EXPECT_EQ(view.counts, (QMap<QString, qint64>{{QStringLiteral("Job A"), 1}}));
    EXPECT_EQ(view.limits, StudioLimits::defaults());
    EXPECT_EQ(view.jobsActive, 1);
    ASSERT_TRUE(view.studio);
    EXPECT_EQ(view.studio->usageBytes, 10);
    EXPECT_EQ(view.studio->fetchedAt, now);

    // Of the three events only the last survives: "bad" is not a valid code and 3 is not an
    // object. In the same way the count given as the text "7" is dropped while the 12 stays.
    const QJsonObject scripted{
        {QStringLiteral("events"), QJsonArray{QJsonObject{{QStringLiteral("code"), QStringLiteral("bad")}, {QStringLiteral("folder"), QStringLiteral("x")}},
                                              3,
                                              QJsonObject{{QStringLiteral("code"), QStringLiteral("zzz999")}, {QStringLiteral("folder"), QStringLiteral("_ab12c/Z")}}}},
        {QStringLiteral("counts"), QJsonObject{{QStringLiteral("_ab12c/Job A"), 12}, {QStringLiteral("Job B"), QStringLiteral("7")}}},
    };
    studio.script(QStringLiteral("GET"), QStringLiteral("overview"), FakeHttpReply::json(200, scripted));
    const WebOverview sparse = valueOf(api().overview());
    ASSERT_EQ(sparse.events.size(), 1);
    EXPECT_EQ(sparse.events.first().folder, QStringLiteral("Z"));
    EXPECT_EQ(sparse.counts, (QMap<QString, qint64>{{QStringLiteral("Job A"), 12}}));
    // Parts the reply leaves out stay empty; the default limits are not filled in for them.
    EXPECT_FALSE(sparse.limits || sparse.studio || sparse.jobsActive);
}

TEST_F(WebAPIEvents, StatsStorageReleaseAndDeletion)
{
    FakeStudio::Event& e = studio.addEvent(QStringLiteral("Job A"), QStringLiteral("abc123"));
    e.views = 40;
    e.saves = 2;
    EXPECT_EQ(valueOf(api().stats(QStringLiteral("abc123"))), (EventStats{std::nullopt, 40, 2, now, std::nullopt}));
    EXPECT_EQ(errorOf(api().stats(QStringLiteral("nope00"))).code, ApiCode::not_found);

    valueOf(upload(QStringLiteral("p.jpg"), jpeg(10)));
    EXPECT_EQ(valueOf(api().storage(false)), (WebStorage{10, 26843545600LL, {{QStringLiteral("Job A"), 10}}}));
    EXPECT_EQ(studio.requests.last().target, "/api/admin/storage");
    // The fresh flag adds its query only when set; the plain call above has none.
    valueOf(api().storage(true));
    EXPECT_EQ(studio.requests.last().target, "/api/admin/storage?fresh=1");

    // The order from here on matters: a folder name can't be released while its event exists, and
    // it can be only once the deletion has put it in the trash.
    EXPECT_EQ(errorOf(api().release(QStringLiteral("Job A"))).code, ApiCode::in_use);
    EXPECT_TRUE(await(api().deleteEvent(QStringLiteral("abc123"), true)).ok());
    EXPECT_EQ(studio.requests.last().method, "DELETE");
    EXPECT_EQ(studio.requests.last().target, "/api/admin/events/abc123?photos=1");
    EXPECT_EQ(valueOf(api().trash()), (QList<WebTrashItem>{{QStringLiteral("Job A"), studio.trash.first().time, false}}));
    // A name lying in the trash is still taken, so creating the event again fails until the name
    // is released.
    EXPECT_EQ(errorOf(api().createEvent(QStringLiteral("Job A"), QString())).code, ApiCode::in_trash);
    EXPECT_TRUE(valueOf(api().release(QStringLiteral("Job A"))));
    // Nothing is left to release the second time; that is a successful call with the value false,
    // not an error.
    EXPECT_FALSE(valueOf(api().release(QStringLiteral("Job A"))));
    EXPECT_TRUE(studio.trash.isEmpty());

    studio.addEvent(QStringLiteral("Job B"), QStringLiteral("def456"));
    // Without the photos flag the query is absent. The event is gone afterwards, so repeating the
    // deletion gives not_found.
    EXPECT_TRUE(await(api().deleteEvent(QStringLiteral("def456"), false)).ok());
    EXPECT_EQ(studio.requests.last().target, "/api/admin/events/def456");
    EXPECT_EQ(errorOf(api().deleteEvent(QStringLiteral("def456"), false)).code, ApiCode::not_found);
}

} // namespace
