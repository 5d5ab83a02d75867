/*
 * Exercises a WebRuntime against a fake studio answering over loopback HTTP, and checks what it
 * stores, logs, signals and sends. Settings, key storage and scripted answers are prepared first
 * where a test needs them before construction. make() then builds the runtime, tick() drives its
 * scheduled work, and pass() runs an upload pass. Time is the value in now, moved by hand, so an
 * interval can be checked on both sides of its limit without waiting. Work that finishes later is
 * waited for before its result is read.
 */
#include "WebRuntimeFixture.h"

#include "web/HeaderPluginVersion.h"
#include "web/StudioNotifications.h"
#include "web/WebEventList.h"

#include <QSignalSpy>
#include <QTcpServer>

#include <algorithm>

namespace {

// A loopback address where nothing listens.
QUrl closedBase()
{
    // Listening without a port number makes the system pick a free one. The server is destroyed on
    // return, which closes that port again, so a connection to the returned address finds no
    // listener.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(s.serverPort()));
}

// An event list that counts how often it hears that the studio answers again.
class AnsweredList : public QObject, public WebEventList {
public:
    // The list knows no events and shows no details, so the overrides are there only to satisfy
    // the interface. studioAnswered() alone changes anything.
    std::optional<EventMeta> meta(const QString&) const override { return std::nullopt; }
    void storeMeta(const EventMeta&) override {}
    void setCreated(const EventMeta&) override {}
    void notify(const QString&) override {}
    bool detailsVisible() const override { return false; }
    void studioAnswered() override { ++answered; }
    // Counts calls rather than keeping a flag, so an announcement made twice for one recovery
    // would show up as an extra one.
    int answered = 0;
};

} // namespace

// Builds the runtime twice on the same settings, a day apart, with no tick in between. What the
// second one knows can therefore come only from the stored cut-off and the stored record.
TEST_F(WebRuntimeTest, ConstructionReadsTheSavedRecordAndKeepsTheFirstKeepFromDate)
{
    make();
    EXPECT_FALSE(runtime->studio());
    EXPECT_FALSE(runtime->codeOK());
    EXPECT_EQ(runtime->webGeneration(), WebGeneration::unknown);
    // Without a stored cut-off the start of today is stored, so that photos
    // waiting since today survive a restart tomorrow.
    const QDateTime today = now.date().startOfDay();
    EXPECT_EQ(runtime->keepFrom(), today);
    EXPECT_EQ(settings.date(QStringLiteral("webKeepFrom")), today);
    // The first runtime goes before the clock moves, so its in-memory date cannot help the second.
    runtime.reset();

    now = now.addDays(1);
    StudioInfo saved;
    saved.name = QStringLiteral("Saved");
    saved.status = StudioStatus::active;
    // No studio answer is involved here: an active record in the settings is enough for codeOK()
    // right after construction, where the first build without one gave false.
    saved.save(settings);
    make();
    EXPECT_EQ(runtime->keepFrom(), today);
    EXPECT_EQ(runtime->studio(), saved);
    EXPECT_TRUE(runtime->codeOK());
    EXPECT_EQ(requests("*", "**"), 0); // building sends nothing
}

TEST_F(WebRuntimeTest, KeepFromOfAnotherTypeIsReplacedByTheStartOfToday)
{
    // The value reads like a date but is stored as text. It must not be taken as the cut-off, and
    // the stored value itself is replaced, not just ignored.
    settings.setValue(QStringLiteral("webKeepFrom"), QStringLiteral("2026-01-01"));
    make();
    EXPECT_EQ(runtime->keepFrom(), now.date().startOfDay());
    EXPECT_EQ(settings.date(QStringLiteral("webKeepFrom")), now.date().startOfDay());
}

