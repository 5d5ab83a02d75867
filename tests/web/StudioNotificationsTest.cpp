/*
 * Checks the four notification names against literal strings, and that post() emits posted exactly
 * once with the name as its first argument. The spy is attached before the post, because a
 * QSignalSpy records only emissions made after its construction.
 */
#include "web/StudioNotifications.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(StudioNotifications, NamesAndPosting)
{
    EXPECT_EQ(StudioNotifications::vorbelKeyChanged, QStringLiteral("app.vorbel.keyChanged"));
    EXPECT_EQ(StudioNotifications::vorbelStudioChanged, QStringLiteral("app.vorbel.studioChanged"));
    EXPECT_EQ(StudioNotifications::vorbelUploaderChanged, QStringLiteral("app.vorbel.uploaderChanged"));
    EXPECT_EQ(StudioNotifications::vorbelPluginInstalled, QStringLiteral("app.vorbel.pluginInstalled"));

    StudioNotifications notices;
    QSignalSpy spy(&notices, &StudioNotifications::posted);
    notices.post(StudioNotifications::vorbelStudioChanged);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.first().first().toString(), StudioNotifications::vorbelStudioChanged);
}

} // namespace
