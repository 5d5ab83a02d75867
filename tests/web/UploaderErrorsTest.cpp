/*
 * Checks how the uploader turns failed requests into repeats, stop states, back-offs and log
 * lines. The tests work at three depths: the retry rule over scripted answers, a single pass that
 * is handed errors through fail() and then closed with conclude(), and whole passes against the
 * fake studio. What must outlast a pass, such as blocks, quota windows and the offline streak, is
 * read from the worker's limits, while the snapshot shows what a pass concluded. The clock moves
 * through advance() and through the recorded waits, so expected times are exact and depend on when
 * now() is read.
 */
#include "UploaderFixture.h"

#include "core/Graphemes.h"
#include "web/UploaderRetry.h"

namespace {

class UploaderErrors : public UploaderFixture {
protected:
    // Builds a failed answer without a server. The ApiError converts to an ApiResult, just as a
    // plain 7 in the tables converts to a successful one; the status stays 0 unless a test gives
    // it.
    static ApiResult<qint64> fail(ApiCode code, int status = 0) { return ApiError::local(code, {}, status); }

    // Runs the retry rule over canned answers; gives the final answer and the attempts made.
    std::pair<ApiResult<qint64>, int> retried(const UploaderConfig& cfg, QList<ApiResult<qint64>> answers)
    {
        // Declared before the TaskOwner that gets a pointer to it, so it is destroyed after it.
        QObject context;
        TaskOwner tasks(&context);
        // The counter and the queue sit behind shared pointers because std::function may copy the
        // lambda: copies then count and consume from the same state.
        auto attempts = std::make_shared<int>(0);
        auto queue = std::make_shared<QList<ApiResult<qint64>>>(std::move(answers));
        std::function<QFuture<ApiResult<qint64>>()> request = [attempts, queue] {
            ++*attempts;
            // takeFirst() needs a non-empty list, so a case must hold at least as many answers as
            // the rule makes attempts.
            return QtFuture::makeReadyFuture(queue->takeFirst());
        };
        const ApiResult<qint64> r =
            testsupport::await(tasks.launch(UploaderRetry::withRetry<qint64>(tasks, cfg, request, {}, nullptr)));
        return {r, *attempts};
    }
};

TEST_F(UploaderErrors, RetryRuleRepeatsOnlyWhatMayPass)
{
    struct Case {
        const char* name;
        QList<ApiResult<qint64>> answers;
        // Pauses in seconds before the repeats, handed to the rule; an empty list still leaves the
        // one repeat after offline.
        QList<double> retries;
        int attempts;
        // Pauses the rule is expected to ask for, in order. A pause of 0 repeats at once and is
        // not asked for, so it does not appear here.
        QList<double> waits;
        bool ok;
    };
    const QList<double> standard{2, 8, 30};
    // Offline has one repeat of its own, 2 seconds later, that does not use up the list. One
    // offline and three timeouts therefore give 1 + 1 + 3 = 5 attempts with waits 2, 2, 8, 30. A
    // second offline ends the request, while captive and bad_name are final at the first answer.
    const QList<Case> cases{
        {"server errors", {fail(ApiCode::server_error), fail(ApiCode::server_error), fail(ApiCode::server_error), fail(ApiCode::server_error)},
         standard, 4, {2, 8, 30}, false},
        {"offline then timeouts then success", {fail(ApiCode::offline), fail(ApiCode::timeout), fail(ApiCode::timeout), fail(ApiCode::timeout), 7},
         standard, 5, {2, 2, 8, 30}, true},
        {"offline twice", {fail(ApiCode::offline), fail(ApiCode::offline)}, standard, 2, {2}, false},
        {"captive", {fail(ApiCode::captive)}, standard, 1, {}, false},
        {"refusal", {fail(ApiCode::bad_name)}, standard, 1, {}, false},
        {"success", {7}, standard, 1, {}, true},
        {"no retries: offline once more", {fail(ApiCode::offline), fail(ApiCode::offline)}, {}, 2, {2}, false},
        {"no retries: server error", {fail(ApiCode::server_error)}, {}, 1, {}, false},
        {"zero waits", {fail(ApiCode::unexpected), 7}, {0}, 2, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UploaderConfig cfg = config();
        cfg.perRequestRetries = c.retries;
        // The fixture keeps one list of waits for the whole test, so each case compares just the
        // part added after this mark.
        const QList<double> before = waits();
        const auto [r, attempts] = retried(cfg, c.answers);
        EXPECT_EQ(r.ok(), c.ok);
        EXPECT_EQ(attempts, c.attempts);
        EXPECT_EQ(waits().mid(before.size()), c.waits);
    }
}

TEST_F(UploaderErrors, PassErrorsBecomeStatesAndBackOffs)
{
    struct Case {
        ApiError error;
        std::optional<UploaderState> state; // none: the pass goes on
        // Seconds from the conclusion to the next try; none when the snapshot must carry no
        // back-off.
        std::optional<double> backoff;
        std::optional<UploaderState> block;
        int blockSeconds;
        // Whether the error counts towards the offline streak, which decides how far up the ladder
        // the next back-off is.
        bool streak;
        // Whether the text also becomes the result's error; the snapshot's lastError gets it in
        // either case.
        bool shownAsResult;
    };
    // The code alone does not decide: unauthorized gives badKey with status 401 but noKey with
    // status 0. Rows with 15 seconds start the offline ladder and count in the streak; captive
    // waits 30 seconds and does not. Paused and terms_required block for 60 seconds, blocked and
    // suspended for 300, and these four set a block instead of a back-off.
    const QList<Case> cases{
        {ApiError::local(ApiCode::unauthorized, {}, 401), UploaderState::badKey, {}, {}, 0, false, false},
        {ApiError::local(ApiCode::unauthorized, {}, 0), UploaderState::noKey, {}, {}, 0, false, false},
        {ApiError::local(ApiCode::too_many, {}, 429), UploaderState::backoff, 600, {}, 0, false, false},
        {ApiError::local(ApiCode::forbidden, {}, 403), UploaderState::backoff, 600, {}, 0, false, false},
        {ApiError::local(ApiCode::device_required, {}, 400), UploaderState::backoff, 600, {}, 0, false, false},
        {ApiError::local(ApiCode::studio_paused, {}, 403), UploaderState::paused, {}, UploaderState::paused, 60, false, false},
        {ApiError::local(ApiCode::studio_blocked, {}, 403), UploaderState::blocked, {}, UploaderState::blocked, 300, false, false},
        {ApiError::local(ApiCode::studio_suspended, {}, 403), UploaderState::suspended, {}, UploaderState::suspended, 300, false, false},
        {ApiError::local(ApiCode::terms_required, {}, 403), UploaderState::termsRequired, {}, UploaderState::termsRequired, 60, false, false},
        {ApiError::local(ApiCode::device_limit, {}, 403), UploaderState::deviceLimit, {}, {}, 0, false, false},
        {ApiError::local(ApiCode::device_revoked, {}, 403), UploaderState::deviceRevoked, {}, {}, 0, false, false},
        {ApiError::local(ApiCode::server_error, {}, 500), UploaderState::backoff, 15, {}, 0, true, true},
        {ApiError::local(ApiCode::timeout, {}), UploaderState::backoff, 15, {}, 0, true, true},
        {ApiError::local(ApiCode::unexpected, {}, 200), UploaderState::backoff, 15, {}, 0, true, true},
        {ApiError::local(ApiCode::offline, {}), UploaderState::offline, 15, {}, 0, true, true},
        {ApiError::local(ApiCode::captive, {}), UploaderState::captive, 30, {}, 0, false, false},
        {ApiError::local(ApiCode::bad_name, {}, 400), {}, {}, {}, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(ApiCodes::rawValue(c.error.code) + QString::number(c.error.status)));
        // Each row needs a new worker. The limits belong to the worker, so a reused one would
        // bring along the failures, block and streak of earlier rows and the counts of 1 below
        // would not hold.
        auto w = worker();
        const std::shared_ptr<UploadPass> p = passOf(*w);
        p->fail(c.error);
        // fail() sets the stop state and the limits at once; the back-off, result error and
        // snapshot are checked after conclude().
        EXPECT_EQ(p->stopState(), c.state);
        EXPECT_EQ(w->limits().failures().size(), 1);
        EXPECT_EQ(w->limits().blockedState(), c.block);
        if (c.block)
            EXPECT_EQ(w->limits().blockedUntil(), now().addSecs(c.blockSeconds));
        // Device refusals are held apart from the timed studio block: for these two codes
        // deviceBlock() is set while blockedState() stays empty.
        const bool device = c.error.code == ApiCode::device_limit || c.error.code == ApiCode::device_revoked;
        EXPECT_EQ(w->limits().deviceBlock().has_value(), device);

        const PassResult r = p->conclude();
        EXPECT_EQ(r.snapshot.state, c.state.value_or(UploaderState::idle));
        // A back-off of 15 seconds becomes 15000 ms from now(). Nothing has moved the clock since
        // fail(), so the times match to the millisecond.
        EXPECT_EQ(r.snapshot.backoffUntil, c.backoff ? std::optional(now().addMSecs(qint64(*c.backoff * 1000))) : std::nullopt);
        EXPECT_EQ(w->limits().offlineStreak(), c.streak ? 1 : 0);
        EXPECT_EQ(r.error, c.shownAsResult ? Graphemes::fit(c.error.thai(), 120) : QString());
        EXPECT_EQ(r.snapshot.lastError, Graphemes::fit(c.error.thai(), 120));
        EXPECT_EQ(r.snapshot.lastErrorCode, c.error.code);
        // Every stop but a missing key is logged.
        const bool logged = r.snapshot.recentLog.value(0).endsWith(QStringLiteral("⚠ ") + c.error.thai());
        // The newest line is first in recentLog. value(0) gives an empty string for an empty log,
        // so rows that log nothing yield false rather than an index out of range.
        EXPECT_EQ(logged, c.state.has_value() && c.state != UploaderState::noKey);
    }
}

TEST_F(UploaderErrors, TheFirstStopDecidesAndACancelledPassNotesNothing)
{
    auto w = worker();
    const std::shared_ptr<UploadPass> p = passOf(*w);
    p->fail(ApiError::local(ApiCode::server_error, {}, 500));
    // The second error no longer changes the stop state, yet it is not lost: its block reaches the
    // limits and its text replaces the first one as lastError.
    p->fail(ApiError::local(ApiCode::studio_blocked, {}, 403));
    EXPECT_EQ(p->stopState(), UploaderState::backoff);
    EXPECT_EQ(w->limits().blockedState(), UploaderState::blocked);
    const PassResult r = p->conclude();
    EXPECT_EQ(r.snapshot.state, UploaderState::backoff);
    EXPECT_EQ(r.snapshot.lastError, ApiError::local(ApiCode::studio_blocked, {}).thai());

    auto other = worker();
    const std::shared_ptr<UploadPass> cancelled = passOf(*other);
    cancelled->cancel();
    // Handing over the flag of the cancelled pass makes fail() drop the error, so neither the pass
    // nor the worker's limits learn of it.
    cancelled->fail(ApiError::local(ApiCode::offline, {}), cancelled->cancelFlag());
    EXPECT_FALSE(cancelled->stopState().has_value());
    EXPECT_TRUE(other->limits().failures().isEmpty());
}

TEST_F(UploaderErrors, OfflinePassesClimbTheLadderAndASuccessResetsIt)
{
    auto w = worker();
    photo(QStringLiteral("Job"), QStringLiteral("a.jpg"));
    // The -1 keeps the dropped reply in force for the repeats and for all three passes, until
    // clearScripts().
    studio.script(QStringLiteral("POST"), QStringLiteral("events"), FakeHttpReply::dropped(), -1);
    QList<qint64> backoffs;
    for (int i = 0; i < 3; ++i) {
        const PassResult r = pass(*w);
        EXPECT_EQ(r.snapshot.state, UploaderState::offline);
        EXPECT_EQ(r.error, ApiError::local(ApiCode::offline, {}).thai());
        // Read after the pass on purpose: the pause before the offline repeat has moved the clock,
        // and the back-off counts from the end of the pass, not from its start.
        backoffs.append(now().secsTo(*r.snapshot.backoffUntil));
        // One second past the back-off, so the three passes start after gaps of 16, 31 and 61
        // seconds.
        advance(backoffs.last() + 1);
    }
    EXPECT_EQ(backoffs, (QList<qint64>{15, 30, 60}));
    // Copied now because the successful pass below clears stuckSince. The dereference relies on
    // the offline passes having set it.
    const QDateTime stuck = *w->snapshot().stuckSince;

    studio.clearScripts();
    const PassResult ok = pass(*w);
    EXPECT_EQ(ok.uploaded, 1);
    EXPECT_EQ(ok.snapshot.state, UploaderState::idle);
    EXPECT_FALSE(ok.snapshot.backoffUntil.has_value());
    EXPECT_FALSE(ok.snapshot.stuckSince.has_value());
    EXPECT_LT(stuck, now());

    photo(QStringLiteral("Job"), QStringLiteral("b.jpg"));
    // The successful pass has already created the event, so for b.jpg the connection is dropped at
    // the upload instead of at the creation.
    studio.script(QStringLiteral("PUT"), QStringLiteral("events/*/upload/*"), FakeHttpReply::dropped(), -1);
    const PassResult again = pass(*w);
    // Back to 15 rather than a further step after 60: the success in between has reset the streak.
    EXPECT_EQ(now().secsTo(*again.snapshot.backoffUntil), 15);

    // A change of network starts the ladder over and lifts the back-off.
    advance(16);
    // Fails offline once more, so that a streak and a back-off are there for networkChanged() to
    // clear.
    pass(*w);
    w->networkChanged();
    EXPECT_EQ(w->limits().offlineStreak(), 0);
    EXPECT_FALSE(w->snapshot().backoffUntil.has_value());
    EXPECT_EQ(w->snapshot().state, UploaderState::idle);
}

TEST_F(UploaderErrors, AnEmptyLadderWaitsFifteenSeconds)
{
    UploaderConfig c = config();
    // With no steps to choose from, the wait falls back to 15 seconds and does not grow.
    c.offlineLadder = {};
    auto w = worker(c);
    for (int i = 0; i < 3; ++i) {
        // A new pass each time over the same worker. The streak lives in the worker's limits and
        // still climbs to 3, although the ladder is empty.
        const std::shared_ptr<UploadPass> p = passOf(*w);
        p->fail(ApiError::local(ApiCode::timeout, {}));
        const PassResult r = p->conclude();
        EXPECT_EQ(now().secsTo(*r.snapshot.backoffUntil), 15);
    }
    EXPECT_EQ(w->limits().offlineStreak(), 3);
}

TEST_F(UploaderErrors, AConclusionWithoutAStopShowsWhatHappened)
{
    auto w = worker();
    // The event quota holds new events back: its text shows while the window runs.
    photo(QStringLiteral("New"), QStringLiteral("a.jpg"));
    // A maximum of 0 leaves no room for a new event, so creating one for the folder New is
    // refused.
    studio.studio.insert(QStringLiteral("limits"), QJsonObject{{QStringLiteral("maxJobs"), 0}});
    PassResult r = pass(*w);
    EXPECT_EQ(r.snapshot.state, UploaderState::idle);
    EXPECT_TRUE(r.snapshot.quotaJobs);
    EXPECT_EQ(r.snapshot.lastErrorCode, ApiCode::quota_jobs);
    // The refusal of new events is no failure of the pass.
    EXPECT_EQ(r.error, QString());
    advance(60);
    r = pass(*w); // no new attempt inside the window, nothing noted
    EXPECT_EQ(r.error, QString());
    // This pass noted nothing itself; the quota text is still shown because the window opened by
    // the first pass is running.
    EXPECT_EQ(r.snapshot.lastError, ApiError::local(ApiCode::quota_jobs, {}).thai());
    // Now 660 seconds after the refusal, past the window. The photo is deleted as well, since
    // maxJobs is still 0 and another attempt would be refused and open a new window.
    advance(600);
    QFile::remove(root() + QStringLiteral("/New/a.jpg"));
    r = pass(*w);
    EXPECT_FALSE(r.snapshot.quotaJobs);
    EXPECT_EQ(r.snapshot.lastError, QString());
    EXPECT_FALSE(r.snapshot.lastErrorCode.has_value());
}

// A refused photo without a stop: the refusal stays on show and in the
// photo's own log line, but the pass itself did not fail.
struct Refusal {
    const char* name;
    // Raw code as the server sends it. The fake reply uses it, and ApiCodes::fromRaw() must know
    // it because the test dereferences the result.
    QString code;
    int status;
    QString line; // the photo's own log line; empty when it has none
    bool pending; // the photo still waits to be sent (the pass then counts as stuck)
};

class UploaderRefusals : public UploaderFixture, public ::testing::WithParamInterface<Refusal> {};

TEST_P(UploaderRefusals, EndThePassWithoutAnError)
{
    const Refusal& c = GetParam();
    auto w = worker();
    photo(QStringLiteral("Job"), QStringLiteral("a.jpg"));
    // Scripted without a count, the refusal is used up by the first pass; the later one gets the
    // fake's normal answer.
    studio.script(QStringLiteral("PUT"), QStringLiteral("events/*/upload/*"), FakeStudio::error(c.status, c.code));
    const ApiCode code = *ApiCodes::fromRaw(c.code);
    // Taken before the pass, because a photo left waiting makes the pass stuck since its start.
    const QDateTime started = now();
    const PassResult r = pass(*w);
    EXPECT_EQ(r.uploaded, 0);
    EXPECT_EQ(r.snapshot.state, UploaderState::idle);
    EXPECT_EQ(r.error, QString());
    EXPECT_EQ(r.snapshot.lastError, Graphemes::fit(ApiError::local(code, {}).thai(), 120));
    EXPECT_EQ(r.snapshot.lastErrorCode, code);
    EXPECT_EQ(r.snapshot.stuckSince, c.pending ? std::optional<QDateTime>(started) : std::nullopt);
    if (!c.line.isEmpty()) {
        EXPECT_TRUE(r.snapshot.recentLog.join(QLatin1Char('\n')).contains(c.line));
    }
    advance(660);
    // After 660 seconds the conflict and closed photos go up, as neither refusal is final. A
    // bad_name photo stays out although the studio would now accept it.
    EXPECT_EQ(pass(*w).uploaded, c.code == QLatin1String("bad_name") ? 0 : 1);
}

// The empty first argument means no prefix, so the tests are told apart by the names the lambda
// returns. These must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    , UploaderRefusals,
    ::testing::Values(Refusal{"conflict", QStringLiteral("conflict"), 409, {}, true},
                      Refusal{"closed", QStringLiteral("closed"), 409, QStringLiteral("⚠ Job: ") + ApiCodes::thai(ApiCode::closed), false},
                      Refusal{"badName", QStringLiteral("bad_name"), 400, QStringLiteral("⚠ a.jpg: ") + ApiCodes::thai(ApiCode::bad_name), false}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(UploaderErrors, TheStorageQuotaHoldsFullPhotosButNotThumbnails)
{
    auto w = worker();
    // a.jpg is the older photo and has to go up before b.jpg meets the quota, or the window would
    // hold it back too. request() asks for one transfer at a time, which keeps the two in order.
    photo(QStringLiteral("Job"), QStringLiteral("a.jpg"), jpeg(), now().addSecs(-7200));
    photo(QStringLiteral("Job"), QStringLiteral("b.jpg"), jpeg(), now().addSecs(-3600));
    // a.jpg goes up but its thumbnail is refused by a scripted error; b.jpg hits the quota.
    studio.script(QStringLiteral("PUT"), QStringLiteral("events/*/upload/thumbs/a.jpg"), FakeStudio::error(409, QStringLiteral("sweep_started")));
    // Repeats without end, so a later attempt at b.jpg would be refused again and show up in the
    // request count.
    studio.script(QStringLiteral("PUT"), QStringLiteral("events/*/upload/b.jpg"), FakeStudio::error(403, QStringLiteral("quota_bytes")), -1);
    PassResult r = pass(*w);
    EXPECT_EQ(r.uploaded, 1);
    EXPECT_EQ(r.snapshot.state, UploaderState::quotaBytes);
    EXPECT_EQ(w->limits().quotaBytesUntil(), now().addSecs(600));
    // Two uploads were refused, but just one failure is noted.
    EXPECT_EQ(w->limits().failures().size(), 1);
    EXPECT_TRUE(r.snapshot.recentLog.join(QLatin1Char('\n')).contains(QStringLiteral("⚠ ") + ApiError::local(ApiCode::quota_bytes, {}).thai()));

    // Inside the window: no full photo is tried, the missing thumbnail is sent.
    advance(60);
    // The first pass has already tried b.jpg, so the check is that this count does not grow.
    const qsizetype full = studio.received(QStringLiteral("PUT"), QStringLiteral("events/*/upload/b.jpg")).size();
    r = pass(*w);
    EXPECT_EQ(studio.received(QStringLiteral("PUT"), QStringLiteral("events/*/upload/b.jpg")).size(), full);
    EXPECT_EQ(studio.events.first().thumbs.size(), 1);
    EXPECT_EQ(r.snapshot.state, UploaderState::quotaBytes);
    EXPECT_FALSE(r.snapshot.stuckSince.has_value()); // the thumbnail was a success
    // A pass that only waits for the quota counts as stuck.
    advance(60);
    // 120 seconds into the 600 second window, with the thumbnail already delivered, nothing is
    // left that could succeed. The pass is then stuck from its own start.
    const QDateTime started = now();
    EXPECT_EQ(pass(*w).snapshot.stuckSince, started);
}

} // namespace
