/*
 * Checks that an installed handler receives what is posted, with the application's title filled in
 * when the caller gives only a body and a sound.
 */
#include "core/Notifier.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

struct Posted {
    QString title, body;
    std::optional<QString> sound;
};

TEST(Notifier, HandlerReplacesThePostingAndGetsTheTitlePrefix)
{
    QList<Posted> posted;
    Notifier::handler = [&](const QString& t, const QString& b, const std::optional<QString>& s) { posted.append({t, b, s}); };
    Notifier::post(QStringLiteral("ส่งรูปแล้ว"), QStringLiteral("Glass"));
    Notifier::post("Title", "Body", std::nullopt);
    // The handler refers to the local `posted`, so it must be removed before the test returns.
    Notifier::handler = nullptr;

    ASSERT_EQ(posted.size(), 2);
    EXPECT_EQ(posted[0].title, "VORBEL VI VADI");
    EXPECT_EQ(posted[0].body, QStringLiteral("ส่งรูปแล้ว"));
    EXPECT_EQ(posted[0].sound, QStringLiteral("Glass"));
    EXPECT_EQ(posted[1].title, "Title");
    EXPECT_FALSE(posted[1].sound);
}

} // namespace
