/*
 * Tests the uploader's text files in the state folder: jobs, ledgers, skipped photos, removed
 * names and deleted folders. A test writes raw lines or calls the setters, then checks both the
 * lists in memory and the exact bytes on disk. Changes are mostly appended and a later line
 * replaces an earlier one on loading, until a rewrite leaves one line for each entry. Calling
 * lists() again loads everything from disk and so plays the part of a restart.
 */
#include "web/UploaderFiles.h"
#include "web/UploaderLists.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class UploaderListsTest : public ::testing::Test {
protected:
    testsupport::TempHome home;
    QDateTime now = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);
    QString dir = home.paths().webState();
    // Paths reported by onWriteFailed, collected across all lists a test opens.
    QStringList failed;

    // Loads a new object from the files as they are now. The callbacks capture the fixture, not
    // the local l, so they stay valid after the return.
    UploaderLists lists()
    {
        UploaderLists l(dir, [this] { return now; });
        l.onWriteFailed = [this](const QString& path) { failed.append(path); };
        l.load();
        return l;
    }

    void write(const QString& relative, const QByteArray& text)
    {
        // A test may write before any list has been loaded, so the folder might not exist yet.
        QDir().mkpath(QFileInfo(dir + QLatin1Char('/') + relative).path());
        QFile f(dir + QLatin1Char('/') + relative);
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }

    QString read(const QString& relative) const
    {
        // The marker tells a missing file from an empty one.
        return UploaderFiles::readText(dir + QLatin1Char('/') + relative).value_or(QStringLiteral("<missing>"));
    }

    // The default time is written to the files as 1741180029.500; skip rows match on name, size
    // and this time.
    static LocalFile file(const QString& name, qint64 size, double mtime = 1741180029.5)
    {
        return LocalFile{name, QStringLiteral("/x/") + name, size, mtime};
    }
};

TEST_F(UploaderListsTest, JobListKeepsValidLinesAndTheLaterOneWins)
{
    // A code needs six characters with no upper-case letters, and a line needs a folder name; a
    // missing time is accepted. Of the six lines, the later C and the composed Café remain.
    write(QStringLiteral("jobs.tsv"), "A\tabcde\tt\n"           // five characters
                                      "B\tAbc123\tt\n"          // upper case
                                      "C\tabc123\tt\n"
                                      "C\tdef456\tt\n"          // later line for C
                                      "\tabc123\tt\n"           // no folder
                                      "Cafe\xCC\x81\tghi789\n"); // decomposed "é", no time
    UploaderLists l = lists();
    EXPECT_EQ(l.jobs(), (QMap<QString, QString>{{QStringLiteral("C"), QStringLiteral("def456")},
                                                {QStringLiteral("Café"), QStringLiteral("ghi789")}}));
    // The composed spelling finds the decomposed one.
    EXPECT_EQ(l.code(QStringLiteral("Café")), QStringLiteral("ghi789"));

    EXPECT_FALSE(l.setJob(QStringLiteral("C"), QStringLiteral("def456"))); // already known: nothing appended
    EXPECT_TRUE(l.setJob(QStringLiteral("D"), QStringLiteral("jkl012")));
    // setJob() adds its line at the end and leaves the lines above as they were, rejected ones
    // included.
    EXPECT_TRUE(read(QStringLiteral("jobs.tsv")).endsWith(QStringLiteral("ghi789\nD\tjkl012\t2026-03-04T05:06:07Z\n")));

    EXPECT_TRUE(l.forgetJob(QStringLiteral("C")));
    // Forgetting a job rewrites the file from memory. Both C lines and the rejected lines
    // disappear, and each job left gets the current time, even Café, which had none.
    EXPECT_EQ(read(QStringLiteral("jobs.tsv")), QStringLiteral("Café\tghi789\t2026-03-04T05:06:07Z\nD\tjkl012\t2026-03-04T05:06:07Z\n"));
    EXPECT_FALSE(l.forgetJob(QStringLiteral("C")));
}

