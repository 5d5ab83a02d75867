/*
 * Covers what happens to an UploaderWorker when something outside its passes changes: a gate, a
 * studio record, the kind of network trouble, the key or a request for the pending count. The
 * tests mostly bring the worker into a state with stopWith, apply the change, and read the
 * snapshot and the limits. The last test goes through WebUploader instead, whose calls answer with
 * futures and whose published snapshot is read with current().
 */
#include "UploaderFixture.h"

#include "core/Graphemes.h"


namespace {

class UploaderChanges : public UploaderFixture {
protected:
    std::unique_ptr<UploaderWorker> w = worker();

    StudioInfo studioRecord(StudioStatus status = StudioStatus::active) const
    {
        StudioInfo s = StudioInfo::fromJson(FakeStudio::defaultStudio());
        s.status = status;
        s.fetchedAt = now();
        return s;
    }

    // Ends a pass with the stop that `code` causes (a new executor: a pass has one stop).
    void stopWith(ApiCode code, int status = 403)
    {
        // The assignment destroys the previous worker, so a pointer or reference to it must not be
        // kept across a call.
        w = worker();
        const std::shared_ptr<UploadPass> p = passOf(*w);
        // The error is first recorded on the pass with fail(); the tests look at the worker's
        // state after conclude().
        p->fail(ApiError::local(code, {}, status));
        p->conclude();
    }
};

TEST_F(UploaderChanges, GateShowsAtOnceAndLiftsOnlyWhatItConcerns)
{
    w->setGate(UploaderState::noKey);
    EXPECT_EQ(w->snapshot().state, UploaderState::noKey);
    w->setGate(std::nullopt);
    EXPECT_EQ(w->snapshot().state, UploaderState::idle);

    // This state comes from a pass, not from a gate, so lifting the gate must leave it alone.
    stopWith(ApiCode::offline, 0);
    w->setGate(std::nullopt);
    EXPECT_EQ(w->snapshot().state, UploaderState::offline);
}

TEST_F(UploaderChanges, StudioRecordsLiftBlocks)
{
    stopWith(ApiCode::studio_paused);
    // A record that still says paused confirms the block; any doubt ends with the closing record,
    // which clears both the state and its end time.
    w->studioChanged(studioRecord(StudioStatus::paused));
    EXPECT_EQ(w->limits().blockedState(), UploaderState::paused);
    w->studioChanged(studioRecord(StudioStatus::closing));
    EXPECT_FALSE(w->limits().blockedState().has_value());
    EXPECT_FALSE(w->limits().blockedUntil().has_value());

    // The agreement block stays while the record demands it, whatever the status.
    stopWith(ApiCode::terms_required);
    StudioInfo terms = studioRecord();
    // The status here is active, which would lift a pause, but the demand for agreement keeps the
    // block until a record arrives without it.
    terms.pdpaRequired = true;
    terms.termsVersion = QStringLiteral("2026-10b");
    w->studioChanged(terms);
    EXPECT_EQ(w->limits().blockedState(), UploaderState::termsRequired);
    EXPECT_EQ(w->snapshot().state, UploaderState::termsRequired);
    w->studioChanged(studioRecord());
    EXPECT_FALSE(w->limits().blockedState().has_value());
    EXPECT_EQ(w->snapshot().state, UploaderState::idle);

    // A record without a device entry lifts a device refusal.
    stopWith(ApiCode::device_revoked);
    EXPECT_EQ(w->snapshot().state, UploaderState::deviceRevoked);
    StudioInfo blockedDevice = studioRecord();
    // A record that repeats the refusal keeps the block. It is read through deviceBlock(), apart
    // from the studio's own blockedState().
    blockedDevice.device = StudioDevice{false, QStringLiteral("revoked"), {}, {}};
    w->studioChanged(blockedDevice);
    EXPECT_EQ(w->limits().deviceBlock(), UploaderState::deviceRevoked);
    w->studioChanged(studioRecord());
    EXPECT_FALSE(w->limits().deviceBlock().has_value());
    EXPECT_EQ(w->snapshot().state, UploaderState::idle);
    w->studioChanged(std::nullopt); // nothing happens
}

TEST_F(UploaderChanges, ReclassifyingTheNetwork)
{
    w->reclassifyNet(UploaderState::captive); // idle: nothing
    EXPECT_EQ(w->snapshot().state, UploaderState::idle);

    stopWith(ApiCode::offline, 0);
    // Changes the state together with the error code and its text, which is fitted to a length of
    // 120, so that the snapshot tells one consistent story.
    w->reclassifyNet(UploaderState::captive);
    EXPECT_EQ(w->snapshot().state, UploaderState::captive);
    EXPECT_EQ(w->snapshot().lastErrorCode, ApiCode::captive);
    EXPECT_EQ(w->snapshot().lastError, Graphemes::fit(ApiError::local(ApiCode::captive, {}).thai(), 120));
    w->reclassifyNet(UploaderState::backoff); // the probe found the network working
    EXPECT_EQ(w->snapshot().state, UploaderState::backoff);
    EXPECT_EQ(w->snapshot().lastErrorCode, ApiCode::unexpected);
    // Back to offline changes the state only: the error code stays at the one set by the step
    // before.
    w->reclassifyNet(UploaderState::offline);
    EXPECT_EQ(w->snapshot().state, UploaderState::offline);
    EXPECT_EQ(w->snapshot().lastErrorCode, ApiCode::unexpected);
    // Not a kind of network trouble, so the request is ignored and the worker stays offline.
    w->reclassifyNet(UploaderState::paused);
    EXPECT_EQ(w->snapshot().state, UploaderState::offline);
}

TEST_F(UploaderChanges, ANewKeyEndsTheRefusedKeyState)
{
    stopWith(ApiCode::unauthorized, 401);
    EXPECT_EQ(w->snapshot().state, UploaderState::badKey);
    w->keyChanged();
    EXPECT_EQ(w->snapshot().state, UploaderState::idle);
}

TEST_F(UploaderChanges, PendingCountOnRequest)
{
    photo(QStringLiteral("Job"), QStringLiteral("a.jpg"));
    photo(QStringLiteral("Job"), QStringLiteral("b.jpg"));
    EXPECT_EQ(run(*w, w->pendingCount({root()}, 2)), 2);
    EXPECT_EQ(w->snapshot().pending, 2);
    // Set by hand to show that a count of zero also clears the mark of a stuck queue. With no
    // folders given there is nothing to count, though both photos are still on disk.
    w->journal().snap().stuckSince = now();
    EXPECT_EQ(run(*w, w->pendingCount({}, 2)), 0);
    EXPECT_FALSE(w->snapshot().stuckSince.has_value());
    EXPECT_TRUE(w->scan().latest().isEmpty()); // not kept
    const UsageDay day = w->usageTick(now());
    EXPECT_EQ(day.backlog, 0);
}

TEST_F(UploaderChanges, ThePublishedSnapshotReachesTheCallersThread)
{
    WebUploader uploader(*api, config());
    photo(QStringLiteral("Job"), QStringLiteral("a.jpg"));
    QList<UploaderState> seen;
    // Collects the states as they are published, since the gate's state might be replaced before
    // the test looks at current().
    QObject::connect(&uploader, &WebUploader::changed, [&] { seen.append(uploader.current().state); });
    testsupport::await(uploader.setGate(UploaderState::captive));
    EXPECT_EQ(testsupport::await(uploader.pendingCount({root()}, 2)), 1);
    // The count's own future and the published snapshot are separate deliveries, so the test waits
    // for the snapshot rather than expecting it at once.
    EXPECT_TRUE(testsupport::waitUntil([&] { return uploader.current().pending == 1; }));
    EXPECT_TRUE(seen.contains(UploaderState::captive));
    EXPECT_EQ(testsupport::await(uploader.snapshot()), uploader.current());
    // Claimed and released in turn, so the test leaves no lock held behind it.
    EXPECT_TRUE(testsupport::await(uploader.claimLock()));
    testsupport::await(uploader.releaseLock());
    EXPECT_TRUE(testsupport::await(uploader.takeNewLog()).isEmpty());
}

} // namespace
