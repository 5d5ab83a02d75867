/*
 * Writes lines through FTPLog and reads the files back to check their format, their rotation and
 * what the follower of a line is told. Lines are queued to a writer, so each test that writes
 * calls flush() before it looks at the results. Each of those has its own temporary home, so no
 * log grows from another test's lines.
 */
#include "ftp/FTPLog.h"

#include "ServerRig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// One fixed time, so whole files can be compared; its single-digit parts also show the zero
// padding, 14:03:09.
const QDateTime kAt(QDate(2024, 5, 1), QTime(14, 3, 9));

} // namespace

TEST(FTPLog, OneCleanLinePerCallInOrder)
{
    testsupport::TempHome home;
    const QString path = home.paths().logs() + "/ftp.log"; // the folder does not exist yet
    FTPLog::line(path, {"192.168.1.31", "cmd", "STOR a\tb\r\nc.jpg"}, kAt);
    FTPLog::line(path, {"-", "server", QStringLiteral("เปิดตู้รับไฟล์")}, kAt);
    FTPLog::flush();
    // Tabs separate the fields and a newline ends the line, so neither may survive inside the
    // text. Each becomes one space, which is why \r\n leaves two between b and c.
    EXPECT_EQ(QString::fromUtf8(readFile(path)),
              QStringLiteral("2024-05-01 14:03:09\t192.168.1.31\tcmd\tSTOR a b  c.jpg\n"
                             "2024-05-01 14:03:09\t-\tserver\tเปิดตู้รับไฟล์\n"));
}

TEST(FTPLog, ControlCharactersAreWrittenAsEscapes)
{
    // The first text needs its length, 6, because it holds a NUL that would otherwise end it after
    // "NOOP". Tab, CR and LF become spaces; the other control characters, 0x85 included, become \x
    // and two hex digits.
    const QList<std::pair<QString, QString>> cases{
        {QString::fromLatin1("NOOP\0x", 6), "NOOP\\x00x"},
        {"a\x1b[31mred", "a\\x1B[31mred"},
        {"del\x7f", "del\\x7F"},
        {QString(QChar(0x85)) + "next", "\\x85next"},
        {"tab\tcr\rlf\n", "tab cr lf "},
        {QStringLiteral("ไทย ok"), QStringLiteral("ไทย ok")},
    };
    for (const auto& [raw, logged] : cases)
        EXPECT_EQ(FTPLog::clean(raw), logged) << raw.toStdString();
}

TEST(FTPLog, RotatesOnlyAboveTheLimit)
{
    testsupport::TempHome home;
    const QString path = home.path() + "/ftp.log";
    // Exactly at the limit: the size is looked at before the line is added, so this line still
    // goes into the same file and takes it over 1,000,000. The next line then finds it too big and
    // rotates first.
    home.write("ftp.log", QByteArray(1'000'000, 'a'));
    FTPLog::line(path, {"-", "server", "x"}, kAt);
    FTPLog::flush();
    EXPECT_FALSE(QFileInfo::exists(path + ".1"));
    EXPECT_GT(QFileInfo(path).size(), 1'000'000);

    home.write("ftp.log.1", "older");
    FTPLog::line(path, {"-", "server", "y"}, kAt);
    FTPLog::flush();
    EXPECT_GT(QFileInfo(path + ".1").size(), 1'000'000); // replaced the older one
    EXPECT_EQ(readFile(path), "2024-05-01 14:03:09\t-\tserver\ty\n");
}

TEST(FTPLog, UnwritableFolderLosesLinesQuietly)
{
    testsupport::TempHome home;
    // A plain file in the folder's place makes creating the folder fail whatever the user's
    // permissions are.
    home.write("blocker", "a file where the folder should be");
    FTPLog::line(home.path() + "/blocker/ftp.log", {"-", "server", "x"}, kAt);
    FTPLog::flush();
    EXPECT_EQ(readFile(home.path() + "/blocker"), "a file where the folder should be");
}

// What follows a line on the writer learns where the log ends with it, also
// when the line rotated the log; a lost line has no follower.
TEST(FTPLog, TellsWhereTheLogEndsOnceALineIsWritten)
{
    testsupport::TempHome home;
    const QString path = home.path() + "/ftp.log";
    QList<std::pair<qint64, QByteArray>> ends;
    // Runs on the log's writer after its line is written and before the next one, so the size told
    // must match the file at that moment.
    const FTPLog::Written note = [&](qint64 size, const QByteArray& line) {
        ends.append({size, line});
        EXPECT_EQ(QFileInfo(path).size(), size);
    };
    const QByteArray first = "2024-05-01 14:03:09\t-\tserver\tx\n";
    FTPLog::line(path, {"-", "server", "x"}, kAt, PosixFileWriter::shared(), note);
    // This line alone takes the log past the limit, so the third starts a new file and reports the
    // same end as the first.
    FTPLog::line(path, {"-", "cmd", QString(1'000'000, 'y')}, kAt, PosixFileWriter::shared(), note);
    FTPLog::line(path, {"-", "server", "x"}, kAt, PosixFileWriter::shared(), note); // rotates
    home.write("blocker", "a file where the folder should be");
    FTPLog::line(home.path() + "/blocker/ftp.log", {"-", "server", "x"}, kAt, PosixFileWriter::shared(), note);
    // The follower fills `ends` by reference, so the queue must be empty before the list is read
    // or goes out of scope.
    FTPLog::flush();
    ASSERT_EQ(ends.size(), 3);
    EXPECT_EQ(ends[0], std::pair(qint64(first.size()), first));
    EXPECT_EQ(ends[1].first, first.size() + ends[1].second.size());
    EXPECT_EQ(ends[2], std::pair(qint64(first.size()), first));
    EXPECT_TRUE(QFileInfo::exists(path + ".1"));
}
