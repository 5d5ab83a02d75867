/*
 * Drives an AlertCenter through simulated time and checks what it publishes: active kinds,
 * notifications, sounds, log lines and signals. The fixture's environment callbacks read its own
 * clock and engine view, so a test changes those members and calls tick to make the centre
 * evaluate them. Effects come back into the notes, log and sound members, or into a recorder where
 * a test sets perform. The static conditions, seenAlive and webConditions are also called directly
 * with fixed times, without a running centre.
 */
#include "FakeSound.h"
#include "TestSupport.h"
#include "platform/SettingsStore.h"
#include "status/AlertCenter.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using K = AlertKind;

struct Note {
    QString title;
    QString body;
    std::optional<QString> sound;
    bool operator==(const Note&) const = default;
};

// An alert centre over a hand-made controller, a clock, a fake sound and
// recorded notifications, log lines and log re-reads.
class AlertCenterTest : public ::testing::Test {
protected:
    // The settings file lives in the temporary home, which is declared first so that its path
    // exists here. The engine starts as running because a stopped one clears the alerts, as
    // AutoSendOffClearsWithoutARecovery shows.
    AlertCenterTest()
        : settings(home.path() + QStringLiteral("/settings.json"))
    {
        engine.running = true;
    }

    // The callbacks capture this rather than copies, so later changes to now and engine reach a
    // centre already made. With autoStart off the tests decide when it evaluates. The centre must
    // not outlive the fixture.
    std::unique_ptr<AlertCenter> make()
    {
        AlertCenterEnv env;
        env.now = [this] { return now; };
        env.engine = [this] { return engine; };
        env.recheckPlugin = [this] { ++rechecks; };
        env.log = [this](const QString& line) { log.append(line); };
        env.notify = [this](const QString& t, const QString& b, const std::optional<QString>& s) {
            notes.push_back({t, b, s});
        };
        env.sound = &sound;
        env.settings = &settings;
        env.autoStart = false;
        return std::make_unique<AlertCenter>(env);
    }

    // Evaluates at `secs` seconds after the start.
    void tick(AlertCenter& c, double secs)
    {
        now = t0.addMSecs(qint64(secs * 1000));
        c.evaluate(now);
    }

    testsupport::TempHome home;
    SettingsStore settings;
    FakeSound sound;
    EngineView engine;
    const QDateTime t0{QDate(2026, 5, 2), QTime(10, 0, 0)};
    QDateTime now = t0;
    std::vector<Note> notes;
    QStringList log;
    int rechecks = 0;
};

const QString upTitle = AlertKinds::title(K::upload);
const QString upFix = AlertKinds::fix(K::upload);

} // namespace

TEST_F(AlertCenterTest, FailingUploadsRingOnceAfterAMinuteThenRepeatWithoutNewLogLines)
{
    auto c = make();
    engine.failingSince = t0;
    // A condition has to be more than 60 s old, so 59 s raises nothing and the next tick, at 69 s,
    // rings.
    tick(*c, 59);
    EXPECT_TRUE(c->active().isEmpty());
    EXPECT_TRUE(notes.empty());

    tick(*c, 69);
    EXPECT_EQ(c->active(), QList<K>{K::upload});
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], (Note{QStringLiteral("VORBEL VI VADI · ") + upTitle, upFix, QStringLiteral("dialog-warning")}));
    EXPECT_EQ(log, QStringList{QStringLiteral("⚠ เตือน: ") + upTitle});
    EXPECT_EQ(sound.played, QStringList{QStringLiteral("dialog-warning")});

    // Three minutes of ticks: a ring about once a minute, one log line.
    for (int s = 79; s <= 249; s += 10)
        tick(*c, s);
    // Rings fall at 69, 129, 189 and 249 s, the first ticks at least 60 s after the ring before:
    // four notes and sounds, with the log line written for the first alone.
    EXPECT_EQ(notes.size(), 4u);
    EXPECT_EQ(sound.played.size(), 4);
    EXPECT_EQ(log.size(), 1);
}

