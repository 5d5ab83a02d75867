/*
 * Tests RuntimeTools on top of a running web runtime and engine: plug-in installs and onboarding,
 * the admin report, the preflight run and the banners. The fixture supplies fixed machine probes
 * and writes the plug-in's version file and log, from which the tools work out what is installed
 * and what Lightroom really runs. Tests change files, settings or the fake studio, let the runtime
 * tick or the event loop turn, and then read the published state. Tests that rely on ticks alone
 * call tools->start() first. The two SetupProgressRules tests check the underlying decisions
 * without a runtime.
 */
#include "tools/RuntimeTools.h"

#include "tools/PluginInstaller.h"
#include "web/PDPA.h"
#include "web/StudioNotifications.h"

#include "WebRuntimeFixture.h"

#include <qcoro/qcorotask.h>

#include <algorithm>

namespace {

// The value of a task, running the event loop until it is there.
template <typename T>
T finish(QCoro::Task<T>&& task)
{
    // The callback is tied to this object and writes into locals of this function, so neither may
    // outlive the call.
    QObject context;
    // The optional serves as the done flag too, and T needs no default constructor.
    std::optional<T> out;
    QCoro::connect(std::move(task), &context, [&out](T value) { out.emplace(std::move(value)); });
    if (!testsupport::waitUntil([&out] { return out.has_value(); }, std::chrono::seconds(30)))
        qFatal("finish: the task did not end");
    return std::move(*out);
}

// Adds RuntimeTools to the web runtime fixture. A test calls makeTools() before it touches tools
// or setup(), and may write files before or after that.
class RuntimeToolsTest : public WebRuntimeTest {
protected:
    std::unique_ptr<RuntimeTools> tools;

    // The tools are built on the runtime and engine of the base fixture, so they are destroyed
    // before those go.
    ~RuntimeToolsTest() override { tools.reset(); }

    // Fixed answers keep the preflight independent of the machine that runs the tests: mains
    // power, no battery, an unknown login item and 100 GiB free.
    RuntimeToolsEnv probes()
    {
        RuntimeToolsEnv e;
        e.onAC = [] { return std::optional<bool>(true); };
        e.hasBattery = [] { return false; };
        e.loginItem = [] { return std::optional<bool>(); };
        // The LL matters: 100 shifted by 30 is 107374182400, which does not fit a 32-bit int.
        e.freeBytes = [](const QString&) { return std::optional<qint64>(100LL << 30); };
        return e;
    }

    void makeTools()
    {
        // Creates the runtime and engine that the next line dereferences, so it has to come first.
        make();
        tools = std::make_unique<RuntimeTools>(*runtime, *engine, nullptr, probes());
    }

    SetupProgress& setup() { return tools->setup(); }

    // Waits until the onboarding steps have been looked at with the files as they are now.
    void settle()
    {
        setup().refresh();
        bool quiet = false;
        // A fixed 300 ms of event loop is used because some callers expect nothing to change and
        // so have no condition to wait for.
        QTimer::singleShot(300, [&quiet] { quiet = true; });
        testsupport::waitUntil([&quiet] { return quiet; });
    }

    void writePlugin(const QString& dir, const QString& version)
    {
        // The folder has to exist first, since QFile creates the file but not its directory.
        QDir().mkpath(dir);
        QFile f(dir + QStringLiteral("/VorbelVersion.lua"));
        // ASSERT_TRUE leaves only this helper when it fails; the calling test records the failure
        // and runs on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("return \"" + version.toUtf8() + "\"\n");
    }

