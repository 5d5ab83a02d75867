/*
 * Checks that a changed snapshot is published at once while the notice to others is held to about
 * one a second. The clock and the delayed jobs are injected, so the test moves time and runs the
 * postponed notice itself.
 */
#include "web/SnapshotPublication.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

TEST(SnapshotPublication, NoticesComeAtMostAboutOnceASecond)
{
    double uptime = 1000;
    std::vector<std::function<void()>> laters;
    StudioNotifications notices;
    SnapshotPublication publication([&uptime] { return uptime; },
                                    [&laters](int, std::function<void()> job) { laters.push_back(std::move(job)); },
                                    notices);
    int uploaderNotices = 0;
    QObject::connect(&notices, &StudioNotifications::posted,
                     [&uploaderNotices](const QString& n) { uploaderNotices += n == StudioNotifications::vorbelUploaderChanged; });
    QSignalSpy published(&publication, &SnapshotPublication::changed);
    UploaderSnapshot s;
    publication.set(s); // equal: nothing at all
    EXPECT_EQ(published.count(), 0);
    // The three changes fall at 1000, 1000.05 and 1000.10 seconds: the first posts its notice
    // directly, the other two share one postponed job.
    for (int i = 1; i <= 3; ++i) {
        s.pending = i;
        publication.set(s);
        uptime += 0.05;
    }
    EXPECT_EQ(published.count(), 3);
    EXPECT_EQ(publication.snapshot().pending, 3);
    EXPECT_EQ(uploaderNotices, 1);
    ASSERT_EQ(laters.size(), 1u);
    laters.front()();
    EXPECT_EQ(uploaderNotices, 2);
}

} // namespace
