/*
 * Exercises the plug-in installer on real files in a temporary home folder, so the returned result
 * can be checked together with what is left on disk. A small fixture lays out the bundle and, if
 * wanted, a plug-in that is already in place; each test then calls the installer and looks at
 * versions, photo folders, temporary copies and links. Tests that walk a table build a new home
 * for every row, so no row sees files from the one before. Failures that a disk will not give on
 * demand come from replacing the installer's exchange or move step with a function of the test's
 * own.
 */
#include "tools/PluginInstaller.h"

#include "core/VersionInfo.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using Result = PluginInstallResult;

// A home folder with a plug-in the application carries (version `bundled`,
// none for no bundle) and, optionally, one already installed.
struct PluginHome {
    // Must stay above paths: members are built in the order they are declared, and the initialiser
    // of paths already reads home.path().
    testsupport::TempHome home;
    AppPaths paths;

    // No value and an empty text ask for different bundles: no value hands AppPaths no bundle
    // folder at all, while an empty text gives a bundle folder that exists but holds no version
    // file.
    explicit PluginHome(const std::optional<QString>& bundled)
        : paths(AppPaths::underHome(home.path(),
                                    bundled ? std::optional<QString>(home.path() + QStringLiteral("/app/") + PluginInstaller::folderName)
                                            : std::nullopt))
    {
        if (bundled)
            writePlugin(*paths.bundledPlugin, *bundled);
    }

    // A failed open ends only this helper, since a fatal GoogleTest assertion returns from the
    // function it stands in, which is also why the return type must be void. The caller carries on
    // with the failure recorded.
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        // QFile does not create parent folders, so they are made first; a test can then name a
        // deep path such as sub/deeper/code.lua in one call.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // A plug-in folder; an empty version writes no version file.
    static void writePlugin(const QString& dir, const QString& version)
    {
        // Written whatever the version is, so that a plug-in without a version is still a folder
        // with something in it and not the same as no plug-in.
        writeFile(dir + QStringLiteral("/Init.lua"), "-- init\n");
        if (!version.isEmpty())
            writeFile(dir + QStringLiteral("/VorbelVersion.lua"), "return \"" + version.toUtf8() + "\"\n");
    }

    // Puts a plug-in straight into the installed place without going through the installer, as the
    // state a test starts from. It makes no photo folders, so those found afterwards come from the
    // code under test.
    void install(const QString& version) const { writePlugin(paths.installedPlugin(), version); }
    std::optional<QString> installedVersion() const { return VersionInfo::pluginVersion(paths.installedPlugin()); }
    // isDir() is false for a plain file as well as for a missing path, so a file in the place of a
    // photo folder counts as not made.
    bool foldersMade() const
    {
        return QFileInfo(paths.ftpIn()).isDir() && QFileInfo(paths.tetherIn()).isDir() && QFileInfo(paths.vorbelOut()).isDir();
    }
};

// Starts from the live operations and replaces just the steps that are to fail, so the remaining
// step still works on the disk. The replacements return false without touching a file; whatever
// has changed afterwards was done by the installer itself.
PluginInstaller::PlaceOps failing(bool exchangeFails, bool moveFails)
{
    PluginInstaller::PlaceOps ops = PluginInstaller::PlaceOps::live();
    if (exchangeFails)
        ops.exchange = [](const QString&, const QString&) { return false; };
    if (moveFails)
        ops.move = [](const QString&, const QString&) { return false; };
    return ops;
}

