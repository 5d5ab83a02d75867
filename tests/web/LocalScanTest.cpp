/*
 * Builds small folder trees in a temporary directory and checks which photos and jobs a scan
 * reports from them. The tests create files with a chosen size and modification time, then scan
 * with a fixed now and keepFrom, so the result does not depend on the clock. A folder directly
 * under a root is a job unless its name is excluded, and folders of one name under several roots
 * are merged.
 */
#include "web/LocalScan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class LocalScanTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QDateTime now = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);
    // Initialised from now, so it must stay declared after it.
    QDateTime keepFrom = now.addDays(-1);

    QString root(const QString& name = QStringLiteral("out")) const { return tmp.path() + QLatin1Char('/') + name; }

    // Without mtime the file is one minute old: past the minimum age of 2 seconds and well after
    // keepFrom, so its age does not leave it out.
    void file(const QString& relative, qint64 size = 10, std::optional<QDateTime> mtime = std::nullopt) const
    {
        const QString path = tmp.path() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(size, 'x'));
        f.close();
        // setFileTime needs an open file. The data was closed first, so that no later write
        // replaces the time.
        f.open(QIODevice::ReadOnly);
        f.setFileTime(mtime.value_or(now.addSecs(-60)), QFileDevice::FileModificationTime);
    }

    QList<LocalJob> scan(int minAge = 2, const QSet<QString>& trash = {}) const
    {
        return LocalScan::scan({root()}, minAge, now, keepFrom, trash);
    }

    // Sorted, so that the comparisons do not depend on the order in which the scan lists the
    // files.
    static QStringList names(const LocalJob& job)
    {
        QStringList out;
        for (const LocalFile& f : job.files)
            out.append(f.name);
        out.sort();
        return out;
    }
};

TEST_F(LocalScanTest, ReadyPhotosByNameSizeAndAge)
{
    for (const char* name : {"a.JPG", "b.JpEg", "c.jpeg", "d.jpe", "e.tmp", "f.jpg.tmp", ".g.jpg", "h"})
        file(QStringLiteral("out/Job/") + QLatin1String(name));
    file(QStringLiteral("out/Job/empty.jpg"), 0);
    // The cutoff is now minus 2 seconds and belongs to the range: a file of that time is ready,
    // one a second younger is not.
    file(QStringLiteral("out/Job/atCutoff.jpg"), 10, now.addSecs(-2));
    file(QStringLiteral("out/Job/tooNew.jpg"), 10, now.addSecs(-1));
    file(QStringLiteral("out/Job/atKeepFrom.jpg"), 10, keepFrom);
    // One millisecond before keepFrom is enough to be counted in old instead of listed in files.
    file(QStringLiteral("out/Job/beforeKeepFrom.jpg"), 10, keepFrom.addMSecs(-1));
    file(QStringLiteral("out/Job/thumbs/t.jpg"));
    file(QStringLiteral("out/Job/_failed/f.jpg"));

    const QList<LocalJob> jobs = scan();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(names(jobs[0]), (QStringList{QStringLiteral("a.JPG"), QStringLiteral("atCutoff.jpg"), QStringLiteral("atKeepFrom.jpg"),
                                           QStringLiteral("b.JpEg"), QStringLiteral("c.jpeg")}));
    EXPECT_EQ(jobs[0].old, 1);
    EXPECT_EQ(jobs[0].dirs, QStringList{root() + QStringLiteral("/Job")});

    // A minimum age of 0 or below lets everything up to now through.
    EXPECT_EQ(scan(0)[0].files.size(), 6);
    // Both calls add tooNew.jpg, one second old, to the five files above.
    EXPECT_EQ(scan(-5)[0].files.size(), 6);
}

TEST_F(LocalScanTest, JobFoldersOfTheRoots)
{
    file(QStringLiteral("out/loose.jpg"));
    for (const char* folder : {"_suspect", ".hidden", "thumbs", "Thumbs", "B job", "A job"})
        file(QStringLiteral("out/") + QLatin1String(folder) + QStringLiteral("/x.jpg"));
    // A folder without photos is still a job, while the loose photo in the root makes none.
    QDir().mkpath(root() + QStringLiteral("/Empty"));
    QStringList folders;
    for (const LocalJob& job : scan())
        folders.append(job.folder);
    EXPECT_EQ(folders, (QStringList{QStringLiteral("A job"), QStringLiteral("B job"), QStringLiteral("Empty"), QStringLiteral("Thumbs")}));
    EXPECT_TRUE(LocalScan::scan({}, 2, now, keepFrom, {}).isEmpty());
    EXPECT_TRUE(LocalScan::scan({root(QStringLiteral("missing"))}, 2, now, keepFrom, {}).isEmpty());
}

TEST_F(LocalScanTest, FoldersOfOneNameAreOneJob)
{
    const QDateTime early = now.addSecs(-600);
    const QDateTime late = now.addSecs(-60);
    // The sizes 1 and 2 tell which root a merged file came from.
    file(QStringLiteral("one/Job/same.jpg"), 1, early);
    file(QStringLiteral("two/Job/same.jpg"), 2, late);  // later: wins
    file(QStringLiteral("one/Job/tie.jpg"), 1, early);
    file(QStringLiteral("two/Job/tie.jpg"), 2, early);  // equal: the first root's stays
    file(QStringLiteral("one/Job/old.jpg"), 1, keepFrom.addDays(-1));
    file(QStringLiteral("two/Job/old.jpg"), 1, keepFrom.addDays(-1));
    file(QStringLiteral("one/Cafe\u0301/a.jpg"));        // decomposed
    file(QStringLiteral("two/Caf\u00e9/b.jpg"));         // composed

    const QList<LocalJob> jobs = LocalScan::scan({root(QStringLiteral("one")), root(QStringLiteral("two"))}, 2, now, keepFrom, {});
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(jobs[0].folder, QStringLiteral("Caf\u00e9"));
    EXPECT_EQ(names(jobs[0]), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
    const LocalJob& job = jobs[1];
    EXPECT_EQ(job.dirs, (QStringList{root(QStringLiteral("one")) + QStringLiteral("/Job"), root(QStringLiteral("two")) + QStringLiteral("/Job")}));
    // Old files are not merged by name: one old.jpg in each root gives 2.
    EXPECT_EQ(job.old, 2);
    ASSERT_EQ(job.files.size(), 2);
    for (const LocalFile& f : job.files)
        EXPECT_EQ(f.size, f.name == QStringLiteral("same.jpg") ? 2 : 1) << qPrintable(f.name);
}

TEST_F(LocalScanTest, DeletedFoldersAreLeftOut)
{
    file(QStringLiteral("out/Gone/a.jpg"));
    file(QStringLiteral("out/Gone/b.jpg"), 10, keepFrom.addDays(-1));
    file(QStringLiteral("out/Here/a.jpg"));
    // The name covers the whole folder, so neither the fresh nor the old photo of Gone leaves a
    // job behind.
    const QList<LocalJob> jobs = scan(2, {QStringLiteral("Gone")});
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].folder, QStringLiteral("Here"));
}

TEST_F(LocalScanTest, ModificationTimeKeyHasThreeDecimals)
{
    EXPECT_EQ((LocalFile{QString(), QString(), 1, 1741180029.5}).mtimeKey(), QStringLiteral("1741180029.500"));
    EXPECT_EQ((LocalFile{QString(), QString(), 1, 0}).mtimeKey(), QStringLiteral("0.000"));
}

} // namespace