TEST_F(UploaderListsTest, LedgerReadsValidLinesAndCompacts)
{
    // A row needs six fields and a decimal size. The two a.jpg lines are both valid, so the ledger
    // has one row, the later one, but counts two lines.
    write(QStringLiteral("ledger/abc123.tsv"), "a.jpg\t10\t1.000\tm\tt\t-\n"
                                               "b.jpg\t10\t1.000\tm\tt\n"    // five fields
                                               "c.jpg\t1x\t1.000\tm\tt\t-\n" // size not decimal
                                               "a.jpg\t11\t2.000\tm\tt\tu\n");
    UploaderLists l = lists();
    EXPECT_EQ(l.ledger(QStringLiteral("abc123")).size(), 1);
    EXPECT_EQ(l.row(QStringLiteral("abc123"), QStringLiteral("a.jpg")), (LedgerRow{11, QStringLiteral("2.000"), QStringLiteral("m"), QStringLiteral("t"), QStringLiteral("u")}));
    EXPECT_EQ(l.ledgerLines(QStringLiteral("abc123")), 2);

    // 51 rows for one name: the 51st append makes the file more than 50 lines
    // and more than twice its rows, and it is rewritten to one line.
    const LedgerRow row{5, QStringLiteral("3.000"), QString(), QStringLiteral("2026-03-04T05:06:07Z"), QString()};
    for (int i = 0; i < 51; ++i)
        l.setRow(QStringLiteral("fresh1"), QStringLiteral("x.jpg"), row);
    EXPECT_EQ(l.ledgerLines(QStringLiteral("fresh1")), 1);
    // Compaction writes fields as held (empty stays empty); appends write "-".
    EXPECT_EQ(read(QStringLiteral("ledger/fresh1.tsv")), QStringLiteral("x.jpg\t5\t3.000\t\t2026-03-04T05:06:07Z\t\n"));
    l.setRow(QStringLiteral("fresh1"), QStringLiteral("y.jpg"), row);
    EXPECT_TRUE(read(QStringLiteral("ledger/fresh1.tsv")).endsWith(QStringLiteral("y.jpg\t5\t3.000\t-\t2026-03-04T05:06:07Z\t-\n")));

    // Rows with nothing done leave the file but stay in memory.
    l.setRow(QStringLiteral("fresh1"), QStringLiteral("z.jpg"), LedgerRow{1, QStringLiteral("1.000"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")});
    l.compact(QStringLiteral("fresh1"));
    EXPECT_FALSE(read(QStringLiteral("ledger/fresh1.tsv")).contains(QStringLiteral("z.jpg")));
    EXPECT_TRUE(l.row(QStringLiteral("fresh1"), QStringLiteral("z.jpg")).has_value());
    // The count covers the three rows in memory, x, y and z, although z.jpg was left out of the
    // file.
    EXPECT_EQ(l.ledgerLines(QStringLiteral("fresh1")), 3);
}

TEST_F(UploaderListsTest, SkipRowsHoldUntilThePhotoChangesOrTheLimitGrows)
{
    const qint64 mib = 1024 * 1024;
    // A row with five fields, without the limit in force when the photo was refused.
    write(QStringLiteral("skip.tsv"), QByteArray("abc123\told.jpg\t") + QByteArray::number(40 * mib) + "\t1741180029.500\ttoo_large\n");
    UploaderLists l = lists();
    const QString code = QStringLiteral("abc123");
    l.setSkip(code, file(QStringLiteral("a.jpg"), 40 * mib), ApiCode::too_large, 30);
    l.setSkip(code, file(QStringLiteral("b.jpg"), 60 * mib), ApiCode::too_large, 30);
    l.setSkip(code, file(QStringLiteral("c.jpg"), 100), ApiCode::not_jpeg, 30);

    struct Case {
        LocalFile f;
        int limit;
        bool skipped;
    };
    // A too_large row is tied to its limit: 40 MiB refused at 30 is tried again at 50, while 60
    // MiB is still over 50 and stays skipped. A different size or modification time makes it
    // another photo and ends the skip for any reason.
    const QList<Case> cases{
        {file(QStringLiteral("a.jpg"), 40 * mib), 30, true},   // the limit has not grown
        {file(QStringLiteral("a.jpg"), 40 * mib), 50, false},  // it fits now
        {file(QStringLiteral("b.jpg"), 60 * mib), 50, true},   // still too large
        {file(QStringLiteral("old.jpg"), 40 * mib), 30, true}, // no sixth field counts as 30
        {file(QStringLiteral("old.jpg"), 40 * mib), 50, false},
        {file(QStringLiteral("c.jpg"), 100), 30, true},
        {file(QStringLiteral("c.jpg"), 101), 30, false},                 // new size
        {file(QStringLiteral("c.jpg"), 100, 1741180030.0), 30, false}, // new modification time
        {file(QStringLiteral("d.jpg"), 100), 30, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(l.skipped(code, c.f, c.limit), c.skipped) << qPrintable(c.f.name) << " " << c.limit;
    // The limit is stored for too_large alone; a not_jpeg row ends after its reason. Below, 40 MiB
    // is written out as 40 * 1048576 = 41943040 bytes.
    EXPECT_TRUE(read(QStringLiteral("skip.tsv")).endsWith(QStringLiteral("abc123\tc.jpg\t100\t1741180029.500\tnot_jpeg\n")));
    EXPECT_TRUE(read(QStringLiteral("skip.tsv")).contains(QStringLiteral("abc123\ta.jpg\t41943040\t1741180029.500\ttoo_large\t30\n")));
}

TEST_F(UploaderListsTest, RemovedNamesAreWrittenOnce)
{
    UploaderLists l = lists();
    l.addRemoved(QStringLiteral("abc123"), QStringLiteral("a.jpg"));
    l.addRemoved(QStringLiteral("abc123"), QStringLiteral("a.jpg"));
    EXPECT_EQ(read(QStringLiteral("removed/abc123.txt")), QStringLiteral("a.jpg\n"));
    // Uses a newly loaded list, so the answer comes from the file and not from the memory of l.
    EXPECT_TRUE(lists().isRemoved(QStringLiteral("abc123"), QStringLiteral("a.jpg")));
    EXPECT_FALSE(lists().isRemoved(QStringLiteral("abc123"), QStringLiteral("b.jpg")));
}

TEST_F(UploaderListsTest, NamesWithTabsAndLineBreaksAreFoundAfterARestart)
{
    // Tabs separate fields and line breaks separate rows, so names holding them would break the
    // files if written as they are.
    const QString name = QStringLiteral("a\tb\rc\nd.jpg");
    const QString folder = QStringLiteral("Job\tOne");
    {
        UploaderLists l = lists();
        l.setJob(folder, QStringLiteral("abc123"));
        l.setRow(QStringLiteral("abc123"), name, LedgerRow{3, QStringLiteral("1.000"), QStringLiteral("m"), QStringLiteral("t"), QStringLiteral("t")});
        l.setSkip(QStringLiteral("abc123"), file(name, 3), ApiCode::bad_name, 30);
        l.addRemoved(QStringLiteral("abc123"), name);
    }
    // The files now hold spaces in place of those characters. The lookups still use the original
    // names, so they must apply the same replacement before comparing.
    UploaderLists again = lists();
    EXPECT_EQ(again.code(folder), QStringLiteral("abc123"));
    EXPECT_TRUE(again.row(QStringLiteral("abc123"), name).has_value());
    EXPECT_TRUE(again.skipped(QStringLiteral("abc123"), file(name, 3), 30));
    EXPECT_TRUE(again.isRemoved(QStringLiteral("abc123"), name));
    EXPECT_EQ(read(QStringLiteral("removed/abc123.txt")), QStringLiteral("a b c d.jpg\n"));
}

TEST_F(UploaderListsTest, AnAppendNeverReplacesAFileAndAFailureIsReported)
{
    const QString path = dir + QStringLiteral("/jobs.tsv");
    write(QStringLiteral("jobs.tsv"), "A\tabc123\tt\n");
    // append() adds the line break itself and keeps what the file already holds.
    ASSERT_TRUE(UploaderFiles::append(path, QStringLiteral("B\tdef456\tt")));
    EXPECT_EQ(read(QStringLiteral("jobs.tsv")), QStringLiteral("A\tabc123\tt\nB\tdef456\tt\n"));

    const QString created = dir + QStringLiteral("/skip.tsv");
    ASSERT_TRUE(UploaderFiles::append(created, QStringLiteral("x")));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(created).constData(), &st), 0);
    // A file that append() creates is readable and writable by its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A ledger path that cannot be written (here a folder is in the way): the
    // row stays in memory and the failure is reported, nothing is replaced.
    QDir().mkpath(dir + QStringLiteral("/ledger/abc123.tsv"));
    UploaderLists l = lists();
    l.setRow(QStringLiteral("abc123"), QStringLiteral("a.jpg"), LedgerRow{1, QStringLiteral("1.000"), QStringLiteral("m"), QStringLiteral("t"), QStringLiteral("-")});
    EXPECT_TRUE(l.row(QStringLiteral("abc123"), QStringLiteral("a.jpg")).has_value());
    // Exactly one report: loading with the folder in the way adds none, the failed append adds
    // this path.
    EXPECT_EQ(failed, QStringList{dir + QStringLiteral("/ledger/abc123.tsv")});
    EXPECT_TRUE(QFileInfo(dir + QStringLiteral("/ledger/abc123.tsv")).isDir());
}

TEST_F(UploaderListsTest, DeletedFolderListGivesComposedNames)
{
    // The line without a valid time is dropped. Both ways of writing the time are accepted, the
    // accent is composed and the trailing slash of a folder is removed.
    write(QStringLiteral(".state/trash.tsv"), "2026-07-08T09:30:00Z\t0\tCafe\xCC\x81\n"
                                              "not a time\t0\tOther\n"
                                              "2026-07-08 09:30:00\t1\tOld form/\n");
    EXPECT_EQ(lists().trashSet(), (QSet<QString>{QStringLiteral("Café"), QStringLiteral("Old form")}));
}

TEST_F(UploaderListsTest, StateFoldersAreCreatedPrivate)
{
    // Opening the lists is enough to create the folders; nothing has to be stored first.
    lists();
    for (const QString& sub : {QString(), QStringLiteral("/.state"), QStringLiteral("/ledger"), QStringLiteral("/removed"), QStringLiteral("/thumbcache")})
        EXPECT_EQ(QFileInfo(dir + sub).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0) << qPrintable(sub);
}

} // namespace
