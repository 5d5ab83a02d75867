/*
 * Checks the Thai wording of ages and dates. thaiAgo() and timeAgo() take the current moment as an
 * argument, so fixed times make the boundaries exact. The two differ: thaiAgo() has no seconds and
 * turns to a date after six hours, while timeAgo() counts seconds and turns to a clock time after
 * one hour.
 */
#include "core/ThaiTime.h"

#include <gtest/gtest.h>

namespace {

const QString kMinutes = QStringLiteral(" นาทีที่แล้ว");
const QString kHours = QStringLiteral(" ชั่วโมงที่แล้ว");
const QString kJustNow = QStringLiteral("เมื่อครู่");

TEST(ThaiTime, AgoStepsAtMinuteHourAndSixHourBoundaries)
{
    const QDateTime now(QDate(2024, 7, 7), QTime(18, 0), Qt::LocalTime);
    // The pairs sit on both sides of each step. Units are cut, not rounded: 3599 s is 59 minutes
    // and 21599 s is 5 hours. At 21600 s, exactly six hours, the text becomes the date and time.
    const struct {
        qint64 seconds;
        QString text;
    } cases[] = {
        {0, kJustNow},
        {59, kJustNow},
        {60, QStringLiteral("1") + kMinutes},
        {300, QStringLiteral("5") + kMinutes},
        {3599, QStringLiteral("59") + kMinutes},
        {3600, QStringLiteral("1") + kHours},
        {21599, QStringLiteral("5") + kHours},
        {21600, thaiDateTime(now.addSecs(-21600))},
        {-300, kJustNow}, // a moment in the future
    };
    for (const auto& c : cases)
        EXPECT_EQ(thaiAgo(now.addSecs(-c.seconds), now), c.text) << c.seconds;
}

TEST(ThaiTime, AgoTruncatesPartSecondsTowardZero)
{
    const QDateTime now(QDate(2024, 7, 7), QTime(18, 0), Qt::LocalTime);
    // 59.999 s counts as 59 whole seconds, still below the one-minute step.
    EXPECT_EQ(thaiAgo(now.addMSecs(-59'999), now), kJustNow);
    EXPECT_EQ(thaiAgo(now.addMSecs(-60'001), now), QStringLiteral("1") + kMinutes);
}

TEST(ThaiTime, AgoWithoutADateIsADash)
{
    EXPECT_EQ(thaiAgo(std::nullopt, QDateTime::currentDateTime()), QStringLiteral("—"));
}

TEST(ThaiTime, DateTimeShowsDayThaiMonthAndClock)
{
    EXPECT_EQ(thaiDateTime(QDateTime(QDate(2025, 1, 1), QTime(0, 5), Qt::LocalTime)), QStringLiteral("1 ม.ค. 00:05"));
    EXPECT_EQ(thaiDateTime(QDateTime(QDate(2024, 7, 7), QTime(9, 5), Qt::LocalTime)), QStringLiteral("7 ก.ค. 09:05"));
    EXPECT_EQ(thaiDateTime(QDateTime(QDate(2024, 12, 31), QTime(23, 59), Qt::LocalTime)), QStringLiteral("31 ธ.ค. 23:59"));
}

TEST(ThaiTime, DateTimeUsesTheLocalTimeZone)
{
    const QDateTime local(QDate(2024, 3, 15), QTime(14, 30), Qt::LocalTime);
    // The same instant held in UTC must print the local clock, so it is converted before
    // formatting.
    EXPECT_EQ(thaiDateTime(local.toUTC()), thaiDateTime(local));
}

TEST(ThaiTime, EveryDateFormUsesThaiMonthsAndTheBuddhistYear)
{
    // The Buddhist year is the Gregorian year plus 543: 2026 gives 2569, and the short form keeps
    // its last two digits, 69.
    const QDate day(2026, 12, 17);
    EXPECT_EQ(thaiShortDate(day), QStringLiteral("17 ธ.ค. 69"));
    EXPECT_EQ(thaiLongDate(day), QStringLiteral("17 ธันวาคม 2569"));
    EXPECT_EQ(thaiDayDate(day), QStringLiteral("วันพฤหัสบดี 17 ธันวาคม 2569"));
    EXPECT_EQ(thaiLongDate(QDate(2026, 1, 3)), QStringLiteral("3 มกราคม 2569"));
}

TEST(ThaiTime, EventDateOfTheWebIsWrittenInThai)
{
    // Only text that parses as a real date is translated; 32 December does not, so it comes back
    // unchanged.
    const struct {
        const char* web;
        const char* shown;
    } cases[] = {
        {"17 December 2026", "17 ธันวาคม 2569"},
        {"5 March 2025", "5 มีนาคม 2568"},
        {"งานแต่งคุณเอ", "งานแต่งคุณเอ"}, // a title-like text stays as the web has it
        {"", ""},
        {"32 December 2026", "32 December 2026"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(thaiEventDate(QString::fromUtf8(c.web)), QString::fromUtf8(c.shown)) << c.web;
}

TEST(ThaiTime, TimeAgoOfLogMoments)
{
    const QDateTime now(QDate(2026, 3, 4), QTime(10, 0, 0), Qt::LocalTime);
    // 59900 ms is cut to 59 seconds. At 3600000 ms the age gives way to the clock time, 10:00 less
    // one hour, 09:00.
    const struct {
        qint64 msAgo;
        QString text;
    } cases[] = {
        {59900, QStringLiteral("59 วิที่แล้ว")},
        {60000, QStringLiteral("1 นาทีที่แล้ว")},
        {3599000, QStringLiteral("59 นาทีที่แล้ว")},
        {3600000, QStringLiteral("09:00")},
        // A clock set back never gives a negative age.
        {-30000, QStringLiteral("0 วิที่แล้ว")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(timeAgo(now.addMSecs(-c.msAgo), now), c.text) << c.msAgo;
    EXPECT_EQ(timeAgo(std::nullopt, now), QStringLiteral("—"));
    EXPECT_EQ(hhmm(QDateTime(QDate(2026, 3, 4), QTime(7, 5, 9), Qt::LocalTime)), QStringLiteral("07:05"));
}

} // namespace
