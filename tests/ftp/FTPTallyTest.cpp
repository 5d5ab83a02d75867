// Today's counters and their roll to a new day.
#include "ServerRig.h"

#include "QtPrinters.h"

#include "ftp/FTPLog.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

// Gives the tally one photo and one drop at 23:59 on 1 May, moves the rig's clock past midnight
// and rolls. The day's figures must go back to empty, while the facts about the last photo outlive
// the day.
TEST(FTPTally, DayRollResetsTodaysCountersOnly)
{
    PartsRig rig;
    rig.clock = QDateTime(QDate(2024, 5, 1), QTime(23, 59));
    rig.tally.received("a.png", 2.0);
    rig.tally.cameraReceived("192.168.1.31", 9, 2.0, "a.png");
    rig.tally.drop("192.168.1.31");
    // These assertions come before the roll so that the zeros checked after it prove a reset, not
    // counters that were never raised.
    ASSERT_EQ(rig.tally.stats().receivedToday, 1);
    ASSERT_EQ(rig.tally.stats().drops, 1);
    ASSERT_TRUE(rig.tally.stats().avgSeconds);

    // Moving the clock comes first because the roll takes its new day from it: ten seconds past
    // midnight is enough to make the ledger's day 2024-05-02.
    rig.clock = QDateTime(QDate(2024, 5, 2), QTime(0, 0, 10));
    rig.tally.roll();
    const FTPStats s = rig.tally.stats();
    EXPECT_EQ(s.receivedToday, 0);
    EXPECT_EQ(s.drops, 0);
    EXPECT_FALSE(s.avgSeconds);
    // The last file and its time keep the value from 1 May; clearing them with the counters would
    // fail here.
    EXPECT_EQ(s.lastFile, "a.png");
    EXPECT_EQ(s.lastReceived, QDateTime(QDate(2024, 5, 1), QTime(23, 59)));
    EXPECT_EQ(rig.tally.ledger().day, "2024-05-02");
    EXPECT_TRUE(rig.tally.ledger().cams.isEmpty());
}

TEST(FTPTally, LoginsAndPendingChangeOnlyWhatTheyName)
{
    PartsRig rig;
    // The spy counts signals from its construction on, so the check at the end compares against a
    // baseline instead of an absolute number.
    QSignalSpy stats(&rig.tally, &FTPTally::statsChanged);
    EXPECT_TRUE(rig.tally.login("192.168.1.31"));
    EXPECT_FALSE(rig.tally.login("192.168.1.32")); // only the run's first login counts as first
    EXPECT_EQ(rig.tally.stats().connectedFrom, "192.168.1.32");
    EXPECT_EQ(rig.tally.ledger().cams.value("192.168.1.31").liveSessions, 1);
    rig.tally.logout("192.168.1.31");
    EXPECT_EQ(rig.tally.ledger().cams.value("192.168.1.31").liveSessions, 0);
    rig.tally.noCamera();
    // Losing the camera clears the current address but keeps the time of the last connection.
    EXPECT_FALSE(rig.tally.stats().connectedFrom);
    EXPECT_TRUE(rig.tally.stats().lastConnectedAt);

    rig.tally.setPending(1);
    rig.tally.setPending(0);
    EXPECT_EQ(rig.tally.stats().pending, 0);
    // The baseline is taken once pending is 0 and no camera is connected, so both calls below
    // repeat the present state and must stay silent.
    const int before = stats.count();
    rig.tally.setPending(0);
    rig.tally.noCamera();
    EXPECT_EQ(stats.count(), before); // no change, no signal
}

