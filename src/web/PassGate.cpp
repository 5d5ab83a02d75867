/*
 * Ranks the known facts into one stop before an upload pass, and turns the state a pass ended in
 * into follow-up work. A follow-up is mostly asked for when the held studio record does not yet
 * explain that state.
 */
#include "web/PassGate.h"

std::optional<UploaderState> PassGate::gateFor(WebGeneration generation, bool badKey, bool hasStudio, bool codeOK,
                                               std::optional<UploaderState> netIssue)
{
    if (generation == WebGeneration::old)
        return UploaderState::webNotReady;
    if (badKey)
        return UploaderState::badKey;
    // With a record held, netIssue is not consulted: a confirmed key lets the pass run.
    if (hasStudio)
        return codeOK ? std::nullopt : std::optional(UploaderState::noKey);
    return netIssue.value_or(UploaderState::noKey);
}

PassFollowUp PassGate::passEnded(UploaderState state, const std::optional<StudioInfo>& studio, bool badKey)
{
    m_last = state;
    PassFollowUp f;
    switch (state) {
    case UploaderState::badKey:
        // A key the web refused mid-pass: read again before trusting it.
        f.forgetKey = !badKey;
        f.wantRead = !badKey;
        break;
    case UploaderState::paused:
    case UploaderState::blocked:
    case UploaderState::suspended:
        // Only a record still saying active or closing contradicts the stop; one that already says
        // paused, or no record, asks for no read.
        f.wantRead = studio && (studio->status == StudioStatus::active || studio->status == StudioStatus::closing);
        break;
    case UploaderState::deviceLimit:
    case UploaderState::deviceRevoked:
        f.wantRead = !(studio && studio->device && studio->device->blocked());
        break;
    case UploaderState::termsRequired:
        f.termsRequired = !(studio && studio->termsBlocked());
        break;
    default:
        break;
    }
    return f;
}
