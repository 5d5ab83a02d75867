/*
 * Writes log text into a temporary home, reads it back through UploadLog::read at a fixed moment,
 * and checks the summary that comes out. The free functions build log lines, and the fixture puts
 * them on disk and returns the parsed figures. Tests cover counting, skipped lines, rotation and
 * the size bound; two go straight to parseUpload and stampDate without a file.
 */
#include "core/UploadLog.h"

#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Matches the date that today() stamps on its lines, so 2026/03/13 in these tests means yesterday.
// The two have to change together.
const QDateTime kNow(QDate(2026, 3, 14), QTime(18, 30, 0));

// One line as the uploader writes it.
QByteArray line(const char* day, const char* time, const QString& path)
{
    // Starting from a QByteArray makes every + join text; with the bare char pointers it would be
    // pointer arithmetic.
    return QByteArray(day) + ' ' + time + " INFO  : " + path.toUtf8() + ": Copied (new)\n";
}

QByteArray today(const char* time, const QString& path)
{
    return line("2026/03/14", time, path);
}

// Repeats `one` until the text is at least `bytes` long.
QByteArray filler(const QByteArray& one, qsizetype bytes)
{
    // Whole lines are added, so the result can pass `bytes` by less than one line. `one` must not
    // be empty, or the loop would not end.
    QByteArray out;
    while (out.size() < bytes)
        out += one;
    return out;
}

// GoogleTest builds a new fixture for each test, so every test starts with its own home and no log
// left over from another.
class UploadLogTest : public ::testing::Test {
protected:
    QString dir() const { return home.paths().webState(); }
    // Spells out the folder that dir() gets from the home's paths. Both must name the same place,
    // or read() would find no log.
    void write(const char* name, const QByteArray& text) { home.write(QStringLiteral(".local/share/VORBEL VI VADI/web/") + QString::fromUtf8(name), text); }
    LogSummary read()
    {
        const auto s = UploadLog::read(dir(), kNow);
        // A missing summary fails the test here but still returns an empty one, so the caller's
        // checks run on without touching an empty optional.
        EXPECT_TRUE(s.has_value());
        return s.value_or(LogSummary());
    }
    testsupport::TempHome home;
};

} // namespace

TEST_F(UploadLogTest, NoLogMeansNoSummary)
{
    // A missing log gives no summary at all, unlike an empty log, which gives a summary full of
    // zeros.
    EXPECT_EQ(UploadLog::read(dir(), kNow), std::nullopt);
}

TEST_F(UploadLogTest, EmptyLogGivesEmptyFigures)
{
    write("sync.log", "");
    const LogSummary s = read();
    EXPECT_EQ(s.day, QStringLiteral("2026/03/14"));
    EXPECT_EQ(s.today, 0);
    // The outer parentheses keep the comma in the template arguments from splitting the macro's
    // arguments.
    EXPECT_EQ(s.hourly, (std::array<int, 24>{}));
    EXPECT_TRUE(s.recent.isEmpty());
    EXPECT_TRUE(s.acts.isEmpty());
    EXPECT_TRUE(s.folders.isEmpty());
    EXPECT_FALSE(s.partial);
}

TEST_F(UploadLogTest, CountsTodayPerHourAndKeepsTheTwelveNewest)
{
    QByteArray log = line("2026/03/13", "23:59:59", QStringLiteral("Yesterday/old.jpg"));
    // Five lines fall in hour 9 and eight in hour 14. With the odd hour and the folderless line
    // that makes 13 + 1 + 1 = 15 for today; the thumbnail, the garbage and yesterday's line add
    // nothing.
    for (int i = 0; i < 13; ++i)
        log += today(i < 5 ? "09:15:00" : "14:02:03", QStringLiteral("Wedding/IMG_%1.jpg").arg(i));
    log += today("14:05:00", QStringLiteral("Wedding/thumbs/IMG_12.jpg"));
    log += "2026/03/14 1x:00:00 INFO  : Wedding/odd-hour.jpg: Copied (new)\n";
    log += "2026/03/14 15:00:00 INFO  : no-folder.jpg: Copied (new)\n";
    log += "garbage\n";
    write("sync.log", log);

    const LogSummary s = read();
    EXPECT_EQ(s.today, 15); // the odd hour and the folderless line still count
    // The buckets add up to 14, one less than today's 15, because "1x" is no hour and has no
    // bucket to go in.
    std::array<int, 24> hours{};
    hours[9] = 5;
    hours[14] = 8;
    hours[15] = 1;
    EXPECT_EQ(s.hourly, hours);
    ASSERT_EQ(s.recent.size(), 12);
    // The folderless line is newer but is missing from `recent`, while `acts` below does list it.
    EXPECT_EQ(s.recent.first(), (Upload{QStringLiteral("Wedding"), QStringLiteral("odd-hour.jpg"), QStringLiteral("2026/03/14 1x:00:00")}));
    EXPECT_EQ(s.recent[1].name, QStringLiteral("IMG_12.jpg"));
    ASSERT_EQ(s.acts.size(), 12);
    EXPECT_EQ(s.acts.first().text, QStringLiteral("ส่ง no-folder.jpg"));
    EXPECT_EQ(s.acts.first().time, QStringLiteral("15:00:00"));
    EXPECT_EQ(s.acts[2].text, QStringLiteral("ส่ง Wedding / IMG_12.jpg"));
    EXPECT_EQ(s.folders.value(QStringLiteral("Wedding")), QStringLiteral("2026/03/14 1x:00:00"));
    EXPECT_EQ(s.folders.value(QStringLiteral("Yesterday")), QStringLiteral("2026/03/13 23:59:59")) << "every folder keeps its newest stamp";
}

