/*
 * Checks how a name or folder text from outside becomes a place on disk, and how a received file
 * is judged by its name or its bytes. The time and the test for taken paths are handed in as
 * arguments, so the results are fixed and need no real inbox. Only the JPEG check reads files,
 * from a temporary home. The tests share no state and can run in any order.
 */
#include "ftp/FTPInboxPlan.h"

#include "TestSupport.h"

#include <QSet>

#include "QtPrinters.h"

#include <gtest/gtest.h>

TEST(FTPInboxPlan, SafeNameKeepsOnlyAHarmlessLastComponent)
{
    // The fallback name is built from this time, so a fixed value makes it predictable:
    // IMG_1700000000.jpg.
    constexpr qint64 now = 1'700'000'000;
    const QString fallback = QStringLiteral("IMG_1700000000.jpg");
    const QList<std::pair<QString, QString>> cases{
        {"IMG_0001.JPG", "IMG_0001.JPG"},
        {"DCIM/100NIKON/DSC_0001.JPG", "DSC_0001.JPG"},
        {"DCIM\\100CANON\\IMG_2.JPG", "IMG_2.JPG"},
        {"../../etc/passwd", "passwd"},
        {"..\\..\\x.jpg", "x.jpg"},
        {"..", fallback},
        {"../", fallback},
        {".hidden.jpg", fallback},
        {"", fallback},
        {"   ", fallback},
        {"/", fallback},
        {QStringLiteral("a\u0000b\tc\r\nd.jpg"), "abcd.jpg"},
        {QStringLiteral("\u200Bzero\u200Ewidth.jpg"), "zerowidth.jpg"}, // format characters go too
        {"  spaced name.jpg  ", "spaced name.jpg"},
        {"$(rm -rf ~); `id` | x & y > z.jpg", "$(rm -rf ~); `id` | x & y > z.jpg"}, // never reaches a shell
        {QStringLiteral("ภาพ งาน.JPG"), QStringLiteral("ภาพ งาน.JPG")},
    };
    for (const auto& [in, out] : cases) {
        const QString safe = FTPInboxPlan::safeName(in, now);
        EXPECT_EQ(safe, out) << in.toStdString();
        EXPECT_FALSE(safe.contains(QLatin1Char('/')));
        EXPECT_EQ(FTPInboxPlan::safeName(safe, now), safe); // idempotent
    }
}

TEST(FTPInboxPlan, JobFolder)
{
    // Separators and colons turn into dashes, so "a/b:c\d" stays one folder. Blank names, a
    // leading dot or underscore, and "thumbs" in either case give "FTP".
    const QList<std::pair<QString, QString>> cases{
        {"", "FTP"},         {"   ", "FTP"},           {".", "FTP"},
        {"..", "FTP"},       {"thumbs", "FTP"},        {"THUMBS", "FTP"},
        {"_suspect", "FTP"}, {".hidden", "FTP"},       {"Wedding 2024", "Wedding 2024"},
        {"a/b:c\\d", "a-b-c-d"}, {"  งานแต่ง  ", QStringLiteral("งานแต่ง")}, {"../x", "FTP"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(FTPInboxPlan::jobFolder(in), out) << in.toStdString();
}

TEST(FTPInboxPlan, UniquePathCountsUpBeforeTheExtension)
{
    const QSet<QString> taken{"/in/IMG_0001.JPG", "/in/IMG_0001-2.JPG", "/in/README"};
    const auto exists = [&](const QString& p) { return taken.contains(p); };
    // The plain name and -2 are both taken, and counting starts at 2, so the first free one is -3.
    EXPECT_EQ(FTPInboxPlan::uniquePath("/in", "IMG_0001.JPG", exists), "/in/IMG_0001-3.JPG");
    EXPECT_EQ(FTPInboxPlan::uniquePath("/in", "new.jpg", exists), "/in/new.jpg");
    // Without an extension the number goes at the very end.
    EXPECT_EQ(FTPInboxPlan::uniquePath("/in", "README", exists), "/in/README-2");
}

TEST(FTPInboxPlan, NameClasses)
{
    for (const char* n : {"a.jpg", "a.JPEG", "a.heic", "a.HEIF", "a.hif", "a.png"})
        EXPECT_TRUE(FTPInboxPlan::isImage(n)) << n;
    // Only the last extension counts, and a bare "jpg" has none.
    for (const char* n : {"a.cr3", "a.mov", "jpg", "a.jpg.txt"})
        EXPECT_FALSE(FTPInboxPlan::isImage(n)) << n;
    for (const char* n : {"a.NEF", "a.nrw", "a.dng", "a.raf", "a.cr3", "a.arw"})
        EXPECT_TRUE(FTPInboxPlan::isRaw(n)) << n;
    EXPECT_TRUE(FTPInboxPlan::isJPEG("X.JPG"));
    EXPECT_FALSE(FTPInboxPlan::isJPEG("X.png"));
}

TEST(FTPInboxPlan, LooksCompleteJPEG)
{
    testsupport::TempHome home;
    const auto file = [&](const char* name, const QByteArray& bytes) { return home.write(name, bytes); };
    // Filler without a 0xFF byte, so only the bytes put around it decide the result.
    const QByteArray body(10'000, 'x');
    EXPECT_TRUE(FTPInboxPlan::looksCompleteJPEG(file("ok.jpg", "\xFF\xD8" + body + "\xFF\xD9")));
    // The end marker may be followed by padding as long as it lies in the last 4096 bytes: 2 +
    // 4094 just fits. With one zero more, in the next case, its first byte falls outside.
    EXPECT_TRUE(FTPInboxPlan::looksCompleteJPEG(file("trail.jpg", "\xFF\xD8" + body + "\xFF\xD9" + QByteArray(4094, 0))));
    EXPECT_FALSE(FTPInboxPlan::looksCompleteJPEG(file("long-trail.jpg", "\xFF\xD8" + body + "\xFF\xD9" + QByteArray(4095, 0))));
    EXPECT_FALSE(FTPInboxPlan::looksCompleteJPEG(file("cut.jpg", "\xFF\xD8" + body)));
    EXPECT_FALSE(FTPInboxPlan::looksCompleteJPEG(file("nohead.jpg", "xx" + body + "\xFF\xD9")));
    // Both markers are there, but four bytes with nothing between them are refused; five is the
    // smallest size accepted.
    EXPECT_FALSE(FTPInboxPlan::looksCompleteJPEG(file("tiny.jpg", "\xFF\xD8\xFF\xD9")));
    EXPECT_TRUE(FTPInboxPlan::looksCompleteJPEG(file("five.jpg", "\xFF\xD8x\xFF\xD9")));
    EXPECT_FALSE(FTPInboxPlan::looksCompleteJPEG(home.path() + "/missing.jpg"));
}
