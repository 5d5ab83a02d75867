/*
 * Runs TrashWatch against a host made of plain fields, with a clock that moves only when a test
 * moves it. Each tickAt() advances the time, starts a tick and waits for the scan and the release
 * pass, after which the test looks at the shown folders, the log lines and the number of full
 * passes requested. The watch remembers absences, file counts and what it has already said, so the
 * sequence of ticks carries the meaning of each test.
 */
#include "events/TrashWatch.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A blocking message is this prefix, one reason and the suffix below, so the tests differ only in
// the reason.
const QString kBlockPrefix = QStringLiteral("ยังไม่ปลดชื่องานที่ลบแล้วให้อัตโนมัติ — ");
const QString kBlockSuffix = QStringLiteral(" · ชื่องานที่ลบแล้วยังถูกกันไว้ตามเดิม");

// An output folder, the uploader's state folder with its list, and the
// controller's side as plain values.
struct WatchFixture : ::testing::Test {
    QTemporaryDir dir;
    QString out = dir.path() + "/out";
    QString state = dir.path() + "/web";
    QStringList folders{out};
    QStringList retired;
    bool running = true;
    bool busy = false;
    QStringList log;
    int fullPasses = 0;
    QDateTime now = QDateTime::currentDateTimeUtc();
    // Empty as long as no refresh of the list has been asked for.
    std::optional<QDateTime> askedAt;
    // Declared last and so destroyed first, while the fields its callbacks reach through this
    // still exist.
    std::unique_ptr<TrashWatch> watch;

    void SetUp() override
    {
        QDir().mkpath(out);
        QDir().mkpath(state + "/.state");
        TrashWatchEnv env;
        // The callbacks read the fields when called, so a test changes the host between ticks by
        // assigning to a field.
        env.host.folders = [this] { return folders; };
        env.host.foldersKnown = [] { return true; };
        env.host.retiredFolders = [this] { return retired; };
        env.host.forgetRetired = [this](const QStringList& paths) {
            for (const QString& p : paths)
                retired.removeAll(p);
        };
        env.host.dataDir = [this] { return state; };
        env.host.running = [this] { return running; };
        env.host.busy = [this] { return busy; };
        env.host.log = [this](const QString& line) { log.append(line); };
        env.host.syncNow = [this] { ++fullPasses; };
        // Home and default output lie in the temporary folder, so neither points at the real
        // user's files.
        env.home = dir.path();
        env.defaultOut = out;
        env.clock = [this] { return now; };
        // Only the root is mounted, which makes a path under /media count as unplugged.
        env.mounts = [] { return QStringList{"/"}; };
        env.listAskedAt = [this] { return askedAt; };
        // No runner is set here. A test that wants releases calls setReleaseExec() itself or
        // through releaseAll().
        watch = std::make_unique<TrashWatch>(env);
    }
    void writeList(const QStringList& names, const QDateTime& modified)
    {
        QFile f(state + "/.state/trash.tsv");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& n : names)
            f.write(("2026-07-08T10:00:00Z\t0\t" + n + "\n").toUtf8());
        // The age of the list decides whether a release pass may run, so the data goes out first
        // and the date is set last.
        f.flush();
        ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    void photo(const QString& relative)
    {
        const QString p = out + "/" + relative;
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // One tick `seconds` later, its scan and release pass finished.
    void tickAt(int seconds)
    {
        // The seconds count from the previous tick, not from the start: two calls with 10 end at
        // 20.
        now = now.addSecs(seconds);
        watch->tick();
        // The results are complete only when both have ended, so checking earlier could see the
        // state of the tick before.
        ASSERT_TRUE(testsupport::waitUntil([this] { return !watch->scanning() && !watch->releasing(); }));
    }
    void releaseAll()
    {
        watch->setReleaseExec([](const QString&, const QStringList& args) {
            return NameReleaser::ExecResult{args.first() == "deletefile" ? 0 : 3, {}};
        });
    }
};

} // namespace

