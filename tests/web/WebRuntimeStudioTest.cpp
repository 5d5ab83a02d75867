// A fresh studio record and what it changes; the event list's reads.
#include "WebRuntimeFixture.h"

#include "web/PDPA.h"

TEST_F(WebRuntimeTest, DeviceBlockIsLoggedOncePerReasonAndItsEnd)
{
    studio.maxDevices = 1;
    studio.devices = {QStringLiteral("mac2-ffffffffffffffff")};
    make();
    tick();
    ASSERT_TRUE(runtime->studio() && runtime->studio()->device);
    EXPECT_TRUE(runtime->studio()->device->blocked());
    EXPECT_TRUE(runtime->writeBlocked());
    ApiError limit;
    limit.status = 403;
    limit.code = ApiCode::device_limit;
    limit.max = 1;
    const QString limitLine = QStringLiteral("⚠ ") + limit.thai();
    EXPECT_TRUE(logged(limitLine));
    EXPECT_FALSE(settings.contains(DeviceIdentity::registeredKey)); // not allowed: nothing registered

    runtime->wantStudioRead();
    now = now.addSecs(20);
    tick(); // the same block again: no second line
    EXPECT_EQ(engine->log().filter(limitLine).size(), 1);

    studio.revokedDevices = {runtime->device().id};
    runtime->wantStudioRead();
    now = now.addSecs(20);
    tick(); // another reason: logged
    EXPECT_TRUE(logged(QStringLiteral("⚠ ") + ApiCodes::thai(ApiCode::device_revoked)));

    studio.revokedDevices.clear();
    studio.maxDevices = 0;
    studio.devices.insert(runtime->device().id);
    runtime->wantStudioRead();
    now = now.addSecs(20);
    tick();
    EXPECT_TRUE(logged(QStringLiteral("✓ เครื่องนี้ส่งรูปได้แล้ว")));
    EXPECT_FALSE(runtime->writeBlocked());
    EXPECT_EQ(settings.string(DeviceIdentity::registeredKey), runtime->device().id);
}

TEST_F(WebRuntimeTest, AgreementAcceptedOnThisMachineIsHandedToTheWeb)
{
    settings.setValue(QStringLiteral("pdpaLocalVersion"), PDPA::appVersion());
    studio.studio.insert(QStringLiteral("pdpaRequired"), true);
    make();
    tick();
    EXPECT_EQ(studio.acceptedVersions, QStringList{PDPA::appVersion()});
    ASSERT_TRUE(runtime->studio());
    EXPECT_FALSE(runtime->studio()->pdpaRequired);
    EXPECT_EQ(runtime->studio()->pdpaVersion, PDPA::appVersion());
    EXPECT_EQ(runtime->studio()->pdpaAcceptedAt, now.toUTC().toString(Qt::ISODate));
    EXPECT_TRUE(logged(QStringLiteral("✓ ยอมรับข้อตกลงฉบับ ") + PDPA::appVersion() + QStringLiteral(" แล้ว")));
}

TEST_F(WebRuntimeTest, OlderAgreementOnThisMachineSendsNothing)
{
    settings.setValue(QStringLiteral("pdpaLocalVersion"), QStringLiteral("2025-01a"));
    studio.studio.insert(QStringLiteral("pdpaRequired"), true);
    make();
    tick();
    EXPECT_TRUE(studio.acceptedVersions.isEmpty());
    EXPECT_TRUE(runtime->studio()->pdpaRequired);
}

TEST_F(WebRuntimeTest, WebThatAcceptsTheNewIdentifierEndsTheChangeOver)
{
    settings.setValue(DeviceIdentity::key, QStringLiteral("mac-oldoldold1"));
    make();
    ASSERT_EQ(runtime->device().prev, QStringLiteral("mac-oldoldold1"));
    tick();
    EXPECT_EQ(studio.received("GET", "me").first().header("x-vorbel-device-prev"), QByteArray("mac-oldoldold1"));
    EXPECT_TRUE(logged(QStringLiteral("✓ เว็บรู้จักเครื่องนี้ด้วยเลขเครื่องใหม่แล้ว (") + runtime->device().id
                       + QStringLiteral(" แทน mac-oldoldold1)")));
    runtime->wantStudioRead();
    now = now.addSecs(20);
    tick();
    EXPECT_FALSE(studio.received("GET", "me").last().hasHeader("x-vorbel-device-prev"));
}

