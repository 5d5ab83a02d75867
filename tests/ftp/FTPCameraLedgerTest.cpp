/*
 * Exercises the bookkeeping of camera statistics keyed by IP address, with times passed in so that
 * neither a server nor a clock is needed. Logins, logouts, drops and received files update an
 * entry in cams, roll() moves the ledger to another day, and recompute() and merge() derive speeds
 * and averages from the sample lists. Entries are read with value(), which returns a default entry
 * for an unknown address, so checks for absence look at cams itself.
 */
#include "ftp/FTPCameraLedger.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QString kIP = QStringLiteral("192.168.1.31");

QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2024, 5, day), QTime(hour, minute));
}

} // namespace

TEST(FTPCameraLedger, FirstRollOnlyRecordsTheDay)
{
    FTPCameraLedger l;
    EXPECT_FALSE(l.roll(at(1, 9)));
    EXPECT_EQ(l.day, "2024-05-01");
    EXPECT_TRUE(l.cams.isEmpty());

    l.login(kIP, at(1, 9));
    const FTPCameraStats s = l.cams.value(kIP);
    EXPECT_EQ(s.liveSessions, 1);
    EXPECT_EQ(s.lastConnectedAt, at(1, 9));
    EXPECT_TRUE(s.live());
}

TEST(FTPCameraLedger, LogoutAndDropOfUnknownAddresses)
{
    FTPCameraLedger l;
    l.logout(kIP, at(1, 9));
    EXPECT_TRUE(l.cams.isEmpty());

    l.drop(kIP, at(1, 9));
    EXPECT_EQ(l.cams.value(kIP).drops, 1);
    EXPECT_EQ(l.cams.value(kIP).firstSeen, at(1, 9));
    EXPECT_EQ(l.cams.value(kIP).lastSeen, at(1, 9));

    l.logout(kIP, at(1, 10)); // no live session: stays 0, still seen
    EXPECT_EQ(l.cams.value(kIP).liveSessions, 0);
    EXPECT_EQ(l.cams.value(kIP).lastSeen, at(1, 10));

    l.drop(kIP, at(1, 8)); // an earlier time never moves lastSeen back
    EXPECT_EQ(l.cams.value(kIP).lastSeen, at(1, 10));
}

TEST(FTPCameraLedger, ReceivedSizesSpeedsAndLimits)
{
    FTPCameraLedger l;
    l.received(kIP, 500, 0, "a.jpg", at(1, 9)); // under 1 KB counts as 1 KB; 0 s as a millisecond
    // 1 KB / 0.001 s = 1,000 KB/s. The empty file that follows also counts as 1 KB, over 1 s, and
    // gives 1.
    EXPECT_EQ(l.cams.value(kIP).speedsAll, QList<qint64>{1000});
    l.received(kIP, 0, 1, "b.jpg", at(1, 9));
    EXPECT_EQ(l.cams.value(kIP).speedsAll.last(), 1);

    FTPCameraLedger big;
    big.received(kIP, 1'048'576, 1, "c.jpg", at(1, 9)); // exactly 1,024 KB: not big
    EXPECT_TRUE(big.cams.value(kIP).speedsBig.isEmpty());
    // 1,049,600 bytes are 1,025 KB, one over the limit, so this sample enters speedsBig.
    big.received(kIP, 1'049'600, 1, "d.jpg", at(1, 9));
    EXPECT_EQ(big.cams.value(kIP).speedsBig, QList<qint64>{1025});
    EXPECT_EQ(big.cams.value(kIP).kbps, 1025); // big samples decide
    EXPECT_EQ(big.cams.value(kIP).bytesToday, 1'048'576 + 1'049'600);
    EXPECT_EQ(big.cams.value(kIP).lastFile, "d.jpg");

    FTPCameraLedger many;
    // The durations are 0 to 50 s. The list keeps the newest 50, so 0 falls out and 1 to 50
    // remain, averaging 25.5. The count of files has no such cap and reaches 51.
    for (int i = 0; i < 51; ++i)
        many.received(kIP, 2048, i, "x.jpg", at(1, 9));
    const FTPCameraStats s = many.cams.value(kIP);
    EXPECT_EQ(s.durations.size(), 50);
    EXPECT_EQ(s.durations.first(), 1);
    EXPECT_EQ(s.speedsAll.size(), 10);
    EXPECT_EQ(s.receivedToday, 51);
    ASSERT_TRUE(s.avgSeconds);
    EXPECT_DOUBLE_EQ(*s.avgSeconds, 25.5);
}

