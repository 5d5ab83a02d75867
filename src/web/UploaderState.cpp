/*
 * Converts an uploader state to its text and back through one shared table, so a text written from
 * a state reads back as that same state.
 */
#include "web/UploaderState.h"

#include <iterator>

namespace {

// Indexed by UploaderState.
constexpr const char* kRaw[] = {
    "idle", "running", "noKey", "badKey", "paused", "closing", "blocked", "suspended", "belowMin",
    "quotaBytes", "captive", "offline", "webNotReady", "backoff", "otherInstance", "deviceLimit",
    "deviceRevoked", "termsRequired", "lockFailed",
};

// Compares counts only and relies on lockFailed being the last state; the order of the texts must
// be kept by hand.
static_assert(std::size(kRaw) == size_t(UploaderState::lockFailed) + 1);

} // namespace

namespace UploaderStates {

QString rawValue(UploaderState state)
{
    return QString::fromLatin1(kRaw[size_t(state)]);
}

std::optional<UploaderState> fromRaw(const QString& text)
{
    for (size_t i = 0; i < std::size(kRaw); ++i) {
        if (text == QLatin1String(kRaw[i]))
            return UploaderState(i);
    }
    return std::nullopt;
}

} // namespace UploaderStates
