/*
 * Turns the uploader's snapshot, the studio record, the plug-in's health and the FTP and tether
 * activity into the dates and texts the alerts are raised from. make() fills the record: a refused
 * device goes to the device fields, studioStop() maps the other stopping states to the blocked
 * fields, and pluginSilence() decides whether Lightroom is quiet while photos arrive. Nothing is
 * kept between calls and the time comes in as `now`, so equal arguments give equal results as long
 * as the wording does.
 */
#include "web/WebAlertInputs.h"

#include "web/ApiCode.h"

namespace {

// Compared strictly and in milliseconds: after an upload at 10:00:00 the web still counts as
// recent at 10:44:59, but no longer at 10:45:00.
constexpr qint64 webRecentSecs = 2700;
constexpr qint64 ftpRecentSecs = 600;
constexpr qint64 tetherRecentSecs = 600;

StopWords words(const StopWording& wording, const StudioStop& stop, const std::optional<StudioInfo>& studio)
{
    // Calling an empty std::function throws, so a missing wording gives empty texts here.
    return wording ? wording(stop, studio) : StopWords{};
}

std::optional<QUrl> downloadURL(const std::optional<StudioInfo>& studio)
{
    if (!studio)
        return std::nullopt;
    const QUrl url(studio->versions.downloadUrl, QUrl::StrictMode);
    // A relative address such as "app/latest" passes isValid() even in StrictMode; the missing
    // scheme and host drop it.
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

std::optional<StudioStop> studioStop(const UploaderSnapshot& s, const std::optional<StudioInfo>& studio)
{
    using K = StudioStop::Kind;
    switch (s.state) {
    case UploaderState::badKey: return StudioStop{K::badKey};
    case UploaderState::paused: return StudioStop{K::paused};
    case UploaderState::blocked: return StudioStop{K::blocked};
    case UploaderState::suspended: return StudioStop{K::suspended};
    case UploaderState::belowMin: return StudioStop{K::appBelowMin, downloadURL(studio)};
    case UploaderState::quotaBytes: return StudioStop{K::quotaBytes};
    case UploaderState::termsRequired:
        // Missing terms become a stop only once a photo waits: 0 pending gives none, 1 gives
        // pdpaRequired.
        return s.pending >= 1 ? std::optional(StudioStop{K::pdpaRequired}) : std::nullopt;
    // make() reports these two through deviceStop() in the device fields; a stop from here would
    // fill the blocked fields as well.
    case UploaderState::deviceLimit:
    case UploaderState::deviceRevoked: return std::nullopt;
    default:
        // The job quota has no case above. It is told by the last error code, and only while
        // something is pending.
        if (s.lastErrorCode == ApiCode::quota_jobs && s.pending > 0)
            return StudioStop{K::quotaJobs};
        return std::nullopt;
    }
}

// Later than the dismissal (always, without one).
bool afterDismissal(const QDateTime& date, const std::optional<QDateTime>& dismissedAt)
{
    return !dismissedAt || date > *dismissedAt;
}

// The date, or the dismissal when that is later.
QDateTime notBefore(const QDateTime& date, const std::optional<QDateTime>& dismissedAt)
{
    return dismissedAt && *dismissedAt > date ? *dismissedAt : date;
}

} // namespace

StudioStop WebAlertInputs::deviceStop(bool revoked, const std::optional<StudioInfo>& studio)
{
    if (revoked)
        return {StudioStop::Kind::deviceRevoked};
    // A missing record, device or limit ends in 0, which StudioStop reads as unknown.
    const qint64 max = studio && studio->device && studio->device->max ? *studio->device->max : 0;
    return {StudioStop::Kind::deviceLimit, std::nullopt, max};
}

WebAlertInputs WebAlertInputs::make(const UploaderSnapshot& snapshot, const std::optional<StudioInfo>& studio,
                                    const Health& health, const std::optional<SilenceFTP>& ftp, const QDateTime& now,
                                    const std::optional<TetherBurst>& tether,
                                    const std::optional<QDateTime>& dismissedAt, const StopWording& wording)
{
    WebAlertInputs in;
    in.pending = snapshot.pending;
    // `now` moves on with each call, so it dates the login page only when the snapshot has no
    // stuckSince.
    if (snapshot.state == UploaderState::captive)
        in.captiveSince = snapshot.stuckSince.value_or(now);
    if (snapshot.state == UploaderState::deviceLimit || snapshot.state == UploaderState::deviceRevoked) {
        const StopWords w = words(wording, deviceStop(snapshot.state == UploaderState::deviceRevoked, studio), studio);
        // The time of this call, not the start of the refusal: it says that the stop holds now.
        // blockedSince below works the same way.
        in.deviceSince = now;
        in.deviceTitle = w.title;
        in.deviceFix = w.detail;
    }
    if (const auto stop = studioStop(snapshot, studio)) {
        const StopWords w = words(wording, *stop, studio);
        in.blockedSince = now;
        in.blockedTitle = w.title;
        in.blockedFix = w.detail;
    }
    // With nothing pending, a stuckSince in the snapshot is not passed on.
    if (snapshot.pending > 0)
        in.stuckSince = snapshot.stuckSince;
    if (const auto silence = pluginSilence(snapshot, health, ftp, tether, dismissedAt, now)) {
        in.pluginSilentSince = silence->since;
        in.pluginSilentTether = silence->tether;
    }
    return in;
}

std::optional<WebAlertInputs::Silence> WebAlertInputs::pluginSilence(const UploaderSnapshot& snapshot,
                                                                     const Health& health,
                                                                     const std::optional<SilenceFTP>& ftp,
                                                                     const std::optional<TetherBurst>& tether,
                                                                     const std::optional<QDateTime>& dismissedAt,
                                                                     const QDateTime& now)
{
    // Lightroom is not part of the route, or no plug-in can be at work.
    if ((ftp && ftp->enabled && ftp->route == FTPRoute::direct) || !health.pluginPossible)
        return std::nullopt;
    // Activity up to the dismissal does not count, so a dismissed notice comes back only after
    // newer photos.
    const bool webRecent = snapshot.lastSuccessAt && snapshot.lastSuccessAt->msecsTo(now) < webRecentSecs * 1000
        && afterDismissal(*snapshot.lastSuccessAt, dismissedAt);
    const bool ftpRecent = ftp && ftp->enabled && ftp->route == FTPRoute::lightroom && ftp->lastReceived
        && ftp->lastReceived->msecsTo(now) < ftpRecentSecs * 1000 && afterDismissal(*ftp->lastReceived, dismissedAt);

    // The tether burst is judged before web and FTP, because it can prove silence without a recent
    // upload.
    if (tether && tether->newest.msecsTo(now) < tetherRecentSecs * 1000 && afterDismissal(tether->newest, dismissedAt)) {
        const bool loggedSince = health.pluginWatching == true && health.pluginLast && *health.pluginLast >= tether->start;
        if (!loggedSince) {
            // The silence starts at the later of the burst's start and the last log. For a burst
            // from 10:00, a log at 09:40 gives 10:00; a log at 10:05 from a plug-in that is not
            // watching gives 10:05. A dismissal at 10:10 moves both to 10:10.
            const QDateTime last = health.pluginLast.value_or(tether->start);
            return Silence{notBefore(std::max(tether->start, last), dismissedAt), true};
        }
        // The plug-in logged during the burst, yet no upload has succeeded since it began. After
        // such a success the web and FTP tests below decide.
        if (!snapshot.lastSuccessAt || *snapshot.lastSuccessAt < tether->start)
            return Silence{notBefore(tether->start, dismissedAt), true};
    }
    if (!webRecent && !ftpRecent)
        return std::nullopt;
    if (health.pluginWatching == false && snapshot.pending == 0)
        return std::nullopt;
    // Without a last log there is no date to count the silence from.
    if (!health.pluginLast)
        return std::nullopt;
    return Silence{notBefore(*health.pluginLast, dismissedAt), false};
}
