#pragma once

#include "web/StudioInfo.h"
#include "web/UploaderState.h"
#include "web/WebReplies.h"

#include <optional>

// What the runtime does once a pass has ended in a given state.
struct PassFollowUp {
    bool forgetKey = false;     // the key held in memory is dropped
    bool wantRead = false;      // the studio record is read again soon
    bool termsRequired = false; // the agreement must be accepted again
    bool operator==(const PassFollowUp&) const = default;
};

// The gate of upload passes: the stop the uploader must observe before a
// pass, and the state the last pass ended in, with what a new state asks
// of the runtime.
class PassGate {
public:
    // The stop for these facts; none lets the pass run.
    static std::optional<UploaderState> gateFor(WebGeneration generation, bool badKey, bool hasStudio, bool codeOK,
                                                std::optional<UploaderState> netIssue);

    // The state the last pass ended in (after any network diagnosis).
    UploaderState lastState() const { return m_last; }
    // Notes that a pass ended in `state` and says what follows from it.
    PassFollowUp passEnded(UploaderState state, const std::optional<StudioInfo>& studio, bool badKey);
    // A network diagnosis named the state the pass really ended in.
    void settle(UploaderState actual) { m_last = actual; }

private:
    UploaderState m_last = UploaderState::idle;
};
