/*
 * Checks when the engine starts, joins, cancels and reports passes. A request comes in through
 * tick(), syncNow() or the watcher callback, reaches FakeWebPassing as an entry in `passes`, and
 * stays running until the test calls finish(), which may start the next pass before it returns.
 * What the engine puts off lands in `laters` and is run by the test. Timeouts and photo ages
 * follow `uptime`, notifications and log stamps follow `now`, so tests move whichever clock they
 * need.
 */
#include "SyncEngineFixture.h"

#include <QDir>
#include <QTimer>

namespace {

const QString kHang = QStringLiteral("⚠ รอบก่อนค้างเกินเวลา — สั่งหยุดรอบนั้นแล้ว รอให้จบก่อนเริ่มรอบใหม่");

// Compares only the end of each line, since the stamp in front differs with the time of logging.
int linesWith(const QStringList& log, const QString& text)
{
    int n = 0;
    for (const QString& l : log)
        n += l.endsWith(text) ? 1 : 0;
    return n;
}

} // namespace

TEST_F(SyncEngineTest, LoopPeriodIsNeverBelowThreeSeconds)
{
    const struct {
        int interval;
        // Seconds become milliseconds with a floor of 3000 and a ceiling of one day. 2,000,000,000
        // s in milliseconds would not fit an int, and gives 86,400,000 instead. The log line still
        // shows the stored number.
        int periodMs;
    } cases[] = {{1, 3000}, {2, 3000}, {0, 3000}, {-4, 3000}, {4, 4000}, {2000000000, 24 * 3600 * 1000}};
    for (const auto& c : cases) {
        settings.setValue(QStringLiteral("interval"), c.interval);
        auto e = make(true);
        QTimer* timer = e->findChild<QTimer*>(QStringLiteral("loopTimer"));
        ASSERT_NE(timer, nullptr);
        EXPECT_TRUE(timer->isActive());
        EXPECT_EQ(timer->interval(), c.periodMs) << c.interval;
        EXPECT_TRUE(e->log().contains(stamp("▶ เริ่มส่งอัตโนมัติ (ทันทีที่มีไฟล์ใหม่ · ตรวจซ้ำทุก ") + QString::number(c.interval) + QStringLiteral(" วิ)")));
    }
}

TEST_F(SyncEngineTest, PassGetsTheExistingFoldersAndClampedSettings)
{
    const QString there = home.path() + QStringLiteral("/out/a");
    const QString missing = QStringLiteral("/Volumes/NoSuchDisk/out");
    QDir().mkpath(there);
    settings.setValue(QStringLiteral("folders"), QStringList{missing, there});
    // The number of transfers is kept between 1 and 8, so -3 gives 1 and 20 gives 8; text that is
    // no number falls back to 4. The negative minimum age becomes 0.
    const struct {
        QVariant stored;
        int given;
    } transfers[] = {{0, 1}, {-3, 1}, {20, 8}, {QStringLiteral("abc"), 4}, {2, 2}};
    for (const auto& t : transfers) {
        settings.setValue(QStringLiteral("transfers"), t.stored);
        settings.setValue(QStringLiteral("minAge"), -5);
        auto e = make();
        FakeWebPassing web;
        e->setWeb(&web);
        e->syncNow();
        ASSERT_EQ(web.passes.size(), 1u);
        EXPECT_EQ(web.passes[0].roots, QStringList{there});
        EXPECT_EQ(web.passes[0].transfers, t.given) << t.stored.toString().toStdString();
        EXPECT_EQ(web.passes[0].minAge, 0);
        EXPECT_TRUE(web.passes[0].full);
        // The pass is still unfinished and `web` is destroyed before the engine, so it is detached
        // first.
        e->setWeb(nullptr);
    }
}

