/*
 * Checks the decisions taken before and after an upload pass. gateFor turns the known facts into
 * the state that holds a pass back, or into nothing when the pass may run. passEnded compares the
 * state a pass stopped in with those facts and tells what to ask for next, and the gate remembers
 * that state, which settle can replace.
 */
#include "web/PassGate.h"

#include <gtest/gtest.h>

#include <vector>

TEST(PassGate, EveryConditionGivesItsGate)
{
    using S = UploaderState;
    using G = WebGeneration;
    struct Case {
        G generation;
        bool badKey, hasStudio, codeOK;
        std::optional<S> netIssue;
        std::optional<S> gate;
    };
    // The rows show the order of precedence: an old web first, then a refused key, then a record
    // with a confirmed key, which lets passes run even behind a captive network. A record without
    // a confirmed key gives noKey, and the network diagnosis counts only when there is no record.
    const std::vector<Case> cases{
        {G::old, true, true, true, S::captive, S::webNotReady}, // old web wins over everything
        {G::old, false, false, false, std::nullopt, S::webNotReady},
        {G::new_, true, true, true, std::nullopt, S::badKey},
        {G::unknown, true, false, false, S::offline, S::badKey},
        {G::new_, false, true, true, S::captive, std::nullopt}, // confirmed record: passes run
        {G::unknown, false, true, true, std::nullopt, std::nullopt},
        {G::new_, false, true, false, S::captive, S::noKey}, // record without confirmed key
        {G::new_, false, false, false, S::captive, S::captive}, // no record: the network diagnosis
        {G::new_, false, false, true, S::offline, S::offline},
        {G::unknown, false, false, false, std::nullopt, S::noKey},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PassGate::gateFor(c.generation, c.badKey, c.hasStudio, c.codeOK, c.netIssue), c.gate)
            << int(c.generation) << c.badKey << c.hasStudio << c.codeOK;
    }
}

TEST(PassGate, APassEndingInAStopAsksForWhatSettlesIt)
{
    using S = UploaderState;
    StudioInfo active;
    active.status = StudioStatus::active;
    StudioInfo paused = active;
    paused.status = StudioStatus::paused;
    StudioInfo deviceBlocked = active;
    deviceBlocked.device = StudioDevice{};
    deviceBlocked.device->allowed = false;
    deviceBlocked.device->reason = QStringLiteral("limit");
    struct Case {
        const char* what;
        S state;
        std::optional<StudioInfo> studio;
        bool badKey;
        PassFollowUp follow;
    };
    // With a record at hand, paused sets the second flag when the record says active and no flag
    // when it already says paused. Without a record, suspended sets none.
    const std::vector<Case> cases{
        {"refused key, first time", S::badKey, active, false, {true, true, false}},
        {"refused key already known", S::badKey, active, true, {}},
        {"paused while the record says active", S::paused, active, false, {false, true, false}},
        {"paused and the record agrees", S::paused, paused, false, {}},
        {"suspended without a record", S::suspended, std::nullopt, false, {}},
        {"device limit the record does not know", S::deviceLimit, active, false, {false, true, false}},
        {"device limit the record knows", S::deviceLimit, deviceBlocked, false, {}},
        {"agreement required", S::termsRequired, active, false, {false, false, true}},
        {"sent", S::idle, active, false, {}},
        {"offline", S::offline, active, false, {}},
    };
    for (const Case& c : cases) {
        // A new gate per row, so that lastState cannot come from the row before.
        PassGate gate;
        EXPECT_EQ(gate.passEnded(c.state, c.studio, c.badKey), c.follow) << c.what;
        EXPECT_EQ(gate.lastState(), c.state) << c.what;
    }

    PassGate gate;
    gate.passEnded(S::captive, active, false);
    gate.settle(S::backoff); // the open internet answered: the web failed, not the network
    EXPECT_EQ(gate.lastState(), S::backoff);
}
