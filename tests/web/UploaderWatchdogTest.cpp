// The auto-send watchdog against the real uploader: a pass that hangs on the
// back end is told to stop, then left behind, and every photo is counted once.
#include "WebRuntimeFixture.h"

namespace {

int linesWith(const QStringList& log, const QString& text)
{
    int n = 0;
    for (const QString& line : log)
        n += line.contains(text) ? 1 : 0;
    return n;
}

} // namespace

TEST_F(WebRuntimeTest, AnAbandonedPassLeavesItsPhotoAloneAndEachPassCountsItsOwn)
{
    make();
    tick();
    photo(QStringLiteral("Job"), QStringLiteral("a.jpg"));
    now = now.addSecs(1);
    photo(QStringLiteral("Job"), QStringLiteral("b.jpg"));
    // The oldest photo goes first, alone; its first attempt hangs.
    studio.script(QStringLiteral("PUT"), QStringLiteral("events/*/upload/a.jpg"), FakeHttpReply::hanging());
    engine->syncNow();
    ASSERT_TRUE(testsupport::waitUntil([&] { return requests(QStringLiteral("PUT"), QStringLiteral("events/*/upload/a.jpg")) == 1; }));
    ASSERT_TRUE(engine->busy());

    uptime += 961;
    engine->syncNow(); // the watchdog asks the pass to stop; the hang ignores it
    QCoreApplication::processEvents();
    uptime += 61;
    engine->syncNow(); // left behind: a new pass starts at once
    ASSERT_TRUE(testsupport::waitUntil([&] { return !engine->busy(); }))
        << "the new pass runs beside the stalled one instead of joining it";
    EXPECT_EQ(requests(QStringLiteral("PUT"), QStringLiteral("events/*/upload/b.jpg")), 1);
    EXPECT_EQ(requests(QStringLiteral("PUT"), QStringLiteral("events/*/upload/a.jpg")), 1) << "a photo on its way is not sent twice";
    EXPECT_EQ(engine->uploadedSession(), 1);

    // The stalled request ends; the old pass sends its photo again and ends.
    studio.closeConnections();
    ASSERT_TRUE(testsupport::waitUntil([&] { return engine->uploadedSession() == 2; }));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(engine->uploadedSession(), 2);
    EXPECT_EQ(linesWith(engine->log(), QStringLiteral("⬆ ส่งแล้ว 1 รูป")), 2);
    EXPECT_EQ(linesWith(engine->log(), QStringLiteral("⬆ ส่งแล้ว 2 รูป")), 0);
    ASSERT_EQ(studio.events.size(), 1);
    EXPECT_EQ(studio.events.first().photos.size(), 2);
    EXPECT_EQ(runtime->snapshot().uploadedSession, 2);
}
