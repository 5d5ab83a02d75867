/*
 * Exercises the path from a file system event to the change callback. FolderWatcher::matters
 * filters the paths, a relevant batch makes the callback pending, and the callback later receives
 * the times of the changes. A fake watch and a hand-set clock stand in for the system in the
 * fixture tests, except in the one that writes real files. ChangeWindow, tested last, works out
 * when a run of changes is due and which times are reported.
 */
#include "core/FolderWatcher.h"
#include "core/ChangeWindow.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(FolderWatcher, WhatMatters)
{
    // Components are judged below the root that holds the path, so a thumbs or underscore folder
    // there makes it irrelevant. An .sb- ending with fifteen characters is looked through:
    // x.tmp.sb-0123456789abcde counts as x.tmp, but x.tmp.sb-0123 is a name of its own.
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
    // The root / is itself a separator, so cutting it off must still leave _x as a whole
    // component.
    EXPECT_TRUE(FolderWatcher::matters("/a.jpg", {"/"}, false));
    EXPECT_FALSE(FolderWatcher::matters("/_x/a.jpg", {"/"}, false));
}

// Hands the test the batches a real watcher would report.
class FakeWatch : public FileSystemWatch {
public:
    // The tests read pending() straight after this call, so the batch has to be handled before
    // emit returns.
    void report(QList<FsEvent> batch) { emit changed(batch); }
};

struct FolderWatcherTest : ::testing::Test {
    // Declared first, because out is built from its path.
    testsupport::TempHome home;
    QString out = home.path() + "/out";
    int calls = 0;
    QList<double> reported; // the change times of the last callback
    double clock = 100;
    // Not owned: the watcher receives the object, so do not use this pointer once the watcher is
    // gone.
    FakeWatch* fake = nullptr;
    QStringList watched;

    void SetUp() override { QDir().mkpath(out + "/job1"); }

    // The callback, watch factory and clock all capture the fixture, so the watcher must not
    // outlive it.
    std::unique_ptr<FolderWatcher> make(const QStringList& paths)
    {
        return std::make_unique<FolderWatcher>(
            paths,
            [this](const QList<double>& at) {
                ++calls;
                reported = at;
            },
            [this](const QStringList& folders) {
                watched = folders;
                auto w = std::make_unique<FakeWatch>();
                // The raw pointer is taken before the return hands ownership over.
                fake = w.get();
                return w;
            },
            [this] { return clock; });
    }
};

TEST_F(FolderWatcherTest, RootsHoldWrittenAndResolvedFormsLongestFirst)
{
    ASSERT_TRUE(QFile::link(out, home.path() + "/link"));
    const auto w = make({home.path() + "/link/", out + "/job1", home.path() + "/missing"});
    EXPECT_EQ(watched, (QStringList{home.path() + "/link", out + "/job1"}));
    // The roots also hold the link's target, so events reported under either form find a root. The
    // missing folder is dropped. job1 is longest, and /link beats /out by one character.
    EXPECT_EQ(w->roots(), (QStringList{out + "/job1", home.path() + "/link", out}));
}

TEST_F(FolderWatcherTest, OnlyRelevantBatchesScheduleTheCallback)
{
    const auto w = make({out});
    fake->report({{out + "/job1/thumbs/a.jpg", false, false}, {out + "/job1/b.tmp", false, false}});
    EXPECT_FALSE(w->pending());
    // One relevant path is enough, even beside an ignored one.
    fake->report({{out + "/job1/thumbs/a.jpg", false, false}, {out + "/job1/a.jpg", false, false}});
    EXPECT_TRUE(w->pending());
}

TEST_F(FolderWatcherTest, LostEventsCountAsAChange)
{
    const auto w = make({out});
    fake->report({{QString(), false, true}});
    EXPECT_TRUE(w->pending());
}

TEST_F(FolderWatcherTest, BurstCausesOneCallbackWithItsChangeTimes)
{
    const auto w = make({out});
    for (int i = 0; i < 10; ++i)
        fake->report({{out + QStringLiteral("/job1/%1.jpg").arg(i), false, false}});
    // The ten events at 100 count as one time and this batch adds 100.5, its thumbs path adding
    // nothing.
    clock = 100.5;
    fake->report({{out + "/job1/late.jpg", false, false}, {out + "/job1/thumbs/late.jpg", false, false}});
    ASSERT_TRUE(testsupport::waitUntil([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(reported, (QList<double>{100, 100.5}));
    EXPECT_FALSE(w->pending());
}

TEST_F(FolderWatcherTest, DestroyedWatcherNeverCallsBack)
{
    auto w = make({out});
    fake->report({{out + "/job1/a.jpg", false, false}});
    ASSERT_TRUE(w->pending());
    w.reset();
    // Runs the event loop for a second, so that a timer left behind by the watcher could fire and
    // be counted.
    testsupport::processEvents(std::chrono::milliseconds(1000));
    EXPECT_EQ(calls, 0);
}

TEST_F(FolderWatcherTest, MissingFoldersAreNeverWatched)
{
    const auto w = make({home.path() + "/missing"});
    // The factory sets fake, so null shows that no watch was requested.
    EXPECT_EQ(fake, nullptr);
    EXPECT_FALSE(w->pending());
}

TEST_F(FolderWatcherTest, NewPhotoOnDiskCallsBack)
{
    FolderWatcher w({out}, [this](const QList<double>&) { ++calls; });
    // Files written before the watch is ready might raise no event, so wait first.
    ASSERT_TRUE(testsupport::waitUntil([&] { return w.ready(); }));
    home.write("out/job1/thumbs/a.jpg", "x");
    home.write("out/job1/a.jpg", "x");
    EXPECT_TRUE(testsupport::waitUntil([&] { return calls == 1; }));
}

} // namespace

TEST(ChangeWindow, ReportsAfterTheLastChangeButNoLaterThanTheFirstAllows)
{
    // settle 0.5 s, at most 0.8 s after the first change, changes 0.1 s apart count once
    const struct {
        const char* name;
        QList<double> changes;
        double due;           // after the last change
        QList<double> taken;
    } cases[] = {
        {"one photo", {10.0}, 10.5, {10.0}},
        {"a burst settles", {10.0, 10.05, 10.2}, 10.7, {10.05, 10.2}},
        {"a stream is bounded by its first change", {10.0, 10.5}, 10.8, {10.0, 10.5}},
        {"still bounded", {10.0, 10.3, 10.6}, 10.8, {10.0, 10.3, 10.6}},
    };
    for (const auto& c : cases) {
        // Due is the earlier of last change + 0.5 and first change + 0.8: for 10.0 and 10.5 that
        // is min(11.0, 10.8). A change less than 0.1 after the previous one replaces it, so 10.05
        // takes the place of 10.0.
        ChangeWindow window(0.5, 0.8, 0.1);
        EXPECT_FALSE(window.open());
        double due = 0;
        for (const double t : c.changes)
            due = window.note(t);
        EXPECT_TRUE(window.open()) << c.name;
        EXPECT_DOUBLE_EQ(due, c.due) << c.name;
        // take() also closes the window, so the note at 20.0 is measured from its own time.
        EXPECT_EQ(window.take(), c.taken) << c.name;
        EXPECT_FALSE(window.open()) << c.name;
        // The next change opens a new window of its own.
        EXPECT_DOUBLE_EQ(window.note(20.0), 20.5) << c.name;
    }
}
