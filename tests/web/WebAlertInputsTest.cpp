/*
 * Checks which alert inputs come out of an uploader snapshot, a studio record and the plug-in's
 * health. Time stands still: now is the present and ago() places events before it, so expected
 * times compare exactly. Expected titles pass through the same wording() as the real ones, so a
 * mismatch means that another stop was chosen. The WebAlertInputs tests pass the parts one by one,
 * while the WebAlertSource tests hand over a whole State.
 */
#include "web/ApiCode.h"
#include "web/WebAlertInputs.h"
#include "web/WebAlertSource.h"

#include <gtest/gtest.h>

namespace {

const QDateTime now(QDate(2026, 5, 2), QTime(12, 0, 0));

QDateTime ago(qint64 secs)
{
    return now.addSecs(-secs);
}

// Words every stop by its kind (and payload) so that tests see which one was chosen.
StopWords wording(const StudioStop& stop, const std::optional<StudioInfo>&)
{
    const QString name = QStringLiteral("stop%1").arg(int(stop.kind));
    // A stop with max 2 and no link is titled "stopN max=2", N being the number of its kind; a
    // link adds " url" at the end.
    return {name + QStringLiteral(" max=%1").arg(stop.max) + (stop.url ? QStringLiteral(" url") : QString()),
            name + QStringLiteral(" detail")};
}

// Builds the expected title from a kind and a max, without a link; tests that expect one append "
// url" themselves.
QString title(StudioStop::Kind kind, qint64 max = 0)
{
    return wording(StudioStop(kind, std::nullopt, max), std::nullopt).title;
}

WebAlertInputs make(const UploaderSnapshot& s, const std::optional<StudioInfo>& studio = std::nullopt)
{
    return WebAlertInputs::make(s, studio, Health(), std::nullopt, now, std::nullopt, std::nullopt, &wording);
}

UploaderSnapshot snapshot(UploaderState state, int pending = 0)
{
    UploaderSnapshot s;
    s.state = state;
    s.pending = pending;
    return s;
}

} // namespace

