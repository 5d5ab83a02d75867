/*
 * Feeds AlertMachine hand-written timelines and compares the effect of each step with the expected
 * one. Times are seconds from t0, turned into dates by at; run keeps one machine through a whole
 * script, so rings, silences and active kinds carry over from step to step. The later tests look
 * at the state an acknowledgement leaves and at the mapping from raw numbers to AlertKind.
 */
#include "status/AlertMachine.h"

#include <gtest/gtest.h>

namespace {

using Effect = AlertMachine::Effect;
using K = AlertKind;

const QDateTime t0(QDate(2026, 5, 2), QTime(10, 0, 0));

QDateTime at(double secs)
{
    return t0.addMSecs(qint64(secs * 1000));
}

// One step of a scripted run: at `time` seconds, with the conditions'
// starts (seconds), the expected effect.
struct Step {
    double time;
    QMap<K, double> conds;
    bool enabled;
    bool sound;
    // Empty when the step must give no effect.
    std::optional<Effect> want;
    bool ack = false; // acknowledge after the step
};

void run(const char* name, const std::vector<Step>& steps)
{
    AlertMachine m;
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        QMap<K, QDateTime> conds;
        for (auto it = s.conds.begin(); it != s.conds.end(); ++it)
            conds.insert(it.key(), at(it.value()));
        // The step is checked before any acknowledgement, which then happens at the same time
        // stamp.
        EXPECT_EQ(m.step(at(s.time), conds, s.enabled, s.sound), s.want) << name << ", step " << i;
        if (s.ack)
            m.acknowledge(at(s.time));
    }
}

// In the scripts fresh marks a ring caused by a newly active kind; repeats and the ring after a
// silence carry false.
Effect ring(QList<K> kinds, bool sound, bool fresh)
{
    return Effect::alarm(std::move(kinds), sound, fresh);
}

} // namespace

TEST(AlertMachine, ScriptedRuns)
{
    const std::nullopt_t none = std::nullopt;
    run("exactly 60 s is not active, 60.001 s is",
        {{60, {{K::upload, 0}}, true, true, none}, {60.001, {{K::upload, 0}}, true, true, ring({K::upload}, true, true)}});
    run("61 s old rings in the first step", {{61, {{K::captive, 0}}, true, true, ring({K::captive}, true, true)}});
    // disk starts at 100 s, so it is 110 s old at 210 s and counts as new, which rings silently
    // with the sound off.
    run("sound off: fresh rings silently, then nothing until another kind",
        {{61, {{K::upload, 0}}, true, false, ring({K::upload}, false, true)},
         {200, {{K::upload, 0}}, true, false, none},
         {210, {{K::upload, 0}, {K::disk, 100}}, true, false, ring({K::upload, K::disk}, false, true)}});
    // Spacing counts from the last ring: 120 - 61 is 59 s, 121 - 61 is 60 s.
    run("repeat spacing 59 s suppressed, 60 s rings",
        {{61, {{K::upload, 0}}, true, true, ring({K::upload}, true, true)},
         {120, {{K::upload, 0}}, true, true, none},
         {121, {{K::upload, 0}}, true, true, ring({K::upload}, true, false)}});
    run("device alone never repeats",
        {{61, {{K::device, 0}}, true, true, ring({K::device}, true, true)}, {200, {{K::device, 0}}, true, true, none}});
    // device does not repeat by itself, but is listed again when upload causes the repeat.
    run("device with upload repeats",
        {{61, {{K::device, 0}, {K::upload, 0}}, true, true, ring({K::upload, K::device}, true, true)},
         {121, {{K::device, 0}, {K::upload, 0}}, true, true, ring({K::upload, K::device}, true, false)}});
    // Acknowledged at 61 s, the silence lasts 600 s: quiet at 660 s, ringing at 661 s.
    run("acknowledge holds until silencedUntil, then rings at once, not fresh",
        {{61, {{K::upload, 0}}, true, true, ring({K::upload}, true, true), true},
         {660, {{K::upload, 0}}, true, true, none},
         {661, {{K::upload, 0}}, true, true, ring({K::upload}, true, false)}});
    // The silence covers the kinds active when it was acknowledged, so disk breaks it at 100 s,
    // long before 661 s.
    run("a new kind ends the silence at once",
        {{61, {{K::upload, 0}}, true, true, ring({K::upload}, true, true), true},
         {100, {{K::upload, 0}, {K::disk, 0}}, true, true, ring({K::upload, K::disk}, true, true)}});
    run("silence over with the sound off and nothing fresh gives nothing",
        {{61, {{K::upload, 0}}, true, false, ring({K::upload}, false, true), true},
         {700, {{K::upload, 0}}, true, false, none}});
    run("device alone after the silence does not ring",
        {{61, {{K::device, 0}}, true, true, ring({K::device}, true, true), true},
         {700, {{K::device, 0}}, true, true, none}});
    run("recovery once, then quiet",
        {{61, {{K::upload, 0}}, true, true, ring({K::upload}, true, true)},
         {70, {}, true, true, Effect::recovered(true)},
         {80, {}, true, true, none}});
    // Turning it off forgets that upload had rung. The ring at 80 s comes 19 s after the first, so
    // the 60 s spacing is forgotten too.
    run("auto-send off resets without a recovery; raised again it is fresh",
        {{61, {{K::upload, 0}}, true, true, ring({K::upload}, true, true)},
         {70, {{K::upload, 0}}, false, true, none},
         {80, {{K::upload, 0}}, true, true, ring({K::upload}, true, true)}});
    run("the list follows the declaration order, whatever the map",
        {{100, {{K::device, 0}, {K::pluginSilent, 0}, {K::stuck, 0}, {K::studio, 0}, {K::captive, 0},
                {K::disk, 0}, {K::plugin, 0}, {K::upload, 0}, {K::cloud, 0}},
          true, true,
          ring({K::cloud, K::upload, K::plugin, K::disk, K::captive, K::studio, K::stuck, K::pluginSilent, K::device},
               true, true)}});
}

TEST(AlertMachine, AcknowledgeWithNothingActiveChangesNothing)
{
    AlertMachine m;
    m.acknowledge(t0);
    EXPECT_FALSE(m.silencedUntil());
    EXPECT_TRUE(m.acked().isEmpty());

    m.step(at(61), {{K::upload, t0}}, true, true);
    m.acknowledge(at(61));
    // 61 s plus 600 s of silence; the time of the last ring is left alone.
    EXPECT_EQ(m.silencedUntil(), at(661));
    EXPECT_EQ(m.acked(), QSet<K>{K::upload});
    EXPECT_EQ(m.lastRing(), at(61));
}

TEST(AlertKinds, RawValuesAndTexts)
{
    EXPECT_EQ(AlertKinds::fromRaw(0), K::cloud);
    EXPECT_EQ(AlertKinds::fromRaw(8), K::device);
    // Raw values outside 0 to 8 give an empty result.
    EXPECT_FALSE(AlertKinds::fromRaw(9));
    EXPECT_FALSE(AlertKinds::fromRaw(-1));
    EXPECT_EQ(AlertKinds::fix(K::pluginSilent), AlertKinds::fix(K::plugin));
    // The captive title writes an ordinary hyphen, its fix a non-breaking one.
    EXPECT_TRUE(AlertKinds::title(K::captive).contains(QStringLiteral("Wi-Fi")));
    EXPECT_TRUE(AlertKinds::fix(K::captive).contains(QString::fromUtf8("Wi\u2011Fi")));
}