TEST_F(WebRuntimeTest, TickReadsTheStudioRecordOnItsScheduleAndConfirmsTheKey)
{
    make();
    // Connected after make(), so it counts changes from the first tick on and nothing from
    // construction.
    QSignalSpy studioChanged(runtime.get(), &WebRuntime::studioChanged);
    tick();
    ASSERT_TRUE(runtime->studio());
    EXPECT_TRUE(runtime->codeOK());
    EXPECT_EQ(runtime->webGeneration(), WebGeneration::new_);
    EXPECT_EQ(StudioInfo::load(settings), runtime->studio());
    EXPECT_TRUE(logged(QStringLiteral("สตูดิโอ: ")));
    EXPECT_EQ(studioChanged.count(), 1);
    EXPECT_EQ(requests("GET", "me"), 1);
    EXPECT_EQ(requests("GET", "trash"), 1); // usable now: the deleted-jobs list is read
    EXPECT_EQ(settings.string(DeviceIdentity::registeredKey), runtime->device().id);

    // A photo waits: not idle, so the next read comes after 300 s.
    photo(QStringLiteral("Wedding"), QStringLiteral("a.jpg"));
    // The clock has not moved since the first read. This tick picks up the waiting photo and
    // leaves the record alone, so the 300 s still run from the first tick.
    tick();
    ASSERT_EQ(runtime->snapshot().pending, 1);
    EXPECT_EQ(engine->pending(), 1);
    // Both sides of the limit: at 299 s the count of reads stays 1, and one second later, at
    // exactly 300 s, the second read goes out.
    now = now.addSecs(299);
    tick();
    EXPECT_EQ(requests("GET", "me"), 1);
    now = now.addSecs(1);
    tick();
    EXPECT_EQ(requests("GET", "me"), 2);
    EXPECT_EQ(engine->log().filter(QStringLiteral("สตูดิโอ: ")).size(), 1); // the status did not change
}

TEST_F(WebRuntimeTest, EmptyKeySlotWithdrawsTheCodeAndGatesWithNoKey)
{
    // An active saved record alone makes codeOK() true at construction. It is stored here so that
    // the tick has something to withdraw when it finds the key slot empty.
    StudioInfo saved;
    saved.status = StudioStatus::active;
    saved.save(settings);
    removeKey();
    make();
    tick();
    EXPECT_FALSE(runtime->codeOK());
    EXPECT_EQ(runtime->snapshot().state, UploaderState::noKey);
    EXPECT_EQ(requests("GET", "me"), 0);
    EXPECT_EQ(requests("GET", "trash"), 0);
    EXPECT_EQ(runtime->desiredGate(), UploaderState::noKey);
}

TEST_F(WebRuntimeTest, RefusedKeyIsLoggedOnceAndGatesPasses)
{
    storeKey(QStringLiteral("wrongkey0000000000000001"));
    make();
    QSignalSpy badKeyChanges(runtime.get(), &WebRuntime::badKeyChanged);
    QSignalSpy codeChanges(runtime.get(), &WebRuntime::codeOKChanged);
    tick();
    EXPECT_TRUE(runtime->badKey());
    EXPECT_FALSE(runtime->codeOK());
    // A refusal is still an answer from the web, so it settles the generation even though the key
    // is bad.
    EXPECT_EQ(runtime->webGeneration(), WebGeneration::new_);
    EXPECT_EQ(runtime->desiredGate(), UploaderState::badKey);
    photo(QStringLiteral("Wedding"), QStringLiteral("a.jpg"));
    pass();
    EXPECT_EQ(runtime->snapshot().state, UploaderState::badKey);
    // The gate stops the pass before any photo is sent, not after a refused upload.
    EXPECT_EQ(requests("PUT", "**"), 0);

    // The same key is not asked about again before 900 s.
    now = now.addSecs(899);
    tick();
    EXPECT_EQ(requests("GET", "me"), 1);
    EXPECT_EQ(engine->log().filter(ApiCodes::thai(ApiCode::unauthorized)).size(), 1);

    // A new key is read at once and confirmed.
    storeKey(studio.studioKey);
    // The new key was put into storage behind the key store's back, so the remembered one must be
    // dropped for it to be seen. The clock still stands at 899 s, which shows that the read comes
    // from the changed key and not from the 900 s running out.
    runtime->keyStore().forgetMemory();
    tick();
    EXPECT_EQ(requests("GET", "me"), 2);
    EXPECT_FALSE(runtime->badKey());
    EXPECT_TRUE(runtime->codeOK());
    // Refused, then confirmed: one change each way; codeOK was false from the start.
    EXPECT_EQ(badKeyChanges.count(), 2);
    EXPECT_EQ(codeChanges.count(), 1);
}

