/*
 * Checks the engine's health lights: the local ones for the output folder, disk and plug-in log,
 * and the web ones for network and cloud. Local checks run as background jobs, so a test calls
 * checkLocalHealth() and then settle() before reading health(). A web check has two steps, first
 * the network probe and then the web side's own health call, and answer() completes both in that
 * order. Checks requested while one is running are folded or dropped, which several tests count
 * through `jobs` and `probes`.
 */
#include "SyncEngineFixture.h"

#include "core/PluginHealth.h"

#include <QLocale>

namespace {

using State = Health::State;

} // namespace

// Creates the output folder before any engine exists, so the folder light starts from a folder
// that is there.
class SyncEngineHealthTest : public SyncEngineTest {
protected:
    SyncEngineHealthTest()
    {
        out = home.path() + QStringLiteral("/Pictures/Vorbel_OUT");
        QDir().mkpath(out);
    }
    void writePluginLog(const QByteArray& text) { home.write(QStringLiteral(".local/share/Adobe/Lightroom/Modules/vorbel-debug.log"), text); }
    QByteArray pluginLine(qint64 secondsAgo, const char* message) const
    {
        // The stamp is relative to `now` at the time of the call, so the age holds only while the
        // clock stays put.
        return QLocale::c().toString(now.addSecs(-secondsAgo), QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8() + ' ' + message + '\n';
    }
    // Answers the oldest waiting probe, then the web side's health call.
    void answer(FakeWebPassing& web, std::optional<int> netMs, WebHealth health)
    {
        ASSERT_FALSE(probes.empty());
        // The entry is copied and removed before it is called: finishing the probe makes the
        // engine ask the web side, and finishing the health call may start the next probe, which
        // must then be at the front of the list.
        auto probe = probes.front();
        probes.erase(probes.begin());
        probe.done(netMs);
        ASSERT_FALSE(web.healthCalls.empty());
        auto call = web.healthCalls.front();
        web.healthCalls.erase(web.healthCalls.begin());
        call(health);
    }
    QString out;
};

TEST_F(SyncEngineHealthTest, FolderLightAndLowDisk)
{
    free = qint64(3) << 29; // 1.5 GiB
    // 1.5 GiB counts as low and starts the low-disk time at creation. The text shows whole
    // gigabytes with the fraction cut off, hence 1 GB.
    auto e = make();
    EXPECT_EQ(e->health().folder, State::ok);
    EXPECT_EQ(e->health().folderText, QStringLiteral("เขียนได้ · ว่าง 1 GB"));
    EXPECT_EQ(e->health().diskFree, free);
    const QDateTime lowSince = now;
    EXPECT_EQ(e->diskLowSince(), lowSince);

    // The clock moves so that a restarted low-disk time would differ from the first one.
    now = now.addSecs(30);
    e->checkLocalHealth();
    settle();
    EXPECT_EQ(e->diskLowSince(), lowSince) << "kept while the disk stays low";

    free = qint64(3) << 30;
    e->checkLocalHealth();
    settle();
    EXPECT_EQ(e->diskLowSince(), std::nullopt);
    EXPECT_EQ(e->health().folderText, QStringLiteral("เขียนได้ · ว่าง 3 GB"));

    free = std::nullopt; // unknown free space: still writable, not low
    e->checkLocalHealth();
    settle();
    EXPECT_EQ(e->health().folder, State::ok);
    EXPECT_EQ(e->health().folderText, QStringLiteral("เขียนได้ · ว่าง 0 GB"));
    EXPECT_EQ(e->health().diskFree, std::nullopt);

    // 1 MiB makes the disk low again, to show that losing the folder also clears the low-disk
    // time.
    free = qint64(1) << 20;
    e->checkLocalHealth();
    settle();
    ASSERT_TRUE(e->diskLowSince());
    QDir(out).removeRecursively();
    e->checkLocalHealth();
    settle();
    EXPECT_EQ(e->health().folder, State::bad);
    EXPECT_EQ(e->health().folderText, QStringLiteral("ไม่พบโฟลเดอร์"));
    EXPECT_EQ(e->diskLowSince(), std::nullopt);
}

TEST_F(SyncEngineHealthTest, PluginLogIsReadFromItsTailOffTheMainThread)
{
    // An invalid byte and a long history do not hide the newest lines.
    QByteArray log = pluginLine(3600, "cfg: watch=1 out=/p/out onlyNew=1") + "\xff\xfe broken\n";
    // The padding pushes the "cfg:" line at the top more than 600 KiB away from the end, outside
    // the part that is read.
    while (log.size() < 600 * 1024)
        log += pluginLine(3000, "exported IMG_0001.jpg to the output folder");
    // Invalid bytes stand both in a line of their own and inside the newest line, whose stamp must
    // still be readable.
    log += pluginLine(200, "START watch=/p/out") + "\xc3 bad byte\n" + pluginLine(10, "exported \xff.jpg");
    writePluginLog(log);
    // Must be set before make(), because creation already asks for the log read; held back, it
    // leaves the text at its initial value.
    holdJobs = true;
    auto e = make();
    EXPECT_EQ(e->health().pluginText, QStringLiteral("ยังไม่ตรวจ")) << "not read on the main thread";
    runJobs();
    EXPECT_EQ(e->health().plugin, State::ok);
    EXPECT_EQ(e->health().pluginText, QStringLiteral("กำลังเฝ้า · ล่าสุด 10 วิที่แล้ว"));
    EXPECT_EQ(e->health().pluginWatching, true);
    EXPECT_EQ(e->health().pluginOut, QString()) << "the configuration line lies before the part read";
}

TEST_F(SyncEngineHealthTest, APluginCanBeAtWorkOnlyWhenCarriedOrInstalled)
{
    auto e = make();
    EXPECT_FALSE(e->health().pluginPossible) << "this build carries none and none is installed";
    // An installed plug-in is recognised by its folder alone; an empty one is enough.
    QDir().mkpath(home.paths().installedPlugin());
    e->checkLocalHealth();
    settle();
    EXPECT_TRUE(e->health().pluginPossible);

    const QString carried = home.path() + QStringLiteral("/share/Vorbel Auto Export.lrplugin");
    QDir().mkpath(carried);
    // The home "/other" has nothing installed, so the first answer rests on the carried folder
    // alone, and the second, with a carried path that does not exist, is false.
    EXPECT_TRUE(PluginHealth::possible(AppPaths::underHome(home.path() + QStringLiteral("/other"), carried)));
    EXPECT_FALSE(PluginHealth::possible(AppPaths::underHome(home.path() + QStringLiteral("/other"),
                                                            home.path() + QStringLiteral("/missing"))));
}

TEST_F(SyncEngineHealthTest, LocalChecksDuringACheckFoldIntoOneMore)
{
    holdJobs = true;
    auto e = make();
    ASSERT_EQ(jobs.size(), 2u); // the log read and the local check of creation
    e->checkLocalHealth();
    e->checkLocalHealth();
    EXPECT_EQ(jobs.size(), 2u);
    // The local check was queued last, so it is taken from the back and the log read stays in
    // front.
    auto check = std::move(jobs.back());
    jobs.pop_back();
    check();
    settle();
    // The held log read plus one new check make two; the two requests made meanwhile did not queue
    // one each.
    EXPECT_EQ(jobs.size(), 2u) << "exactly one more check follows";
}

TEST_F(SyncEngineHealthTest, PluginMismatch)
{
    const struct {
        QStringList folders;
        bool mismatch;
    } cases[] = {
        {{QStringLiteral("/a/b")}, false},
        {{QStringLiteral("/x"), QStringLiteral("/A/b/C/")}, false},
        {{QStringLiteral("/a/b/c/d")}, true},
        {{QStringLiteral("/")}, false},
    };
    // The plug-in exports to /a/b/c. Sending from /a/b or / covers it, and /A/b/C/ matches despite
    // its case and trailing slash. /a/b/c/d lies below the export folder and would miss its
    // photos, so that is a mismatch.
    writePluginLog(pluginLine(10, "cfg: watch=1 out=/a/b/c onlyNew=1"));
    for (const auto& c : cases) {
        settings.setValue(QStringLiteral("folders"), c.folders);
        auto e = make();
        ASSERT_EQ(e->health().pluginOut, QStringLiteral("/a/b/c"));
        EXPECT_EQ(e->pluginMismatch(), c.mismatch) << c.folders.join(',').toStdString();
    }
    // Without a known export folder there is nothing to compare, so no mismatch is reported.
    writePluginLog(pluginLine(10, "cfg: watch=1"));
    EXPECT_FALSE(make()->pluginMismatch());
}

TEST_F(SyncEngineHealthTest, WebCheckSetsNetworkAndWebLights)
{
    auto e = make();
    EXPECT_TRUE(probes.empty()) << "no web side, no check";
    FakeWebPassing web;
    e->setWeb(&web);
    e->checkHealth(true);
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0].url, e->webURL());
    EXPECT_TRUE(web.healthCalls.empty()) << "the web side is asked after the probe";

    // The first field is the web side's response time. Without one the text says only that the web
    // answered; with 45, as in the second round, it shows the milliseconds.
    answer(web, 120, WebHealth{std::nullopt, true, QStringLiteral("1.2 GB"), 1.2e9});
    EXPECT_EQ(e->health().net, State::ok);
    EXPECT_EQ(e->health().netText, QStringLiteral("ออนไลน์ · 120 ms"));
    EXPECT_EQ(e->health().netMs, 120);
    EXPECT_EQ(e->health().cloud, State::ok);
    EXPECT_EQ(e->health().cloudText, QStringLiteral("เว็บตอบ แล้ว"));
    EXPECT_EQ(e->storageText(), QStringLiteral("1.2 GB"));
    EXPECT_EQ(e->storageBytes(), 1.2e9);

    now = now.addSecs(120);
    e->checkHealth(true);
    // The probe fails while the web side answers, which shows that the two lights are set
    // independently.
    answer(web, std::nullopt, WebHealth{45, true, QString(), std::nullopt});
    EXPECT_EQ(e->health().net, State::bad);
    EXPECT_EQ(e->health().netText, QStringLiteral("ออฟไลน์"));
    EXPECT_EQ(e->health().netMs, std::nullopt);
    EXPECT_EQ(e->health().cloudText, QStringLiteral("เว็บตอบ 45 ms"));
    EXPECT_EQ(e->health().cloudMs, 45);
    EXPECT_EQ(e->storageText(), QStringLiteral("1.2 GB")) << "an empty storage text keeps the last one";
}

