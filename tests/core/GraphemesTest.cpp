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

TEST(Graphemes, FitCutsAtWholeCharactersWithinUtf16Units)
{
    EXPECT_EQ(Graphemes::fit("abc", 3), "abc");
    EXPECT_EQ(Graphemes::fit("abcd", 3), "abc");
    // "้" joins "ล": cutting between them would leave half a character.
    EXPECT_EQ(Graphemes::fit(QStringLiteral("กล้อง"), 2), QStringLiteral("ก"));
    EXPECT_EQ(Graphemes::fit(QStringLiteral("กล้อง"), 3), QStringLiteral("กล้"));
    // A surrogate pair is one character of two units.
    EXPECT_EQ(Graphemes::fit(QStringLiteral("a😀b"), 2), QStringLiteral("a"));
    EXPECT_EQ(Graphemes::fit(QStringLiteral("a😀b"), 3), QStringLiteral("a😀"));
}