TEST_F(WebRuntimeTest, FailedStudioReadTellsCaptivePortalFromNoNetwork)
{
    // The back end is unreachable; the probe page decides what is wrong.
    settings.setValue(QStringLiteral("webURL"), closedBase().toString());
    // Keys are kept per origin. Without an entry under the closed address the runtime would have
    // no key there, and the test would show a missing key instead of a failed read.
    storage.visibleOrigin = settings.string(QStringLiteral("webURL")).value();
    storage.storageByOrigin[storage.visibleOrigin][StudioKeyStore::slot] = studio.studioKey;
    make();
    QSignalSpy netChanges(runtime.get(), &WebRuntime::netIssueChanged);

    tick(); // the probe answers "Success": the open internet works, the web does not
    EXPECT_FALSE(runtime->netIssue());
    EXPECT_EQ(requests("GET", "/hotspot-detect.html"), 1);
    // A key is in storage, but no answer has confirmed it. With no network issue to report, the
    // gate falls back to noKey.
    EXPECT_EQ(runtime->desiredGate(), UploaderState::noKey);

    // A login page answers the probe: a captive portal. The cached answer
    // serves for 60 s.
    studio.script("GET", "/hotspot-detect.html", FakeHttpReply::text(200, "<html>Login</html>"), -1);
    runtime->wantStudioRead();
    now = now.addSecs(59);
    tick();
    EXPECT_FALSE(runtime->netIssue());
    EXPECT_EQ(requests("GET", "/hotspot-detect.html"), 1);
    // Now 59 + 15 = 74 s after the first probe, so the cached "Success" has expired and the login
    // page is seen.
    now = now.addSecs(15);
    runtime->wantStudioRead();
    tick();
    EXPECT_EQ(runtime->netIssue(), UploaderState::captive);
    EXPECT_EQ(runtime->desiredGate(), UploaderState::captive);

    // Nothing answers the probe either: offline.
    studio.clearScripts();
    studio.script("GET", "/hotspot-detect.html", FakeHttpReply::dropped(), -1);
    testsupport::await(runtime->networkChanged()); // forgets the cached probe, reads at once
    EXPECT_EQ(runtime->netIssue(), UploaderState::offline);
    EXPECT_EQ(netChanges.count(), 2); // captive, then offline; the repeated "none" is no change
}

// The cloud light says what the studio answered. Without a key nothing is
// asked and nothing is said to fail; the light clears at the studio's first
// answer (the typed key's check, or the first read that gets through after
// failures) rather than at the next health check, and the event list hears
// of it at the same moment. The clocks stand still throughout.
TEST_F(WebRuntimeTest, TheCloudLightFollowsTheStudiosAnswers)
{
    using State = Health::State;
    removeKey();
    make();
    AnsweredList list;
    runtime->setCloud(&list);

    engine->checkHealth(true);
    // The check finishes later. Waiting for its network result first means the cloud state below
    // is read after the check has reported, not before it ran.
    ASSERT_TRUE(testsupport::waitUntil([&] { return engine->health().net == State::ok; }));
    EXPECT_EQ(requests("GET", "me"), 0);
    EXPECT_EQ(engine->health().cloud, State::unknown);
    EXPECT_EQ(engine->health().cloudText, QStringLiteral("ยังไม่ตรวจ"));
    EXPECT_EQ(engine->connBadChecks(), 0);

    ASSERT_TRUE(testsupport::await(runtime->submitCode(studio.studioKey)).ok());
    EXPECT_TRUE(testsupport::waitUntil([&] { return engine->health().cloud == State::ok; }));
    // The typed key's check counts as the studio's first answer, with no tick needed.
    EXPECT_EQ(list.answered, 1);

    // The studio falls silent: the light shows it at the next check...
    studio.script("GET", "me", FakeStudio::error(500, "server_error"), -1);
    runtime->wantStudioRead();
    now = now.addSecs(15);
    tick();
    engine->checkHealth(true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return engine->health().cloud == State::bad; }));
    // ...and clears with the first read it answers.
    studio.clearScripts();
    runtime->wantStudioRead();
    now = now.addSecs(15);
    tick();
    // No checkHealth() call comes before this wait: the answered read itself has to clear the
    // light.
    EXPECT_TRUE(testsupport::waitUntil([&] { return engine->health().cloud == State::ok; }));
    EXPECT_EQ(engine->connBadChecks(), 0);
    EXPECT_EQ(list.answered, 2);

    // An answer after answers is no news.
    runtime->wantStudioRead();
    now = now.addSecs(15);
    tick();
    // Four reads: the typed key's check and one for each of the three ticks. The health checks
    // added none.
    EXPECT_EQ(requests("GET", "me"), 4);
    EXPECT_EQ(list.answered, 2);
}