TEST(FTPTally, EarlierRunsPhotosOfTodayAreReadBackFromTheLog)
{
    const QDateTime start(QDate(2024, 5, 2), QTime(14, 0, 0));
    const QStringList lines{
        "2024-05-01 23:59:58\t192.168.1.31\tupload\ty.jpg · 900 KB · 9.0 วิ · 100 KB/วิ", // yesterday
        "2024-05-02 09:00:00\t192.168.1.31\tlogin\tล็อกอินสำเร็จ",
        "2024-05-02 09:00:05\t192.168.1.31\tupload\ta.jpg · 900 KB · 1.0 วิ · 900 KB/วิ",
        "2024-05-02 09:00:09\t192.168.1.31\tupload\tb.jpg · 900 KB · 3.0 วิ · 300 KB/วิ · Wi-Fi ช้า",
        "2024-05-02 09:00:10\t192.168.1.31\tupload\tc.jpg", // no time: counted, no duration
        "2024-05-02 09:30:00\t192.168.1.31\tdrop\twhy=ECONNRESET mid=0 kb=0 silent=4s",
        QStringLiteral("2024-05-02 09:30:00\t192.168.1.31\tdrop\tกล้องรีเซ็ตการเชื่อมต่อ"),
        // In the second this run started: an earlier run's all the same (this run's lines are not read).
        "2024-05-02 14:00:00\t192.168.1.31\tupload\td.jpg · 900 KB · 2.0 วิ · 450 KB/วิ",
        "garbage",
    };
    const FTPDayFigures::Earlier e = FTPDayFigures::earlier(lines, start);
    EXPECT_EQ(e.day, "2024-05-02");
    // Four uploads carry today's date: a, b, c and d. Yesterday's y.jpg and the garbage line add
    // nothing.
    EXPECT_EQ(e.received, 4);
    // Durations stay in log order and can be fewer than the photos, as c.jpg has none.
    EXPECT_EQ(e.seconds, (QList<double>{1.0, 3.0, 2.0}));
    // One reset writes two drop lines, the why= details and the readable event, yet counts once.
    EXPECT_EQ(e.drops, 1);

    PartsRig rig;
    rig.clock = start;
    rig.tally.received("e.jpg", 5.0); // a photo of this run came in before the log was read
    rig.tally.drop("192.168.1.31");   // and a drop
    // Resuming adds the earlier figures to those already counted: 4 + 1 photos and 1 + 1 drops.
    // The average runs over the four known durations, (1 + 3 + 2 + 5) / 4 = 2.75, not over the
    // five photos.
    rig.tally.resume(e);
    EXPECT_EQ(rig.tally.stats().receivedToday, 5);
    EXPECT_EQ(rig.tally.stats().avgSeconds, 2.75);
    EXPECT_EQ(rig.tally.stats().drops, 2);

    rig.clock = start.addDays(1); // read on one day, counted the next: yesterday's photos and drops stay out
    rig.tally.resume(e);
    EXPECT_EQ(rig.tally.stats().receivedToday, 0);
    EXPECT_EQ(rig.tally.stats().drops, 0);
}

// Table of logs and the drops each must yield. A drop counts when its camera has a login still
// open and the readable drop event falls today; the why= line alone is not enough, as the idle
// camera that falls silent shows.
TEST(FTPTally, EarlierRunsDropsOfTodayAreReadBackFromTheLog)
{
    const QDateTime start(QDate(2024, 5, 2), QTime(14, 0, 0));
    const QString login = QStringLiteral("\tlogin\tล็อกอินสำเร็จ");
    const QString reset = QStringLiteral("\tdrop\twhy=ECONNRESET mid=0 kb=0 silent=4s");
    const QString resetEvent = QStringLiteral("\tdrop\tกล้องรีเซ็ตการเชื่อมต่อ");
    // The camera .31 logs in at `in` and resets its idle connection at `out`.
    const auto loginThenReset = [&](const QString& in, const QString& out) {
        const QString cam = QStringLiteral("\t192.168.1.31");
        return QStringList{in + cam + login, out + cam + reset, out + cam + resetEvent};
    };
    const struct {
        const char* what;
        QStringList lines;
        qint64 drops;
    } cases[] = {
        {"a logged-in camera resets", loginThenReset("2024-05-02 09:00:00", "2024-05-02 09:10:00"), 1},
        {"a logged-in camera drops in the middle of a file",
         {"2024-05-02 09:00:00\t192.168.1.31" + login,
          "2024-05-02 09:10:00\t192.168.1.31\tdrop\twhy=ETIMEDOUT mid=1 kb=812 silent=180s file=DSC_0002.JPG",
          QStringLiteral("2024-05-02 09:10:00\t192.168.1.31\tdrop\tหลุดระหว่างส่ง DSC_0002.JPG: "
                         "กล้องเงียบหายไป ~3 นาที (สัญญาณ Wi-Fi ขาด/ปิดกล้อง) · ได้ 812 KB")},
         1},
        {"an idle camera falls silent: no drop",
         {"2024-05-02 09:00:00\t192.168.1.31" + login,
          "2024-05-02 09:10:00\t192.168.1.31\tdrop\twhy=ETIMEDOUT mid=0 kb=0 silent=180s",
          QStringLiteral("2024-05-02 09:10:00\t192.168.1.31\tdisconnect\tกล้องเงียบหายไป ~3 นาที (สัญญาณ Wi-Fi ขาด/ปิดกล้อง)")},
         0},
        {"a session that never logged in",
         {"2024-05-02 09:10:00\t192.168.1.31" + reset, "2024-05-02 09:10:00\t192.168.1.31" + resetEvent},
         0},
        {"a session that never logged in after one that ended in order",
         {"2024-05-02 09:00:00\t192.168.1.31" + login, "2024-05-02 09:05:00\t192.168.1.31\tend\twhy=local mid=0 kb=0 silent=0s",
          QStringLiteral("2024-05-02 09:05:00\t192.168.1.31\tdisconnect\tกล้องตัดการเชื่อมต่อ (ปกติ)"),
          "2024-05-02 09:10:00\t192.168.1.31" + reset, "2024-05-02 09:10:00\t192.168.1.31" + resetEvent},
         0},
        {"logged in yesterday, dropped today", loginThenReset("2024-05-01 23:59:00", "2024-05-02 00:10:00"), 1},
        {"dropped yesterday", loginThenReset("2024-05-01 22:00:00", "2024-05-01 23:10:00"), 0},
        {"in the second this run started", loginThenReset("2024-05-02 09:00:00", "2024-05-02 14:00:00"), 1},
        {"two cameras, one drops",
         {"2024-05-02 09:00:00\t192.168.1.31" + login, "2024-05-02 09:00:01\t192.168.1.32" + login,
          "2024-05-02 09:10:00\t192.168.1.32" + reset, "2024-05-02 09:10:00\t192.168.1.32" + resetEvent,
          "2024-05-02 09:20:00\t192.168.1.31\tend\twhy=local mid=0 kb=0 silent=0s"},
         1},
    };
    // The case's description is streamed into the failure message, since every row shares this one
    // expectation.
    for (const auto& c : cases)
        EXPECT_EQ(FTPDayFigures::earlier(c.lines, start).drops, c.drops) << c.what;
}

