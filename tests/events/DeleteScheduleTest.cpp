/*
 * Checks the rules for an event's deletion day: which texts are valid, how many days are left, how
 * the day is written in Thai, which events are listed as soon due, and the headline for one of
 * them. The current time is passed in by each test, so no result depends on the day or time zone
 * of the machine.
 */
#include "web/DeleteSchedule.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// A fixed offset of seven hours, given in seconds.
const QTimeZone kBangkok(7 * 3600);

QDateTime bangkok(const QString& day, const QString& time)
{
    return QDateTime(QDate::fromString(day, Qt::ISODate), QTime::fromString(time), kBangkok);
}

EventMeta event(const QString& code, const QString& title, std::optional<QString> deleteAt)
{
    EventMeta m;
    m.code = code;
    m.folder = title;
    m.title = title;
    m.deleteAt = std::move(deleteAt);
    return m;
}

} // namespace

TEST(DeleteSchedule, ValidTakesOnlyRealDaysInTheExactForm)
{
    // The form must match exactly and the day must exist: 29 February passes in 2028, a leap year,
    // and fails in 2027.
    const struct {
        std::optional<QString> text;
        bool ok;
    } cases[] = {
        {QStringLiteral("2026-07-08"), true},  {QStringLiteral("2028-02-29"), true},
        {QStringLiteral("2026-7-8"), false},   {QStringLiteral("2026/07/08"), false},
        {QStringLiteral("2026-07-08T10:00:00"), false}, {QStringLiteral("2026-02-30"), false},
        {QStringLiteral("2027-02-29"), false}, {QString(), false},
        {QStringLiteral("2026-13-01"), false}, {std::nullopt, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeleteSchedule::valid(c.text).has_value(), c.ok) << c.text.value_or("<none>").toStdString();
    // The accepted text comes back unchanged.
    EXPECT_EQ(DeleteSchedule::valid(QStringLiteral("2026-07-08")), QStringLiteral("2026-07-08"));
}

TEST(DeleteSchedule, DaysAreCountedInTheThaiCalendarWhateverTheHour)
{
    // Dates are subtracted, not hours, so one second before midnight still leaves a full 1 until
    // the next day. A day gone by gives a negative number. For other zones `now` is moved to
    // Bangkok first: 17:00 UTC plus 7 hours is midnight, already the 9th, which leaves 0.
    const struct {
        QDateTime now;
        QString day;
        int left;
    } cases[] = {
        {bangkok("2026-07-08", "00:00:00"), "2026-07-09", 1},
        {bangkok("2026-07-08", "23:59:59"), "2026-07-09", 1},
        {bangkok("2026-07-08", "12:00:00"), "2026-07-08", 0},
        {bangkok("2026-07-08", "12:00:00"), "2026-07-07", -1},
        // 23:30 in Bangkok is already the next day in Tokyo, still the same day here.
        {QDateTime(QDate(2026, 7, 9), QTime(1, 30), QTimeZone(9 * 3600)), "2026-07-09", 1},
        // Midnight in Bangkok while it is still the day before in UTC.
        {QDateTime(QDate(2026, 7, 8), QTime(17, 0), QTimeZone::utc()), "2026-07-09", 0},
        {QDateTime(QDate(2026, 7, 8), QTime(16, 59, 59), QTimeZone::utc()), "2026-07-09", 1},
        {bangkok("2026-12-31", "10:00:00"), "2027-01-01", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeleteSchedule::daysLeft(c.day, c.now), c.left) << c.now.toString(Qt::ISODate).toStdString() << " " << c.day.toStdString();
    }
    // A day that doesn't exist gives no number, rather than one counted from a neighbouring date.
    EXPECT_FALSE(DeleteSchedule::daysLeft(QStringLiteral("2026-02-30"), bangkok("2026-02-01", "10:00:00")).has_value());
    EXPECT_EQ(DeleteSchedule::today(QDateTime(QDate(2026, 7, 8), QTime(17, 0), QTimeZone::utc())), QStringLiteral("2026-07-09"));
}

TEST(DeleteSchedule, ShortDayUsesTheBuddhistYear)
{
    // The Buddhist year is 543 ahead, and its last two digits are shown: 2025 + 543 = 2568, so 68.
    EXPECT_EQ(DeleteSchedule::shortDay(QStringLiteral("2025-07-08")), QStringLiteral("8 ก.ค. 68"));
    EXPECT_EQ(DeleteSchedule::shortDay(QStringLiteral("2026-12-31")), QStringLiteral("31 ธ.ค. 69"));
    // Text that is not a valid day is passed through as it stands.
    EXPECT_EQ(DeleteSchedule::shortDay(QStringLiteral("2026-1-5")), QStringLiteral("2026-1-5"));
}

TEST(DeleteSchedule, SoonListsTheWeekAheadAndOverdueMostUrgentFirst)
{
    const QDateTime now = bangkok("2026-07-08", "09:00:00");
    // Listed out of order so that sorting has work to do. The order is days left, then title, then
    // code, and day 7 is the last one included.
    const QList<EventMeta> metas{
        event("late01", "Zoo", "2026-07-01"),   // overdue: 0 days
        event("eight1", "Far", "2026-07-16"),   // 8 days: left out
        event("seven1", "Week", "2026-07-15"),  // 7 days
        event("todayb", "Bee", "2026-07-08"),   // today, ordered by title with the overdue one
        event("todaya", "Bee", "2026-07-08"),   // same title: by code
        event("nodate", "None", std::nullopt),
        event("badday", "Bad", "2026-02-30"),
    };
    const QList<DeleteSchedule::Soon> soon = DeleteSchedule::soon(metas, now);
    QStringList codes;
    for (const DeleteSchedule::Soon& s : soon)
        codes.append(s.meta.code);
    EXPECT_EQ(codes, (QStringList{"todaya", "todayb", "late01", "seven1"}));
    // Index 2 is the overdue event. It is 7 days late but counts as 0, which puts it level with
    // today's events, and its title sorts after theirs.
    EXPECT_EQ(soon.at(2).days, 0);
    EXPECT_EQ(soon.at(2).dateText, QStringLiteral("1 ก.ค. 69"));
    EXPECT_EQ(soon.at(3).days, 7);
    EXPECT_TRUE(DeleteSchedule::anyDue(metas, now));
    // An event listed as soon is not yet due; that takes a day that has come or gone by.
    EXPECT_FALSE(DeleteSchedule::anyDue({event("seven1", "Week", "2026-07-15")}, now));
    EXPECT_FALSE(DeleteSchedule::anyDue({}, now));
}

TEST(DeleteSchedule, HeadlineTexts)
{
    // The headline takes days and date text from the struct as given. At 0 days it says the day
    // has come, otherwise it counts the days.
    const DeleteSchedule::Soon due{event("a12345", "Wedding", "2026-07-08"), 0, QStringLiteral("8 ก.ค. 69")};
    EXPECT_EQ(DeleteSchedule::headline(due), QStringLiteral("งาน \"Wedding\" ถึงวันลบแล้ว (8 ก.ค. 69)"));
    const DeleteSchedule::Soon three{event("a12345", "Wedding", "2026-07-11"), 3, QStringLiteral("11 ก.ค. 69")};
    EXPECT_EQ(DeleteSchedule::headline(three), QStringLiteral("งาน \"Wedding\" จะถูกลบในอีก 3 วัน (11 ก.ค. 69)"));
}
