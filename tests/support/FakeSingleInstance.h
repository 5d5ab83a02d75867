#pragma once

#include "platform/SingleInstance.h"

// One running copy without a session bus: the test says what a claim finds
// and plays a later launch.
class FakeSingleInstance : public SingleInstance {
public:
    Claim found = Claim::first;
    int activationsAsked = 0;

    Claim claim() override { return found; }
    void activateRunning(std::function<void(bool)> done) override
    {
        ++activationsAsked;
        done(true);
    }
    // Another launch asks this copy for its window.
    void launchAgain() { emit activated(); }
};
