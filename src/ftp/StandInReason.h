#pragma once

// Why a stand-in password serves in place of the cameras' own, which the
// keyring keeps but cannot give now. Cameras set up with their own are
// refused until it can, and then it comes back by itself.
enum class StandInReason {
    locked,      // the keyring is locked
    unreachable, // no secret service runs or can be started
    noAnswer,    // the secret service runs but does not answer
};