TEST_F(SyncEngineTest, RequestsDuringAPassFoldIntoOneFollowUp)
{
    auto e = make(true);
    FakeWebPassing web;
    e->setWeb(&web);
    e->tick();
    ASSERT_EQ(web.passes.size(), 1u);
    EXPECT_TRUE(e->busy());
    EXPECT_FALSE(web.passes[0].full);

    // The first argument of tick() forces a pass, the second marks an instant request. Only
    // instant requests are remembered during a pass, because a new photo may have missed it; the
    // timer comes round again anyway.
    e->tick(false, true);      // a received photo
    e->tick(false, true);      // the folder watcher
    e->tick();                 // the timer: dropped
    e->tick(true, false, true); // forced: dropped
    EXPECT_EQ(web.passes.size(), 1u);

    web.finish(0);
    ASSERT_EQ(web.passes.size(), 2u) << "exactly one follow-up pass";
    EXPECT_FALSE(web.passes[1].full);
    // The follow-up has used up the mark, so no third pass starts.
    web.finish(1);
    EXPECT_EQ(web.passes.size(), 2u);
    EXPECT_FALSE(e->busy());
}

TEST_F(SyncEngineTest, TimerOrForcedRequestsDuringAPassLeaveNoFollowUp)
{
    auto e = make(true);
    FakeWebPassing web;
    e->setWeb(&web);
    e->tick();
    e->tick();
    // A forced pass asked for during a running one is not made up for later.
    e->syncNow();
    web.finish(0);
    EXPECT_EQ(web.passes.size(), 1u);
}

TEST_F(SyncEngineTest, StoppedLoopRunsOnlyForcedPasses)
{
    auto e = make(false);
    FakeWebPassing web;
    e->setWeb(&web);
    e->tick();
    // Even an instant request is ignored while the loop is stopped; only a forced one gets
    // through.
    e->tick(false, true);
    EXPECT_TRUE(web.passes.empty());
    e->tick(true);
    EXPECT_EQ(web.passes.size(), 1u);
}

TEST_F(SyncEngineTest, WithoutAWebSideNothingStartsOrIsMarked)
{
    auto e = make(true);
    // With no web side the request must not leave a mark, or the first pass later on would be
    // followed by a second.
    e->tick(false, true);
    e->syncNow();
    EXPECT_FALSE(e->busy());
    EXPECT_EQ(e->pending(), 0);

    FakeWebPassing web;
    e->setWeb(&web);
    e->tick();
    ASSERT_EQ(web.passes.size(), 1u);
    web.finish(0);
    EXPECT_EQ(web.passes.size(), 1u) << "no follow-up was marked while there was no web side";

    {
        // The web side is destroyed without being detached. The engine must notice by itself,
        // return a null web() and count 0 pending instead of 9.
        auto gone = std::make_unique<FakeWebPassing>();
        gone->pending = 9;
        e->setWeb(gone.get());
        e->countPending();
        EXPECT_EQ(e->pending(), 9);
    }
    EXPECT_EQ(e->web(), nullptr);
    e->countPending();
    EXPECT_EQ(e->pending(), 0);
}

TEST_F(SyncEngineTest, WatchdogCancelsAHangingPassOnceAndWaitsForIt)
{
    auto e = make(true);
    FakeWebPassing web;
    e->setWeb(&web);
    e->tick();
    ASSERT_EQ(web.passes.size(), 1u);

    // The limit is more than 960 s: at exactly 960 the pass goes on, at 961 it is told to stop.
    uptime += 960;
    e->tick();
    EXPECT_FALSE(web.passes[0].stop.stop_requested());
    uptime += 1;
    e->tick();
    EXPECT_TRUE(web.passes[0].stop.stop_requested());
    EXPECT_EQ(e->log().first(), stamp("") + kHang);
    uptime += 39; // 1,000 s
    // The instant request during the hang is remembered, while neither call logs the warning again
    // or starts a pass beside the one still running.
    e->tick(false, true);
    e->tick();
    EXPECT_EQ(linesWith(e->log(), kHang), 1);
    EXPECT_TRUE(e->busy());
    EXPECT_EQ(web.passes.size(), 1u);

    // Cancelling only asks; the pass counts as running until it reports, and this report frees the
    // engine for the follow-up.
    web.finish(0, 3);
    EXPECT_EQ(e->uploadedSession(), 3) << "the cancelled pass's result is still applied";
    EXPECT_EQ(e->lastRun(), now);
    ASSERT_EQ(web.passes.size(), 2u) << "the instant request during the hang follows";
    EXPECT_FALSE(web.passes[1].stop.stop_requested());
    web.finish(1);
    EXPECT_FALSE(e->busy());
}