TEST_F(WebRuntimeTest, ProbeCarriesNothingOfOurs)
{
    // The closed address makes the studio read fail, which is what sends the probe out. The key is
    // stored as well, so that there is something that could leak into it.
    settings.setValue(QStringLiteral("webURL"), closedBase().toString());
    storage.visibleOrigin = settings.string(QStringLiteral("webURL")).value();
    storage.storageByOrigin[storage.visibleOrigin][StudioKeyStore::slot] = studio.studioKey;
    make();
    tick();
    const QList<FakeHttpRequest> probes = studio.received("GET", "/hotspot-detect.html");
    ASSERT_EQ(probes.size(), 1);
    // The "x-" prefix covers the key header and the device headers sent to the studio, without
    // naming each one. The address is checked separately below, since a key could also travel
    // there.
    for (const QByteArray& name : probes.first().headers.keys()) {
        EXPECT_FALSE(name.startsWith("x-")) << name.constData();
        EXPECT_NE(name, "cookie");
        EXPECT_NE(name, "authorization");
    }
    EXPECT_FALSE(probes.first().target.contains(studio.studioKey.toLatin1()));
}

TEST_F(WebRuntimeTest, ProbeAddressIsASettingWithTheUsualDefault)
{
    EXPECT_EQ(WebRuntimeEnv::probeAddress(settings), WebAPIConfig::defaultCaptiveProbe());
    settings.setValue(WebRuntimeEnv::captiveProbeKey, QStringLiteral("http://probe.example/ok.html"));
    EXPECT_EQ(WebRuntimeEnv::probeAddress(settings), QUrl(QStringLiteral("http://probe.example/ok.html")));
    // Only a plain http address without a user name or password is taken; anything else falls back
    // to the default. A login page can stand in for an http answer, whereas over https it would
    // fail the certificate check.
    for (const char* refused : {"https://probe.example/", "ftp://probe.example/", "http://user:pw@probe.example/", "not a url"}) {
        settings.setValue(WebRuntimeEnv::captiveProbeKey, QString::fromLatin1(refused));
        EXPECT_EQ(WebRuntimeEnv::probeAddress(settings), WebAPIConfig::defaultCaptiveProbe()) << refused;
    }
}

TEST_F(WebRuntimeTest, NewWebAddressTakesTheKeyAndRequestsAtOnce)
{
    make();
    tick();
    ASSERT_EQ(requests("GET", "me"), 1);

    FakeStudio other;
    other.studioKey = QStringLiteral("otherstudio0000000000002");
    const QString otherOrigin = other.base().toString();
    // The second studio's key is stored under its own origin and differs from the first one's, so
    // a request carrying the wrong key can be told apart.
    storage.storageByOrigin[otherOrigin][StudioKeyStore::slot] = other.studioKey;
    storage.visibleOrigin = otherOrigin;
    // No tick follows: changing the address has to start the read by itself.
    engine->setWebURL(otherOrigin);
    testsupport::waitUntil([&] { return !other.received("GET", "me").isEmpty(); });
    // The result of the wait is not checked there. This assertion catches both a read that never
    // came and one made twice.
    ASSERT_EQ(other.received("GET", "me").size(), 1);
    EXPECT_EQ(other.received("GET", "me").first().header("x-admin-key"), other.studioKey.toLatin1());
    EXPECT_EQ(requests("GET", "me"), 1);
    EXPECT_EQ(runtime->api().config().base, other.base());

    // Photos follow, with the new address's own key only.
    photo(QStringLiteral("Wedding"), QStringLiteral("a.jpg"));
    EXPECT_EQ(pass().uploaded, 1);
    ASSERT_EQ(other.received("PUT", "events/*/upload/**").size(), 2); // the photo and its thumbnail
    for (const FakeHttpRequest& r : other.requests)
        EXPECT_EQ(r.header("x-admin-key"), other.studioKey.toLatin1()) << r.rawPath.toStdString();
}