TEST(WebAlertInputs, StudioStopsByUploaderState)
{
    using K = StudioStop::Kind;
    struct Case {
        UploaderState state;
        int pending;
        std::optional<ApiCode> lastError;
        std::optional<QString> blocked; // the blocked title, none: no studio alert
    };
    // Some states name their stop directly. Missing terms matter only once a photo waits, so
    // termsRequired gives nothing at 0 pending and pdpaRequired at 1. A last error of quota_jobs
    // raises its own stop in closing, idle and offline with 3 pending, but not in backoff with 0
    // pending. Under deviceLimit it gives no blocked title, since that state is reported through
    // the device fields.
    const std::vector<Case> cases{
        {UploaderState::badKey, 0, {}, title(K::badKey)},
        {UploaderState::paused, 0, {}, title(K::paused)},
        {UploaderState::blocked, 0, {}, title(K::blocked)},
        {UploaderState::suspended, 0, {}, title(K::suspended)},
        {UploaderState::quotaBytes, 0, {}, title(K::quotaBytes)},
        {UploaderState::termsRequired, 0, {}, std::nullopt},
        {UploaderState::termsRequired, 1, {}, title(K::pdpaRequired)},
        {UploaderState::deviceLimit, 3, ApiCode::quota_jobs, std::nullopt},
        {UploaderState::closing, 3, ApiCode::quota_jobs, title(K::quotaJobs)},
        {UploaderState::idle, 3, ApiCode::quota_jobs, title(K::quotaJobs)},
        {UploaderState::offline, 3, ApiCode::quota_jobs, title(K::quotaJobs)},
        {UploaderState::backoff, 0, ApiCode::quota_jobs, std::nullopt},
        {UploaderState::running, 3, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        UploaderSnapshot s = snapshot(c.state, c.pending);
        s.lastErrorCode = c.lastError;
        const WebAlertInputs in = make(s);
        // Checked for the cases without an alert too, so a stop that appears where none is due
        // fails here.
        EXPECT_EQ(in.blockedSince.has_value(), c.blocked.has_value()) << int(c.state);
        if (c.blocked) {
            // The snapshot carries no start time, so the alert counts from the present.
            EXPECT_EQ(in.blockedSince, now);
            EXPECT_EQ(in.blockedTitle, *c.blocked) << int(c.state);
        }
    }
}

TEST(WebAlertInputs, DeviceCaptiveAndStuck)
{
    StudioInfo studio;
    studio.device = StudioDevice{false, QStringLiteral("limit"), 2, 2};
    WebAlertInputs in = make(snapshot(UploaderState::deviceLimit), studio);
    EXPECT_EQ(in.deviceSince, now);
    EXPECT_EQ(in.deviceTitle, title(StudioStop::Kind::deviceLimit, 2));
    // A device stop fills the device fields and leaves the blocked ones empty, so one cause does
    // not raise two alerts.
    EXPECT_FALSE(in.blockedSince);
    in = make(snapshot(UploaderState::deviceRevoked), studio);
    EXPECT_EQ(in.deviceTitle, title(StudioStop::Kind::deviceRevoked));
    // Without a studio record there is no limit to quote, and the max falls back to 0.
    EXPECT_EQ(make(snapshot(UploaderState::deviceLimit)).deviceTitle, title(StudioStop::Kind::deviceLimit, 0));

    UploaderSnapshot captive = snapshot(UploaderState::captive);
    EXPECT_EQ(make(captive).captiveSince, now);
    captive.stuckSince = ago(3600);
    // The start of the trouble is taken from stuckSince when it is set, here an hour ago, and from
    // now otherwise.
    EXPECT_EQ(make(captive).captiveSince, ago(3600));

    UploaderSnapshot stuck = snapshot(UploaderState::running, 0);
    stuck.stuckSince = ago(400);
    // Being stuck counts only while photos wait: the same 400 seconds give nothing at 0 pending
    // and an alert at 4.
    EXPECT_FALSE(make(stuck).stuckSince);
    stuck.pending = 4;
    EXPECT_EQ(make(stuck).stuckSince, ago(400));
    EXPECT_EQ(make(stuck).pending, 4);

    StudioInfo oldApp;
    oldApp.versions.downloadUrl = QStringLiteral("https://example.org/get");
    EXPECT_EQ(make(snapshot(UploaderState::belowMin), oldApp).blockedTitle, title(StudioStop::Kind::appBelowMin) + " url");
    oldApp.versions.downloadUrl = QStringLiteral("not a link");
    // Text that is no usable link is dropped, so the title comes out without " url".
    EXPECT_EQ(make(snapshot(UploaderState::belowMin), oldApp).blockedTitle, title(StudioStop::Kind::appBelowMin));
    // Without words for the stops the alerts keep their own texts.
    EXPECT_EQ(WebAlertInputs::make(snapshot(UploaderState::paused), std::nullopt, Health(), std::nullopt, now,
                                   std::nullopt, std::nullopt, {})
                  .blockedTitle,
              QString());
}

TEST(WebAlertInputs, LightroomSilence)
{
    using Silence = WebAlertInputs::Silence;
    struct Case {
        const char* name;
        // Times here are seconds before now; an empty one leaves the matching field unset.
        std::optional<qint64> lastSuccessAgo;
        std::optional<bool> watching;
        std::optional<qint64> pluginLastAgo;
        int pending;
        std::optional<SilenceFTP> ftp;
        std::optional<std::pair<qint64, qint64>> tether; // start, newest (seconds ago)
        std::optional<qint64> dismissedAgo;
        std::optional<Silence> want;
    };
    const SilenceFTP direct{true, FTPRoute::direct, ago(10)};
    const SilenceFTP lightroomRecent{true, FTPRoute::lightroom, ago(300)};
    const SilenceFTP off{false, FTPRoute::lightroom, ago(300)};
    // In the general case the silence starts at the last log entry or at the dismissal, whichever
    // is later: a log 30 minutes old dismissed 2 minutes ago gives ago(120). It needs recent work,
    // such as an upload 44 minutes ago or a camera file 5 minutes ago on the lightroom route. A
    // fresh tether burst, from 180 to 60 seconds ago, gives its own start and true until something
    // is both logged and sent after it. The direct route gives nothing, even with such a burst.
    const std::vector<Case> cases{
        {"upload 44 min ago, log 12 min ago", 44 * 60, true, 12 * 60, 0, {}, {}, {}, Silence{ago(720), false}},
        {"upload 46 min ago, receiver off", 46 * 60, true, 12 * 60, 0, off, {}, {}, std::nullopt},
        {"upload 46 min ago, a camera file 5 min ago", 46 * 60, true, 12 * 60, 0, lightroomRecent, {}, {},
         Silence{ago(720), false}},
        {"direct route never", 60, true, 12 * 60, 0, direct, std::pair(180, 60), {}, std::nullopt},
        {"dismissed 2 min ago after 30 min of silence", 60, true, 30 * 60, 0, {}, {}, 120, Silence{ago(120), false}},
        {"stopped, nothing pending", 60, false, 60, 0, {}, {}, {}, std::nullopt},
        {"stopped, photos pending", 60, false, 600, 3, {}, {}, {}, Silence{ago(600), false}},
        {"no log time", 60, true, std::nullopt, 0, {}, {}, {}, std::nullopt},
        {"burst, log before it", std::nullopt, true, 600, 0, {}, std::pair(180, 60), {}, Silence{ago(180), true}},
        {"burst, no log at all", std::nullopt, std::nullopt, std::nullopt, 0, {}, std::pair(180, 60), {},
         Silence{ago(180), true}},
        {"burst, logged since but nothing sent", std::nullopt, true, 30, 0, {}, std::pair(180, 60), {},
         Silence{ago(180), true}},
        {"burst, logged and sent since", 20, true, 30, 0, {}, std::pair(180, 60), {}, Silence{ago(30), false}},
        {"stale burst: the general case", std::nullopt, true, 600, 0, {}, std::pair(900, 660), {}, std::nullopt},
    };
    for (const Case& c : cases) {
        UploaderSnapshot s = snapshot(UploaderState::idle, c.pending);
        if (c.lastSuccessAgo)
            s.lastSuccessAt = ago(*c.lastSuccessAgo);
        Health h;
        h.pluginWatching = c.watching;
        if (c.pluginLastAgo)
            h.pluginLast = ago(*c.pluginLastAgo);
        std::optional<TetherBurst> tether;
        if (c.tether)
            tether = TetherBurst{ago(c.tether->first), ago(c.tether->second)};
        const std::optional<QDateTime> dismissed = c.dismissedAgo ? std::optional(ago(*c.dismissedAgo)) : std::nullopt;
        EXPECT_EQ(WebAlertInputs::pluginSilence(s, h, c.ftp, tether, dismissed, now), c.want) << c.name;
        // Where no plug-in can be at work, Lightroom's silence means nothing.
        h.pluginPossible = false;
        // The same inputs run again with this one flag changed, so even the cases that gave a
        // silence above must now give none.
        EXPECT_EQ(WebAlertInputs::pluginSilence(s, h, c.ftp, tether, dismissed, now), std::nullopt) << c.name;
    }
}

TEST(WebAlertSource, DuplicateInstanceAndTheStudioRecordsDevice)
{
    WebAlertSource::State s;
    s.otherInstance = true;
    // The snapshot has a stop of its own, so the test shows that the second instance takes
    // precedence over paused.
    s.snapshot = snapshot(UploaderState::paused);
    int reads = 0;
    const auto clock = [&reads] {
        ++reads;
        return now;
    };
    WebAlertInputs in = WebAlertSource::inputs(s, clock, &wording);
    EXPECT_EQ(in.blockedTitle, title(StudioStop::Kind::otherInstance));
    EXPECT_EQ(in.blockedFix, QStringLiteral("stop%1 detail").arg(int(StudioStop::Kind::otherInstance)));
    EXPECT_FALSE(in.deviceSince);

    s = {};
    StudioInfo studio;
    studio.device = StudioDevice{false, QStringLiteral("limit"), 2, 2};
    // The snapshot is left at its defaults here: the device alert comes from the studio record
    // alone.
    s.studio = studio;
    in = WebAlertSource::inputs(s, clock, &wording);
    EXPECT_EQ(in.deviceSince, now);
    EXPECT_EQ(in.deviceTitle, title(StudioStop::Kind::deviceLimit, 2));
    // The reason text selects the kind, so "revoked" gives deviceRevoked although the record is
    // otherwise shaped like a reached limit.
    studio.device = StudioDevice{false, QStringLiteral("revoked"), 5, 5};
    s.studio = studio;
    EXPECT_EQ(WebAlertSource::inputs(s, clock, &wording).deviceTitle, title(StudioStop::Kind::deviceRevoked));
    // An allowed device raises no alert.
    studio.device = StudioDevice{true, QString(), 5, 1};
    s.studio = studio;
    EXPECT_FALSE(WebAlertSource::inputs(s, clock, &wording).deviceSince);
}

TEST(WebAlertSource, SilentMinutesAreWholeAndPositive)
{
    WebAlertSource::State s;
    s.snapshot.lastSuccessAt = ago(60);
    s.health.pluginWatching = true;
    s.health.pluginLast = ago(59);
    // 59 seconds make no whole minute, so there is no value at all rather than a zero.
    EXPECT_FALSE(WebAlertSource::silentMinutes(s, now));
    s.health.pluginLast = ago(60);
    EXPECT_EQ(WebAlertSource::silentMinutes(s, now), (WebAlertSource::SilentMinutes{1, false}));
    // Part minutes are cut off: 1559 seconds are 25 minutes and 59 seconds, which gives 25.
    s.health.pluginLast = ago(60 * 25 + 59);
    EXPECT_EQ(WebAlertSource::silentMinutes(s, now), (WebAlertSource::SilentMinutes{25, false}));
    // No receiver at all: the test still works.
    s.ftp.reset();
    EXPECT_TRUE(WebAlertSource::silentMinutes(s, now));
}
