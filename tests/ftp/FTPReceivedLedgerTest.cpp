// The record of the photos a job folder was given, as this run and a later
// one read it.
#include "QtPrinters.h"
#include "ScriptedFileWriter.h"
#include "TestSupport.h"

#include "ftp/FTPReceivedLedger.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <atomic>

namespace {

QByteArray digestOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

const QByteArray kFirst = digestOf("first photo");
const QByteArray kSecond = digestOf("second photo");

} // namespace

// Lines of earlier versions (without an output: it was the name with
// ".jpg") are read as well as today's.
TEST(FTPReceivedLedger, ReadsTheLinesOfEveryVersion)
{
    testsupport::TempHome home;
    const QString dir = home.path() + "/job";
    home.write("job/.received", kFirst.toHex() + "\tDSC_0001.JPG\n" + kSecond.toHex() + "\tDSC_0002.JPG\tDSC_0002-2.jpg\n");
    home.write("job/DSC_0001.jpg", "photo");
    home.write("job/DSC_0002-2.jpg", "photo");
    FTPReceivedLedger ledger(PosixFileWriter::shared());

    const auto first = ledger.claim(dir, "DSC_0001.JPG", kFirst, "DSC_0001.jpg");
    EXPECT_TRUE(first.given);
    EXPECT_EQ(first.output, dir + "/DSC_0001.jpg");
    const auto second = ledger.claim(dir, "DSC_0002.JPG", kSecond, "DSC_0002.jpg");
    EXPECT_TRUE(second.given);
    EXPECT_EQ(second.output, dir + "/DSC_0002-2.jpg");
}

// A photo noted while the disk was full is known for the rest of the run,
// and its line goes into the file with the next one, so that a later run
// knows it too.
TEST(FTPReceivedLedger, LinesAFullDiskKeptOutAreWrittenWithTheNext)
{
    testsupport::TempHome home;
    const QString dir = home.path() + "/job";
    home.write("job/.received", {});
    ScriptedFileWriter disk;
    std::atomic<bool> full = true;
    disk.fail = [&](const ScriptedFileWriter::Call& call) {
        return full && call.op == ScriptedFileWriter::Op::append ? ENOSPC : 0;
    };
    FTPReceivedLedger ledger(disk);
    const auto noted = ledger.claim(dir, "DSC_0001.JPG", kFirst, "DSC_0001.jpg");
    ASSERT_FALSE(noted.given);
    home.write("job/DSC_0001.jpg", "photo"); // its resize waited for room
    ledger.settle(noted.output);
    EXPECT_TRUE(ledger.claim(dir, "DSC_0001.JPG", kFirst, "DSC_0001.jpg").given);

    full = false;
    const auto next = ledger.claim(dir, "DSC_0002.JPG", kSecond, "DSC_0002.jpg");
    ASSERT_FALSE(next.given);
    home.write("job/DSC_0002.jpg", "photo");
    ledger.settle(next.output);

    FTPReceivedLedger later(PosixFileWriter::shared());
    EXPECT_TRUE(later.claim(dir, "DSC_0001.JPG", kFirst, "DSC_0001.jpg").given);
    EXPECT_TRUE(later.claim(dir, "DSC_0002.JPG", kSecond, "DSC_0002.jpg").given);
}
