#include "core/FolderWatcher.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(FolderWatcher, WhatMatters)
{
    const QStringList roots{"/w/out/job1", "/w/out"};
    const struct {
        const char* path;
        bool isDir;
        bool matters;
    } cases[] = {
        {"/w/out/job1/a.jpg", false, true},
        {"/w/out/job2/a.jpg", false, true},
        {"/w/out/job2", true, true},
        {"/w/out", true, true},            // a watched folder itself
        {"/w/out/job1", true, true},
        {"/w/out/job1/thumbs/a.jpg", false, false},
        {"/w/out/job1/thumbs", true, false},
        {"/w/out/job1/a.jpg.tmp", false, false},
        {"/w/out/job1/.DS_Store", false, false},
        {"/w/out/job1/_failed/a.jpg", false, false},
        {"/w/out/_suspect", true, false},
        {"/w/out/job1/_a.jpg", false, true}, // a file's own underscore does not count
        {"/w/out/job1/a.jpg.sb-0123456789abcde", false, true},
        {"/w/out/job1/x.tmp.sb-0123456789abcde", false, false}, // safe-save copy of a .tmp file
        {"/w/out/job1/x.tmp.sb-0123", false, true},
        {"/w/out/job1/.DS_Store.sb-0123456789abcde", false, false},
        {"/w/outside/_x/a.jpg", false, false}, // no root: the whole path's components
        {"/w/outside/a.jpg", false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FolderWatcher::matters(c.path, roots, c.isDir), c.matters) << c.path;
}

TEST(FolderWatcher, LongestRootDecides)
{
    // Relative to /w/_in the path has no underscore folder; relative to /w it has.
    EXPECT_TRUE(FolderWatcher::matters("/w/_in/a.jpg", {"/w/_in", "/w"}, false));
    EXPECT_FALSE(FolderWatcher::matters("/w/_in/a.jpg", {"/w"}, false));
    EXPECT_TRUE(FolderWatcher::matters("/a.jpg", {"/"}, false));
    EXPECT_FALSE(FolderWatcher::matters("/_x/a.jpg", {"/"}, false));
}

// Hands the test the batches a real watcher would report.
class FakeWatch : public FileSystemWatch {
public:
    void report(QList<FsEvent> batch) { emit changed(batch); }
};

struct FolderWatcherTest : ::testing::Test {
    testsupport::TempHome home;
    QString out = home.path() + "/out";
    int calls = 0;
    FakeWatch* fake = nullptr;
    QStringList watched;

    void SetUp() override { QDir().mkpath(out + "/job1"); }

    std::unique_ptr<FolderWatcher> make(const QStringList& paths)
    {
        return std::make_unique<FolderWatcher>(paths, [this] { ++calls; }, [this](const QStringList& folders) {
            watched = folders;
            auto w = std::make_unique<FakeWatch>();
            fake = w.get();
            return w;
        });
    }
};

TEST_F(FolderWatcherTest, RootsHoldWrittenAndResolvedFormsLongestFirst)
{
    ASSERT_TRUE(QFile::link(out, home.path() + "/link"));
    const auto w = make({home.path() + "/link/", out + "/job1", home.path() + "/missing"});
    EXPECT_EQ(watched, (QStringList{home.path() + "/link", out + "/job1"}));
    EXPECT_EQ(w->roots(), (QStringList{out + "/job1", home.path() + "/link", out}));
}

TEST_F(FolderWatcherTest, OnlyRelevantBatchesScheduleTheCallback)
{
    const auto w = make({out});
    fake->report({{out + "/job1/thumbs/a.jpg", false, false}, {out + "/job1/b.tmp", false, false}});
    EXPECT_FALSE(w->pending());
    fake->report({{out + "/job1/thumbs/a.jpg", false, false}, {out + "/job1/a.jpg", false, false}});
    EXPECT_TRUE(w->pending());
}

TEST_F(FolderWatcherTest, LostEventsCountAsAChange)
{
    const auto w = make({out});
    fake->report({{QString(), false, true}});
    EXPECT_TRUE(w->pending());
}

TEST_F(FolderWatcherTest, BurstCausesOneCallback)
{
    const auto w = make({out});
    for (int i = 0; i < 10; ++i)
        fake->report({{out + QStringLiteral("/job1/%1.jpg").arg(i), false, false}});
    ASSERT_TRUE(testsupport::waitUntil([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(w->pending());
}

TEST_F(FolderWatcherTest, DestroyedWatcherNeverCallsBack)
{
    auto w = make({out});
    fake->report({{out + "/job1/a.jpg", false, false}});
    ASSERT_TRUE(w->pending());
    w.reset();
    testsupport::processEvents(std::chrono::milliseconds(1000));
    EXPECT_EQ(calls, 0);
}

TEST_F(FolderWatcherTest, MissingFoldersAreNeverWatched)
{
    const auto w = make({home.path() + "/missing"});
    EXPECT_EQ(fake, nullptr);
    EXPECT_FALSE(w->pending());
}

TEST_F(FolderWatcherTest, NewPhotoOnDiskCallsBack)
{
    FolderWatcher w({out}, [this] { ++calls; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return w.ready(); }));
    home.write("out/job1/thumbs/a.jpg", "x");
    home.write("out/job1/a.jpg", "x");
    EXPECT_TRUE(testsupport::waitUntil([&] { return calls == 1; }));
}

} // namespace
