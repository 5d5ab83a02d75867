/*
 * Checks the upload figures the engine takes from the web side's sync.log. A read runs as a
 * background job, at creation, after a pass that sent photos and on refreshFromLog(), and its
 * result arrives through the event loop, hence the settle() calls. The count of today can also
 * change without a read, when a pass ends or the date changes, and the tests separate these ways
 * by holding jobs back.
 */
#include "SyncEngineFixture.h"

#include <QFile>

class SyncEngineLogTest : public SyncEngineTest {
protected:
    void writeLog(const char* name, const QByteArray& text)
    {
        home.write(QStringLiteral(".local/share/VORBEL VI VADI/web/") + QString::fromUtf8(name), text);
    }
    // `n` uploads of the fixture's day at `time`.
    QByteArray uploads(int n, const char* time, const char* folder = "Job") const
    {
        QByteArray out;
        // Lines carry the date of `now` at the time of the call, so a test that crosses midnight
        // writes its log first.
        const QByteArray day = QLocale::c().toString(now, QStringLiteral("yyyy/MM/dd")).toUtf8();
        for (int i = 0; i < n; ++i)
            out += day + ' ' + time + " INFO  : " + folder + "/IMG_" + QByteArray::number(i) + ".jpg: Copied (new)\n";
        return out;
    }
};

TEST_F(SyncEngineLogTest, CreationPublishesTheLogsFigures)
{
    // The log runs from oldest to newest while the recent list is the other way round, so its
    // first entry is the last line written, IMG_2.jpg of the 11:30 block.
    writeLog("sync.log", uploads(2, "09:00:00", "Old") + uploads(3, "11:30:00"));
    auto e = make();
    EXPECT_EQ(e->uploadedToday(), 5);
    EXPECT_EQ(e->hourly()[9], 2);
    EXPECT_EQ(e->hourly()[11], 3);
    ASSERT_EQ(e->recentUploads().size(), 5);
    EXPECT_EQ(e->recentUploads().first().name, QStringLiteral("IMG_2.jpg"));
    EXPECT_EQ(e->activity().size(), 5);
    EXPECT_EQ(e->uploadFolders().keys(), (QStringList{QStringLiteral("Job"), QStringLiteral("Old")}));
    EXPECT_EQ(e->lastLogUpload(), QDateTime(now.date(), QTime(11, 30, 0)));
}

TEST_F(SyncEngineLogTest, SentPhotosAreReadBackFromTheLog)
{
    auto e = make(true);
    FakeWebPassing web;
    e->setWeb(&web);
    QSignalSpy recent(e.get(), &SyncEngine::recentUploadsChanged);
    e->tick();
    // The log shows four uploads and the pass reports three, so the two sources can be told apart:
    // 3 is counted at once, and the read then corrects it to 4.
    writeLog("sync.log", uploads(4, "12:00:00"));
    web.finish(0, 3);
    EXPECT_EQ(e->uploadedToday(), 3);
    settle();
    EXPECT_EQ(e->uploadedToday(), 4) << "the log is the source of truth";
    EXPECT_EQ(recent.count(), 1);
}

TEST_F(SyncEngineLogTest, PartialReadNeverLowersTodayWithinTheDay)
{
    writeLog("sync.log", uploads(5, "10:00:00"));
    auto e = make();
    ASSERT_EQ(e->uploadedToday(), 5);

    // The current log is now cut inside today and shows fewer lines.
    const QByteArray one = uploads(1, "10:00:00");
    QByteArray big;
    // Beyond 600 KiB only part of the log is read, so the result counts as partial.
    while (big.size() < 600 * 1024)
        big += one;
    writeLog("sync.log", big);
    e->refreshFromLog();
    settle();
    EXPECT_GT(e->uploadedToday(), 5);
    const int partialCount = e->uploadedToday();

    // The short log is read whole, so its count of 2 replaces the much larger one instead of being
    // held up by it.
    writeLog("sync.log", uploads(2, "10:00:00"));
    e->refreshFromLog();
    settle();
    EXPECT_EQ(e->uploadedToday(), 2) << "a complete read sets the count even when smaller";
    EXPECT_LT(2, partialCount);

    QFile::remove(home.paths().webState() + QStringLiteral("/sync.log"));
    e->refreshFromLog();
    settle();
    EXPECT_EQ(e->uploadedToday(), 2) << "no log changes nothing";
}

TEST_F(SyncEngineLogTest, ReadsDuringAReadFoldIntoOneMore)
{
    writeLog("sync.log", uploads(1, "10:00:00"));
    holdJobs = true;
    auto e = make();
    jobs.pop_back(); // the local health check is not under test
    ASSERT_EQ(jobs.size(), 1u);
    e->refreshFromLog();
    e->refreshFromLog();
    EXPECT_EQ(jobs.size(), 1u);
    auto read = std::move(jobs.front());
    jobs.pop_front();
    // Ending the read starts a single follow-up for the two requests made during it.
    read();
    settle();
    EXPECT_EQ(jobs.size(), 1u) << "exactly one more read follows";
    runJobs();
    EXPECT_EQ(e->uploadedToday(), 1);
}

TEST_F(SyncEngineLogTest, TodaysFiguresRollOverAtMidnightWithoutSending)
{
    // Ten seconds before midnight; the clock then jumps 30 s into the next day.
    now = QDateTime(QDate(2026, 3, 14), QTime(23, 59, 50));
    writeLog("sync.log", uploads(6, "23:10:00"));
    auto e = make();
    ASSERT_EQ(e->uploadedToday(), 6);
    ASSERT_EQ(e->hourly()[23], 6);

    now = QDateTime(QDate(2026, 3, 15), QTime(0, 0, 20));
    // With the read held back, the zeros checked next come from the timer call itself. The read
    // afterwards must not bring the six back, since their lines carry yesterday's date.
    holdJobs = true;
    e->healthTick();
    EXPECT_EQ(e->uploadedToday(), 0);
    EXPECT_EQ(e->hourly(), (std::array<int, 24>{}));
    runJobs();
    EXPECT_EQ(e->uploadedToday(), 0);
    EXPECT_EQ(e->recentUploads().size(), 6) << "yesterday's uploads stay in the recent list";
}