// The photos an earlier run logged count on, however soon after them the
// application starts again: a quick relaunch shares their second. The
// lines this run writes meanwhile (here one queued as the server is made)
// are its own, counted as it goes, never read back.
TEST(FTPTally, TodaysCountGoesOnAfterARestart)
{
    // Noon keeps photos stamped 60 seconds earlier, at 11:59:00, on the same date, so both cases
    // count as today's.
    const QDateTime start(QDate::currentDate(), QTime(12, 0, 0));
    const struct {
        const char* what;
        int secondsBefore; // of the earlier run's photos
    } cases[] = {
        {"a minute after the earlier run's photos", 60},
        {"in the second of the earlier run's photos", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each case keeps one case's log and counts out of the next.
        ServerRig rig;
        rig.env.now = [start] { return start; };
        const QString path = rig.home.paths().logs() + QStringLiteral("/ftp.log");
        // QFile does not create missing folders, so the log folder has to exist before the file is
        // opened.
        QDir().mkpath(rig.home.paths().logs());
        QFile log(path);
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        for (int i = 0; i < 2; ++i)
            log.write((FTPLog::stamp(start.addSecs(-c.secondsBefore))
                       + QStringLiteral("\t192.168.1.31\tupload\ta.jpg · 900 KB · 2.0 วิ · 450 KB/วิ\n"))
                          .toUtf8());
        // Closing writes out the buffered lines, so both photos are on disk before the server is
        // made.
        log.close();

        FTPServer& server = rig.make();
        // Stamped with the start time itself, so in the zero-second case its time equals that of
        // the earlier photos and cannot tell the two runs apart.
        FTPLog::line(path, {"192.168.1.31", "upload", QStringLiteral("b.jpg · 900 KB · 4.0 วิ · 225 KB/วิ")}, start);
        // The earlier count arrives while events are processed, not by the time make() returns, so
        // the test waits for it.
        ASSERT_TRUE(testsupport::waitUntil([&] { return server.stats().receivedToday == 2; }));
        // Writing out the queued line and running events once more gives a wrong late read the
        // chance to show. Counting b.jpg would make 3 photos and an average of (2 + 2 + 4) / 3,
        // about 2.67, instead of 2 and 2.0.
        FTPLog::flush();
        testsupport::processEvents();
        EXPECT_EQ(server.stats().receivedToday, 2);
        EXPECT_EQ(server.stats().avgSeconds, 2.0);
    }
}