TEST_F(AlertCenterTest, TwoKindsNameTheOthersAndRecoveryIsToldOnce)
{
    auto c = make();
    engine.failingSince = t0;
    engine.diskLowSince = t0;
    tick(*c, 61);
    ASSERT_EQ(notes.size(), 1u);
    // One kind leads the notice and the remaining ones are counted: two active leaves 1 in the
    // body, while the log line names both.
    EXPECT_EQ(notes[0].body, upFix + QStringLiteral(" · และอีก 1 เรื่อง"));
    EXPECT_EQ(log.last(), QStringLiteral("⚠ เตือน: ") + upTitle + QStringLiteral(" · ") + AlertKinds::title(K::disk));

    engine.failingSince.reset();
    engine.diskLowSince.reset();
    tick(*c, 71);
    tick(*c, 81);
    EXPECT_TRUE(c->active().isEmpty());
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[1], (Note{QStringLiteral("VORBEL VI VADI"), QStringLiteral("กลับมาปกติแล้ว"), std::nullopt}));
    EXPECT_EQ(log.count(QStringLiteral("✓ กลับมาปกติแล้ว")), 1);
    EXPECT_EQ(sound.played.last(), QStringLiteral("complete"));
}

// The low-disk notice names Lightroom only in a build that carries its plug-in.
TEST_F(AlertCenterTest, DiskNoticeNamesLightroomOnlyWhenThePluginIsCarried)
{
    const struct {
        const char* name;
        std::function<bool()> carried;
        QString body;
    } cases[] = {
        {"unset", {}, QStringLiteral("เหลือไม่ถึง 2 GB · ลบไฟล์ที่ไม่ใช้หรือย้ายไปดิสก์นอก ไม่งั้น Lightroom จะ export ไม่ได้")},
        {"carried", [] { return true; },
         QStringLiteral("เหลือไม่ถึง 2 GB · ลบไฟล์ที่ไม่ใช้หรือย้ายไปดิสก์นอก ไม่งั้น Lightroom จะ export ไม่ได้")},
        {"not carried", [] { return false; },
         QStringLiteral("เหลือไม่ถึง 2 GB · ลบไฟล์ที่ไม่ใช้หรือย้ายไปดิสก์นอก ไม่งั้นรูปใหม่จะลงเครื่องนี้ไม่ได้")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by the rows, so old notes are dropped; a new centre also starts
        // without a ring behind it, and rings again at 61 s.
        notes.clear();
        auto center = make();
        center->pluginCarried = c.carried;
        engine.diskLowSince = t0;
        tick(*center, 61);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].body, c.body);
        EXPECT_EQ(center->text(K::disk).fix, c.body);
    }
}

TEST_F(AlertCenterTest, SoundOffStillNotifiesSilentlyAndTheSettingIsStored)
{
    settings.setValue(AlertCenter::soundKey, false);
    auto c = make();
    EXPECT_FALSE(c->soundOn());
    engine.failingSince = t0;
    tick(*c, 61);
    // With the sound on this tick would repeat the alarm, 139 s after the first; with it off
    // nothing more comes.
    tick(*c, 200);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].sound, std::nullopt);
    EXPECT_TRUE(sound.played.isEmpty());
    EXPECT_EQ(log.size(), 1);

    QSignalSpy spy(c.get(), &AlertCenter::soundOnChanged);
    c->setSoundOn(true);
    c->setSoundOn(true);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(settings.value(AlertCenter::soundKey), QVariant(true));
}

TEST_F(AlertCenterTest, SoundSettingDefaultsOnWhenAbsentOrNotABoolean)
{
    EXPECT_TRUE(make()->soundOn());
    // A string is not converted to a boolean: it is passed over for the default, on.
    settings.setValue(AlertCenter::soundKey, QStringLiteral("no"));
    EXPECT_TRUE(make()->soundOn());
}

TEST_F(AlertCenterTest, LocalConditions)
{
    struct Case {
        const char* name;
        EngineView e;
        bool seenAlive;
        double pluginAgeSecs; // < 0: no log time
        QList<K> want;
    };
    EngineView cloud1;
    cloud1.connBadChecks = 1;
    cloud1.connBadSince = t0;
    EngineView cloud2 = cloud1;
    cloud2.connBadChecks = 2;
    EngineView watching;
    watching.health.pluginWatching = true;
    EngineView stopped;
    stopped.health.pluginWatching = false;
    // The plug-in rows hinge on the log's age: 300 s raises the alert without an earlier sighting,
    // 1800 s needs seenAlive to be true. A stopped plug-in raises nothing even when it was seen
    // alive.
    const std::vector<Case> cases{
        {"one bad check raises nothing", cloud1, true, -1, {}},
        {"two bad checks raise cloud", cloud2, true, -1, {K::cloud}},
        {"watching, log 5 min old", watching, false, 300, {K::plugin}},
        {"watching, log 30 min old, never seen alive", watching, false, 1800, {}},
        {"watching, log 30 min old, seen alive", watching, true, 1800, {K::plugin}},
        {"stopped by the user", stopped, true, 300, {}},
    };
    for (const Case& c : cases) {
        EngineView e = c.e;
        if (c.pluginAgeSecs >= 0)
            e.health.pluginLast = t0.addSecs(-qint64(c.pluginAgeSecs));
        EXPECT_EQ(AlertCenter::conditions(e, c.seenAlive, t0).keys(), c.want) << c.name;
    }
}

