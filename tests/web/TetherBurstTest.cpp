/*
 * TetherBurst::scan looks at the modification times of photo files in a folder and one level of
 * subfolders, and goes back from the newest until a gap of more than ten minutes. TetherWatch
 * calls a scan function at most once a minute as step() is called, and keeps the latest result.
 * The tests write real files with chosen times and pass in the current time, so they need not wait
 * for minutes to go by.
 */
#include "TestSupport.h"
#include "web/TetherBurst.h"
#include "web/TetherWatch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utime.h>

namespace {

const QDateTime now(QDate(2026, 5, 2), QTime(10, 31, 0));

// A tether folder whose files carry chosen modification times.
class TetherDir {
public:
    QString path() const { return m_dir.path(); }
    // The time is set through a second handle after the write is closed, because writing would
    // stamp the file with the real time. Creating a file also renews the time of its folder.
    void shot(const QString& relative, const QDateTime& modified)
    {
        const QString file = m_dir.path() + u'/' + relative;
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write("x");
        f.close();
        f.open(QIODevice::ReadOnly);
        f.setFileTime(modified, QFileDevice::FileModificationTime);
    }
    void touchDir(const QString& relative, const QDateTime& modified)
    {
        // Sets access and modification time alike, in whole seconds. It goes through utime()
        // because QFile cannot open a folder to set its time.
        const utimbuf times{modified.toSecsSinceEpoch(), modified.toSecsSinceEpoch()};
        ::utime(QFile::encodeName(m_dir.path() + u'/' + relative).constData(), &times);
    }

private:
    QTemporaryDir m_dir;
};

QDateTime hm(int h, int m, int s = 0)
{
    return QDateTime(now.date(), QTime(h, m, s));
}

} // namespace

TEST(TetherBurst, TheBurstEndsAtTheFirstGapOfMoreThanTenMinutes)
{
    struct Case {
        const char* name;
        QList<QDateTime> shots;
        QDateTime start;
    };
    // Steps are measured between neighbouring shots. In the first row 10:14 to 10:30 is 16
    // minutes, so the burst is the last shot alone; adding 10:22 makes the longest step 9 minutes
    // and the burst reaches back to 10:00. In the third, 10:00 to 10:20 cuts off only the oldest
    // shot.
    const std::vector<Case> cases{
        {"a 16-minute step back", {hm(10, 0), hm(10, 5), hm(10, 14), hm(10, 30)}, hm(10, 30)},
        {"every step at most 10 minutes", {hm(10, 0), hm(10, 5), hm(10, 14), hm(10, 22), hm(10, 30)}, hm(10, 0)},
        {"a 20-minute step back further down", {hm(10, 0), hm(10, 20), hm(10, 25), hm(10, 30)}, hm(10, 20)},
    };
    for (const Case& c : cases) {
        TetherDir dir;
        int i = 0;
        for (const QDateTime& t : c.shots)
            dir.shot(QStringLiteral("IMG_%1.CR3").arg(i++), t);
        const auto burst = TetherBurst::scan(dir.path(), now);
        ASSERT_TRUE(burst) << c.name;
        EXPECT_EQ(burst->newest, hm(10, 30)) << c.name;
        EXPECT_EQ(burst->start, c.start) << c.name;
    }
}

TEST(TetherBurst, WhichFilesCount)
{
    struct Case {
        const char* name;
        QString file;
        QDateTime modified;
        bool counts;
    };
    // The time limits are tested from both sides: 7200 s old still counts, 7201 s does not, and a
    // clock running slightly ahead is tolerated.
    const std::vector<Case> cases{
        {"59 s in the future", QStringLiteral("a.jpg"), now.addSecs(59), true},
        {"61 s in the future", QStringLiteral("a.jpg"), now.addSecs(61), false},
        {"exactly two hours old", QStringLiteral("a.jpg"), now.addSecs(-7200), true},
        {"two hours and a second old", QStringLiteral("a.jpg"), now.addSecs(-7201), false},
        {"upper-case extension", QStringLiteral("A.JPG"), now, true},
        {"sidecar", QStringLiteral("a.xmp"), now, false},
        {"movie", QStringLiteral("a.mov"), now, false},
        {"hidden file", QStringLiteral(".a.jpg"), now, false},
        {"in a subfolder", QStringLiteral("shoot/a.nef"), now, true},
        {"in a folder beginning with _", QStringLiteral("_old/a.nef"), now, false},
        {"two levels deep", QStringLiteral("shoot/deeper/a.nef"), now, false},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so the single file decides whether there is a burst.
        TetherDir dir;
        dir.shot(c.file, c.modified);
        EXPECT_EQ(TetherBurst::scan(dir.path(), now).has_value(), c.counts) << c.name;
    }
}

TEST(TetherBurst, ASubfolderUnchangedForTwoHoursIsNotEntered)
{
    TetherDir dir;
    dir.shot(QStringLiteral("shoot/a.nef"), now.addSecs(-60));
    // Must follow shot(), which renews the folder's time by creating the file. The photo is only
    // 60 s old and would count by itself, but its folder, at 7300 s, is past the 7200 s limit and
    // is skipped.
    dir.touchDir(QStringLiteral("shoot"), now.addSecs(-7300));
    EXPECT_FALSE(TetherBurst::scan(dir.path(), now));
    EXPECT_FALSE(TetherBurst::scan(dir.path() + QStringLiteral("/missing"), now));
}

TEST(TetherWatch, ScansAtMostOnceAMinuteAndKeepsTheLatestResult)
{
    int scans = 0;
    std::optional<TetherBurst> answer = TetherBurst{now, now};
    // The scan is replaced by a counter, so the path is never read. It takes `answer` by
    // reference, which lets the test change the next result; that is done only while no scan is
    // running.
    TetherWatch watch(QStringLiteral("/nowhere"), [&](const QString&, const QDateTime&) {
        ++scans;
        return answer;
    });
    watch.step(now);
    EXPECT_TRUE(watch.scanning());
    watch.step(now.addSecs(1)); // still scanning
    ASSERT_TRUE(testsupport::waitUntil([&] { return !watch.scanning(); }));
    EXPECT_EQ(watch.burst(), answer);
    // Only 30 s after the first scan began, so this step starts nothing. The step at 60 s does.
    watch.step(now.addSecs(30));
    EXPECT_FALSE(watch.scanning());
    EXPECT_EQ(scans, 1);

    answer.reset();
    watch.step(now.addSecs(60));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !watch.scanning(); }));
    EXPECT_EQ(scans, 2);
    EXPECT_FALSE(watch.burst()); // an empty scan replaces the older burst
}