TEST_F(SyncEngineHealthTest, OverlappingWebChecksAreDropped)
{
    auto e = make();
    FakeWebPassing web;
    e->setWeb(&web);
    e->checkHealth(true);
    e->checkHealth(true);
    EXPECT_EQ(probes.size(), 1u);
    // answer() takes the first probe off the list, so the single probe counted below is a new one:
    // a check is accepted again once the previous one has ended.
    answer(web, 10, WebHealth{10, true, std::nullopt, std::nullopt});
    e->checkHealth(true);
    EXPECT_EQ(probes.size(), 1u);
}

TEST_F(SyncEngineHealthTest, BadChecksAreCountedUntilAGoodOne)
{
    auto e = make();
    FakeWebPassing web;
    e->setWeb(&web);
    // Three bad checks come at 12:00, 12:01 and 12:02; the start of the bad run must remain the
    // first of them.
    const QDateTime first = now;
    for (int i = 0; i < 3; ++i) {
        e->checkHealth(true);
        answer(web, 30, WebHealth{std::nullopt, false, std::nullopt, std::nullopt});
        now = now.addSecs(60);
    }
    EXPECT_EQ(e->health().cloud, State::bad);
    EXPECT_EQ(e->health().cloudText, QStringLiteral("เชื่อมต่อเว็บ Vorbel ไม่ได้"));
    EXPECT_EQ(e->connBadChecks(), 3);
    EXPECT_EQ(e->connBadSince(), first);

    e->checkHealth(true);
    answer(web, 30, WebHealth{20, true, std::nullopt, std::nullopt});
    EXPECT_EQ(e->connBadChecks(), 0);
    EXPECT_EQ(e->connBadSince(), std::nullopt);
}

