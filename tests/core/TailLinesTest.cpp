/*
 * Checks that tailLines() returns the non-empty lines in the last bytes of a file and says whether
 * the read began at byte 0. When it began later, everything up to the first line feed is dropped,
 * since that line may be cut.
 */
#include "core/TailLines.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(TailLines, WholeSmallFileSkipsEmptyLines)
{
    testsupport::TempHome home;
    const QString path = home.write("a.log", "one\n\ntwo\nthree");
    const std::optional<FileTail> t = tailLines(path);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->lines, (QStringList{"one", "two", "three"}));
    EXPECT_TRUE(t->fromStart);
}

TEST(TailLines, ReadInsideTheFileDropsThePartialFirstLine)
{
    testsupport::TempHome home;
    const QString path = home.write("a.log", "first line\nsecond\nthird\n"); // 24 bytes
    // The read begins at byte 24 - 10 = 14, so it sees "ond" and then the line "third"; the cut
    // piece is dropped.
    const std::optional<FileTail> t = tailLines(path, 10); // starts inside "second"
    ASSERT_TRUE(t);
    EXPECT_EQ(t->lines, (QStringList{"third"}));
    EXPECT_FALSE(t->fromStart);

    const std::optional<FileTail> exact = tailLines(path, 24); // exactly the size: from the start
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->lines.size(), 3);
    EXPECT_TRUE(exact->fromStart);

    const std::optional<FileTail> noFeed = tailLines(path, 5); // "hird\n": only the partial line
    ASSERT_TRUE(noFeed);
    EXPECT_TRUE(noFeed->lines.isEmpty());
}

TEST(TailLines, TailWithoutALineFeedIsEmpty)
{
    testsupport::TempHome home;
    const QString path = home.write("a.log", "aaaa\nbbbbbbbbbbbb");
    // The last 6 of 17 bytes are all b, with no line feed to mark where a whole line starts, so
    // nothing is returned.
    const std::optional<FileTail> t = tailLines(path, 6);
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->lines.isEmpty());
    EXPECT_FALSE(t->fromStart);
}

TEST(TailLines, InvalidUtf8IsReplacedNotFatal)
{
    testsupport::TempHome home;
    const QString path = home.write("a.log", QByteArray("ok ") + QByteArray("\xff\xfe") + " ยัง\n");
    const std::optional<FileTail> t = tailLines(path);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->lines.size(), 1);
    EXPECT_TRUE(t->lines[0].startsWith("ok "));
    EXPECT_TRUE(t->lines[0].endsWith(QStringLiteral(" ยัง")));
}

TEST(TailLines, MissingFileOrEmptyFile)
{
    testsupport::TempHome home;
    // A missing file gives no value at all, while an empty one gives a value without lines.
    EXPECT_FALSE(tailLines(home.path() + "/none.log"));
    const std::optional<FileTail> empty = tailLines(home.write("empty.log", ""));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->lines.isEmpty());
    EXPECT_TRUE(empty->fromStart);
}

} // namespace
