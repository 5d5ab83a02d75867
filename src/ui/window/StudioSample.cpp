/*
 * Builds a demo record by filling a JSON object from the arguments and fixed values, then decoding
 * it with StudioInfo::fromJson. The usage is checked before anything is built, the unlimited flag
 * picks one of two sets of limits, and the device and paused reason are put on the decoded record
 * at the end.
 */
#include "ui/window/StudioSample.h"

#include "web/PDPA.h"

#include <QJsonObject>

#include <cmath>

namespace StudioSample {

std::optional<StudioInfo> make(const Args& args)
{
    // A GB is 2^30 bytes here: the default 1.8 gives 1932735283.2, which the cast below cuts to
    // 1932735283.
    const double usage = args.usageGB * 1073741824.0;
    // Casting a double outside the range of qint64 (about ±9.22e18) is undefined, so such sizes
    // stop here along with NaN and infinity.
    if (!std::isfinite(usage) || std::abs(usage) >= 9.2e18)
        return std::nullopt;
    QJsonObject limits;
    if (args.unlimited) {
        limits = {{QStringLiteral("maxBytes"), 1099511627776LL}, {QStringLiteral("maxJobs"), 1000},
                  {QStringLiteral("retentionDays"), 60},         {QStringLiteral("maxFileMB"), 100},
                  {QStringLiteral("maxEdge"), QStringLiteral("2048")}, {QStringLiteral("maxPhotosPerJob"), 0},
                  {QStringLiteral("unlimited"), true}};
    } else {
        // maxBytes is 25 × 2^30, so the default usage comes to 1.8 / 25 = 0.072 of it.
        limits = {{QStringLiteral("maxBytes"), 26843545600LL}, {QStringLiteral("maxJobs"), 60},
                  {QStringLiteral("retentionDays"), 60},       {QStringLiteral("maxFileMB"), 30},
                  {QStringLiteral("maxEdge"), QStringLiteral("2048")}, {QStringLiteral("maxPhotosPerJob"), 0}};
    }
    const QJsonObject o{
        {QStringLiteral("role"), QStringLiteral("studio")},
        {QStringLiteral("id"), QStringLiteral("demo-studio-0001")},
        {QStringLiteral("name"), args.name},
        {QStringLiteral("contact"), args.contact},
        {QStringLiteral("status"), StudioStatuses::rawValue(args.status)},
        {QStringLiteral("statusAt"), QStringLiteral("2026-10-07T07:00:00Z")},
        {QStringLiteral("pdpaAcceptedAt"), QStringLiteral("2026-10-07T07:02:00Z")},
        {QStringLiteral("pdpaVersion"), PDPA::appVersion()},
        {QStringLiteral("pdpaCurrent"), PDPA::appVersion()},
        {QStringLiteral("pdpaRequired"), false},
        {QStringLiteral("limits"), limits},
        {QStringLiteral("unlimited"), args.unlimited},
        {QStringLiteral("usageBytes"), static_cast<qint64>(usage)},
        {QStringLiteral("jobsActive"), args.jobs},
        {QStringLiteral("jobsCounted"), 0},
        {QStringLiteral("appState"), VersionStates::rawValue(args.appState)},
        {QStringLiteral("pluginState"), VersionStates::rawValue(args.pluginState)},
        {QStringLiteral("versions"),
         QJsonObject{{QStringLiteral("latestApp"), QStringLiteral("2026.10.07")},
                     {QStringLiteral("minApp"), QStringLiteral("2026.10.01")},
                     {QStringLiteral("downloadUrl"), QStringLiteral("/download")},
                     {QStringLiteral("latestPlugin"), QStringLiteral("2026.10.7.1530")}}},
        {QStringLiteral("today"), QStringLiteral("2026-10-07")},
        {QStringLiteral("fetchedAt"), 0},
    };
    StudioInfo studio = StudioInfo::fromJson(o);
    // Assigned after decoding because the JSON object carries neither field.
    studio.device = args.device;
    studio.pausedReason = args.pausedReason;
    return studio;
}

} // namespace StudioSample
