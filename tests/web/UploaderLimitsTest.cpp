/*
 * Checks when the uploader's waits end early, without running a pass. A wait is set directly on
 * the limits, then news from the studio is fed in: a studio record for the storage quota, or an
 * event list for closed events. The result depends on the age of that news and on the fixture's
 * clock.
 */
#include "UploaderFixture.h"

#include "web/UploaderLimits.h"

#include <QTimeZone>

namespace {

class UploaderLimitsTest : public UploaderFixture {
protected:
    // Must stay above limits, which is built from it; members are initialized in the order of
    // declaration.
    const UploaderConfig cfg = config();
    UploaderLimits limits{cfg};

    StudioInfo studioRecord() const
    {
        StudioInfo s = StudioInfo::fromJson(FakeStudio::defaultStudio());
        s.fetchedAt = now();
        return s;
    }
};

TEST_F(UploaderLimitsTest, AFreshRecordWithRoomEndsTheStorageWait)
{
    const qint64 mib = 1024 * 1024;
    struct Case {
        qint64 fetchedBefore; // seconds before the error
        qint64 room;
        bool ends;
    };
    for (const Case& c : QList<Case>{{600, 60 * mib, false}, {-1, 60 * mib, true}, {-1, 40 * mib, false}}) {
        // Set again for each case, since a case that ends the wait has cleared it.
        limits.setQuotaBytesUntil(now().addSecs(600)); // the error happened now
        StudioInfo s = studioRecord();
        // A negative value puts the record after the error: -1 means fetched one second later. The
        // record from 600 seconds before says nothing about the room now, so even 60 MiB does not
        // end the wait, and a fresh record with 40 MiB is not enough either.
        s.fetchedAt = now().addSecs(-c.fetchedBefore);
        s.usageBytes = s.limits.maxBytes - c.room;
        limits.studioChanged(s);
        EXPECT_EQ(!limits.quotaBytesUntil().has_value(), c.ends) << c.fetchedBefore << " " << c.room;
    }
}

TEST_F(UploaderLimitsTest, EventListsReopenClosedEventsUnlessTheirDayHasCome)
{
    auto meta = [](const QString& code, std::optional<QString> deleteAt) {
        EventMeta m;
        m.code = code;
        m.folder = code;
        m.deleteAt = deleteAt;
        return m;
    };
    // The day is taken at UTC+7, not UTC. Near the end of a UTC day the two dates differ, and the
    // deletion day would be off by one.
    const QString today = now().toTimeZone(QTimeZone(7 * 3600)).date().toString(Qt::ISODate);
    const QString tomorrow = now().toTimeZone(QTimeZone(7 * 3600)).date().addDays(1).toString(Qt::ISODate);
    for (const QString& code : {QStringLiteral("aaaaaa"), QStringLiteral("bbbbbb"), QStringLiteral("cccccc")})
        limits.setClosedUntil(code, now().addSecs(480));
    EXPECT_TRUE(limits.isClosed(QStringLiteral("aaaaaa")));
    // All three events are listed again, but bbbbbb is due for deletion today and stays closed; no
    // date or a later date reopens the others.
    limits.noteMetas({meta(QStringLiteral("aaaaaa"), std::nullopt), meta(QStringLiteral("bbbbbb"), today), meta(QStringLiteral("cccccc"), tomorrow)});
    EXPECT_FALSE(limits.isClosed(QStringLiteral("aaaaaa")));
    EXPECT_TRUE(limits.isClosed(QStringLiteral("bbbbbb")));
    EXPECT_FALSE(limits.isClosed(QStringLiteral("cccccc")));
    // A closed mark only holds inside its window.
    limits.setClosedUntil(QStringLiteral("dddddd"), now().addSecs(700));
    // Already over, so it does not hold. The 700 seconds above fail at the other end: a mark that
    // far ahead is ignored, while 480 seconds was accepted.
    limits.setClosedUntil(QStringLiteral("eeeeee"), now().addSecs(-1));
    EXPECT_FALSE(limits.isClosed(QStringLiteral("dddddd")));
    EXPECT_FALSE(limits.isClosed(QStringLiteral("eeeeee")));
}

} // namespace
