/*
 * Runs the engine with real clocks, background work and folder watching in a temporary home, and
 * tests free-space lookup beside it. Results come through the event loop, so the test polls with
 * waitUntil instead of finishing steps by hand. The upload log and the settings are written before
 * the engine is built, because it reads them on creation.
 */
#include "core/DiskSpace.h"
#include "core/OfflineWebPass.h"
#include "core/SyncEngine.h"
#include "platform/SettingsStore.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// The controller with the application's own environment (only the network
// probe and notifications replaced), against the web side that sends nothing.
TEST(SyncEngineLive, FolderChangeRunsAPassThroughTheStandIn)
{
    testsupport::TempHome home;
    SettingsStore settings(home.paths().settingsFile());
    SyncEngineEnv env = SyncEngineEnv::live();
    int probes = 0;
    env.probe = [&](const QString&, std::function<void(std::optional<int>)> done) {
        ++probes;
        // Answers at once, and as offline, so the check goes straight on to the web side.
        done(std::nullopt);
    };
    env.notify = [](const QString&, const QString&) {};
    home.write(QStringLiteral(".local/share/VORBEL VI VADI/web/sync.log"),
               QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("yyyy/MM/dd HH:mm:ss")).toUtf8()
                   + " INFO  : Job/IMG_1.jpg: Copied (new)\n");

    settings.setValue(QStringLiteral("interval"), 3600); // only the watcher can ask for a pass in time
    // Nothing is stored for "enabled", and the loop is expected to run all the same.
    SyncEngine engine(home.paths(), settings, env);
    OfflineWebPass offline;
    engine.setWeb(&offline);
    engine.checkHealth(true);
    ASSERT_TRUE(engine.running());
    ASSERT_TRUE(QFileInfo(home.paths().vorbelOut()).isDir()) << "the watched folder was created";
    EXPECT_TRUE(testsupport::waitUntil([&] { return engine.uploadedToday() == 1; })) << "the upload log was read";
    EXPECT_TRUE(testsupport::waitUntil([&] { return engine.health().folder == Health::State::ok; }));
    EXPECT_TRUE(testsupport::waitUntil([&] { return engine.health().cloud == Health::State::bad; }));
    EXPECT_EQ(probes, 1);

    // No pass has run up to here, so a time that appears after the next write can be put down to
    // the new file.
    ASSERT_FALSE(engine.lastRun());
    home.write(QStringLiteral("Pictures/Vorbel_OUT/Job/IMG_2.jpg"), "jpeg");
    EXPECT_TRUE(testsupport::waitUntil([&] { return engine.lastRun().has_value(); })) << "the folder watcher asked for a pass";
    EXPECT_FALSE(engine.busy());
    EXPECT_EQ(engine.lastError(), QString());
}

TEST(DiskSpace, FreeBytesOfAnExistingAndAMissingFolder)
{
    const auto free = DiskSpace::freeBytes(QDir::tempPath());
    ASSERT_TRUE(free.has_value());
    EXPECT_GT(*free, 0);
    EXPECT_EQ(DiskSpace::freeBytes(QStringLiteral("/no/such/folder/here")), std::nullopt);
}