TEST_F(SyncEngineTest, PassThatIgnoresCancellationDoesNotStopAutoSendForGood)
{
    auto e = make(true);
    FakeWebPassing web;
    e->setWeb(&web);
    e->tick();
    // The stop is requested at 961 s, and the engine then waits more than another 60 s. At 60 s it
    // is still busy with the old pass; one second later it gives that up and starts a new one.
    uptime += 961;
    e->tick();
    ASSERT_TRUE(web.passes[0].stop.stop_requested());
    uptime += 60;
    e->tick();
    EXPECT_TRUE(e->busy());
    EXPECT_EQ(web.passes.size(), 1u);

    uptime += 1;
    e->tick();
    ASSERT_EQ(web.passes.size(), 2u) << "a new pass starts after the hung one is left behind";
    EXPECT_TRUE(e->busy());
    EXPECT_TRUE(e->log().join('\n').contains(QStringLiteral("รอบก่อนไม่หยุดตามสั่ง")));

    // The old pass's late summary counts its photos but does not end the new pass.
    web.finish(0, 2, QStringLiteral("late"));
    EXPECT_TRUE(e->busy());
    EXPECT_EQ(e->uploadedSession(), 2);
    EXPECT_EQ(e->failed(), 0);
    web.finish(1, 1);
    EXPECT_FALSE(e->busy());
    EXPECT_EQ(e->uploadedSession(), 3);
}

TEST_F(SyncEngineTest, PassResultsAreCounted)
{
    auto e = make(true);
    FakeWebPassing web;
    web.pending = 4;
    e->setWeb(&web);
    // Remembers the log's length, because a pass that sent nothing and failed nothing must not add
    // a line.
    const qsizetype lines = e->log().size();

    e->tick();
    web.finish(0);
    EXPECT_EQ(e->uploadedSession(), 0);
    EXPECT_EQ(e->uploadedToday(), 0);
    EXPECT_EQ(e->lastUpload(), std::nullopt);
    EXPECT_EQ(e->lastRun(), now);
    EXPECT_EQ(e->pending(), 4);
    EXPECT_EQ(e->log().size(), lines);

    e->tick();
    // Photos and an error can come in one result, and both are counted. The log has its newest
    // line first, so the error was written after the count.
    web.finish(1, 5, QStringLiteral("quota"));
    EXPECT_EQ(e->uploadedSession(), 5);
    EXPECT_EQ(e->uploadedToday(), 5);
    EXPECT_EQ(e->lastUpload(), now);
    EXPECT_EQ(e->failed(), 1);
    EXPECT_EQ(e->lastError(), QStringLiteral("quota"));
    EXPECT_TRUE(e->log().contains(stamp("⬆ ส่งแล้ว 5 รูป")));
    EXPECT_EQ(e->log().first(), stamp("⚠ quota"));
}

TEST_F(SyncEngineTest, RunOfFailuresNotifiesOnceAndIsClearedByAGoodPass)
{
    auto e = make(true);
    FakeWebPassing web;
    e->setWeb(&web);
    // Failures come at 0, 5 and 10 s. Each is logged, but only one notification goes out, and the
    // failing time stays that of the first.
    const QDateTime first = now;
    for (int i = 0; i < 3; ++i) {
        e->tick();
        web.finish(i, 0, QStringLiteral("ออฟไลน์"));
        now = now.addSecs(5);
    }
    EXPECT_EQ(e->failed(), 3);
    EXPECT_EQ(notes, (std::vector<Note>{{QStringLiteral("VORBEL VI VADI · ส่งไม่สำเร็จ"), QStringLiteral("ออฟไลน์")}}));
    EXPECT_EQ(linesWith(e->log(), QStringLiteral("⚠ ออฟไลน์")), 3);
    EXPECT_EQ(e->failingSince(), first);

    e->tick();
    // A good pass clears the error and the failing time, while the failure count goes on as a
    // total.
    web.finish(3);
    EXPECT_EQ(e->lastError(), QString());
    EXPECT_EQ(e->failingSince(), std::nullopt);
    EXPECT_EQ(e->failed(), 3);
}

