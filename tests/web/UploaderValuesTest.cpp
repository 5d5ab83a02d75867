/*
 * Checks the small value rules around the uploader directly, without running a worker: state
 * names, config defaults, outcome equality, day texts, days left and the list of deleted folders.
 * The tests do not depend on each other. The one for event dates changes the time zone and default
 * locale of the whole process, so it has to put them back before it ends.
 */
#include "web/DeleteSchedule.h"
#include "web/JobDate.h"
#include "web/TrashScan.h"
#include "web/UploadOutcome.h"
#include "web/UploaderConfig.h"
#include "web/UploaderSnapshot.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <ctime>

namespace {

TEST(UploaderValues, StatesByName)
{
    EXPECT_EQ(UploaderStates::fromRaw(QStringLiteral("termsRequired")), UploaderState::termsRequired);
    EXPECT_EQ(UploaderStates::fromRaw(QStringLiteral("otherInstance")), UploaderState::otherInstance);
    // The match is exact: different case, a trailing space or a line break is refused, not tidied
    // up.
    for (const char* bad : {"", "TermsRequired", "idle ", "paused\n"})
        EXPECT_FALSE(UploaderStates::fromRaw(QLatin1String(bad)).has_value()) << bad;
    // Relies on the states being numbered from 0 without gaps and on termsRequired being the last;
    // one added after it would go untested.
    for (int i = 0; i <= int(UploaderState::termsRequired); ++i)
        EXPECT_EQ(UploaderStates::fromRaw(UploaderStates::rawValue(UploaderState(i))), UploaderState(i));
}

TEST(UploaderValues, DefaultsAndEquality)
{
    UploaderSnapshot a;
    EXPECT_EQ(a, UploaderSnapshot{});
    a.recentLog.append(QStringLiteral("x"));
    EXPECT_NE(a, UploaderSnapshot{});

    const UploaderConfig c(AppPaths::underHome(QStringLiteral("/h")), [] { return QDateTime(); }, QDateTime());
    EXPECT_EQ(c.perRequestRetries, (QList<double>{2, 8, 30}));
    EXPECT_EQ(c.offlineLadder, (QList<double>{15, 30, 60, 120, 300}));
    EXPECT_EQ(c.captiveRetry, 30);
    EXPECT_EQ(c.reconcileEvery, 600);
    EXPECT_EQ(c.passBudget, 600);
    EXPECT_TRUE(c.useLock);
    EXPECT_NE(c.thumbMaker, nullptr);

    EXPECT_NE(UploadOutcome::uploaded(10), UploadOutcome::uploaded(11));
    EXPECT_EQ(UploadOutcome::skipped(ApiCode::closed), UploadOutcome::skipped(ApiCode::closed));
    // The code is the same, so the kind alone must tell them apart.
    EXPECT_NE(UploadOutcome::skipped(ApiCode::closed), UploadOutcome::failed(ApiError::local(ApiCode::closed, {})));
}

TEST(UploaderValues, EventDateIsEnglishLocalDay)
{
    const QByteArray tz = qgetenv("TZ");
    // The C library only takes up the new zone at the tzset call that follows.
    qputenv("TZ", "Asia/Bangkok");
    ::tzset();
    // A Thai default locale would show at once if the month name were taken from it.
    QLocale::setDefault(QLocale(QLocale::Thai, QLocale::Thailand));
    EXPECT_EQ(JobDate::string(QDateTime(QDate(2026, 1, 1), QTime(5, 0), Qt::UTC)), QStringLiteral("1 January 2026"));
    // 20:00 UTC is 03:00 the next day at UTC+7, hence the 5th.
    EXPECT_EQ(JobDate::string(QDateTime(QDate(2025, 3, 4), QTime(20, 0), Qt::UTC)), QStringLiteral("5 March 2025"));
    QLocale::setDefault(QLocale::c());
    qputenv("TZ", tz);
    ::tzset();
}

TEST(UploaderValues, DeletionDaysCountInThailand)
{
    const QDateTime lateUtc(QDate(2026, 7, 7), QTime(20, 0), Qt::UTC); // already 8 July in Thailand
    EXPECT_EQ(DeleteSchedule::daysLeft(QStringLiteral("2026-07-08"), lateUtc), 0);
    EXPECT_EQ(DeleteSchedule::daysLeft(QStringLiteral("2026-07-10"), lateUtc), 2);
    // Days already past count below zero: from 8 July back to 1 July is -7.
    EXPECT_EQ(DeleteSchedule::daysLeft(QStringLiteral("2026-07-01"), lateUtc), -7);
    // A missing zero, a day that does not exist, the wrong separator and the wrong shape each give
    // no value, not a guess.
    for (const char* bad : {"2026-7-08", "2026-02-30", "2026/07/08", "20260708xx"})
        EXPECT_FALSE(DeleteSchedule::daysLeft(QLatin1String(bad), lateUtc).has_value()) << bad;
    EXPECT_FALSE(DeleteSchedule::daysLeft(std::nullopt, lateUtc).has_value());
}

TEST(UploaderValues, DeletedFolderListReader)
{
    const QString text = QStringLiteral("2026-07-08T09:30:00Z\t1\tA/\n"
                                        "2026-07-08T09:30:00.5+07:00\t0\tB\tand tab\r\n"
                                        "2026-07-08 10:00:00\t+2\tC\n"
                                        "2026-07-09T00:00:00Z\tx\tA\n"  // later: replaces the first A
                                        "2026-07-01T00:00:00Z\t1\tA\n"  // earlier: ignored
                                        "bad\t1\tD\n"
                                        "2026-07-08T09:30:00Z\t1\n"     // one tab
                                        "2026-07-08T09:30:00Z\t1\ta/b\n");
    const QList<TrashScan::Marker> markers = TrashScan::parse(text);
    // Eight lines leave three names. The slash at the end of "A/" is dropped, while one inside a
    // name rejects the line.
    ASSERT_EQ(markers.size(), 3);
    EXPECT_EQ(markers[0].name, QStringLiteral("A"));
    // The later line replaces the first A in its place, so A keeps its position at the front.
    EXPECT_EQ(markers[0].at, QDateTime(QDate(2026, 7, 9), QTime(0, 0), Qt::UTC));
    // "x" is no number and counts as not hidden; "+2" for C counts as hidden.
    EXPECT_FALSE(markers[0].hidden);
    // Only the first two tabs separate fields, so the rest of the line, tabs included, is the
    // name.
    EXPECT_EQ(markers[1].name, QStringLiteral("B\tand tab"));
    EXPECT_TRUE(markers[2].hidden);
    EXPECT_TRUE(TrashScan::parse(QString()).isEmpty());
    EXPECT_TRUE(TrashScan::isoDate(QStringLiteral(" 2026-07-08T09:30:00Z ")).has_value());
    // The form with a T needs a zone, though the form with a space was accepted without one for C
    // above.
    EXPECT_FALSE(TrashScan::isoDate(QStringLiteral("2026-07-08T09:30:00")).has_value());
    EXPECT_FALSE(TrashScan::isoDate(QStringLiteral("2026-07-08")).has_value());
}

} // namespace