TEST_F(WatchFixture, WithoutARunnerTheFoldersStillShowAndNothingIsReleased)
{
    writeList({"Wedding", "Empty"}, now);
    photo("Wedding/a.jpg");
    QDir().mkpath(out + "/Empty");
    QDir().mkpath(out + "/Other");
    tickAt(0);
    // Wedding and Empty are on the list and have folders, Other is not listed. Only Wedding has a
    // new photo and is active.
    ASSERT_EQ(watch->affected().size(), 2);
    ASSERT_EQ(watch->active().size(), 1);
    EXPECT_EQ(watch->active().first().name, QStringLiteral("Wedding"));
    EXPECT_EQ(watch->active().first().pendingNewPhotos, 1);
    QDir(out + "/Empty").removeRecursively();
    // Empty is first missed here and has been gone 61 s at the next tick, long enough for a
    // release if there were a runner.
    tickAt(61);
    tickAt(61);
    EXPECT_EQ(watch->affected().size(), 1);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(WatchFixture, AReleasedFolderThatComesBackIsSentOnceItStopsGrowing)
{
    releaseAll();
    writeList({"Gone"}, now);
    tickAt(0);
    // The tick at 0 starts the absence and this one completes the minute.
    tickAt(60);
    ASSERT_EQ(log, QStringList{QStringLiteral("♻️ ปลดชื่อ \"Gone\" แล้ว — ไม่มีโฟลเดอร์นี้ในเครื่อง ใช้ชื่อนี้กับงานใหม่ได้")});

    photo("Gone/a.jpg");
    photo("Gone/b.jpg");
    tickAt(10); // first sight of two files
    EXPECT_EQ(fullPasses, 0);
    EXPECT_TRUE(watch->affected().isEmpty()) << "a released name hides its folder";
    busy = true;
    // The running pass only delays the request: the next idle tick makes it.
    tickAt(10); // same count, but a pass is running
    EXPECT_EQ(fullPasses, 0);
    busy = false;
    tickAt(10);
    EXPECT_EQ(fullPasses, 1);
    EXPECT_EQ(log.last(), QStringLiteral("📂 โฟลเดอร์ \"Gone\" กลับมาพร้อมรูป → ส่งทั้งหมดรอบเต็ม 1 ครั้ง "
                                         "(รูปที่ลากกลับเข้ามาจะขึ้นเลย ไม่ต้องรอ)"));
    // The folder is still there with the same count, but one return asks for only one full pass.
    tickAt(10);
    EXPECT_EQ(fullPasses, 1);
}

TEST_F(WatchFixture, AReturningFolderOlderThanSixHoursIsLeftAlone)
{
    releaseAll();
    writeList({"Gone"}, now);
    tickAt(0);
    tickAt(60);
    ASSERT_EQ(log.size(), 1);
    photo("Gone/a.jpg");
    writeList({"Gone"}, now.addSecs(TrashWatch::reuseSeconds)); // keeps the list fresh
    // The clock stands at the moment of the release, so this tick comes exactly reuseSeconds after
    // it, already too late to be sent.
    tickAt(TrashWatch::reuseSeconds);
    // A second look with an unchanged count, so it is the age and not a growing folder that holds
    // the request back.
    tickAt(10);
    EXPECT_EQ(fullPasses, 0);
}

TEST_F(WatchFixture, ABlockerIsSaidOnceUntilANormalPass)
{
    releaseAll();
    writeList({"Gone"}, now);
    const QString unplugged = "/media/ann/EventSSD/out";
    retired = {unplugged};
    const QString line = kBlockPrefix + "ดูโฟลเดอร์ที่เคยเอาออกจากรายการ " + unplugged
        + " ไม่ได้ (ดิสก์ยังไม่เสียบ) · ไม่ใช้ดิสก์นี้แล้ว: หน้า การซิงค์ → โฟลเดอร์ต้นทาง → กด เลิกดูโฟลเดอร์นี้" + kBlockSuffix;
    tickAt(0);
    tickAt(10);
    EXPECT_EQ(log, QStringList{line});
    retired.clear();
    // A pass without a blocker clears the memory of what was said, so the same blocker is logged
    // again afterwards.
    tickAt(10); // a normal pass
    retired = {unplugged};
    tickAt(10);
    EXPECT_EQ(log, (QStringList{line, line}));
}

TEST_F(WatchFixture, AStaleListBlamesTheNetworkOnlyWhenARefreshFailed)
{
    releaseAll();
    // 1000 s is beyond the 15 minutes named in the message, and with no refresh asked for yet the
    // text only speaks of waiting.
    writeList({"Gone"}, now.addSecs(-1000));
    tickAt(0);
    tickAt(10);
    const QString waiting = kBlockPrefix + "รายชื่องานที่ลบจากคลาวด์เก่าเกิน 15 นาที · จะปลดชื่อหลังดึงรายชื่อรอบถัดไป" + kBlockSuffix;
    EXPECT_EQ(log, QStringList{waiting});

    // The request is 40 s old at the next tick and 70 s at the one after, and the message changes
    // between the two.
    askedAt = now.addSecs(-30); // asked, and the answer may still come
    tickAt(10);
    EXPECT_EQ(log, QStringList{waiting});
    tickAt(30); // asked a minute ago and the list was not rewritten: the refresh failed
    const QString failed = kBlockPrefix + "ยังดึงรายชื่องานที่ลบจากคลาวด์ไม่สำเร็จ (เน็ตหลุด?) · จะปลดชื่อเมื่อส่งรอบถัดไปสำเร็จ"
        + kBlockSuffix;
    // A new reason is logged even though the old one has just been said. The same reason is not
    // repeated by the last tick.
    EXPECT_EQ(log, (QStringList{waiting, failed}));
    tickAt(10);
    EXPECT_EQ(log.size(), 2);
}

TEST_F(WatchFixture, AStaleListWhileAutoSendIsOffAsksToSwitchItOn)
{
    releaseAll();
    running = false;
    writeList({"Gone"}, now.addSecs(-1000));
    tickAt(0);
    // The list is as old as in the test before. With sending off the message asks to switch it on,
    // and further ticks add nothing.
    tickAt(10);
    tickAt(10);
    EXPECT_EQ(log, QStringList{kBlockPrefix + "ส่งอัตโนมัติหยุดอยู่ · เปิดส่งอัตโนมัติก่อน แอพถึงจะปลดชื่อได้" + kBlockSuffix});
}

TEST_F(WatchFixture, AReleaseTheWebDoesNotConfirmIsRetriedAndHidesNothing)
{
    int deletes = 0;
    watch->setReleaseExec([&deletes](const QString&, const QStringList& args) {
        // Listing and purge let the attempt go on, so it is the delete that fails.
        if (args.first() != "deletefile")
            return NameReleaser::ExecResult{3, {}};
        ++deletes;
        return NameReleaser::ExecResult{1, {}};
    });
    writeList({"Gone"}, now);
    tickAt(0);
    tickAt(60);
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(log, QStringList{QStringLiteral("ปลดชื่อ Gone ไม่สำเร็จ — จะลองใหม่")});
    photo("Gone/a.jpg"); // not released: a folder of that name is still shown
    tickAt(10);
    ASSERT_EQ(watch->active().size(), 1);
    QDir(out + "/Gone").removeRecursively();
    writeList({"Gone"}, now);
    // The folder was back at 70, so absence starts again at this tick, 130 s from the start. At
    // 430 the minute is over and so is the five-minute wait after the failure at 60.
    tickAt(60);
    tickAt(300);
    EXPECT_EQ(deletes, 2);
    // The second failure of the same name is not logged again.
    EXPECT_EQ(log.size(), 1);
}
