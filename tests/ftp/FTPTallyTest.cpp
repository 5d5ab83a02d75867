// Today's counters and their roll to a new day.
#include "ServerRig.h"

#include "QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(FTPTally, DayRollResetsTodaysCountersOnly)
{
    PartsRig rig;
    rig.clock = QDateTime(QDate(2024, 5, 1), QTime(23, 59));
    rig.tally.received("a.png", 2.0);
    rig.tally.cameraReceived("192.168.1.31", 9, 2.0, "a.png");
    rig.tally.drop("192.168.1.31");
    ASSERT_EQ(rig.tally.stats().receivedToday, 1);
    ASSERT_EQ(rig.tally.stats().drops, 1);
    ASSERT_TRUE(rig.tally.stats().avgSeconds);

    rig.clock = QDateTime(QDate(2024, 5, 2), QTime(0, 0, 10));
    rig.tally.roll();
    const FTPStats s = rig.tally.stats();
    EXPECT_EQ(s.receivedToday, 0);
    EXPECT_EQ(s.drops, 0);
    EXPECT_FALSE(s.avgSeconds);
    EXPECT_EQ(s.lastFile, "a.png");
    EXPECT_EQ(s.lastReceived, QDateTime(QDate(2024, 5, 1), QTime(23, 59)));
    EXPECT_EQ(rig.tally.ledger().day, "2024-05-02");
    EXPECT_TRUE(rig.tally.ledger().cams.isEmpty());
}

TEST(FTPTally, LoginsAndPendingChangeOnlyWhatTheyName)
{
    PartsRig rig;
    QSignalSpy stats(&rig.tally, &FTPTally::statsChanged);
    EXPECT_TRUE(rig.tally.login("192.168.1.31"));
    EXPECT_FALSE(rig.tally.login("192.168.1.32")); // only the run's first login counts as first
    EXPECT_EQ(rig.tally.stats().connectedFrom, "192.168.1.32");
    EXPECT_EQ(rig.tally.ledger().cams.value("192.168.1.31").liveSessions, 1);
    rig.tally.logout("192.168.1.31");
    EXPECT_EQ(rig.tally.ledger().cams.value("192.168.1.31").liveSessions, 0);
    rig.tally.noCamera();
    EXPECT_FALSE(rig.tally.stats().connectedFrom);
    EXPECT_TRUE(rig.tally.stats().lastConnectedAt);

    rig.tally.addPending(1);
    rig.tally.addPending(-1);
    rig.tally.addPending(-1); // never below nothing
    EXPECT_EQ(rig.tally.stats().pending, 0);
    const int before = stats.count();
    rig.tally.setPending(0);
    rig.tally.noCamera();
    EXPECT_EQ(stats.count(), before); // no change, no signal
}