TEST_F(WebRuntimeTest, PassRefusedForTheAgreementReopensIt)
{
    settings.setValue(QStringLiteral("pdpaLocalVersion"), QStringLiteral("2025-01a"));
    settings.setValue(QStringLiteral("onboardingDone"), true);
    make();
    tick();
    photo(QStringLiteral("Wedding"), QStringLiteral("a.jpg"));
    studio.script("*", "events**", FakeStudio::error(403, "terms_required"), -1);
    pass();
    EXPECT_EQ(runtime->snapshot().state, UploaderState::termsRequired);
    EXPECT_TRUE(logged(QStringLiteral("⚠ ") + ApiCodes::thai(ApiCode::terms_required)));
    EXPECT_FALSE(settings.contains(QStringLiteral("pdpaLocalVersion")));
    EXPECT_FALSE(settings.contains(QStringLiteral("onboardingDone")));
}

TEST_F(WebRuntimeTest, EventReadsMergeTheStudioAndCountPhotosByComposedFolder)
{
    make();
    EXPECT_FALSE(testsupport::await(runtime->metas())); // no confirmed key yet
    tick();
    const QString composed = QStringLiteral("Caf\u00e9");
    FakeStudio::Event& e = studio.addEvent(composed);
    e.photos.insert(QStringLiteral("a.jpg"), {});
    e.views = 7;
    studio.studio.insert(QStringLiteral("name"), QStringLiteral("Renamed"));

    const std::optional<QList<EventMeta>> events = testsupport::await(runtime->metas());
    ASSERT_TRUE(events);
    ASSERT_EQ(events->size(), 1);
    EXPECT_EQ(runtime->studio()->name, QStringLiteral("Renamed"));
    EXPECT_FALSE(runtime->studioReads().wanted()); // a name alone asks for nothing

    const std::optional<EventStats> stats = testsupport::await(runtime->stats(e.code, QStringLiteral("Cafe\u0301")));
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->photos, 1);
    EXPECT_EQ(stats->views, 7);

    studio.studio.insert(QStringLiteral("status"), QStringLiteral("paused"));
    testsupport::await(runtime->metas());
    EXPECT_EQ(runtime->studio()->status, StudioStatus::paused);
    EXPECT_TRUE(runtime->studioReads().wanted());

    runtime->standing().setOtherInstance(true);
    EXPECT_FALSE(testsupport::await(runtime->metas()));
}

// The studio's photo count of an event reaches the event list with the
// uploader's photos it holds, so that the photos sent later can be added to
// it. A read while a photo of the event is on its way cannot tell whether the
// studio has counted it: with no one else sending, a rise that photo alone
// can make is its own.
TEST_F(WebRuntimeTest, EventPhotoCountsComeWithTheUploadersPhotosTheyHold)
{
    make();
    tick();
    photo(QStringLiteral("Wedding"), QStringLiteral("a.jpg"));
    pass();
    const FakeStudio::Event* event = studio.eventForFolder(QStringLiteral("Wedding"));
    ASSERT_TRUE(event);
    const QString code = event->code;
    const auto counted = [&] { return testsupport::await(runtime->stats(code, QStringLiteral("Wedding"))); };
    ASSERT_TRUE(testsupport::await(runtime->metas()));
    std::optional<EventStats> stats = counted();
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->photos, 1);
    EXPECT_EQ(stats->addedAtRead, 1);

    // The list is read once the studio holds b.jpg, before its answer has
    // gone back: the count holds b.jpg, which this computer cannot know yet.
    bool readDuring = false;
    studio.script(QStringLiteral("PUT"), QStringLiteral("events/*/upload/b.jpg"), [&](const FakeHttpRequest& put) -> std::optional<FakeHttpReply> {
        if (!std::exchange(readDuring, true)) {
            studio.event(code)->photos.insert(QStringLiteral("b.jpg"), {QStringLiteral("b.jpg"), put.body, put.bodyMd5, {}, {}});
            EXPECT_TRUE(testsupport::await(runtime->metas()));
        }
        return std::nullopt;
    });
    photo(QStringLiteral("Wedding"), QStringLiteral("b.jpg"));
    pass();
    ASSERT_TRUE(readDuring);
    stats = counted();
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->photos, 1);
    EXPECT_EQ(stats->addedAtRead, 1);
    EXPECT_EQ(runtime->snapshot().addedPhotos.value(code), 2); // 1 + (2 - 1): the gallery's 2

    // A read with nothing on its way counts both.
    ASSERT_TRUE(testsupport::await(runtime->metas()));
    stats = counted();
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->photos, 2);
    EXPECT_EQ(stats->addedAtRead, 2);
}

