/*
 * Checks how folder paths are reduced to comparable keys and how containment is decided. pathKey
 * evens out differences in spelling, while nestingClash and foldersInside ignore letter case and a
 * trailing slash yet return entries as they were stored. The home folder is read from QDir, so the
 * expectations follow the user who runs them.
 */
#include "core/FolderKeys.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace FolderKeys;

TEST(FolderKeys, SameFolderWrittenDifferentlyHasOneKey)
{
    const QString full = QDir::homePath() + QStringLiteral("/Pictures/Vorbel_OUT");
    // All but the home folder is upper-cased, so the two spellings differ in case, blanks, tilde
    // and trailing slash.
    EXPECT_EQ(pathKey(QStringLiteral("  ~/Pictures/vorbel_out/\n")), pathKey(full.toUpper().replace(QDir::homePath().toUpper(), QDir::homePath())));
    EXPECT_EQ(pathKey(QStringLiteral("/a/./b/../c//")), QStringLiteral("/a/c"));
    // Decomposed and precomposed Thai/Latin marks compare equal.
    EXPECT_EQ(pathKey(QStringLiteral("/Cafe\u0301")), pathKey(QStringLiteral("/caf\u00e9")));
    EXPECT_EQ(cleanPath(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(cleanPath(QStringLiteral("~")), QDir::homePath());
}

TEST(FolderKeys, IsInside)
{
    // Inside is strict: a folder is not inside itself, and /a/bc merely shares leading text with
    // /a/b.
    const struct {
        const char* path;
        const char* folder;
        bool inside;
    } cases[] = {
        {"/a/bc", "/a/b", false},
        {"/a/b/c", "/a/b", true},
        {"/a/b", "/a/b", false},
        {"/x", "/", true},
        {"/", "/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isInside(QString::fromUtf8(c.path), QString::fromUtf8(c.folder)), c.inside) << c.path << " in " << c.folder;
}

TEST(FolderKeys, NestingClashNamesTheStoredEntry)
{
    EXPECT_EQ(nestingClash(QStringLiteral("/a/b/c"), {QStringLiteral("/x"), QStringLiteral("/a/b")}), QStringLiteral("/a/b"));
    // A clash works in both directions: here the new folder would contain the stored one.
    EXPECT_EQ(nestingClash(QStringLiteral("/a"), {QStringLiteral("/a/b")}), QStringLiteral("/a/b"));
    EXPECT_EQ(nestingClash(QStringLiteral("/A/B/"), {QStringLiteral("/a/b")}), QStringLiteral("/a/b"));
    EXPECT_EQ(nestingClash(QStringLiteral("/a/bc"), {QStringLiteral("/a/b")}), std::nullopt);
}

TEST(FolderKeys, FoldersInsideKeepsOrderAndStoredForm)
{
    const QStringList list{QStringLiteral("/p/Job2/"), QStringLiteral("/q"), QStringLiteral("/p/job1"), QStringLiteral("/p")};
    EXPECT_EQ(foldersInside(QStringLiteral("/P"), list), (QStringList{QStringLiteral("/p/Job2/"), QStringLiteral("/p/job1")}));
}
