/*
 * Exercises the uploader's two logs: the short list in memory that feeds the snapshot, and the
 * sync.log file with its rotation. Lines enter through log() or syncLog() and are read back from
 * the snapshot, from takeNewLog() or from disk. The last test pins the time stamp against locale
 * and time zone.
 */
#include "UploaderFixture.h"

#include "core/UploadLog.h"
#include "web/UploaderFiles.h"
#include "web/UploaderJournal.h"

#include <sys/stat.h>
#include <ctime>

namespace {

class UploaderJournalTest : public UploaderFixture {
protected:
    UploaderJournal journal{stateDir(), [this] { return now(); }};

    // The fixture creates just the output root, so the state folders must be made here before a
    // test writes sync.log.
    UploaderJournalTest() { UploaderFiles::ensureDirs(stateDir()); }
};

TEST_F(UploaderJournalTest, LogKeepsTwoHundredLinesAndHandsNewOnesOver)
{
    for (int i = 0; i < 201; ++i)
        journal.log(QStringLiteral("line %1").arg(i));
    const QString stamp = QLocale::c().toString(now().toLocalTime(), QStringLiteral("HH:mm:ss"));
    EXPECT_EQ(journal.snap().recentLog.size(), 200);
    EXPECT_EQ(journal.snap().recentLog.first(), stamp + QStringLiteral("  line 200"));
    EXPECT_EQ(journal.snap().recentLog.last(), stamp + QStringLiteral("  line 1"));
    const QStringList taken = journal.takeNewLog();
    EXPECT_EQ(taken.size(), 200);
    EXPECT_EQ(taken.first(), QStringLiteral("line 1"));
    EXPECT_TRUE(journal.takeNewLog().isEmpty());
}

TEST_F(UploaderJournalTest, UploadLogLinesAndRotation)
{
    const QString log = stateDir() + QStringLiteral("/sync.log");
    // The tab and the line break become spaces, which keeps one photo on one line.
    journal.syncLog(QStringLiteral("Job A/a\tb\nc.jpg"));
    EXPECT_EQ(lines(QStringLiteral("sync.log")), QStringList{UploadLog::stamp(now()) + QStringLiteral(" INFO  : Job A/a b c.jpg: Copied (new)")});
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(log).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    auto fill = [&](qint64 size) {
        QFile f(log);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(size, 'x'));
    };
    // Exactly 2 MiB (2 * 1024 * 1024) does not rotate yet; one byte more does. The size is checked
    // before the new line is added, so the old file moves to .1 unchanged and the new one starts
    // with a single line.
    fill(2097152);
    journal.syncLog(QStringLiteral("J/1.jpg"));
    EXPECT_FALSE(QFileInfo::exists(log + QStringLiteral(".1")));
    fill(2097153);
    journal.syncLog(QStringLiteral("J/2.jpg"));
    EXPECT_EQ(QFileInfo(log + QStringLiteral(".1")).size(), 2097153);
    EXPECT_EQ(lines(QStringLiteral("sync.log")).size(), 1);
}

TEST(UploadLogStamp, KeepsItsFormWhateverTheLocale)
{
    const QByteArray tz = qgetenv("TZ");
    qputenv("TZ", "Asia/Bangkok");
    ::tzset();
    QLocale::setDefault(QLocale(QLocale::Thai, QLocale::Thailand));
    const QDateTime t(QDate(2025, 3, 5), QTime(7, 7, 9), Qt::UTC);
    // 07:07:09 UTC is 14:07:09 in Bangkok. EXPECT is used because an ASSERT would return before
    // the locale and TZ are reset below.
    EXPECT_EQ(UploadLog::stamp(t), QStringLiteral("2025/03/05 14:07:09"));
    EXPECT_EQ(UploadLog::line(QStringLiteral("Wedding A/thumbs/IMG_0001.JPG"), t),
              QStringLiteral("2025/03/05 14:07:09 INFO  : Wedding A/thumbs/IMG_0001.JPG: Copied (new)"));
    QLocale::setDefault(QLocale::c());
    qputenv("TZ", tz);
    ::tzset();
}

} // namespace