// Another computer sends to the same event. Every read is taken, those made
// while a photo from here is on its way too: a rise since the last read with
// nothing on its way that this computer's photos in doubt alone can make is
// taken as theirs, otherwise the count as it came. The figure the overview
// shows (the count plus this run's photos added since) is then off by at most
// the photos that were on their way, and exact after a read with none.
TEST_F(WebRuntimeTest, EventPhotoCountsWithASecondSenderAreOffByAtMostThePhotosOnTheirWay)
{
    make();
    tick();
    const struct {
        const char* what;
        const char* name;  // this computer's photo of the step
        int others;        // photos the other computer sends first
        bool deleteOne;    // one of the other computer's photos is deleted in the gallery first
        bool during;       // the list is read while the photo is on its way, else once it is written down
        bool held;         // the studio holds it already at that read
        qint64 photos;     // the count kept, and of this run's photos how many it holds
        int addedAtRead;
        int off;           // the figure shown less the gallery's count
    } steps[] = {
        {"the event's first read, after 5 from elsewhere", "a.jpg", 5, false, true, false, 5, 0, 0},
        {"a read with nothing on its way", "b.jpg", 0, false, false, false, 7, 2, 0},
        {"held, no one else: the rise of 1 is c.jpg", "c.jpg", 0, false, true, true, 7, 2, 0},
        {"held, 3 from elsewhere: a rise of 4, the count as it came", "d.jpg", 3, false, true, true, 12, 3, 1},
        {"one deleted there while e.jpg is on its way", "e.jpg", 0, true, true, false, 11, 4, 0},
        {"a read with nothing on its way", "f.jpg", 0, false, false, false, 13, 6, 0},
        {"1 from elsewhere, taken for g.jpg", "g.jpg", 1, false, true, false, 13, 6, -1},
        {"a read with nothing on its way", "h.jpg", 0, false, false, false, 16, 8, 0},
    };
    int otherPhotos = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const QString name = QString::fromLatin1(step.name);
        bool read = false;
        studio.script(QStringLiteral("PUT"), QStringLiteral("events/*/upload/") + name, [&](const FakeHttpRequest& put) -> std::optional<FakeHttpReply> {
            if (std::exchange(read, true))
                return std::nullopt;
            FakeStudio::Event* event = studio.eventForFolder(QStringLiteral("Wedding"));
            for (int i = 0; i < step.others; ++i)
                studio.storePhoto(*event, QStringLiteral("other_%1.jpg").arg(++otherPhotos), "\xFF\xD8\xFF\xD9");
            if (step.deleteOne)
                event->photos.remove(QStringLiteral("other_1.jpg"));
            if (step.held)
                studio.storePhoto(*event, name, put.body);
            if (step.during) {
                EXPECT_TRUE(testsupport::await(runtime->metas()));
            }
            return std::nullopt;
        });
        photo(QStringLiteral("Wedding"), name);
        pass();
        ASSERT_TRUE(read);
        if (!step.during) {
            ASSERT_TRUE(testsupport::await(runtime->metas()));
        }
        const FakeStudio::Event* event = studio.eventForFolder(QStringLiteral("Wedding"));
        const std::optional<EventStats> stats = testsupport::await(runtime->stats(event->code, QStringLiteral("Wedding")));
        ASSERT_TRUE(stats);
        EXPECT_EQ(stats->photos, step.photos);
        EXPECT_EQ(stats->addedAtRead, step.addedAtRead);
        const qint64 shown = stats->photos.value_or(0) + runtime->snapshot().addedPhotos.value(event->code) - stats->addedAtRead.value_or(0);
        EXPECT_EQ(shown - event->photos.size(), step.off);
    }
}
