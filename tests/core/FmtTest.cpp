/*
 * Pins the exact text that Fmt produces for counts, sizes, speeds and paths. The tests are tables
 * of input and expected text, apart from the locale test, which makes one call under a changed
 * default locale. A failing row prints its input, and since the checks are EXPECT the remaining
 * rows still run.
 */
#include "core/Fmt.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(Fmt, GroupsThousandsWithCommas)
{
    const struct {
        qint64 n;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {-1234567, "-1,234,567"},
        {std::numeric_limits<qint64>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fmt::grouped(c.n), QString::fromLatin1(c.text)) << c.n;
}

TEST(Fmt, IgnoresTheUsersLocale)
{
    // A default-constructed QLocale copies the current default. That default is process-wide, so
    // it is put back before the check.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text = Fmt::grouped(1234567);
    QLocale::setDefault(before);
    EXPECT_EQ(text, QStringLiteral("1,234,567"));
}

TEST(Fmt, WritesBytesInMegabytesBelowAGigabyteAndGigabytesAbove)
{
    constexpr qint64 MiB = 1048576;
    constexpr qint64 GiB = 1073741824;
    // Below 1 GB the unit stays MB even when rounding reaches 1024. The decimal is dropped from 10
    // GB on, so 25.5 GB becomes 26.
    const struct {
        qint64 n;
        const char* text;
    } cases[] = {
        {-5, "0 MB"},
        {0, "0 MB"},
        {MiB + MiB / 2, "2 MB"}, // one rounding rule: 1.5 MB is 2 MB everywhere
        {MiB + MiB / 2 - 1, "1 MB"},
        {GiB - 1, "1024 MB"},
        {GiB, "1.0 GB"},
        {GiB + GiB / 2, "1.5 GB"},
        {3 * GiB, "3.0 GB"},
        {10 * GiB, "10 GB"},
        {25 * GiB + GiB / 2, "26 GB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fmt::bytes(c.n), QString::fromUtf8(c.text)) << c.n;
}

TEST(Fmt, WritesSpeedsGroupedInKilobytesOrMegabytes)
{
    // 281115 / 1024 is about 274.53, shown as 274.5; 2000000 / 1024 is 1953.125, shown as 1,953.1.
    const struct {
        qint64 kbps;
        const char* text;
    } cases[] = {
        {0, "0 KB/วิ"},
        {512, "512 KB/วิ"},
        {1023, "1,023 KB/วิ"},
        {1024, "1.0 MB/วิ"},
        {1536, "1.5 MB/วิ"},
        {281115, "274.5 MB/วิ"},
        {2000000, "1,953.1 MB/วิ"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fmt::speed(c.kbps), QString::fromUtf8(c.text)) << c.kbps;
}

TEST(Fmt, TildeShortensOnlyAWholeHomeFolder)
{
    const QString home = QStringLiteral("/home/ann");
    // Shared leading text is not enough: /home/anna must stay whole for the home /home/ann.
    const struct {
        QString path, home, shown;
    } cases[] = {
        {"/home/ann/Pictures", home, "~/Pictures"},
        {"/home/ann", home, "~"},
        {"/home/anna/Pictures", home, "/home/anna/Pictures"},
        {"/srv/home/ann/x", home, "/srv/home/ann/x"},
        {"/home/ann/x", "", "/home/ann/x"},
        {"/home/ann/x", "/home/ann/", "~x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fmt::tilde(c.path, c.home), c.shown) << qPrintable(c.path + " " + c.home);
}

} // namespace