    void writeLog(const QByteArray& text)
    {
        QDir().mkpath(home.paths().lrModules());
        QFile f(home.paths().pluginLog());
        // WriteOnly truncates, so each call replaces the whole log and the plug-in version found
        // in it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

TEST(SetupProgressRules, OnboardingSteps)
{
    using Files = SetupProgress::Files;
    // Files holds the installed version, the version seen in the log and whether the folders are
    // ready. An agreement counts only if it equals the app's present version, so 2025-01 is
    // treated like no agreement. The installed plug-in passes its step even when nothing has been
    // logged.
    const struct {
        std::optional<QString> agreement;
        Files files;
        bool codeOK;
        OnboardingProgress expected;
    } cases[] = {
        {PDPA::appVersion(), {"2.0", std::nullopt, true}, true, {true, true, true, true}},
        {QStringLiteral("2025-01"), {"2.0", std::nullopt, true}, true, {false, true, true, true}},
        {std::nullopt, {std::nullopt, std::nullopt, false}, false, {false, false, false, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetupProgress::progress(c.agreement, c.files, c.codeOK), c.expected);
    EXPECT_FALSE((OnboardingProgress{true, true, true, false}.complete()));
    EXPECT_TRUE((OnboardingProgress{true, true, true, true}.complete()));
}

// A notice needs a recorded update, a readable installed version and a log that does not show that
// same version. It ends by itself after 14 days: 1209600 seconds are 14 * 86400, and exactly that
// age already counts as over.
TEST(SetupProgressRules, RestartNotice)
{
    using Files = SetupProgress::Files;
    const QDateTime now(QDate(2026, 3, 4), QTime(10, 0, 0));
    const struct {
        const char* name;
        std::optional<QDateTime> updatedAt;
        Files files;
        bool needed;
    } cases[] = {
        {"old plug-in still running", now.addSecs(-60), {"2.0", "1.0", true}, true},
        {"nothing logged yet", now.addSecs(-60), {"2.0", std::nullopt, true}, true},
        {"new plug-in running", now.addSecs(-60), {"2.0", "2.0", true}, false},
        {"fourteen days later", now.addSecs(-1209600), {"2.0", "1.0", true}, false},
        {"no update recorded", std::nullopt, {"2.0", "1.0", true}, false},
        {"installed plug-in unreadable", now.addSecs(-60), {std::nullopt, "1.0", true}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetupProgress::restartNeeded(c.updatedAt, now, c.files), c.needed) << c.name;
}

TEST_F(RuntimeToolsTest, InstallResultsAreRecorded)
{
    makeTools();
    int notices = 0;
    QObject::connect(&runtime->notices(), &StudioNotifications::posted, tools.get(), [&notices](const QString& name) {
        if (name == StudioNotifications::vorbelPluginInstalled)
            ++notices;
    });

    // An up-to-date result is published and posted as a notice, but it writes no installed version
    // to the settings.
    setup().applyInstall(PluginInstallResult::upToDate("2.0"));
    EXPECT_EQ(setup().pluginInstall(), PluginInstallResult::upToDate("2.0"));
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(settings.contains(SetupProgress::installedVersionKey));

    // An update whose plug-in Lightroom has not loaded yet asks for a restart.
    writePlugin(home.paths().installedPlugin(), "2.0");
    writeLog("2026-03-04 09:00:00 cfg: watch=/a out=/b onlyNew=1 ver=1.0\n");
    setup().applyInstall(PluginInstallResult::updated("1.0", "2.0"));
    // The answer arrives through the event loop, so it is waited for and not read at once.
    ASSERT_TRUE(testsupport::waitUntil([this] { return setup().pluginRestartNeeded(); }));
    EXPECT_EQ(settings.string(SetupProgress::installedVersionKey), "2.0");
    EXPECT_EQ(settings.date(SetupProgress::updatedAtKey), now);
    EXPECT_TRUE(logged(QStringLiteral("+ อัปเดตปลั๊กอิน Lightroom 1.0 → 2.0 แล้ว — ปิด-เปิด Lightroom 1 ครั้ง")));
    tools->banners().rebuild();
    // value(0) gives a default item for an empty list, so a missing banner fails the comparison
    // and does not crash.
    EXPECT_EQ(tools->banners().banners().value(0).id, QStringLiteral("pluginJustUpdated"));

    // Dismissing ends the notice for good; the next update shows it again.
    tools->banners().dismiss(StudioBannerKind::of(StudioBannerKind::Case::pluginJustUpdated));
    EXPECT_FALSE(setup().pluginRestartNeeded());
    // With the update time gone from the settings, a later look at the files has nothing from
    // which to revive the notice.
    EXPECT_FALSE(settings.contains(SetupProgress::updatedAtKey));
    EXPECT_TRUE(tools->banners().banners().isEmpty());
    // The log still shows 1.0, so a newly recorded update time is enough to bring the banner back.
    setup().applyInstall(PluginInstallResult::updated("2.0", "2.0"));
    ASSERT_TRUE(testsupport::waitUntil([this] { return !tools->banners().banners().isEmpty(); }));

    // A fresh install clears a pending notice.
    setup().applyInstall(PluginInstallResult::installed("2.0"));
    ASSERT_TRUE(testsupport::waitUntil([this] { return !setup().pluginRestartNeeded(); }));
    EXPECT_FALSE(settings.contains(SetupProgress::updatedAtKey));
    EXPECT_TRUE(logged(QStringLiteral("+ ติดตั้งปลั๊กอิน Lightroom เวอร์ชัน 2.0 แล้ว — ปิด-เปิด Lightroom 1 ครั้ง")));

    setup().applyInstall(PluginInstallResult::failed(QStringLiteral("ก๊อปปลั๊กอินไม่ได้")));
    EXPECT_TRUE(logged(QStringLiteral("⚠ ติดตั้งปลั๊กอินไม่สำเร็จ: ก๊อปปลั๊กอินไม่ได้")));
    // A failed install leaves the version recorded by the earlier success in place.
    EXPECT_EQ(settings.string(SetupProgress::installedVersionKey), "2.0");
}

TEST_F(RuntimeToolsTest, InstallingWithoutACarriedPluginIsNotBundled)
{
    makeTools();
    const PluginInstallResult result = testsupport::await(setup().installPlugin());
    EXPECT_EQ(result, PluginInstallResult::notBundled());
    EXPECT_EQ(setup().pluginInstall(), result);
    // Even without a plug-in to copy, the install call makes the photo folders.
    EXPECT_TRUE(QFileInfo(home.paths().tetherIn()).isDir());
}

// A build without the plug-in only makes the photo folders: a folder it
// cannot make is logged as that, never as a failed plug-in install. A build
// that carries the plug-in keeps its line.
TEST_F(RuntimeToolsTest, AFailedInstallIsLoggedInTheBuildsOwnWords)
{
    makeTools();
    PluginInstaller::createFolders(home.paths());
    // The folder is removed and a plain file put at its path, so it cannot be created again and
    // both cases fail for the same reason.
    QDir(home.paths().tetherIn()).removeRecursively();
    QFile blocker(home.paths().tetherIn());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder belongs
    blocker.close();
    const struct {
        bool carried;
        QString line;
    } cases[] = {
        {true, QStringLiteral("⚠ ติดตั้งปลั๊กอินไม่สำเร็จ: ")},
        {false, QStringLiteral("⚠ สร้างโฟลเดอร์ไม่สำเร็จ: ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.carried ? "plug-in carried" : "no plug-in");
        // The flag is copied into the callable, so it does not depend on the loop variable.
        tools->setPluginCarried([carried = c.carried] { return carried; });
        const PluginInstallResult result = testsupport::await(setup().installPlugin());
        ASSERT_EQ(result.kind, PluginInstallResult::Kind::failed);
        ASSERT_TRUE(result.message.contains(home.paths().tetherIn()));
        ASSERT_FALSE(engine->log().isEmpty());
        // The newest log line comes first, and endsWith leaves room for what precedes the message.
        // Both cases give the same kind of failure; only the wording in front of the message
        // differs.
        EXPECT_TRUE(engine->log().first().endsWith(c.line + result.message)) << engine->log().first().toStdString();
    }
}

TEST_F(RuntimeToolsTest, OnboardingFollowsTheRuntimeState)
{
    makeTools();
    settle();
    EXPECT_EQ(setup().onboarding(), (OnboardingProgress{false, false, false, false}));

    settings.setValue(SetupProgress::agreementKey, PDPA::appVersion());
    PluginInstaller::createFolders(home.paths());
    writePlugin(home.paths().installedPlugin(), "2.0");
    // The web confirmed the key but no studio record is held yet.
    runtime->standing().setCodeOK(true);
    settle();
    // A confirmed key alone does not finish the last step; it also needs the studio record, which
    // the tick below fetches.
    EXPECT_EQ(setup().onboarding(), (OnboardingProgress{true, true, true, false}));

    // The key read fills the studio record.
    tick();
    settle();
    ASSERT_TRUE(runtime->studio().has_value());
    EXPECT_TRUE(setup().onboarding().complete());

    setup().reopenAgreement();
    // Only the agreement step falls back, and it does so at once, without settle().
    EXPECT_EQ(setup().onboarding(), (OnboardingProgress{false, true, true, true}));

    settings.setValue(SetupProgress::agreementKey, PDPA::appVersion());
    // One missing folder is enough to undo the folder step, even though the others are still
    // there.
    QDir(home.paths().vorbelOut()).removeRecursively();
    tick();
    settle();
    EXPECT_EQ(setup().onboarding(), (OnboardingProgress{true, true, false, true}));
}

TEST_F(RuntimeToolsTest, ReportIsSentToTheStudio)
{
    makeTools();
    // The key goes into the log in upper case, so the check on the finished report also proves
    // that masking ignores letter case.
    engine->appendLog(QStringLiteral("▶ key ") + studio.studioKey.toUpper());
    writeLog("2026-03-04 09:00:00 START watch=/a\n");
    ReportSender& sender = tools->reports();
    QList<ReportSendState> states;
    QObject::connect(&sender, &ReportSender::reportStateChanged, [&] { states << sender.reportState(); });

    // A QCoro task starts running when it is called, so this report is already under way when the
    // second one is requested.
    auto first = sender.sendReport();
    // A second press while one runs is refused without a change of state.
    const ApiResult<QString> second = finish(sender.sendReport());
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(ReportSender::reportMessage(second.error()), QStringLiteral("ส่งรายงานบ่อยเกินไป รอ 10 นาที"));
    const ApiResult<QString> sent = finish(std::move(first));
    ASSERT_TRUE(sent.ok());
    // Exactly two states are expected; a third would mean that the refused press had changed the
    // state.
    EXPECT_EQ(states, (QList<ReportSendState>{ReportSendState::sending(), ReportSendState::sent(now)}));
    ASSERT_EQ(studio.reports.size(), 1);
    const QString report = studio.reports[0];
    EXPECT_TRUE(report.startsWith(QStringLiteral("=== VORBEL VI VADI · รายงานให้แอดมิน ===")));
    EXPECT_TRUE(report.contains(QStringLiteral("2026-03-04 09:00:00 START watch=/a")));
    EXPECT_TRUE(report.contains(QStringLiteral("FTP: FTP ปิด")));
    EXPECT_FALSE(report.contains(studio.studioKey, Qt::CaseInsensitive));
    EXPECT_TRUE(logged(QStringLiteral("✓ ส่งรายงานให้แอดมินแล้ว")));

    // The server's 429 gives the same text as the local refusal, but this time it is published as
    // a failed state.
    studio.script("POST", "report", FakeStudio::error(429, "too_many"));
    EXPECT_FALSE(finish(sender.sendReport()).ok());
    EXPECT_EQ(sender.reportState(), ReportSendState::failed(QStringLiteral("ส่งรายงานบ่อยเกินไป รอ 10 นาที")));
}

TEST_F(RuntimeToolsTest, PreflightRunIsPublishedStoredAndLogged)
{
    makeTools();
    int published = 0;
    QObject::connect(&tools->preflight(), &PreflightRunner::preflightChanged, [&published] { ++published; });
    const PreflightReport report = finish(tools->preflight().runPreflight());
    EXPECT_EQ(tools->preflight().preflight(), report);
    EXPECT_EQ(published, 1);
    // The key works and the test photo went up; no plug-in runs.
    EXPECT_TRUE(report.codeReady);
    EXPECT_FALSE(report.lightroomReady);
    EXPECT_EQ(settings.date(QStringLiteral("lastPreflightAt")), now);
    // The stored result is true only if both halves are ready; here the key is ready but Lightroom
    // is not.
    EXPECT_FALSE(settings.boolean(QStringLiteral("lastPreflightOK")));
    EXPECT_TRUE(logged(QStringLiteral("ก่อนวันงาน: รหัสพร้อม · Lightroom ยังไม่พร้อม")));
    // The preflight uploads a test photo, and its event must be gone when the run ends.
    EXPECT_TRUE(studio.events.isEmpty());
    // Without an FTP server the three FTP probes are off.
    const PreflightDeps deps = tools->preflight().deps();
    EXPECT_FALSE(deps.ftpEnabled || deps.ftpDirect || deps.ftpListening);
}

TEST_F(RuntimeToolsTest, PreflightWithoutAPluginJudgesTheJobFolderAndLogsTheRoute)
{
    makeTools();
    tools->preflight().setPluginCarried([] { return false; });
    // The output folder is what gets judged in this setup, so it has to exist before the run.
    PluginInstaller::createFolders(home.paths());
    const PreflightReport report = finish(tools->preflight().runPreflight());
    // The FTP server is off: the watched output folder is the way in, and it is ready.
    EXPECT_TRUE(report.lightroomReady);
    // The two plug-in checks must be absent altogether, not merely passed, when no plug-in is
    // carried.
    for (const PreflightItem& item : report.items)
        EXPECT_TRUE(item.id != PreflightItem::ID::plugin && item.id != PreflightItem::ID::pluginLog) << qPrintable(item.title);
    EXPECT_TRUE(logged(QStringLiteral("ก่อนวันงาน: รหัสพร้อม · ทางรับรูปพร้อม")));
    // The run from the test above stored false; with the folder route ready, both halves hold and
    // true is stored.
    EXPECT_TRUE(settings.boolean(QStringLiteral("lastPreflightOK")));
}

TEST_F(RuntimeToolsTest, EveryTickLooksAtThePluginAndTheFoldersAndEndsWithTheBanners)
{
    const auto ids = [this] {
        QStringList out;
        for (const StudioBannerItem& item : tools->banners().banners())
            out << item.id;
        return out;
    };
    makeTools();
    tools->start();
    PluginInstaller::createFolders(home.paths());
    writePlugin(home.paths().installedPlugin(), "2.0");
    writeLog("2026-03-04 09:00:00  loaded ver=1.0\n");
    // An hour is well inside the 14 days, so age does not suppress the notice.
    settings.setValue(SetupProgress::updatedAtKey, now.addSecs(-3600)); // updated an hour ago
    // No settle() or refresh() follows: the tick itself has to read the files and rebuild the
    // banners before it returns.
    tick();
    EXPECT_TRUE(setup().pluginRestartNeeded());
    EXPECT_TRUE(setup().onboarding().foldersReady);
    EXPECT_TRUE(ids().contains(QStringLiteral("pluginJustUpdated")));

    // Lightroom was restarted and runs the new plug-in; nothing the runtime publishes changed.
    writeLog("2026-03-04 10:00:00  loaded ver=2.0\n");
    QDir(home.paths().vorbelOut()).removeRecursively();
    tick();
    EXPECT_FALSE(setup().pluginRestartNeeded());
    EXPECT_FALSE(ids().contains(QStringLiteral("pluginJustUpdated")));
    EXPECT_FALSE(setup().onboarding().foldersReady);
}

TEST_F(RuntimeToolsTest, LightroomSilenceShowsItsBannerUntilDismissed)
{
    makeTools();
    tools->start();
    writePlugin(home.paths().installedPlugin(), "2.0");
    photo(QStringLiteral("Wedding"), QStringLiteral("a.jpg"));
    tick(); // the key and the studio record
    // Silence from the plug-in is tested only once a photo has been uploaded, so this has to hold
    // before the log is written.
    ASSERT_EQ(pass().uploaded, 1); // photos are coming
    writeLog("2026-03-04 09:48:00 START watch=/a\n"); // the plug-in's last line, 12 minutes ago
    // The health check comes after the log is written and before the tick, so the banners are
    // built from the new silence.
    engine->checkLocalHealth();
    tick();
    const QList<StudioBannerItem> shown = tools->banners().banners();
    // The banner is searched by id because others may be shown beside it.
    const auto silent = std::find_if(shown.begin(), shown.end(),
                                     [](const StudioBannerItem& b) { return b.id == QStringLiteral("pluginSilent"); });
    ASSERT_NE(silent, shown.end());
    EXPECT_EQ(silent->title, QStringLiteral("Lightroom เงียบมา 12 นาที"));
    ASSERT_TRUE(runtime->pluginSilentMinutes(now).has_value());
    EXPECT_EQ(runtime->pluginSilentMinutes(now)->minutes, 12);

    tools->banners().dismiss(silent->kind);
    EXPECT_EQ(runtime->silentDismissedAt(), now);
    // Nothing has happened since the dismissal: no silence, no banner, no minutes for the status post.
    EXPECT_FALSE(runtime->pluginSilentMinutes(now.addSecs(660)).has_value());
    // Moves the fixture's clock forward, so the next tick runs at the later time.
    now = now.addSecs(660);
    tick();
    for (const StudioBannerItem& b : tools->banners().banners())
        EXPECT_NE(b.id, QStringLiteral("pluginSilent"));
}

TEST_F(RuntimeToolsTest, BannersFollowTheRuntime)
{
    makeTools();
    tools->start();
    // Only the studio's answer changes; the tick has to fetch it and carry it through to the
    // banners.
    studio.studio["status"] = "paused";
    tick();
    ASSERT_TRUE(testsupport::waitUntil([this] { return !tools->banners().banners().isEmpty(); }));
    EXPECT_EQ(tools->banners().banners().value(0).id, QStringLiteral("paused"));
}

} // namespace