TEST_F(AlertCenterTest, PluginSeenAliveOnlyFromAFreshLogWhileWatching)
{
    Health h;
    // The first argument is the previous answer: with nothing known of the plug-in it is handed
    // back unchanged. A log less than 45 s old turns it true, and pluginWatching false turns it
    // false.
    EXPECT_FALSE(AlertCenter::seenAlive(false, h, t0));
    EXPECT_TRUE(AlertCenter::seenAlive(true, h, t0));
    h.pluginWatching = true;
    h.pluginLast = t0.addSecs(-44);
    EXPECT_TRUE(AlertCenter::seenAlive(false, h, t0));
    h.pluginLast = t0.addSecs(-45);
    EXPECT_FALSE(AlertCenter::seenAlive(false, h, t0));
    h.pluginWatching = false;
    EXPECT_FALSE(AlertCenter::seenAlive(true, h, t0));
}

TEST_F(AlertCenterTest, StalePluginLogIsReadAgainBeforeItRings)
{
    auto c = make();
    engine.health.pluginWatching = true;
    // The log is 30 s old at tick 0, under the 45 s limit, so the plug-in counts as seen. It is 50
    // s old at the next tick, still under the minute an alert needs.
    engine.health.pluginLast = t0.addSecs(-30);
    tick(*c, 0); // seen alive
    tick(*c, 20);
    EXPECT_EQ(rechecks, 0);
    tick(*c, 40); // 70 s quiet: read the log again, ring only on that reading
    EXPECT_EQ(rechecks, 1);
    EXPECT_TRUE(c->active().isEmpty());
    tick(*c, 50); // the log is still as old
    EXPECT_EQ(rechecks, 1);
    EXPECT_EQ(c->active(), QList<K>{K::plugin});
}

TEST_F(AlertCenterTest, DirectRouteIgnoresThePluginWithoutReadingItsLog)
{
    auto c = make();
    c->directRoute = [] { return true; };
    engine.health.pluginWatching = true;
    // At 300 s the log is 305 s old, which would raise the plug-in alert on another route.
    engine.health.pluginLast = t0.addSecs(-5);
    tick(*c, 0);
    tick(*c, 300);
    EXPECT_TRUE(c->active().isEmpty());
    EXPECT_EQ(rechecks, 0);
}