TEST_F(UploadLogTest, ThumbnailLinesNeverCount)
{
    write("sync.log", today("10:00:00", QStringLiteral("Job/thumbs/a.jpg")));
    const LogSummary s = read();
    EXPECT_EQ(s.today, 0);
    EXPECT_EQ(s.hourly[10], 0);
    EXPECT_TRUE(s.recent.isEmpty());
    EXPECT_TRUE(s.acts.isEmpty());
    EXPECT_TRUE(s.folders.isEmpty());
}

TEST_F(UploadLogTest, FileInASubfolderIsNamedByItself)
{
    write("sync.log", today("10:00:00", QStringLiteral("Job/Ceremony/IMG_9.jpg")));
    const LogSummary s = read();
    ASSERT_EQ(s.recent.size(), 1);
    // The folder is the first part of the path and the name the last, while the act text shows the
    // part right above the file.
    EXPECT_EQ(s.recent[0].folder, QStringLiteral("Job"));
    EXPECT_EQ(s.recent[0].name, QStringLiteral("IMG_9.jpg"));
    EXPECT_EQ(s.acts[0].text, QStringLiteral("ส่ง Ceremony / IMG_9.jpg"));
}

TEST_F(UploadLogTest, ParseUploadRefusesMalformedLines)
{
    const char* refused[] = {
        "2026/03/14 10:00:00 INFO  : Job/: Copied (new)",
        "2026/03/14 10:00:00 INFO  : : Copied (new)",
        "2026/03/14 10:00:00 INFO  : /a.jpg: Copied (new)",
        "2026/03/14 10:00:00 Job/a.jpg: Copied (new)",
        "2026/03/14 10:00:00 INFO  : Job/a.jpg: Skipped",
        "short: Copied (new)",
        "2026/03/14 10:00:00 : Copied (new) INFO  : Job/a.jpg",
    };
    for (const char* l : refused)
        EXPECT_EQ(UploadLog::parseUpload(QString::fromUtf8(l)), std::nullopt) << l;
    // The path itself holds the ending text, so the cut has to be made at the last one; cutting at
    // the first would leave "Job/x".
    EXPECT_EQ(UploadLog::parseUpload(QStringLiteral("2026/03/14 10:00:00 INFO  : Job/x: Copied (new)/b.jpg: Copied (new)")),
              (Upload{QStringLiteral("Job"), QStringLiteral("b.jpg"), QStringLiteral("2026/03/14 10:00:00")}));
}

TEST_F(UploadLogTest, RotatedLogIsReadOnlyWhenTodayMayBeginThere)
{
    const QByteArray rotated = filler(today("08:00:00", QStringLiteral("Job/r.jpg")), 100 * 1024);
    // Each line ends in one newline, so this counts lines: 52 bytes each, 1970 of them to reach
    // 102400 bytes.
    const int rotatedLines = int(rotated.count('\n'));
    write("sync.log.1", rotated);

    // Today began in the rotated part: both count.
    write("sync.log", filler(today("12:00:00", QStringLiteral("Job/c.jpg")), 300 * 1024));
    const int currentLines = int(filler(today("12:00:00", QStringLiteral("Job/c.jpg")), 300 * 1024).count('\n'));
    LogSummary s = read();
    // The first line of sync.log is already from today, so earlier lines of today may sit in
    // sync.log.1.
    EXPECT_EQ(s.today, currentLines + rotatedLines);
    EXPECT_EQ(s.hourly[8], rotatedLines);
    EXPECT_FALSE(s.partial);

    // The current part starts yesterday: the rotated part is older still.
    write("sync.log", line("2026/03/13", "22:00:00", QStringLiteral("Job/y.jpg")) + filler(today("12:00:00", QStringLiteral("Job/c.jpg")), 300 * 1024));
    s = read();
    EXPECT_EQ(s.today, currentLines);
    EXPECT_EQ(s.hourly[8], 0);
    EXPECT_FALSE(s.partial);
}

TEST_F(UploadLogTest, LargeLogIsReadFromItsTail)
{
    const QByteArray one = today("11:00:00", QStringLiteral("Job/big.jpg"));
    write("sync.log", filler(one, 2 * 1024 * 1024));
    LogSummary s = read();
    EXPECT_TRUE(s.partial);
    // The cut can land inside a line, and that broken line is lost, so the count may be one below
    // the whole lines that fit.
    EXPECT_LE(s.today, int(UploadLog::maxBytes / one.size()));
    EXPECT_GE(s.today, int(UploadLog::maxBytes / one.size()) - 1);

    write("sync.log", filler(line("2026/03/13", "11:00:00", QStringLiteral("Job/big.jpg")), 2 * 1024 * 1024) + one);
    s = read();
    // The cut falls among yesterday's lines, so all of today was read and the figures are not
    // partial although the file was cut.
    EXPECT_FALSE(s.partial);
    EXPECT_EQ(s.today, 1);

    // A rotated log larger than the bound is cut the same way.
    write("sync.log", one);
    write("sync.log.1", filler(one, 1024 * 1024));
    s = read();
    EXPECT_TRUE(s.partial);
}

TEST_F(UploadLogTest, StampDate)
{
    EXPECT_EQ(UploadLog::stampDate(QStringLiteral("2026/03/14 09:05:01")), QDateTime(QDate(2026, 3, 14), QTime(9, 5, 1)));
    // read() keeps such a stamp as text, so turning it into a date has to be able to fail.
    EXPECT_EQ(UploadLog::stampDate(QStringLiteral("2026/03/14 1x:00:00")), std::nullopt);
}
