#include "platform/InotifyWatch.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct InotifyWatchTest : ::testing::Test {
    testsupport::TempHome home;
    QString root = home.path() + "/out";
    QList<FsEvent> seen;

    void SetUp() override { QDir().mkpath(root + "/job1"); }

    // Collects what `w` reports once its trees are all watched.
    void watch(InotifyWatch& w)
    {
        QObject::connect(&w, &FileSystemWatch::changed, [this](const QList<FsEvent>& batch) { seen += batch; });
        ASSERT_TRUE(testsupport::waitUntil([&] { return w.isReady(); }));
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

// A program may write part of a photo and pause with the file open, or set
// its length first and write it later: what was seen at its creation is out
// of date long before it is closed.
TEST_F(InotifyWatchTest, WritesToAFileLeftOpenAreReported)
{
    const struct {
        const char* name;
        std::function<void(QFile&)> write;
    } cases[] = {
        {"bytes written", [](QFile& f) { f.write("part of a photo"); f.flush(); }},
        {"its length set", [](QFile& f) { f.resize(4096); }},
    };
    InotifyWatch w({root});
    watch(w);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(root + "/job1/" + c.name + ".jpg");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(sawPath(f.fileName(), false)); // its creation
        seen.clear();
        c.write(f);
        EXPECT_TRUE(sawPath(f.fileName(), false));
    }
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

TEST_F(InotifyWatchTest, TreesAreWalkedOffTheMainThreadAndReadyIsSignalledOnce)
{
    for (int i = 0; i < 20; ++i)
        QDir().mkpath(root + QStringLiteral("/job%1/a/b").arg(i));
    InotifyWatch w({root});
    QSignalSpy ready(&w, &FileSystemWatch::ready);
    EXPECT_FALSE(w.isReady()) << "the walk does not run inside the constructor";
    ASSERT_TRUE(ready.wait(10000));
    EXPECT_TRUE(w.isReady());
    watch(w);
    home.write("out/job19/a/b/e.jpg", "x"); // deepest folder of the last job
    EXPECT_TRUE(sawPath(root + "/job19/a/b/e.jpg", false));
    testsupport::processEvents(std::chrono::milliseconds(100));
    EXPECT_EQ(ready.count(), 1);
}

TEST_F(InotifyWatchTest, WatcherGoneBeforeItsWalkEndsIsHarmless)
{
    for (int i = 0; i < 50; ++i)
        QDir().mkpath(root + QStringLiteral("/job%1/a").arg(i));
    {
        InotifyWatch w({root});
    }
    testsupport::processEvents(std::chrono::milliseconds(200)); // the walk's result finds no watcher
    InotifyWatch again({root});
    watch(again);
    home.write("out/job49/a/f.jpg", "x");
    EXPECT_TRUE(sawPath(root + "/job49/a/f.jpg", false));
}

TEST_F(InotifyWatchTest, DeletedRootIsReported)
{
    InotifyWatch w({root});
    watch(w);
    ASSERT_TRUE(QDir(root).removeRecursively());
    EXPECT_TRUE(sawPath(root, true));
}

} // namespace