TEST_F(SyncEngineTest, SentNotificationsComeAtMostOnceAMinute)
{
    auto e = make(true);
    FakeWebPassing web;
    e->setWeb(&web);
    e->tick();
    web.finish(0, 2);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], (Note{QStringLiteral("VORBEL VI VADI"), QStringLiteral("2 รูปขึ้นคลาวด์แล้ว (รวม 2)")}));

    now = now.addSecs(10);
    e->tick();
    web.finish(1, 3);
    EXPECT_EQ(notes.size(), 1u);
    ASSERT_EQ(laters.size(), 1u);
    // A minute must lie between two notifications; 10 s have gone by, so 50 s remain.
    EXPECT_EQ(laters[0].ms, 50 * 1000);

    now = now.addSecs(20);
    e->tick();
    web.finish(2, 4);
    EXPECT_EQ(laters.size(), 1u) << "joins the waiting notification";

    // At 60 s the waiting job reports the 3 and 4 photos together as 7. The total of 9 includes
    // the 2 already announced.
    now = now.addSecs(30);
    laters[0].job();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[1].body, QStringLiteral("7 รูปขึ้นคลาวด์แล้ว (รวม 9)"));

    // A minute later a pass notifies at once again.
    now = now.addSecs(61);
    e->tick();
    web.finish(3, 1);
    EXPECT_EQ(notes.size(), 3u);
}

TEST_F(SyncEngineTest, NotificationsOffRemembersNothing)
{
    settings.setValue(QStringLiteral("notify"), false);
    auto e = make(true);
    FakeWebPassing web;
    e->setWeb(&web);
    e->tick();
    web.finish(0, 2, QStringLiteral("x"));
    EXPECT_TRUE(notes.empty());
    // The two photos sent while notifications were off are in the total of 3 but not in the number
    // announced, which is 1.
    e->setNotify(true);
    e->tick();
    web.finish(1, 1);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].body, QStringLiteral("1 รูปขึ้นคลาวด์แล้ว (รวม 3)"));
}

TEST_F(SyncEngineTest, LogKeepsTheNewest200Lines)
{
    auto e = make();
    e->log(); // whatever creation logged
    // The 201 lines push out whatever creation logged and also "· 0", leaving 200 down to 1 with
    // the newest first.
    for (int i = 0; i < 201; ++i)
        e->appendLog(QStringLiteral("· %1").arg(i));
    EXPECT_EQ(e->log().size(), 200);
    EXPECT_EQ(e->log().first(), stamp("· 200"));
    EXPECT_EQ(e->log().last(), stamp("· 1"));
}

TEST_F(SyncEngineTest, CameraLinesNameTheFileAndTheRoute)
{
    // A build without the plug-in names no Lightroom: the photographer's own
    // editing program picks the inbox's photos up.
    const struct {
        const char* name;
        bool direct;
        bool carried;
        const char* line;
    } cases[] = {
        {"direct, carried", true, true, "📷 รับจากกล้อง IMG_1.JPG → ย่อรูปแล้ว รอส่ง"},
        {"direct, not carried", true, false, "📷 รับจากกล้อง IMG_1.JPG → ย่อรูปแล้ว รอส่ง"},
        {"inbox, carried", false, true, "📷 รับจากกล้อง IMG_1.JPG → รอ Lightroom"},
        {"inbox, not carried", false, false, "📷 รับจากกล้อง IMG_1.JPG → รอโปรแกรมแต่งรูป export"},
    };
    auto e = make();
    // The two direct cases expect the same line: once the photo goes straight to sending, a
    // carried plug-in makes no difference.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        e->noteFTP(QStringLiteral("/x/in/IMG_1.JPG"), c.direct, c.carried);
        EXPECT_EQ(e->log().first(), stamp(c.line));
    }
}

TEST_F(SyncEngineTest, StartCreatesMissingFoldersButNotOnAnUnpluggedDisk)
{
    const QString made = home.path() + QStringLiteral("/Pictures/Jobs/Out");
    // The disk's own folder is missing under /Volumes, so creating the path would put a plain
    // folder where the disk is to be mounted. The folder is reported instead, and still handed to
    // the watcher.
    const QString unplugged = QStringLiteral("/Volumes/EventDisk/Out");
    settings.setValue(QStringLiteral("folders"), QStringList{made, unplugged});
    auto e = make(true);
    EXPECT_TRUE(QFileInfo(made).isDir());
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/Volumes/EventDisk")));
    EXPECT_TRUE(e->log().contains(stamp("+ สร้างโฟลเดอร์ต้นทาง ~/Pictures/Jobs/Out")));
    EXPECT_TRUE(e->log().contains(stamp("⚠ ยังไม่ได้เสียบดิสก์ของโฟลเดอร์ต้นทาง: /Volumes/EventDisk/Out")));
    EXPECT_EQ(watchedPaths, (QStringList{made, unplugged}));
}

