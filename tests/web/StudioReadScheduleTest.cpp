/*
 * Pins down when the next studio read is due. StudioReadDue is a plain set of facts whose due()
 * answers for a given moment; StudioReadSchedule carries state from one read to the next and is
 * moved on by want, ended, backOffUntil and restart. Times are passed in, so nothing here waits
 * for a real clock.
 */
#include "web/StudioReadSchedule.h"

#include <gtest/gtest.h>

#include <vector>

TEST(StudioReadSchedule, StudioReadsComeAtTheirIntervals)
{
    const QDateTime t0(QDate(2026, 3, 4), QTime(10, 0, 0));
    struct Case {
        const char* what;
        StudioReadDue d;
        // Counted from t0, which `with` also uses as the last read. The first row has no last read
        // at all, so it is due even at 0 s.
        qint64 sinceLast; // seconds since the last read
        bool due;
    };
    auto with = [](auto f) {
        StudioReadDue d;
        d.lastMeAt = QDateTime(QDate(2026, 3, 4), QTime(10, 0, 0));
        f(d);
        return d;
    };
    // Most rows sit in pairs on either side of a limit. A back-off to t0+720 asked about at 20 s
    // is 700 s ahead and ignored, so the wanted read goes out; one to t0+50 is 30 s ahead and
    // holds it. The old web and a key refused before outrank the shorter intervals: 899 s is not
    // enough there, though a steady, busy studio is due at 300 s.
    const std::vector<Case> cases{
        {"first read", StudioReadDue{}, 0, true},
        {"back-off 700 s ahead is disregarded", with([&](StudioReadDue& d) { d.wanted = true; d.backoffUntil = t0.addSecs(700 + 20); }), 20, true},
        {"back-off 30 s ahead holds a wanted read", with([&](StudioReadDue& d) { d.wanted = true; d.backoffUntil = t0.addSecs(20 + 30); }), 20, false},
        {"same refused key at 899 s", with([](StudioReadDue& d) { d.badKey = d.sameBadKey = true; }), 899, false},
        {"same refused key at 900 s", with([](StudioReadDue& d) { d.badKey = d.sameBadKey = true; }), 900, true},
        {"new key after a refusal", with([](StudioReadDue& d) { d.badKey = true; }), 1, true},
        {"wanted at 14 s", with([](StudioReadDue& d) { d.wanted = true; }), 14, false},
        {"wanted at 15 s", with([](StudioReadDue& d) { d.wanted = true; }), 15, true},
        {"steady and idle at 1799 s", with([](StudioReadDue& d) { d.steady = d.idle = true; }), 1799, false},
        {"steady and idle at 1800 s", with([](StudioReadDue& d) { d.steady = d.idle = true; }), 1800, true},
        {"steady and busy at 300 s", with([](StudioReadDue& d) { d.steady = true; }), 300, true},
        {"steady and busy at 299 s", with([](StudioReadDue& d) { d.steady = true; }), 299, false},
        {"paused while sending at 60 s", with([](StudioReadDue&) {}), 60, true},
        {"paused and idle at 299 s", with([](StudioReadDue& d) { d.idle = true; }), 299, false},
        {"old web at 899 s", with([](StudioReadDue& d) { d.oldWeb = d.steady = true; }), 899, false},
        {"old web at 900 s", with([](StudioReadDue& d) { d.oldWeb = true; }), 900, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.d.due(t0.addSecs(c.sinceLast)), c.due) << c.what;
}

TEST(StudioReadSchedule, AReadEndsTheWishAndANewNetworkBringsItBack)
{
    const QDateTime t0(QDate(2026, 3, 4), QTime(10, 0, 0));
    StudioReadSchedule s;
    EXPECT_TRUE(s.due(t0, {})) << "first read";
    s.want();
    s.ended(t0, 250);
    EXPECT_FALSE(s.wanted());
    EXPECT_EQ(s.lastOKMs(), std::nullopt) << "no duration before the outcome is known";
    s.setOK(true);
    EXPECT_EQ(s.lastOKMs(), 250);
    EXPECT_FALSE(s.due(t0.addSecs(59), {}));
    EXPECT_TRUE(s.due(t0.addSecs(60), {}));

    // The web's back-off holds even a wanted read; a new network ends it.
    s.want();
    // Asked about at 20 s, this back-off is 580 s ahead and still honoured, unlike the 700 s in
    // the table above.
    s.backOffUntil(t0.addSecs(600));
    EXPECT_FALSE(s.due(t0.addSecs(20), {}));
    // Ends the back-off and raises the wish but keeps the time of the last read, so the 15 s
    // spacing still applies. restart(true) drops that time as well, and one second is then enough.
    s.restart(false);
    EXPECT_TRUE(s.wanted());
    EXPECT_FALSE(s.due(t0.addSecs(14), {})) << "wanted reads keep 15 s from the last";
    EXPECT_TRUE(s.due(t0.addSecs(15), {}));
    s.restart(true);
    EXPECT_TRUE(s.due(t0.addSecs(1), {})) << "the last read's time is forgotten";

    s.setOK(false);
    EXPECT_EQ(s.lastOKMs(), std::nullopt);
}