TEST(PluginInstaller, InstallOutcomesByWhatIsInstalled)
{
    struct Case {
        const char* name;
        std::optional<QString> bundled;
        std::optional<QString> installed; // empty text: a folder without a readable version
        bool force;
        Result expected;
        // Read through value_or below, so a row cannot tell a missing plug-in from one whose
        // version is an empty text.
        QString versionAfter;
    };
    const QString old = QStringLiteral("รุ่นเก่า");
    // Versions compare number by number, not as text: 1.10.0 is newer than 1.9.3 because 10 is
    // greater than 9, although as text it would sort first. Force reinstalls an equal version but
    // does not replace a newer one, so that row expects upToDate with 1.10.0 still in place.
    const std::vector<Case> cases = {
        {"fresh install", "1.9.3", std::nullopt, false, Result::installed("1.9.3"), "1.9.3"},
        {"older installed", "1.9.3", "1.9.2", false, Result::updated("1.9.2", "1.9.3"), "1.9.3"},
        {"equal installed", "1.9.3", "1.9.3", false, Result::upToDate("1.9.3"), "1.9.3"},
        {"equal installed, forced", "1.9.3", "1.9.3", true, Result::updated("1.9.3", "1.9.3"), "1.9.3"},
        {"newer installed is never downgraded", "1.9.3", "1.10.0", true, Result::upToDate("1.10.0"), "1.10.0"},
        {"installed without a version", "1.9.3", "", false, Result::updated(old, "1.9.3"), "1.9.3"},
        {"nothing bundled", std::nullopt, "1.0", false, Result::notBundled(), "1.0"},
        {"bundle without a version", "", std::nullopt, false,
         Result::failed("ปลั๊กอินที่แนบมากับแอพอ่านเลขรุ่นไม่ได้ — โหลดแอพใหม่จากแอดมิน"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PluginHome h(c.bundled);
        if (c.installed)
            h.install(*c.installed);
        EXPECT_EQ(PluginInstaller::install(h.paths, c.force), c.expected);
        EXPECT_EQ(h.installedVersion().value_or(QString()), c.versionAfter);
        // Photo folders are expected after every result but a failed one, so also when the plug-in
        // was already current or when the application carries none.
        EXPECT_EQ(h.foldersMade(), c.expected.kind != Result::Kind::failed);
        // No temporary copy is left behind.
        const QStringList left = QDir(h.paths.lrModules()).entryList({PluginInstaller::tempPrefix + "*"},
                                                                      QDir::AllEntries | QDir::Hidden);
        EXPECT_TRUE(left.isEmpty()) << qPrintable(left.join(','));
    }
}

TEST(PluginInstaller, StartUpUpdate)
{
    struct Case {
        const char* name;
        std::optional<QString> bundled;
        std::optional<QString> installed;
        std::optional<Result> expected;
    };
    // Whether something is installed is decided before the bundle is looked at: with no bundle, an
    // installed 1.0 gives notBundled, but an empty modules folder gives no result at all.
    const std::vector<Case> cases = {
        {"nothing installed: nothing happens", "2.0", std::nullopt, std::nullopt},
        {"nothing bundled", std::nullopt, "1.0", Result::notBundled()},
        {"nothing bundled, nothing installed", std::nullopt, std::nullopt, std::nullopt},
        {"older installed", "2.0", "1.0", Result::updated("1.0", "2.0")},
        {"same installed", "2.0", "2.0", Result::upToDate("2.0")},
        {"newer installed", "1.9.3", "1.10.0", Result::upToDate("1.10.0")},
        {"installed without a version", "2.0", "", Result::updated(QStringLiteral("รุ่นเก่า"), "2.0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PluginHome h(c.bundled);
        if (c.installed)
            h.install(*c.installed);
        EXPECT_EQ(PluginInstaller::ensureLatest(h.paths), c.expected);
        // Start-up must not install for a user who never did. Even the photo folders stay unmade
        // here, whereas install() creates them.
        if (!c.installed) {
            EXPECT_FALSE(QFileInfo::exists(h.paths.installedPlugin()));
            EXPECT_FALSE(QFileInfo::exists(h.paths.ftpIn()));
        }
    }
}

TEST(PluginInstaller, FailuresNameTheStepAndKeepTheOldPlugin)
{
    const QString replaceFailed = QStringLiteral("แทนที่ปลั๊กอินตัวเก่าไม่ได้ — ปิด Lightroom ก่อน แล้วกดติดตั้งอีกครั้ง");
    const QString moveFailed = QStringLiteral("วางปลั๊กอินลงโฟลเดอร์ Lightroom ไม่ได้ — ปิด Lightroom ก่อน แล้วกดติดตั้งอีกครั้ง");
    {
        PluginHome h("2.0");
        h.install("1.0");
        // An older plug-in is in place, so the new one goes in through the exchange step. When
        // that refuses, 1.0 has to be still there and readable.
        EXPECT_EQ(PluginInstaller::install(h.paths, false, failing(true, false)), Result::failed(replaceFailed));
        EXPECT_EQ(h.installedVersion(), "1.0");
    }
    {
        PluginHome h("2.0");
        // With nothing installed the placing goes through the move step instead, and the message
        // is the one about placing, not replacing.
        EXPECT_EQ(PluginInstaller::install(h.paths, false, failing(false, true)), Result::failed(moveFailed));
        EXPECT_FALSE(QFileInfo::exists(h.paths.installedPlugin()));
        // The finished copy must be cleaned up after the failed move. NoDotAndDotDot is needed
        // because the entries "." and ".." would otherwise keep the list from ever being empty.
        EXPECT_TRUE(QDir(h.paths.lrModules()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    }
    {
        // A plain file in the plug-in's place stays untouched.
        PluginHome h("2.0");
        PluginHome::writeFile(h.paths.installedPlugin(), "x");
        EXPECT_EQ(PluginInstaller::install(h.paths),
                  Result::failed(QStringLiteral("มีไฟล์ชื่อ Vorbel Auto Export.lrplugin ขวางอยู่ใน Modules (ไม่ใช่โฟลเดอร์) — ลบไฟล์นั้นแล้วกดติดตั้งอีกครั้ง")));
        EXPECT_TRUE(QFileInfo(h.paths.installedPlugin()).isFile());
    }
    {
        // A file where a parent of the modules folder should be.
        PluginHome h("2.0");
        // No folder can be created below a plain file, so making the modules folder fails whatever
        // rights the test runs with.
        PluginHome::writeFile(h.home.path() + QStringLiteral("/.local/share/Adobe"), "x");
        EXPECT_EQ(PluginInstaller::install(h.paths),
                  Result::failed(QStringLiteral("สร้างโฟลเดอร์ปลั๊กอินของ Lightroom ไม่ได้ (") + h.paths.lrModules()
                                 + QStringLiteral(") — เช็คสิทธิ์เขียนในบัญชีผู้ใช้นี้")));
    }
    {
        // A file of the bundle that cannot be read (a dangling link).
        PluginHome h("2.0");
        h.install("1.0");
        // QFile::link takes the target first and the link's name second, so broken.lua points to a
        // path that does not exist. It is asserted because without the link the copy would succeed
        // and the test would show nothing.
        ASSERT_TRUE(QFile::link(h.home.path() + "/nowhere", *h.paths.bundledPlugin + "/broken.lua"));
        EXPECT_EQ(PluginInstaller::install(h.paths),
                  Result::failed(QStringLiteral("ก๊อปปลั๊กอินไม่ได้ — ดิสก์อาจเต็ม หรือไม่มีสิทธิ์เขียนโฟลเดอร์ Lightroom")));
        // The copy is made before the old plug-in is touched, so a copy that breaks off leaves 1.0
        // as it was.
        EXPECT_EQ(h.installedVersion(), "1.0");
    }
    {
        // The copy lands but its version cannot be read back.
        PluginHome h("2.0");
        PluginInstaller::PlaceOps ops = PluginInstaller::PlaceOps::live();
        // The capture takes the live move before ops.move is overwritten; calling ops.move from
        // inside would make the lambda call itself without end. It deletes the version file from
        // the copy first and then really moves it, so the installer sees a successful move and
        // fails only when it reads the version back.
        ops.move = [live = ops.move](const QString& from, const QString& to) {
            return QFile::remove(from + "/VorbelVersion.lua") && live(from, to);
        };
        EXPECT_EQ(PluginInstaller::install(h.paths, false, ops),
                  Result::failed(QStringLiteral("ติดตั้งแล้วแต่อ่านเลขรุ่นปลั๊กอินไม่ได้ — กดติดตั้งอีกครั้ง")));
    }
}

TEST(PluginInstaller, MissingPhotoFolderFailsTheInstall)
{
    // Builds the expected failure from the path of the blocked folder and an ending that depends
    // on whether a plug-in is carried.
    const auto problem = [](const AppPaths& p, bool carried) {
        // A build without a plug-in shows the folders' own button, so the
        // message names that one.
        return Result::failed(QStringLiteral("สร้างโฟลเดอร์ ") + p.tetherIn()
                              + (carried ? QStringLiteral(" ไม่ได้ — เช็คว่าดิสก์ไม่เต็ม แล้วกดติดตั้งอีกครั้ง")
                                         : QStringLiteral(" ไม่ได้ — เช็คว่าดิสก์ไม่เต็ม แล้วกด สร้างโฟลเดอร์รูป อีกครั้ง")));
    };
    struct Case {
        const char* name;
        std::optional<QString> installed;
        std::optional<QString> versionAfter;
        bool carried = true;
    };
    // The result is a failure in every row, yet the plug-in is handled as usual: 1.0 still becomes
    // 2.0. The folder problem therefore outranks the plug-in's own outcome in what is returned,
    // without undoing it.
    const std::vector<Case> cases = {
        {"the plug-in was copied all the same", std::nullopt, "2.0"},
        {"the plug-in was current", "2.0", "2.0"},
        {"the plug-in was updated all the same", "1.0", "2.0"},
        {"a build that carries no plug-in", std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PluginHome h(c.carried ? std::optional<QString>("2.0") : std::nullopt);
        if (c.installed)
            h.install(*c.installed);
        // A plain file takes the place of one photo folder, so that folder alone cannot be made;
        // the other two are still expected below.
        PluginHome::writeFile(h.paths.tetherIn(), "x");
        EXPECT_EQ(PluginInstaller::install(h.paths), problem(h.paths, c.carried));
        EXPECT_EQ(h.installedVersion(), c.versionAfter);
        EXPECT_TRUE(QFileInfo(h.paths.ftpIn()).isDir());
        EXPECT_TRUE(QFileInfo(h.paths.vorbelOut()).isDir());
    }
}

// A link in the modules folder is removed itself, never through: the folder
// it points to keeps what it holds.
TEST(PluginInstaller, LinksAreNeverFollowedWhenRemoving)
{
    struct Case {
        const char* name;
        bool asInstalledPlugin; // else as a leftover temporary copy
        bool force;
        Result expected;
    };
    const std::vector<Case> cases = {
        {"installed plug-in is a link, older", true, false, Result::updated("1.0", "2.0")},
        {"installed plug-in is a link, same version, forced", true, true, Result::updated("2.0", "2.0")},
        {"leftover temporary copy is a link", false, false, Result::installed("2.0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PluginHome h("2.0");
        const QString mine = h.home.path() + QStringLiteral("/my-plugin");
        // The version behind the link follows the row: 2.0 makes the forced row a reinstall of an
        // equal version, 1.0 makes the first row an update. For the leftover row it has no say,
        // since a temporary copy does not count as installed.
        PluginHome::writePlugin(mine, c.force ? "2.0" : "1.0");
        PluginHome::writeFile(mine + QStringLiteral("/notes.txt"), "mine");
        // Creating a link does not create the folder it goes into.
        QDir().mkpath(h.paths.lrModules());
        const QString link = c.asInstalledPlugin ? h.paths.installedPlugin()
                                                 : h.paths.lrModules() + "/" + PluginInstaller::tempPrefix + "ABCD1234";
        ASSERT_TRUE(QFile::link(mine, link));

        EXPECT_EQ(PluginInstaller::install(h.paths, c.force), c.expected);
        // A removal that went through the link would have emptied this folder, so its files are
        // the evidence.
        EXPECT_TRUE(QFileInfo(mine + QStringLiteral("/notes.txt")).isFile());
        EXPECT_TRUE(QFileInfo(mine + QStringLiteral("/Init.lua")).isFile());
        // The plug-in in place is a folder of its own now; the link is gone.
        EXPECT_FALSE(QFileInfo(h.paths.installedPlugin()).isSymLink());
        EXPECT_EQ(h.installedVersion(), "2.0");
        // In the first two rows this is the installed path again; in the third it is the temporary
        // name. isSymLink() looks at the link itself, so even a dangling one would be noticed.
        EXPECT_FALSE(QFileInfo(link).isSymLink());
    }
}

TEST(PluginInstaller, CopyLeavesLitterAndLeftoversOut)
{
    PluginHome h("2.0");
    const QString bundle = *h.paths.bundledPlugin;
    PluginHome::writeFile(bundle + "/.DS_Store", "x");
    PluginHome::writeFile(bundle + "/sub/deeper/.DS_Store", "x");
    PluginHome::writeFile(bundle + "/sub/trace.log", "x");
    // The upper-case ending is copied while trace.log beside it is not, which pins the filter as
    // case-sensitive.
    PluginHome::writeFile(bundle + "/sub/KEEP.LOG", "x");
    // Shares its folder with a .DS_Store, to show that files are skipped one by one and not the
    // whole folder.
    PluginHome::writeFile(bundle + "/sub/deeper/code.lua", "x");
    const QString leftover = h.paths.lrModules() + "/" + PluginInstaller::tempPrefix + "ABCD1234";
    PluginHome::writeFile(leftover + "/old.lua", "x");
    const QString debugLog = h.paths.pluginLog();
    PluginHome::writeFile(debugLog, "2026-03-04 10:00:00 START watch=x\n");

    // The leftover copy does not make this an update; with no plug-in in place the result is
    // installed.
    EXPECT_EQ(PluginInstaller::install(h.paths), Result::installed("2.0"));
    const QString target = h.paths.installedPlugin();
    EXPECT_FALSE(QFileInfo::exists(target + "/.DS_Store"));
    EXPECT_FALSE(QFileInfo::exists(target + "/sub/deeper/.DS_Store"));
    EXPECT_FALSE(QFileInfo::exists(target + "/sub/trace.log"));
    EXPECT_TRUE(QFileInfo::exists(target + "/sub/KEEP.LOG"));
    EXPECT_TRUE(QFileInfo::exists(target + "/sub/deeper/code.lua"));
    EXPECT_FALSE(QFileInfo::exists(leftover));
    // Clearing leftovers must spare the plug-in's log, which was written before the install.
    EXPECT_TRUE(QFileInfo::exists(debugLog));
}

TEST(PluginInstaller, LightroomClassicFound)
{
    testsupport::TempHome home;
    // The path is worked out once, before any of the folders exist, and the search is repeated on
    // it as folders are added. The steps build on each other, so their order matters.
    const QString programs = PluginInstaller::lightroomPrograms(home.path());
    EXPECT_FALSE(PluginInstaller::lightroomClassicFound(programs));
    // Another Adobe program alone must not count as Lightroom Classic.
    home.write(".wine/drive_c/Program Files/Adobe/Adobe Photoshop 2025/x", "x");
    EXPECT_FALSE(PluginInstaller::lightroomClassicFound(programs));
    home.write(".wine/drive_c/Program Files/Adobe/Adobe Lightroom Classic/x", "x");
    EXPECT_TRUE(PluginInstaller::lightroomClassicFound(programs));
}

TEST(PluginInstaller, BundledVersion)
{
    // The temporary PluginHome lives until the end of the full expression, so its folder is still
    // on disk while the version is read.
    EXPECT_EQ(PluginInstaller::bundledVersion(PluginHome("1.4.2").paths), "1.4.2");
    EXPECT_EQ(PluginInstaller::bundledVersion(PluginHome(std::nullopt).paths), std::nullopt);
}

} // namespace