TEST_F(SyncEngineTest, FolderChangesAskForAnInstantPass)
{
    auto e = make(true);
    FakeWebPassing web;
    e->setWeb(&web);
    ASSERT_TRUE(watcherCallback);
    // The callback takes the uptimes of the changes. The first starts a pass, and the second,
    // arriving during it, becomes the follow-up.
    watcherCallback({uptime});
    ASSERT_EQ(web.passes.size(), 1u);
    watcherCallback({uptime});
    web.finish(0);
    EXPECT_EQ(web.passes.size(), 2u);

    // A new folder list replaces the watcher.
    const auto old = watcherHandle;
    e->setFolders({home.path() + QStringLiteral("/other")});
    EXPECT_TRUE(old.expired());
    EXPECT_EQ(watchedPaths, QStringList{home.path() + QStringLiteral("/other")});
}

TEST_F(SyncEngineTest, StopEndsTheLoopButNotTheRunningPass)
{
    auto e = make(true);
    FakeWebPassing web;
    e->setWeb(&web);
    e->tick();
    web.finish(0, 0, QStringLiteral("x"));
    ASSERT_TRUE(e->failingSince());
    e->tick();
    // Marks a follow-up that the stop must make void.
    e->tick(false, true);

    e->stop();
    EXPECT_FALSE(e->running());
    EXPECT_FALSE(e->enabled());
    EXPECT_FALSE(settings.boolean(QStringLiteral("enabled")));
    EXPECT_FALSE(e->findChild<QTimer*>(QStringLiteral("loopTimer"))->isActive());
    EXPECT_TRUE(watcherHandle.expired());
    EXPECT_EQ(e->failingSince(), std::nullopt);
    EXPECT_EQ(e->log().first(), stamp("■ หยุดส่งอัตโนมัติ"));
    EXPECT_TRUE(e->busy());

    // The running pass is left to end normally after the stop, and its two photos are still
    // counted.
    web.finish(1, 2);
    EXPECT_FALSE(e->busy());
    EXPECT_EQ(e->uploadedSession(), 2);
    EXPECT_EQ(web.passes.size(), 2u) << "the follow-up starts nothing once stopped";

    // Starting again asks for a pass at once, without waiting for the timer.
    e->start();
    EXPECT_TRUE(settings.boolean(QStringLiteral("enabled")));
    EXPECT_EQ(web.passes.size(), 3u);
}

TEST_F(SyncEngineTest, StandInWebSideSendsNothing)
{
    auto e = make(true);
    OfflineWebPass offline;
    e->setWeb(&offline);
    e->syncNow();
    // The offline web side answers through the event loop, so the engine is busy until events are
    // processed.
    EXPECT_TRUE(e->busy());
    EXPECT_TRUE(testsupport::waitUntil([&] { return !e->busy(); }));
    EXPECT_EQ(e->uploadedSession(), 0);
    EXPECT_EQ(e->lastError(), QString());
    EXPECT_EQ(e->lastRun(), now);
}