TEST_F(WebRuntimeTest, PassSendsPhotoAndThumbnailAndDigestsTheResult)
{
    make();
    tick();
    photo(QStringLiteral("Wedding"), QStringLiteral("a.jpg"));
    // Signals are collected with their flag, so that one job announced twice, or as already
    // existing, would be noticed.
    std::vector<std::pair<EventMeta, bool>> jobs;
    QObject::connect(runtime.get(), &WebRuntime::jobLearned,
                     [&jobs](const EventMeta& m, bool created) { jobs.emplace_back(m, created); });
    const WebPassSummary s = pass();
    EXPECT_EQ(s.uploaded, 1);
    EXPECT_TRUE(s.error.isEmpty());
    const FakeStudio::Event* event = studio.eventForFolder(QStringLiteral("Wedding"));
    ASSERT_TRUE(event);
    EXPECT_TRUE(event->photos.contains(QStringLiteral("a.jpg")));
    EXPECT_TRUE(event->thumbs.contains(QStringLiteral("a.jpg")));
    ASSERT_EQ(jobs.size(), 1u);
    // The flag is true because the studio had no event for this folder until the pass made one.
    EXPECT_TRUE(jobs.front().second);
    EXPECT_EQ(jobs.front().first.folder, QStringLiteral("Wedding"));
    EXPECT_FALSE(logged(QStringLiteral("⬆ ส่งแล้ว"))); // the controller words the count itself
}

TEST_F(WebRuntimeTest, ARunningPassReachesTheSnapshotBeforeItEnds)
{
    make();
    tick();
    photo(QStringLiteral("Wedding"), QStringLiteral("a.jpg"));
    photo(QStringLiteral("Wedding"), QStringLiteral("b.jpg"));
    QSignalSpy notices(&runtime->notices(), &StudioNotifications::posted);
    // Doubles as the end marker: while it is empty the pass is still running, and only snapshots
    // from that time are collected below.
    std::optional<WebPassSummary> summary;
    std::vector<UploaderSnapshot> seen;
    QObject::connect(runtime.get(), &WebRuntime::snapshotChanged, [&] {
        if (!summary)
            seen.push_back(runtime->snapshot());
    });
    runtime->runPass({home.paths().vorbelOut()}, 1, 1, false, {}, [&summary](WebPassSummary s) { summary = s; });
    ASSERT_TRUE(testsupport::waitUntil([&summary] { return summary.has_value(); }, std::chrono::seconds(30)));
    EXPECT_EQ(summary->uploaded, 2);
    // A running state together with a last success means that a photo had gone through while the
    // pass was still at work. Two photos are queued so that there is such a moment between them.
    const bool sendingShown = std::any_of(seen.begin(), seen.end(), [](const UploaderSnapshot& s) {
        return s.state == UploaderState::running && s.lastSuccessAt.has_value();
    });
    EXPECT_TRUE(sendingShown);
    EXPECT_GE(notices.count(), 1);
    EXPECT_EQ(runtime->snapshot().state, UploaderState::idle);
}

TEST_F(WebRuntimeTest, PassThatFindsTheOpenInternetWorkingBacksOffAndSaysSoOnce)
{
    make();
    tick();
    photo(QStringLiteral("Wedding"), QStringLiteral("a.jpg"));
    // Only the event requests are dropped. The probe page on the same fake server still answers
    // "Success", which is how the pass can tell that the internet works and the web does not.
    studio.script("*", "events**", FakeHttpReply::dropped(), -1);
    pass();
    EXPECT_EQ(runtime->snapshot().state, UploaderState::backoff);
    EXPECT_EQ(runtime->passGate().lastState(), UploaderState::backoff);
    const QString line = QStringLiteral("· เน็ตออกได้ปกติ (127.0.0.1 ตอบ Success)");
    EXPECT_TRUE(logged(line));
    // The second pass runs 400 s later and meets the same failure, yet the line about the working
    // internet is not written again.
    now = now.addSecs(400);
    pass(true);
    EXPECT_EQ(engine->log().filter(line).size(), 1);
}

TEST_F(WebRuntimeTest, MachineStaysAwakeWhilePhotosWait)
{
    make();
    settings.setValue(QStringLiteral("enabled"), true);
    engine->start();
    UploaderSnapshot s;
    s.pending = 12;
    s.state = UploaderState::offline;
    // One second short of an hour, so the first step still holds the machine awake. The next step,
    // a second later, reaches 3600 s and lets go although 12 photos still wait.
    s.stuckSince = now.addSecs(-3599);
    runtime->setSnapshot(s);
    runtime->powerStep(now);
    EXPECT_TRUE(power->isHeld());
    EXPECT_EQ(power->lastReason, QStringLiteral("รอส่ง 12 รูป"));
    runtime->powerStep(now.addSecs(1));
    EXPECT_FALSE(power->isHeld()); // stuck for an hour

    s.stuckSince.reset();
    // The 12 photos still wait and are no longer stuck, but a paused uploader gives no reason to
    // stay awake.
    s.state = UploaderState::paused;
    runtime->setSnapshot(s);
    runtime->powerStep(now);
    EXPECT_FALSE(power->isHeld());
    s.lastSuccessAt = now.addSecs(-119);
    // Nothing waits now and the state is still paused, so the success 119 s ago is the only thing
    // left that can hold the machine awake.
    s.pending = 0;
    runtime->setSnapshot(s);
    runtime->powerStep(now);
    EXPECT_TRUE(power->isHeld()); // a success less than 120 s ago
    engine->stop();
}

