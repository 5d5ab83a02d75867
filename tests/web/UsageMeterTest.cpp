/*
 * Checks the daily usage figures and the status message that carries them. Uploads and ticks go
 * into a UsageMeter with an explicit time, so the tests don't depend on the clock, and results are
 * read from its fields or from the UsageDay that body() makes for a given moment. The last test
 * turns a StatusBody into JSON and back, with and without such a UsageDay.
 */
#include "web/UsageMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// 12:00 GMT+7 on a day of March 2026.
QDateTime noon(int day = 4)
{
    return QDateTime(QDate(2026, 3, day), QTime(5, 0), Qt::UTC);
}

TEST(UsageMeter, DayKeyInGMTPlus7)
{
    const QDateTime lastSecond(QDate(2026, 3, 4), QTime(16, 59, 59), Qt::UTC); // 23:59:59 GMT+7
    EXPECT_EQ(UsageMeter::thaiDay(lastSecond), QStringLiteral("2026-03-04"));
    EXPECT_EQ(UsageMeter::thaiDay(lastSecond.addSecs(1)), QStringLiteral("2026-03-05"));

    UsageMeter m;
    m.noteUpload(3, lastSecond);
    m.noteTick(5, std::nullopt, lastSecond);
    EXPECT_EQ(m.body(lastSecond).up, 1);
    // After midnight every figure starts again, also in a summary made without any other call.
    EXPECT_EQ(m.body(lastSecond.addSecs(1)), (UsageDay{QStringLiteral("2026-03-05"), 0, 0, 0, 0, 0}));
    // The 3 s upload and the backlog of 5 belong to the day before, so the count is 1 again, not
    // 2.
    m.noteUpload(7, lastSecond.addSecs(1));
    EXPECT_EQ(m.up, 1);
    EXPECT_EQ(m.backlog, 0);
    EXPECT_EQ(m.samples, QList<qint64>{7});
}

TEST(UsageMeter, Latencies)
{
    struct Case {
        double latency;
        qint64 seconds;
    };
    // Halves round up, 100000 is capped at the 86400 seconds of a day, and negative or non-finite
    // latencies become 0.
    const Case cases[] = {
        {0.5, 1}, {2.49, 2}, {-3, 0}, {100000, 86400}, {std::numeric_limits<double>::infinity(), 0}, {std::nan(""), 0},
    };
    for (const Case& c : cases) {
        UsageMeter m;
        m.noteUpload(c.latency, noon());
        EXPECT_EQ(m.up, 1) << c.latency;
        EXPECT_EQ(m.samples, QList<qint64>{c.seconds}) << c.latency;
        EXPECT_EQ(m.lmax, c.seconds) << c.latency;
    }
}

TEST(UsageMeter, Median)
{
    auto median = [](std::initializer_list<double> latencies) {
        UsageMeter m;
        for (double l : latencies)
            m.noteUpload(l, noon());
        return m.body(noon()).l50;
    };
    EXPECT_EQ(median({}), 0);
    // With an even count the upper of the two middle values is taken.
    EXPECT_EQ(median({5, 9}), 9);
    EXPECT_EQ(median({9, 3, 5}), 5);

    UsageMeter m;
    for (int i = 0; i < 2000; ++i)
        m.noteUpload(1, noon());
    for (int i = 0; i < 500; ++i)
        m.noteUpload(100, noon());
    const UsageDay day = m.body(noon());
    EXPECT_EQ(day.up, 2500);
    EXPECT_EQ(day.l50, 1); // only the first 2,000 latencies are kept
    EXPECT_EQ(day.lmax, 100);
}

TEST(UsageMeter, Stall)
{
    // Makes two ticks, gap seconds apart; at the second one the last success is lastSuccessAgo +
    // gap seconds old.
    auto stall = [](std::optional<qint64> lastSuccessAgo, qint64 gap, qint64 pending = 3) {
        UsageMeter m;
        const QDateTime t0 = noon();
        const auto success = lastSuccessAgo ? std::optional(t0.addSecs(-*lastSuccessAgo)) : std::nullopt;
        m.noteTick(pending, success, t0);
        m.noteTick(pending, success, t0.addSecs(gap));
        return m.stallSec;
    };
    EXPECT_EQ(stall(200 - 60, 60), 0); // the last success 200 s before the second tick
    // After 400 s without a success the whole gap counts, but a gap of 900 s adds only 600.
    EXPECT_EQ(stall(400 - 60, 60), 60);
    EXPECT_EQ(stall(std::nullopt, 60), 60);
    EXPECT_EQ(stall(std::nullopt, 900), 600);
    EXPECT_EQ(stall(std::nullopt, 60, 0), 0);

    UsageMeter first;
    // A first tick has no earlier one to measure from, so it sets the backlog but adds no stall.
    first.noteTick(3, std::nullopt, noon());
    EXPECT_EQ(first.stallSec, 0);
    EXPECT_EQ(first.backlog, 3);

    UsageMeter m;
    // Makes this the current day first, since body() reports zeros for a new day.
    m.roll(noon());
    m.stallSec = 89;
    EXPECT_EQ(m.body(noon()).stall, 1);
    m.stallSec = 90;
    EXPECT_EQ(m.body(noon()).stall, 2);
}

TEST(StatusBody, Json)
{
    StatusBody body{1, 0, QStringLiteral("e"), false, QStringLiteral("t"), QStringLiteral("idle"), QStringLiteral("l"), QStringLiteral("d"), std::nullopt};
    const QJsonObject o = body.toJson();
    EXPECT_FALSE(o.contains(QLatin1String("usage")));
    EXPECT_EQ(StatusBody::fromJson(o), body);
    QJsonObject noMode = o;
    noMode.remove(QStringLiteral("mode"));
    EXPECT_FALSE(StatusBody::fromJson(noMode).has_value());
    QJsonObject textCount = o;
    textCount.insert(QStringLiteral("pending"), QStringLiteral("1"));
    EXPECT_FALSE(StatusBody::fromJson(textCount).has_value());
    // A usage object without its figures spoils the whole message, not just that part.
    QJsonObject badUsage = o;
    badUsage.insert(QStringLiteral("usage"), QJsonObject{{QStringLiteral("day"), QStringLiteral("x")}});
    EXPECT_FALSE(StatusBody::fromJson(badUsage).has_value());

    body.usage = UsageDay{QStringLiteral("2026-03-04"), 1, 2, 3, 4, 5};
    EXPECT_EQ(StatusBody::fromJson(body.toJson()), body);
}

} // namespace
