#include "core/Graphemes.h"

#include <gtest/gtest.h>

TEST(Graphemes, FirstCountsUserPerceivedCharacters)
{
    // "กล้อง" is five code points but four characters (the tone mark joins its consonant).
    EXPECT_EQ(Graphemes::first(QStringLiteral("กล้อง"), 3), QStringLiteral("กล้อ"));
    EXPECT_EQ(Graphemes::first(QStringLiteral("👍🏽ab"), 1), QStringLiteral("👍🏽"));
    EXPECT_EQ(Graphemes::first("abc", 10), "abc");
    EXPECT_EQ(Graphemes::first("abc", 0), "");
    EXPECT_EQ(Graphemes::first("", 3), "");
}