TEST_F(SyncEngineTest, FreshPhotoGetsOneMorePassOnceItIsOldEnough)
{
    settings.setValue(QStringLiteral("minAge"), 2);
    auto e = make(true);
    FakeWebPassing web;
    e->setWeb(&web);
    // Drops what creation may have planned, so the entries below belong to this test.
    laters.clear();

    e->tick(false, true); // a received photo: too young for this pass
    ASSERT_EQ(web.passes.size(), 1u);
    web.finish(0);
    ASSERT_EQ(laters.size(), 1u);
    // The photo of uptime 1000 is old enough at 1002, and 10 ms are added so the pass does not
    // come a hair too early.
    EXPECT_EQ(laters[0].ms, 2010);

    uptime += 1;
    e->tick(false, true); // a second photo a second later: the first photo's wake-up comes first
    ASSERT_EQ(web.passes.size(), 2u);
    web.finish(1);
    // The second photo is due at 1003.01, later than the wake-up already planned for 1002.01, so
    // no other is needed yet.
    ASSERT_EQ(laters.size(), 1u);

    uptime += 1.01;
    // The job is moved out before the list is cleared, because running it starts a pass and may
    // plan the next entry.
    auto first = std::move(laters[0].job);
    laters.clear();
    first(); // the first photo is old enough now
    ASSERT_EQ(web.passes.size(), 3u);
    web.finish(2, 1);
    ASSERT_EQ(laters.size(), 1u) << "the second photo gets its own pass";
    // At 1002.01 the second photo, due at 1003.01, is 1000 ms away.
    EXPECT_EQ(laters[0].ms, 1000);

    uptime += 1;
    auto second = std::move(laters[0].job);
    laters.clear();
    second();
    ASSERT_EQ(web.passes.size(), 4u);
    web.finish(3);
    EXPECT_TRUE(laters.empty());
}

TEST_F(SyncEngineTest, FolderChangesPlanAPassForEachPhotoWhenItIsOldEnough)
{
    settings.setValue(QStringLiteral("minAge"), 1);
    auto e = make(true);
    FakeWebPassing web;
    e->setWeb(&web);
    laters.clear();

    // Two photos of a stream, reported 0.8 s after the first was written.
    uptime = 1000.8;
    // The times are when the photos were written, not when they were reported. With a minimum age
    // of 1 s and the extra 10 ms they are due at 1001.01 and 1001.51, so at 1000.8 the first wait
    // is 210 ms.
    watcherCallback({1000.0, 1000.5});
    ASSERT_EQ(web.passes.size(), 1u);
    web.finish(0);
    ASSERT_EQ(laters.size(), 1u);
    EXPECT_EQ(laters[0].ms, 210) << "the first photo's pass comes at its own time plus the minimum age";

    uptime = 1001.01;
    auto wake = std::move(laters[0].job);
    laters.clear();
    wake();
    ASSERT_EQ(web.passes.size(), 2u);
    web.finish(1);
    ASSERT_EQ(laters.size(), 1u);
    EXPECT_EQ(laters[0].ms, 500) << "and the second photo's half a second later";
    uptime = 1001.51;
    wake = std::move(laters[0].job);
    laters.clear();
    wake();
    ASSERT_EQ(web.passes.size(), 3u);
    web.finish(2);
    EXPECT_TRUE(laters.empty());

    // A change that is old enough already needs no wake-up: the pass now takes it.
    watcherCallback({999.0});
    ASSERT_EQ(web.passes.size(), 4u);
    web.finish(3);
    EXPECT_TRUE(laters.empty());

    // Photos due within a tenth of a second of each other share one pass, at the later time.
    watcherCallback({1002.0, 1002.08});
    ASSERT_EQ(web.passes.size(), 5u);
    web.finish(4);
    ASSERT_EQ(laters.size(), 1u);
    EXPECT_EQ(laters[0].ms, 1580);

    // A wake-up that comes early finds nothing due and plans another.
    uptime = 1002.0;
    wake = std::move(laters[0].job);
    laters.clear();
    wake();
    EXPECT_EQ(web.passes.size(), 5u);
    ASSERT_EQ(laters.size(), 1u);
    EXPECT_EQ(laters[0].ms, 1090);
}

TEST_F(SyncEngineTest, NoExtraPassWithoutAMinimumAgeOrWhileStopped)
{
    settings.setValue(QStringLiteral("minAge"), 0);
    auto e = make(true);
    FakeWebPassing web;
    e->setWeb(&web);
    laters.clear();
    e->tick(false, true);
    web.finish(0);
    EXPECT_TRUE(laters.empty());

    settings.setValue(QStringLiteral("minAge"), 1);
    // Stored explicitly, because make() would otherwise keep the true left by the first engine.
    settings.setValue(QStringLiteral("enabled"), false);
    auto stopped = make();
    stopped->setWeb(&web);
    laters.clear();
    // The stopped loop starts no pass for this request, so it must not plan a wake-up for one
    // either.
    stopped->tick(false, true);
    EXPECT_TRUE(laters.empty());
}
