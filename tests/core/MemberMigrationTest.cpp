/*
 * Covers what happens to stored settings at start-up: MemberMigration tells a legacy installation
 * from a member one, sets the keep-from date and decides whether an upgrade notice is due. run()
 * does this at each start, and the notice comes back until acknowledge() or finish() clears
 * r5UpgradePending. A pass newer than r5UpgradeAt starts the cycle again. SettingsStore holds the
 * shared state, and a clock passed in as a function lets the tests set the time.
 */
#include "core/MemberMigration.h"

#include "core/UIState.h"
#include "platform/SettingsStore.h"

#include "TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the global namespace
// beside UpgradeNotice; inside the unnamed namespace it would be passed over.
void PrintTo(const UpgradeNotice& n, std::ostream* os)
{
    *os << "{" << n.at.toString(Qt::ISODate).toStdString() << ", \"" << n.ftpJob.toStdString() << "\"}";
}

namespace {

const QDateTime kNow(QDate(2026, 3, 7), QTime(14, 30));
// Start of the day, which a fresh member install gets as its keep-from; a legacy migration stores
// the exact moment kNow instead.
const QDateTime kToday = QDate(2026, 3, 7).startOfDay();
const QDateTime kEarlier(QDate(2026, 3, 1), QTime(10, 0)); // an earlier migration
const QDateTime kWaiting(QDate(2026, 2, 20), QTime(8, 0)); // a member's keep-from with photos still waiting

// Keys a member installation of this application stores in ordinary use.
QVariantMap memberKeys()
{
    // No vorbelMode here: several of these keys are also legacy markers, so the map reads as
    // legacy until a mode is added.
    return {{"folders", QStringList{"/home/a/Pictures/Vorbel_OUT"}},
            {"releaseRoots", QStringList{}},
            {"interval", 5},
            {"minAge", 1},
            {"transfers", 4},
            {"enabled", true},
            {"notify", true},
            {"webURL", "https://gallery.example"},
            {"alertSound", false},
            {"deleteWarnDay", "2026-03-06"},
            {"ftpJob", "Wedding"},
            {"webKeepFrom", kWaiting}};
}

QVariantMap with(QVariantMap base, const QVariantMap& more)
{
    // insert replaces an existing key, so more wins over base.
    for (auto it = more.begin(); it != more.end(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

struct Case {
    const char* name;
    QVariantMap stored;
    bool legacy;
    QDateTime keepFrom; // after the start
    std::optional<UpgradeNotice> notice;
    // Rows that leave this out expect web. An empty optional means that no mode may be stored
    // after the run.
    std::optional<QString> modeAfter = QStringLiteral("web");
};

struct MemberMigrationTest : ::testing::Test {
    testsupport::TempHome home;
    SettingsStore settings{home.paths().settingsFile()};
    QDateTime now = kNow;
    // Declared after settings, which it works on. The clock reads now at each call, so a test
    // moves time by assigning to now.
    MemberMigration migration{settings, [this] { return now; }};

    void store(const QVariantMap& values)
    {
        for (auto it = values.begin(); it != values.end(); ++it)
            settings.setValue(it.key(), it.value());
    }
};

TEST_F(MemberMigrationTest, StartUpTable)
{
    const std::nullopt_t noMode = std::nullopt;
    const QString rclone = QStringLiteral("rclone");
    // A pass counts as newer only if lastOkPassStart is later than r5UpgradeAt: equal times leave
    // the keep-from at kEarlier, while 3600 seconds more move it to kNow with a new notice. A date
    // stored as text counts as absent, so a text r5UpgradeAt leads to a full migration. The mode
    // is compared with its letter case, so RCLONE is not legacy.
    const QList<Case> cases = {
        {"empty store becomes a member install from today", {}, false, kToday, std::nullopt},
        {"member install keeps its keep-from", with(memberKeys(), {{"vorbelMode", "web"}, {"syncDir", "/x"}}), false,
         kWaiting, std::nullopt},
        {"keys without a stored mode mark legacy", memberKeys(), true, kNow, UpgradeNotice{kNow, "Wedding"}, noMode},
        {"the alert sound alone marks legacy", {{"alertSound", true}}, true, kNow, UpgradeNotice{kNow, ""}, noMode},
        {"keep-from of another type counts as absent", {{"vorbelMode", "web"}, {"webKeepFrom", "2026-01-01"}}, false,
         kToday, std::nullopt},
        {"mode differing in letter case is not legacy", {{"vorbelMode", "RCLONE"}, {"syncDir", "/x"}}, false, kToday,
         std::nullopt, "RCLONE"},
        {"legacy mode moves keep-from and quotes the job trimmed",
         {{"vorbelMode", "rclone"}, {"webKeepFrom", kWaiting}, {"ftpJob", "  Test job \n"}}, true, kNow,
         UpgradeNotice{kNow, "Test job"}, rclone},
        {"job of blanks only is left out", {{"vorbelMode", "rclone"}, {"ftpJob", " \t "}}, true, kNow,
         UpgradeNotice{kNow, ""}, rclone},
        {"upgrade moment stored as text counts as absent", {{"vorbelMode", "rclone"}, {"r5UpgradeAt", "2026-03-01"}},
         true, kNow, UpgradeNotice{kNow, ""}, rclone},
        {"no pass since the last migration changes nothing",
         {{"vorbelMode", "rclone"}, {"r5UpgradeAt", kEarlier}, {"lastOkPassStart", kEarlier}, {"webKeepFrom", kEarlier}},
         true, kEarlier, std::nullopt, rclone},
        {"pending notice keeps its cut-off",
         {{"vorbelMode", "rclone"}, {"r5UpgradeAt", kEarlier}, {"webKeepFrom", kEarlier}, {"r5UpgradePending", true}},
         true, kEarlier, UpgradeNotice{kEarlier, ""}, rclone},
        {"older version ran a pass since: migrated again",
         {{"vorbelMode", "rclone"}, {"r5UpgradeAt", kEarlier}, {"lastOkPassStart", kEarlier.addSecs(3600)},
          {"webKeepFrom", kEarlier}},
         true, kNow, UpgradeNotice{kNow, ""}, rclone},
        {"member with a pending flag but no upgrade moment takes keep-from",
         {{"vorbelMode", "web"}, {"webKeepFrom", kWaiting}, {"r5UpgradePending", true}}, false, kWaiting,
         UpgradeNotice{kWaiting, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one store, so keys left from the previous row could change the verdict.
        for (const QString& key : settings.keys())
            settings.remove(key);
        store(c.stored);
        // Asked before run(), which stores web as the mode of an empty store.
        EXPECT_EQ(MemberMigration::isLegacy(settings), c.legacy);
        EXPECT_EQ(migration.run(), c.notice);
        EXPECT_EQ(settings.date("webKeepFrom"), c.keepFrom);
        EXPECT_EQ(settings.string("vorbelMode"), c.modeAfter);
        // A member start leaves no upgrade moment behind; a legacy one has it after the run, even
        // when nothing was migrated.
        EXPECT_EQ(settings.date("r5UpgradeAt").has_value(), c.legacy);
    }
}

// Each of the older version's keys alone, holding a value of any type, marks a
// legacy installation while no mode is stored; a stored mode decides alone.
TEST_F(MemberMigrationTest, LegacyMarkerKeys)
{
    const QList<std::pair<QString, QVariant>> markers = {
        {"syncDir", "/Users/a/OUT"},   {"folders", QStringList{"/a"}}, {"lastOkPassStart", kEarlier},
        {"releaseRoots", QStringList{}}, {"interval", 5},              {"minAge", 1.5},
        {"transfers", 4},              {"enabled", false},             {"pluginLog", "/x/vorbel-debug.log"},
        {"webURL", "https://a.example"}, {"thumbs", true},             {"notify", true},
        {"deleteWarnDay", "2026-03-06"}, {"alertSound", false},
    };
    // Equal size, together with contains() for each of these different keys, shows that both lists
    // match, so a marker added on one side alone fails here.
    ASSERT_EQ(MemberMigration::legacyMarkers.size(), markers.size());
    for (const auto& [key, value] : markers) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_TRUE(MemberMigration::legacyMarkers.contains(key));
        for (const QString& stored : settings.keys())
            settings.remove(stored);
        // Presence marks legacy, not the value: false and an empty list count too.
        settings.setValue(key, value);
        EXPECT_TRUE(MemberMigration::isLegacy(settings));
        // web overrides the marker that is still stored, and rclone below makes the same store
        // legacy again.
        settings.setValue("vorbelMode", "web");
        EXPECT_FALSE(MemberMigration::isLegacy(settings));
        settings.setValue("vorbelMode", "rclone");
        EXPECT_TRUE(MemberMigration::isLegacy(settings));
    }
    for (const QString& stored : settings.keys())
        settings.remove(stored);
    // None of these three keys is a marker, so without a mode the store does not read as legacy.
    store({{"ftpJob", "Job"}, {"webKeepFrom", kWaiting}, {"r5UpgradeAt", "x"}});
    EXPECT_FALSE(MemberMigration::isLegacy(settings));
}

// A legacy installation stays legacy: later starts leave it alone until the
// older version has run a successful pass again, which migrates it once more.
TEST_F(MemberMigrationTest, LegacyInstallMigratesAgainOnlyAfterTheOlderVersionRan)
{
    store({{"vorbelMode", "rclone"}, {"syncDir", "/Users/a/OUT"}, {"webKeepFrom", kWaiting}});
    ASSERT_EQ(migration.run(), (UpgradeNotice{kNow, ""}));

    // A later start, from the file: still legacy, same cut-off, and the
    // notice comes back until it is confirmed.
    settings.flush();
    // The second store starts from the flushed file, so only what was really written counts.
    SettingsStore reopened(settings.filePath());
    now = kNow.addDays(1);
    MemberMigration later(reopened, [this] { return now; });
    EXPECT_TRUE(MemberMigration::isLegacy(reopened));
    // A day later the notice still carries kNow, so its moment comes from the store and not from
    // the clock.
    EXPECT_EQ(later.run(), (UpgradeNotice{kNow, ""}));
    EXPECT_EQ(reopened.date("webKeepFrom"), kNow);
    EXPECT_EQ(reopened.string("vorbelMode"), "rclone");

    UIState ui([](const QString&) { return std::nullopt; });
    ui.setTab(Tab::ftp);
    ui.setUpgrade(UpgradeNotice{kNow, ""});
    // finish() clears the pending flag in the store as well as the notice in the UI, which is why
    // the run on the following day returns nothing.
    later.finish(ui);
    EXPECT_FALSE(ui.upgrade());
    EXPECT_EQ(ui.tab(), Tab::overview);

    now = kNow.addDays(2);
    EXPECT_EQ(later.run(), std::nullopt);
    EXPECT_EQ(reopened.date("webKeepFrom"), kNow);
    EXPECT_EQ(reopened.date("r5UpgradeAt"), kNow);

    // The older version sent photos in between: migrated again at this start.
    reopened.setValue("lastOkPassStart", kNow.addDays(2).addSecs(60));
    now = kNow.addDays(3);
    // The pass began two days and 60 seconds after r5UpgradeAt, so this start moves both dates to
    // day three and raises a new notice.
    EXPECT_EQ(later.run(), (UpgradeNotice{now, ""}));
    EXPECT_EQ(reopened.date("webKeepFrom"), now);
    EXPECT_EQ(reopened.date("r5UpgradeAt"), now);
}

TEST_F(MemberMigrationTest, ConfirmingTouchesOnlyThePendingFlag)
{
    store({{"r5UpgradePending", true}, {"r5UpgradeAt", kEarlier}, {"webKeepFrom", kEarlier}});
    migration.acknowledge();
    EXPECT_FALSE(settings.contains("r5UpgradePending"));
    // r5UpgradeAt and webKeepFrom remain: confirming must not lose the cut-off.
    EXPECT_EQ(settings.keys().size(), 2);
    EXPECT_EQ(migration.notice(), std::nullopt);

    // Without a flag, finishing still closes the notice and shows the overview.
    UIState ui([](const QString&) { return std::nullopt; });
    ui.setTab(Tab::settings);
    ui.setUpgrade(UpgradeNotice{kEarlier, "Job"});
    migration.finish(ui);
    EXPECT_FALSE(ui.upgrade());
    EXPECT_EQ(ui.tab(), Tab::overview);
}

TEST_F(MemberMigrationTest, NoticeWithoutAnyMomentTakesTheClock)
{
    // With neither r5UpgradeAt nor webKeepFrom stored, the clock supplies the moment. The number
    // stored as the job is turned into text.
    store({{"r5UpgradePending", true}, {"ftpJob", 42}});
    EXPECT_EQ(migration.notice(), (UpgradeNotice{kNow, "42"}));
    // A flag stored as false is the same as no flag.
    settings.setValue("r5UpgradePending", false);
    EXPECT_EQ(migration.notice(), std::nullopt);
}

TEST(UpgradeNotice, CutoffTextIsThaiDayMonthAndTime)
{
    // The day has no leading zero but the hour does, as in 7 and 09:05, and the year is left out.
    EXPECT_EQ((UpgradeNotice{kNow, ""}).cutoffText(), QStringLiteral("7 มี.ค. 14:30"));
    EXPECT_EQ((UpgradeNotice{QDateTime(QDate(2026, 12, 25), QTime(9, 5)), ""}).cutoffText(),
              QStringLiteral("25 ธ.ค. 09:05"));
}

TEST(MemberMigrationAdminApp, FoundInTheFirstApplicationFolderThatHoldsIt)
{
    testsupport::TempHome home;
    const QString none = home.path() + "/none";
    const QString first = home.path() + "/share/applications";
    const QString second = home.path() + "/local/applications";
    home.write("local/applications/app.vorbel.admin.desktop", "[Desktop Entry]\n");
    home.write("share/applications/other.desktop", "[Desktop Entry]\n");
    // A folder that does not exist is skipped, and a different desktop file in first does not
    // count.
    EXPECT_EQ(MemberMigration::adminAppURL({none, first}), std::nullopt);
    EXPECT_EQ(MemberMigration::adminAppURL({none, first, second}),
              QUrl::fromLocalFile(second + "/app.vorbel.admin.desktop"));
    // Once first holds the file too, the order of the list decides and second loses.
    home.write("share/applications/app.vorbel.admin.desktop", "[Desktop Entry]\n");
    EXPECT_EQ(MemberMigration::adminAppURL({first, second}), QUrl::fromLocalFile(first + "/app.vorbel.admin.desktop"));
}

} // namespace