TEST(WebRuntimeStorage, StorageLine)
{
    // Units are binary although the text says MB and GB. 1.5 and 1.0 GB keep one decimal, while 12
    // and 25 GB have none.
    const qint64 MiB = 1048576, GiB = 1073741824;
    EXPECT_EQ(WebRuntime::storageLine(500 * MiB, 25 * GiB, false), QStringLiteral("500 MB / 25 GB"));
    EXPECT_EQ(WebRuntime::storageLine(GiB + GiB / 2, 25 * GiB, false), QStringLiteral("1.5 GB / 25 GB"));
    EXPECT_EQ(WebRuntime::storageLine(12 * GiB, std::nullopt, true), QStringLiteral("ใช้ 12 GB · ไม่จำกัด"));
    // The unit is chosen from the exact byte count before rounding: one byte below 1 GB is still
    // shown in MB, where 1023.999 rounds up to 1024. With no limit and the last argument false,
    // only the used amount is shown.
    EXPECT_EQ(WebRuntime::storageLine(GiB - 1, std::nullopt, false), QStringLiteral("1024 MB"));
    EXPECT_EQ(WebRuntime::storageLine(GiB, std::nullopt, false), QStringLiteral("1.0 GB"));
}

TEST_F(WebRuntimeTest, HealthGivesTheStudioReadAndStorage)
{
    make();
    QSignalSpy storageChanges(runtime.get(), &WebRuntime::storageChanged);
    tick();
    std::optional<WebHealth> h;
    runtime->health([&h](WebHealth w) { h = w; });
    ASSERT_TRUE(testsupport::waitUntil([&h] { return h.has_value(); }));
    EXPECT_TRUE(h->apiOK);
    EXPECT_TRUE(h->apiMs.has_value());
    ASSERT_TRUE(h->storageText);
    EXPECT_TRUE(h->storageText->endsWith(QStringLiteral(" / 25 GB"))) << qPrintable(*h->storageText);
    EXPECT_EQ(storageChanges.count(), 1);
    EXPECT_EQ(runtime->storageText(), h->storageText);
    EXPECT_EQ(runtime->storageBytes(), h->storageBytes);

    // With another instance marked as running, the answer has no response time for the studio, but
    // the storage text is still given.
    runtime->standing().setOtherInstance(true);
    // Emptied first, as the wait below would otherwise end at once on the first answer.
    h.reset();
    runtime->health([&h](WebHealth w) { h = w; });
    ASSERT_TRUE(testsupport::waitUntil([&h] { return h.has_value(); }));
    EXPECT_FALSE(h->apiMs);
    EXPECT_TRUE(h->storageText);
}

TEST(HeaderPluginVersionTest, ReadsThePlugInFolderAtMostOnceAMinute)
{
    testsupport::TempHome home;
    const QString dir = home.path() + QStringLiteral("/plugin.lrplugin");
    home.write(QStringLiteral("plugin.lrplugin/VorbelVersion.lua"), "return \"1.2.3\"\n");
    QDateTime t(QDate(2026, 3, 4), QTime(10, 0, 0), Qt::UTC);
    // The clock is passed in by reference, so moving t moves the time the reader sees.
    HeaderPluginVersion version(dir, [&t] { return t; });
    EXPECT_EQ(version.get(), QStringLiteral("1.2.3"));
    // With the folder gone, a fresh read can only give nothing. A version that still comes back
    // must be the remembered one.
    QDir(dir).removeRecursively();
    // Exactly 60 s after the first read the remembered value still serves; only at 61 s is the
    // folder looked at again.
    t = t.addSecs(60);
    EXPECT_EQ(version.get(), QStringLiteral("1.2.3")); // not yet read again
    t = t.addSecs(1);
    EXPECT_EQ(version.get(), std::nullopt);
}
