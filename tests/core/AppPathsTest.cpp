/*
 * Checks how AppPaths lays out the app's folders on Linux below a given home folder, and how XDG
 * variables change that. The expectations compare path strings, so the home folder need not exist.
 */
#include "core/AppPaths.h"

#include <gtest/gtest.h>

namespace {

TEST(AppPaths, LayoutUnderAHomeFolder)
{
    const AppPaths p = AppPaths::underHome("/tmp/h");
    EXPECT_EQ(p.pictures(), "/tmp/h/Pictures");
    EXPECT_EQ(p.vorbelOut(), "/tmp/h/Pictures/Vorbel_OUT");
    EXPECT_EQ(p.ftpIn(), "/tmp/h/Pictures/FTP_IN");
    EXPECT_EQ(p.tetherIn(), "/tmp/h/Pictures/Tether_IN");
    EXPECT_EQ(p.lrModules(), "/tmp/h/.local/share/Adobe/Lightroom/Modules");
    EXPECT_EQ(p.installedPlugin(), "/tmp/h/.local/share/Adobe/Lightroom/Modules/Vorbel Auto Export.lrplugin");
    EXPECT_EQ(p.pluginLog(), "/tmp/h/.local/share/Adobe/Lightroom/Modules/vorbel-debug.log");
    EXPECT_EQ(p.appSupport(), "/tmp/h/.local/share/VORBEL VI VADI");
    EXPECT_EQ(p.webState(), "/tmp/h/.local/share/VORBEL VI VADI/web");
    EXPECT_EQ(p.caches(), "/tmp/h/.cache/VORBEL VI VADI");
    EXPECT_EQ(p.logs(), "/tmp/h/.local/state/VORBEL VI VADI");
    EXPECT_EQ(p.settingsFile(), "/tmp/h/.config/VORBEL VI VADI/settings.json");
    EXPECT_FALSE(p.bundledPlugin.has_value());
}

TEST(AppPaths, EqualityCoversThePluginSource)
{
    EXPECT_EQ(AppPaths::underHome("/tmp/h"), AppPaths::underHome("/tmp/h"));
    // The optional second argument sets the plug-in source, and a difference there alone makes two
    // values unequal.
    EXPECT_NE(AppPaths::underHome("/tmp/h"), AppPaths::underHome("/tmp/h", QStringLiteral("/res/p")));
}

TEST(AppPaths, AbsoluteXdgFoldersFromTheEnvironmentWin)
{
    qputenv("XDG_DATA_HOME", "/srv/data");
    // The XDG rules accept absolute paths only, so this value is passed over and logs() falls back
    // to the home folder.
    qputenv("XDG_STATE_HOME", "relative/ignored");
    const AppPaths p("/tmp/h");
    // The paths are fixed at construction, so the variables can go before the expectations run and
    // do not leak into later tests.
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_STATE_HOME");
    EXPECT_EQ(p.webState(), "/srv/data/VORBEL VI VADI/web");
    EXPECT_EQ(p.logs(), "/tmp/h/.local/state/VORBEL VI VADI");
    EXPECT_EQ(p.vorbelOut(), "/tmp/h/Pictures/Vorbel_OUT");
}

} // namespace
