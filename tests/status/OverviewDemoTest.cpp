/*
 * Pins what the sample overview snapshots must show: the ready, paused and unlimited forms from
 * OverviewDemo::make() and the several-camera form from OverviewDemo::multi(). Called without
 * picture paths, make() leaves the cover and recent images null; given paths, it loads the files.
 * The tests build their own snapshots and share no state, so their order does not matter.
 */
#include "TestSupport.h"
#include "status/OverviewDemo.h"
#include "status/OverviewSnapshot.h"
#include "web/InviteCode.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(OverviewDemo, ReadyPausedAndUnlimited)
{
    const OverviewSnapshot ready = OverviewDemo::make();
    EXPECT_EQ(ready.status.title, QStringLiteral("พร้อมใช้งาน"));
    EXPECT_EQ(ready.status.level, LightLevel::ok);
    EXPECT_TRUE(ready.banners.isEmpty());
    EXPECT_FALSE(ready.liveClock);
    // ASSERT rather than EXPECT, because the next lines dereference hero and must not run when it
    // is empty.
    ASSERT_TRUE(ready.hero);
    EXPECT_TRUE(ready.hero->coverImage.isNull());
    EXPECT_FALSE(ready.hero->qr.isNull());
    ASSERT_EQ(ready.recent.size(), 7);
    for (const auto& p : ready.recent)
        EXPECT_TRUE(p.image.isNull());
    int sum = 0;
    for (int h : ready.hourly)
        sum += h;
    EXPECT_EQ(sum, 124);
    EXPECT_EQ(ready.feed.size(), 2);
    EXPECT_EQ(ready.issues(), 0);

    const OverviewSnapshot paused = OverviewDemo::make(true);
    EXPECT_EQ(paused.banners.size(), 1);
    EXPECT_EQ(paused.status.level, LightLevel::bad);
    EXPECT_TRUE(paused.status.alarm);
    EXPECT_EQ(paused.statusBanner(), paused.banners.first());
    EXPECT_EQ(paused.route[1].state, Health::State::warn);
    EXPECT_EQ(paused.route[2].state, Health::State::bad);
    EXPECT_FALSE(paused.checklist.last().ok);

    const OverviewSnapshot unlimited = OverviewDemo::make(false, true);
    EXPECT_EQ(unlimited.studioUsage->maxJobs, 1000);
    EXPECT_EQ(unlimited.studioUsage->jobs, 14);
    // The expected limit is 2^40, which a double holds exactly, so plain equality works here.
    EXPECT_EQ(unlimited.studioUsage->max, 1099511627776.0);
}

TEST(OverviewDemo, SeveralCameras)
{
    const OverviewSnapshot s = OverviewDemo::multi();
    EXPECT_EQ(s.route.size(), 5);
    EXPECT_EQ(s.route.first().name, QStringLiteral("กล้อง"));
    EXPECT_EQ(s.checklist.size(), 4);
    EXPECT_EQ(s.checklist.first().id, QStringLiteral("cam"));
    ASSERT_TRUE(s.camera);
    EXPECT_TRUE(s.camera->multi());
    EXPECT_EQ(s.feed.size(), 4);
    EXPECT_EQ(s.checklist.first().detail, QStringLiteral("กล้อง %1 ตัว").arg(s.camera->liveCount()));
}

TEST(OverviewDemo, PicturesComeFromTheGivenFiles)
{
    testsupport::TempHome home;
    const QString path = home.path() + QStringLiteral("/p.jpg");
    QImage big(2800, 1400, QImage::Format_RGB32);
    big.fill(Qt::green);
    ASSERT_TRUE(big.save(path));
    const OverviewSnapshot s = OverviewDemo::make(false, false, path, {path, home.path() + "/missing.jpg"});
    // The 2800 by 1400 file comes back at half size with its 2:1 shape kept.
    EXPECT_EQ(s.hero->coverImage.size(), QSize(1400, 700));
    EXPECT_FALSE(s.recent[0].image.isNull());
    // A path with no file still keeps its place in recent, only with a null image.
    EXPECT_TRUE(s.recent[1].image.isNull());
}

TEST(OverviewDemo, NoSampleTextPassesForAStudioKey)
{
    // The braced list keeps its three snapshots alive for the whole loop. Each must have a hero
    // and a studioName, since both are dereferenced below.
    for (const OverviewSnapshot& s : {OverviewDemo::make(), OverviewDemo::make(true, true), OverviewDemo::multi()}) {
        QStringList texts{s.hero->meta.code, s.hero->guestURL, s.hero->meta.folder, s.hero->meta.title, *s.studioName};
        for (const auto& c : s.checklist)
            texts << c.detail;
        for (const auto& p : s.recent)
            texts << p.name << p.id;
        for (const QString& t : texts)
            EXPECT_FALSE(InviteCode::normalize(t)) << t.toStdString();
    }
}
