#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

// Where the photo uploader stands. The raw value of a state is its name.
enum class UploaderState {
    idle,          // no pass running and nothing holds uploads back
    running,       // a pass is in progress
    noKey,         // no studio key is available
    badKey,        // the back end refused the key, or the studio was removed
    paused,        // the studio is paused on the back end
    closing,       // the studio is closing
    blocked,       // the studio is blocked
    suspended,     // the studio is suspended
    belowMin,      // this version is below the back end's minimum
    quotaBytes,    // the studio's storage is full
    captive,       // a captive portal intercepts the network
    offline,       // the back end cannot be reached
    webNotReady,   // the back end does not yet offer what the uploader needs
    backoff,       // uploads wait after repeated or transient errors
    otherInstance, // the state folder's lock is held by another process
    deviceLimit,   // the studio's limit of machines is reached
    deviceRevoked, // this machine was removed from the studio
    termsRequired, // the agreement must be accepted first
    lockFailed     // the state folder's lock file cannot be opened or locked (permissions, disk)
};

namespace UploaderStates {

QString rawValue(UploaderState state);
// Exact, case-sensitive match of a state's name; nothing for any other text.
std::optional<UploaderState> fromRaw(const QString& text);

} // namespace UploaderStates

inline size_t qHash(UploaderState state, size_t seed = 0) noexcept
{
    return ::qHash(int(state), seed);
}