TEST_F(AlertCenterTest, WebConditionsAndTheirTexts)
{
    WebAlertInputs in;
    in.captiveSince = t0.addSecs(-3600);
    in.blockedSince = t0;
    in.deviceSince = t0;
    in.deviceTitle = QStringLiteral("device title");
    in.pending = 12;
    in.stuckSince = t0.addSecs(-330);
    in.pluginSilentSince = t0.addSecs(-1500);
    const auto [conds, texts] = AlertCenter::webConditions(in, t0);
    // captive and studio get a start 61 s back, whether the input began an hour ago or just now,
    // so the machine's more-than-60-s rule is met in the first step.
    EXPECT_EQ(conds.value(K::captive), t0.addSecs(-61));
    EXPECT_EQ(conds.value(K::studio), t0.addSecs(-61));
    // Moving the start by 240 s turns the one-minute rule into more than 300 s for stuck; 540 s
    // makes it more than 600 s for pluginSilent.
    EXPECT_EQ(conds.value(K::stuck), t0.addSecs(-330 + 240));
    EXPECT_EQ(conds.value(K::pluginSilent), t0.addSecs(-1500 + 540));
    EXPECT_EQ(texts.value(K::studio), AlertKinds::text(K::studio));
    EXPECT_EQ(texts.value(K::device), (AlertText{QStringLiteral("device title"), AlertKinds::fix(K::device)}));
    EXPECT_EQ(texts.value(K::stuck).title, QStringLiteral("ส่งรูปไม่ได้มา 5 นาที (รอส่ง 12 รูป)"));
    EXPECT_EQ(texts.value(K::pluginSilent).title, QStringLiteral("Lightroom เงียบมา 25 นาที"));

    struct Case {
        qint64 ago;
        bool tether;
        QString stuckTitle;
        QString silentTitle;
    };
    // Minutes are rounded down, so 599 s reads as 9. stuck gets its count from 5 minutes on and
    // keeps the plain title at 299 s; the tether row swaps in other wording at 600 s.
    const std::vector<Case> titles{
        {299, false, AlertKinds::title(K::stuck), AlertKinds::title(K::pluginSilent)},
        {599, false, QStringLiteral("ส่งรูปไม่ได้มา 9 นาที (รอส่ง 12 รูป)"), AlertKinds::title(K::pluginSilent)},
        {600, true, QStringLiteral("ส่งรูปไม่ได้มา 10 นาที (รอส่ง 12 รูป)"),
         QStringLiteral("มีรูปเข้า Lightroom แต่ปลั๊กอินยังไม่ส่ง")},
    };
    for (const Case& c : titles) {
        WebAlertInputs w;
        w.pending = 12;
        w.stuckSince = t0.addSecs(-c.ago);
        w.pluginSilentSince = t0.addSecs(-c.ago);
        w.pluginSilentTether = c.tether;
        const auto t = AlertCenter::webConditions(w, t0).second;
        EXPECT_EQ(t.value(K::stuck).title, c.stuckTitle) << c.ago;
        EXPECT_EQ(t.value(K::pluginSilent).title, c.silentTitle) << c.ago;
    }
    WebAlertInputs nothingPending;
    nothingPending.stuckSince = t0.addSecs(-1000);
    EXPECT_TRUE(AlertCenter::webConditions(nothingPending, t0).first.isEmpty());
}

TEST_F(AlertCenterTest, WebInputsRingAtOnceAndStuckAfterFiveMinutes)
{
    auto c = make();
    WebAlertInputs in;
    // in is captured by reference, so assigning to it later changes what the centre reads at its
    // next tick.
    c->webInputs = [&in] { return std::optional(in); };
    in.captiveSince = t0;
    tick(*c, 0);
    EXPECT_EQ(c->active(), QList<K>{K::captive});
    EXPECT_EQ(c->detail().value(K::captive), AlertKinds::text(K::captive));

    in = {};
    in.pending = 12;
    in.stuckSince = t0;
    tick(*c, 299);
    EXPECT_TRUE(c->active().isEmpty());
    tick(*c, 330);
    EXPECT_EQ(c->active(), QList<K>{K::stuck});
    EXPECT_EQ(c->text(K::stuck).title, QStringLiteral("ส่งรูปไม่ได้มา 5 นาที (รอส่ง 12 รูป)"));
}

TEST_F(AlertCenterTest, AcknowledgePublishesTheSilence)
{
    auto c = make();
    QSignalSpy spy(c.get(), &AlertCenter::silencedUntilChanged);
    c->acknowledge();
    // The signal comes even when nothing is active, though no silence begins.
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(c->silencedUntil());

    engine.failingSince = t0;
    tick(*c, 61);
    c->acknowledge();
    // The silence ends 600 s after the acknowledgement, at 661 s, so the tick at 200 s falls
    // inside it.
    EXPECT_EQ(c->silencedUntil(), now.addSecs(600));
    EXPECT_TRUE(c->silenced());
    tick(*c, 200);
    EXPECT_EQ(notes.size(), 1u);
}

TEST_F(AlertCenterTest, AutoSendOffClearsWithoutARecovery)
{
    auto c = make();
    engine.failingSince = t0;
    tick(*c, 61);
    engine.running = false;
    tick(*c, 71);
    EXPECT_TRUE(c->active().isEmpty());
    EXPECT_EQ(notes.size(), 1u);
}

TEST_F(AlertCenterTest, ARecorderReplacesTheEffects)
{
    auto c = make();
    std::vector<AlertMachine::Effect> seen;
    // Once perform is set it takes the effects in place of the built-in handling, which is why
    // notes stays empty.
    c->perform = [&seen](const AlertMachine::Effect& e) { seen.push_back(e); };
    engine.failingSince = t0;
    tick(*c, 61);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], AlertMachine::Effect::alarm({K::upload}, true, true));
    EXPECT_TRUE(notes.empty());
}
