/*
 * Builds small folder trees with chosen file dates and checks what TrashScan reads from them:
 * photos newer than a deletion, listed names that have a folder in a source, a signature that
 * changes with those folders, and plain file counts. Most expected values are offsets from
 * kDeleted, the moment in the list rows. Each test has its own temporary folder, with the list in
 * .state beside the sources.
 */
#include "events/TrashScanFolders.h"

#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// The same instant as 2026-07-08T10:00:00Z in the list rows, so an offset from it is a file's
// distance from the deletion.
const QDateTime kDeleted(QDate(2026, 7, 8), QTime(10, 0), QTimeZone::utc());

// A folder tree under a temporary folder, files dated as asked.
struct Tree {
    QTemporaryDir dir;
    QString path(const QString& relative) const { return dir.path() + QLatin1Char('/') + relative; }
    // The default date is a minute after the deletion, so a photo counts as new unless a test
    // dates it otherwise. Missing parent folders are created.
    void file(const QString& relative, const QDateTime& modified = kDeleted.addSecs(60)) const
    {
        const QString p = path(relative);
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        // Data still in the buffer would be written on close and replace the date set below.
        f.flush();
        ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    // Takes the text as it is, so a test can put odd rows in the list.
    void list(const QString& text) const
    {
        QDir().mkpath(path(".state"));
        QFile f(path(".state/trash.tsv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
};

} // namespace

TEST(TrashScanFolders, CountNewSkipsThumbsUnderscoreHiddenLinksAndTheCutOff)
{
    Tree t;
    t.file("job/a.jpg");
    t.file("job/B.JPG", kDeleted.addSecs(300));
    t.file("job/sub/c.heic");
    t.file("job/at-cutoff.jpg", kDeleted);
    t.file("job/older.jpg", kDeleted.addSecs(-60));
    t.file("job/notes.txt");
    t.file("job/.hidden.jpg");
    t.file("job/thumbs/t.jpg");
    t.file("job/_raw/r.jpg");
    t.file("elsewhere/outside.jpg");
    t.file("elsewhere/deep/outside2.jpg");
    // Both link targets hold photos dated after the deletion, so following either link would raise
    // the count.
    ASSERT_TRUE(QFile::link(t.path("elsewhere/outside.jpg"), t.path("job/linked.jpg")));
    ASSERT_TRUE(QFile::link(t.path("elsewhere/deep"), t.path("job/linkdir")));

    const TrashScan::NewPhotos n = TrashScan::countNew(t.path("job"), kDeleted, std::nullopt);
    // Left are a.jpg, B.JPG and sub/c.heic: the extension is matched without regard to case,
    // subfolders are walked, and a file dated exactly at the cut-off is not new.
    EXPECT_EQ(n.count, 3);
    EXPECT_EQ(n.newest, kDeleted.addSecs(300));

    // A later keep-from date is the cut-off.
    EXPECT_EQ(TrashScan::countNew(t.path("job"), kDeleted, kDeleted.addSecs(120)).count, 1);
    // The walk stops at the cap.
    EXPECT_EQ(TrashScan::countNew(t.path("job"), kDeleted, std::nullopt, 1).count, 2);
    // A folder that does not exist gives the default result, not an error.
    EXPECT_EQ(TrashScan::countNew(t.path("missing"), kDeleted, std::nullopt), TrashScan::NewPhotos{});
}

TEST(TrashScanFolders, ScanFindsSameNamedFoldersAcrossSources)
{
    Tree t;
    const QString composed = QStringLiteral("Caf\u00E9");
    // The list uses this spelling and the disk the composed one, so the names match only if the
    // Unicode form is ignored.
    const QString decomposed = QStringLiteral("Cafe\u0301");
    t.list("2026-07-08T10:00:00Z\t1\tWedding/\n"
           "2026-07-08T10:00:00Z\t0\t" + decomposed + "\n"
           "2026-07-08T10:00:00Z\t0\t..\n"
           "2026-07-08T10:00:00Z\t0\t.\n"
           "2026-07-08T10:00:00Z\t0\tPlain\n");
    t.file("one/Wedding/a.jpg", kDeleted.addSecs(60));
    t.file("two/Wedding/b.jpg", kDeleted.addSecs(600));
    t.file("two/Wedding/c.jpg", kDeleted.addSecs(-600));
    t.file("one/" + composed + "/old.jpg", kDeleted.addSecs(-60));
    t.file("one/Plain");      // a file, not a folder
    t.file("one/Other/x.jpg"); // not on the list
    t.file("parent.jpg");     // next to the sources: ".." must not reach it

    // "one" comes first in the sources, which decides the path reported for a name found in both.
    const QList<TrashedFolder> found =
        TrashScan::scan(t.path(".state/trash.tsv"), {t.path("one"), t.path("two")}, std::nullopt);
    ASSERT_EQ(found.size(), 2);
    // One entry for both Wedding folders: the path is from the first source, the count adds a.jpg
    // and b.jpg, and the newest date comes from the second source.
    EXPECT_EQ(found.at(0), (TrashedFolder{"Wedding", t.path("one/Wedding"), kDeleted, 2, kDeleted.addSecs(600), true}));
    // A folder without new photos is still reported, with a count of 0, no date, and the name as
    // spelled on disk.
    EXPECT_EQ(found.at(1), (TrashedFolder{composed, t.path("one/" + composed), kDeleted, 0, std::nullopt, false}));

    EXPECT_TRUE(TrashScan::scan(t.path("missing.tsv"), {t.path("one")}, std::nullopt).isEmpty());
}

TEST(TrashScanFolders, SignatureMovesWithTheListAndTheSameNamedEntries)
{
    Tree t;
    // The fixed answer while there is no list file.
    EXPECT_EQ(TrashScan::signature(t.path(".state/trash.tsv"), {t.path("one")}), QStringLiteral("none"));
    t.list("2026-07-08T10:00:00Z\t0\tWedding\n");
    t.file("one/Other/x.jpg");
    // Taken while no source has a Wedding folder, so the later appearance of one must change it.
    const QString before = TrashScan::signature(t.path(".state/trash.tsv"), {t.path("one")});
    t.file("one/Other/y.jpg", kDeleted.addSecs(900)); // an unrelated folder
    EXPECT_EQ(TrashScan::signature(t.path(".state/trash.tsv"), {t.path("one")}), before);
    t.file("one/Wedding/a.jpg");
    EXPECT_NE(TrashScan::signature(t.path(".state/trash.tsv"), {t.path("one")}), before);
}

TEST(TrashScanFolders, KeepFromDateComesFromTheSettings)
{
    QTemporaryDir dir;
    SettingsStore settings(dir.path() + "/settings.json");
    // An unset date gives no value, which leaves the deletion time as the only cut-off.
    EXPECT_FALSE(TrashScan::notBefore(settings).has_value());
    settings.setValue("webKeepFrom", kDeleted);
    EXPECT_EQ(TrashScan::notBefore(settings), kDeleted);
}

TEST(TrashScanFolders, FileCountsAddUpOverSourcesAndStopAtTheCap)
{
    Tree t;
    t.file("one/Wedding/a.jpg");
    t.file("one/Wedding/thumbs/a.jpg");
    t.file("one/Wedding/.DS_Store");
    t.file("two/Wedding/b.jpg");
    t.file("one/Other/c.jpg");
    const QSet<QString> names{"Wedding"};
    // Counts from both sources add up under one name. Other was not asked for and gets no entry.
    EXPECT_EQ(TrashScan::fileCounts(names, {t.path("one"), t.path("two")}), (QMap<QString, int>{{"Wedding", 3}}));
    // As in countNew, a cap of 1 can give 2: the walk stops at the first file beyond the cap, so a
    // result above the cap means "more than" and is no total.
    EXPECT_EQ(TrashScan::fileCounts(names, {t.path("one")}, 1), (QMap<QString, int>{{"Wedding", 2}}));
    EXPECT_TRUE(TrashScan::fileCounts({}, {t.path("one")}).isEmpty());
}