TEST(FTPCameraLedger, RecomputePrefersBigSamples)
{
    FTPCameraStats s = FTPCameraStats::fresh(kIP, at(1, 9));
    s.recompute();
    EXPECT_FALSE(s.kbps);
    EXPECT_FALSE(s.avgSeconds);
    s.speedsBig = {900};
    // Using all samples would give 500 here, so 900 shows that the big ones alone decide.
    s.speedsAll = {100, 900};
    s.recompute();
    EXPECT_EQ(s.kbps, 900);
    s.speedsBig.clear();
    s.speedsAll = {1, 2};
    s.recompute();
    // Halfway between 1 and 2 is 1.5, which becomes the whole number 1.
    EXPECT_EQ(s.kbps, 1);
}

TEST(FTPCameraLedger, NewDayKeepsOnlyLiveCameras)
{
    FTPCameraLedger l;
    l.login(kIP, at(1, 20));
    l.received(kIP, 4096, 2, "a.jpg", at(1, 21));
    // This address sends a file but never logs in, so it has no live session and the new day
    // removes it.
    l.received("192.168.1.32", 4096, 2, "b.jpg", at(1, 21));

    EXPECT_TRUE(l.roll(at(2, 0, 5)));
    ASSERT_EQ(l.cams.size(), 1);
    const FTPCameraStats s = l.cams.value(kIP);
    EXPECT_EQ(s.liveSessions, 1);
    EXPECT_EQ(s.lastConnectedAt, at(1, 20));
    EXPECT_EQ(s.receivedToday, 0);
    EXPECT_TRUE(s.lastFile.isEmpty());
    EXPECT_FALSE(s.lastReceived);
    EXPECT_EQ(s.firstSeen, at(2, 0, 5));
    EXPECT_EQ(s.lastSeen, at(2, 0, 5));
}

TEST(FTPCameraLedger, MergeJoinsTwoAddressesOfOneCamera)
{
    FTPCameraStats a = FTPCameraStats::fresh("10.0.0.2", at(1, 9));
    FTPCameraStats b = FTPCameraStats::fresh("10.0.0.3", at(1, 8));
    a.lastFile = "a.jpg";
    b.lastFile = "b.jpg";
    a.speedsAll = QList<qint64>(10, 100);
    b.speedsAll = QList<qint64>(10, 300);
    a.receivedToday = 2;
    b.receivedToday = 3;
    b.lastSeen = at(1, 11);

    FTPCameraStats m = FTPCameraStats::merge(a, b);
    EXPECT_EQ(m.ip, "10.0.0.3"); // the later lastSeen
    EXPECT_EQ(m.lastFile, "a.jpg"); // both without lastReceived: a's
    EXPECT_EQ(m.speedsAll.size(), 20);
    // Ten samples of 100 and ten of 300 meet at 200, which merge() has already worked out without
    // a separate recompute().
    EXPECT_EQ(m.kbps, 200);
    EXPECT_EQ(m.receivedToday, 5);
    EXPECT_EQ(m.firstSeen, at(1, 8));

    b.lastReceived = at(1, 10);
    EXPECT_EQ(FTPCameraStats::merge(a, b).lastFile, "b.jpg");
}

TEST(FTPCameraLedger, DayKeyIsGregorianLocalDate)
{
    // Year 987 shows that the year is padded to four digits.
    EXPECT_EQ(FTPCameraLedger::dayKey(QDateTime(QDate(987, 1, 2), QTime(3, 4))), "0987-01-02");
}
