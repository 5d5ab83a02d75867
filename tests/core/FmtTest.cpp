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
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text = Fmt::grouped(1234567);
    QLocale::setDefault(before);
    EXPECT_EQ(text, QStringLiteral("1,234,567"));
}

TEST(Fmt, TildeShortensOnlyAWholeHomeFolder)
{
    const QString home = QStringLiteral("/home/ann");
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