// A web side that asked nothing (no studio key) reports no failure: the
// light stays unchecked and no bad check is counted. When the studio answers,
// the web lights look again at once, however recent the last check, and
// once more after a check under way, which may have asked too early.
TEST_F(SyncEngineHealthTest, NothingAskedIsNoFailureAndAnAnswerIsLookedAtAtOnce)
{
    auto e = make();
    FakeWebPassing web;
    e->setWeb(&web);
    for (int i = 0; i < 2; ++i) {
        e->checkHealth(true);
        // The last field, false, says that the web side asked nothing. The network light is still
        // set from the probe.
        answer(web, 30, WebHealth{std::nullopt, false, std::nullopt, std::nullopt, false});
        now = now.addSecs(60);
    }
    EXPECT_EQ(e->health().net, State::ok);
    EXPECT_EQ(e->health().cloud, State::unknown);
    EXPECT_EQ(e->health().cloudText, QStringLiteral("ยังไม่ตรวจ"));
    EXPECT_EQ(e->connBadChecks(), 0);
    EXPECT_EQ(e->connBadSince(), std::nullopt);

    e->checkHealth(true);
    answer(web, 30, WebHealth{std::nullopt, false, std::nullopt, std::nullopt});
    ASSERT_EQ(e->health().cloud, State::bad);
    e->healthTick();
    EXPECT_TRUE(probes.empty()) << "the timer waits out the web side's interval";
    // No time has passed since the failed check, so the same moment at which the timer starts
    // nothing shows that this call does not wait for the interval.
    e->webAnswered();
    answer(web, 30, WebHealth{40, true, std::nullopt, std::nullopt});
    EXPECT_EQ(e->health().cloud, State::ok);
    EXPECT_EQ(e->connBadChecks(), 0);

    now = now.addSecs(10);
    e->checkHealth(true);
    // A check is already waiting for its probe, so no second probe appears yet; the request is
    // remembered until that check ends.
    e->webAnswered();
    ASSERT_EQ(probes.size(), 1u);
    // Ending the check with a failure turns the light bad and at once starts the remembered one,
    // whose probe the next answer() uses.
    answer(web, 30, WebHealth{std::nullopt, false, std::nullopt, std::nullopt});
    EXPECT_EQ(e->health().cloud, State::bad);
    answer(web, 30, WebHealth{40, true, std::nullopt, std::nullopt});
    EXPECT_EQ(e->health().cloud, State::ok);
    EXPECT_TRUE(probes.empty());
}

TEST_F(SyncEngineHealthTest, HealthTimerRunsEveryOtherFiringWithTheDefaultInterval)
{
    auto e = make();
    FakeWebPassing web;
    web.pending = 6;
    e->setWeb(&web);
    e->checkHealth(true);
    answer(web, 10, WebHealth{10, true, std::nullopt, std::nullopt});
    int checks = 0;
    // Four firings 30 s apart cover two minutes, and two of them may start a check. Each check is
    // answered straight away, so none is dropped for overlapping another.
    for (int i = 0; i < 4; ++i) {
        now = now.addSecs(30);
        e->healthTick();
        if (!probes.empty()) {
            ++checks;
            answer(web, 10, WebHealth{10, true, std::nullopt, std::nullopt});
        }
    }
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(e->pending(), 6) << "the timer keeps the count while the loop is stopped";
}
