/*
 * Runs the shared file writer on real files and checks the errno value it returns, with 0 for
 * success. The first test is one chain in a temporary home, where later steps rely on files left
 * by earlier ones. The second lowers the file size limit of the process so that a write stops part
 * way.
 */
#include "platform/PosixFileWriter.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray contents(const QString& path)
{
    // The marker keeps a file that cannot be opened apart from an empty one.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(PosixFileWriter, WritesMovesAndRemovesWithTheReasonOfEachFailure)
{
    testsupport::TempHome home;
    PosixFileWriter& files = PosixFileWriter::shared();
    const QString a = home.path() + "/a";
    const QString b = home.path() + "/b";

    EXPECT_EQ(files.write(a, "first"), 0);
    EXPECT_EQ(files.write(a, "one"), 0); // emptied first
    EXPECT_EQ(files.append(a, "+two"), 0);
    EXPECT_EQ(contents(a), "one+two");
    // The target exists already, so the rename has to replace it.
    home.write("b", "old");
    EXPECT_EQ(files.rename(a, b), 0);
    EXPECT_EQ(contents(b), "one+two");
    EXPECT_EQ(files.remove(b), 0);
    EXPECT_EQ(files.remove(b), ENOENT);

    EXPECT_EQ(files.write(home.path() + "/no/such/folder/x", "x"), ENOENT);
    // This device refuses writes as a full disk would.
    EXPECT_EQ(files.write("/dev/full", "x"), ENOSPC);
    EXPECT_TRUE(FileWriter::isNoSpace(ENOSPC));
    EXPECT_TRUE(FileWriter::isNoSpace(EDQUOT));
    EXPECT_FALSE(FileWriter::isNoSpace(EACCES));

    EXPECT_EQ(files.makeDir(home.path() + "/d"), 0);
    EXPECT_EQ(files.makeDir(home.path() + "/d"), 0); // already there
    home.write("f", "a file");
    EXPECT_EQ(files.makeDir(home.path() + "/f"), EEXIST);
}

// A write that the system takes only in part, then refuses, is a failure
// (a size limit stands in for a disk that fills up during the write).
TEST(PosixFileWriter, WriteThatStopsHalfWayFails)
{
    testsupport::TempHome home;
    const QString path = home.path() + "/big";
    const QByteArray bytes(64 * 1024, 'x');

    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 10'000;
    // By default this signal ends the process. Ignored, it lets the write fail with EFBIG instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int error = PosixFileWriter::shared().write(path, bytes);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(error, EFBIG);
    // Of the 65,536 bytes the first 10,000 fitted, and they stay on disk after the failure.
    EXPECT_EQ(QFileInfo(path).size(), 10'000);
}
