#include "platform/InotifyWatch.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

struct InotifyWatchTest : ::testing::Test {
    testsupport::TempHome home;
    QString root = home.path() + "/out";
    QList<FsEvent> seen;

    void SetUp() override { QDir().mkpath(root + "/job1"); }

    void watch(InotifyWatch& w)
    {
        QObject::connect(&w, &FileSystemWatch::changed, [this](const QList<FsEvent>& batch) { seen += batch; });
    }

    bool sawPath(const QString& path, bool isDir)
    {
        return testsupport::waitUntil([&] {
            return std::any_of(seen.begin(), seen.end(), [&](const FsEvent& e) { return e.path == path && e.isDir == isDir; });
        });
    }
};

TEST_F(InotifyWatchTest, ReportsFilesInExistingSubfolders)
{
    InotifyWatch w({root});
    watch(w);
    home.write("out/job1/a.jpg", "x");
    EXPECT_TRUE(sawPath(root + "/job1/a.jpg", false));
}

TEST_F(InotifyWatchTest, NewFoldersAreWatchedAndTheirFirstFilesReported)
{
    InotifyWatch w({root});
    watch(w);
    // Written right after the folder appears, before the watch on it can exist.
    QDir().mkpath(root + "/job2/deep");
    home.write("out/job2/deep/b.jpg", "x");
    EXPECT_TRUE(sawPath(root + "/job2", true));
    EXPECT_TRUE(sawPath(root + "/job2/deep/b.jpg", false));

    seen.clear();
    home.write("out/job2/deep/c.jpg", "x"); // now through the new watch
    EXPECT_TRUE(sawPath(root + "/job2/deep/c.jpg", false));
}

TEST_F(InotifyWatchTest, MovedInFolderIsWatchedUnderItsNewName)
{
    InotifyWatch w({root});
    watch(w);
    QDir().mkpath(home.path() + "/elsewhere/sub");
    ASSERT_TRUE(QDir().rename(home.path() + "/elsewhere", root + "/moved"));
    EXPECT_TRUE(sawPath(root + "/moved", true));
    EXPECT_TRUE(sawPath(root + "/moved/sub", true));
    home.write("out/moved/sub/d.jpg", "x");
    EXPECT_TRUE(sawPath(root + "/moved/sub/d.jpg", false));
}

TEST_F(InotifyWatchTest, DeletedRootIsReported)
{
    InotifyWatch w({root});
    watch(w);
    ASSERT_TRUE(QDir(root).removeRecursively());
    EXPECT_TRUE(sawPath(root, true));
}

} // namespace
