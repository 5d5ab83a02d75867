/*
 * Checks how version texts are shown, compared and found. Tables of cases drive the display and
 * comparison rules, and the Lua readers are first tried on bare strings. The last two tests then
 * use files in a temporary home, where a plugin folder or a debug log is rewritten step by step
 * and read again after each change.
 */
#include "core/VersionInfo.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(VersionInfo, DisplayOfReleaseAndOtherBuilds)
{
    // A build whose fourth part is four digits shows it as a time, so 1.4.2.1530 gives 15:30, even
    // when the short version differs from the build's first parts. One digit or a letter in that
    // part shows the whole build instead, and a build equal to the short version is left out.
    const struct {
        const char* shortVersion;
        const char* build;
        const char* display;
    } cases[] = {
        {"1.4.2", "1.4.2.1530", "1.4.2 (15:30)"},
        {"1.4.2.1530", "1.4.2.1530", "1.4.2 (15:30)"},
        {"1.5", "1.4.2.0905", "1.5 (09:05)"},
        {"1.4.2", "1.4.2.9", "1.4.2 (1.4.2.9)"},
        {"1.4.2", "1.4.2.15a0", "1.4.2 (1.4.2.15a0)"},
        {"1.4.2", "1.4.2", "1.4.2"},
        {"1.4.2", "77", "1.4.2 (77)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VersionInfo::makeDisplay(c.shortVersion, c.build), QString::fromLatin1(c.display)) << c.build;
        // The constructor must fill `display` by the same rule as makeDisplay.
        EXPECT_EQ(VersionInfo(c.shortVersion, c.build).display, QString::fromLatin1(c.display));
    }
}

TEST(VersionInfo, MissingVersionsReadAsZero)
{
    const VersionInfo v = VersionInfo::from(QString(), QStringLiteral("1.0.0.1200"));
    EXPECT_EQ(v.shortVersion, "0.0.0");
    EXPECT_EQ(v.display, "0.0.0 (12:00)");
    // The fallback build has no fourth part to read as a time, so it is shown whole.
    EXPECT_EQ(VersionInfo::from("1.2.3", QString()).display, "1.2.3 (0.0.0)");
}

TEST(VersionInfo, CurrentComesFromTheBuild)
{
    // 0.0.0 is what a missing version turns into, so any other value shows that the build supplied
    // one.
    EXPECT_NE(VersionInfo::current().shortVersion, "0.0.0");
    EXPECT_NE(VersionInfo::current().build, "0.0.0");
}

TEST(VersionInfo, CompareDottedVersions)
{
    // Parts compare as numbers, so 1.10 is above 1.9. A missing or empty part counts as 0, as does
    // one that starts with a letter: "v2" is 0 and loses to 1. Text after the digits is dropped,
    // which makes 2.0-beta equal to 2.0.
    const struct {
        const char* a;
        const char* b;
        int result;
    } cases[] = {
        {"1.2", "1.2.0", 0},
        {"1.10", "1.9", 1},
        {"1.0", "1.0.1", -1},
        {"2.0-beta", "2.0", 0},
        {"v2", "1", -1},
        {"1..2", "1.0.2", 0},
        {" 3", "2", 1},
        {"-1", "0", -1},
        {"", "0", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VersionInfo::compare(c.a, c.b), c.result) << c.a << " vs " << c.b;
        // Swapping the sides must flip the sign, and equal versions stay 0.
        EXPECT_EQ(VersionInfo::compare(c.b, c.a), -c.result) << c.b << " vs " << c.a;
    }
}

TEST(VersionInfo, ParseIntReadsTheLeadingInteger)
{
    EXPECT_EQ(VersionInfo::parseIntJS("42abc"), 42);
    // A no-break space, a byte order mark and a tab all count as leading blanks, and the sign is
    // read after them.
    EXPECT_EQ(VersionInfo::parseIntJS(QStringLiteral("\u00A0\uFEFF\t -7x")), -7);
    EXPECT_EQ(VersionInfo::parseIntJS("+5"), 5);
    // Text without a leading number gives 0, so a caller can't tell it from a real 0.
    EXPECT_EQ(VersionInfo::parseIntJS("abc"), 0);
    EXPECT_EQ(VersionInfo::parseIntJS("-"), 0);
    EXPECT_EQ(VersionInfo::parseIntJS(""), 0);
}

TEST(VersionInfo, LuaReturnString)
{
    EXPECT_EQ(VersionInfo::luaReturnString("return \"1.4.2\"\n"), QStringLiteral("1.4.2"));
    EXPECT_EQ(VersionInfo::luaReturnString("-- version\r\n\t return   '1.5.0-rc1' -- x"), QStringLiteral("1.5.0-rc1"));
    // A value with a blank inside is refused, but the search goes on to the next line.
    EXPECT_EQ(VersionInfo::luaReturnString("return \"1 4\"\nreturn \"2.0\""), QStringLiteral("2.0"));
    EXPECT_FALSE(VersionInfo::luaReturnString("return \"\""));
    // The closing quote must be the same kind as the opening one.
    EXPECT_FALSE(VersionInfo::luaReturnString("return \"1.4.2'"));
    EXPECT_FALSE(VersionInfo::luaReturnString("return 142"));
    // The return has to come first on its line, with nothing but blanks before it.
    EXPECT_FALSE(VersionInfo::luaReturnString("x = return \"1.0\""));
    // These 21 characters are over the accepted length.
    EXPECT_FALSE(VersionInfo::luaReturnString("return \"123456789012345678901\""));
}

TEST(VersionInfo, InfoLuaVersionTable)
{
    EXPECT_EQ(VersionInfo::infoLuaVersion("VERSION = { major=1, minor=4, revision=2, build=7, }"), QStringLiteral("1.4.2.7"));
    // Keys may come in any order and across lines, and a missing build reads as 0.
    EXPECT_EQ(VersionInfo::infoLuaVersion("return {\n VERSION={minor = 4,\n major = 1 , revision=2 }\n}"), QStringLiteral("1.4.2.0"));
    // "submajor" stands first on purpose: matching "major" inside it would give 9 instead of 3.
    EXPECT_EQ(VersionInfo::infoLuaVersion("VERSION = { submajor=9, major=3 }"), QStringLiteral("3.0.0.0"));
    EXPECT_FALSE(VersionInfo::infoLuaVersion("LrToolkitIdentifier = 'x'"));
}

TEST(VersionInfo, PluginFolderVersionPrefersTheVersionFile)
{
    testsupport::TempHome home;
    const QString dir = home.path() + "/p.lrplugin";
    home.write("p.lrplugin/Info.lua", "VERSION = { major=1, minor=4, revision=2 }");
    EXPECT_EQ(VersionInfo::pluginVersion(dir), QStringLiteral("1.4.2.0"));

    // Info.lua stays in place with 1.4.2, so getting 1.5.0 shows which file wins.
    home.write("p.lrplugin/VorbelVersion.lua", "return \"1.5.0\"\n");
    EXPECT_EQ(VersionInfo::pluginVersion(dir), QStringLiteral("1.5.0"));

    home.write("p.lrplugin/VorbelVersion.lua", "return \"1.5 beta\"\n"); // a blank: ignored
    EXPECT_EQ(VersionInfo::pluginVersion(dir), QStringLiteral("1.4.2.0"));

    home.write("p.lrplugin/VorbelVersion.lua", "return \"dev\"\n"); // no digit, no Info.lua: kept
    // With Info.lua gone, no other file can supply the version.
    QFile::remove(dir + "/Info.lua");
    EXPECT_EQ(VersionInfo::pluginVersion(dir), QStringLiteral("dev"));

    EXPECT_FALSE(VersionInfo::pluginVersion(home.path() + "/missing.lrplugin"));
}

TEST(VersionInfo, RunningPluginVersionFromTheNewestMarker)
{
    testsupport::TempHome home;
    // write() hands back the file's path, and the later writes go to the same name, so `log` stays
    // valid throughout.
    const QString log = home.write("vorbel-debug.log",
        "2024-07-07 09:00:00 cfg: watch=/Users/x/out ver=1.4.2 interval=5\n"
        "2024-07-07 09:00:01 exported a.jpg ver=9.9.9\n");
    // The newer line with ver=9.9.9 is an export line, not a marker, so its version is passed
    // over.
    EXPECT_EQ(VersionInfo::runningPluginVersion(log), QStringLiteral("1.4.2"));

    home.write("vorbel-debug.log",
        "2024-07-07 09:00:00 cfg: watch=/out ver=1.4.2 x\n"
        "2024-07-07 10:00:00   loaded ver=1.5.0\n"
        "2024-07-07 10:00:01 exported a.jpg\n");
    EXPECT_EQ(VersionInfo::runningPluginVersion(log), QStringLiteral("1.5.0"));

    home.write("vorbel-debug.log", "2024-07-07 09:00:00 cfg: watch=/out ver=1.4.2\n2024-07-07 10:00:00   loaded ver= x\n");
    // The older 1.4.2 is still in the log, but an empty version on the newest marker does not fall
    // back to it.
    EXPECT_FALSE(VersionInfo::runningPluginVersion(log)); // the newest marker line decides

    home.write("vorbel-debug.log", "loaded ver=1.0\n"); // one leading blank only: no marker
    EXPECT_FALSE(VersionInfo::runningPluginVersion(log));
    EXPECT_FALSE(VersionInfo::runningPluginVersion(home.path() + "/none.log"));
}

} // namespace
