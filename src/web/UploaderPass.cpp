// The upload pass: joining, the gates in their fixed order, the back-off
// hold, the scan, and the stages that follow it.
#include "web/UploaderWorker.h"

// Joins callers: while a pass runs, a second call gets the same future, and its own request and
// caller number are dropped. Only the caller that started the pass can therefore cancel it.
QFuture<PassResult> UploaderWorker::pass(PassRequest request, quint64 caller)
{
    if (m_current)
        return *m_current;
    auto promise = std::make_shared<QPromise<PassResult>>();
    promise->start();
    m_current = promise->future();
    m_currentCaller = caller;
    // Copied before the task starts, because passRoot may run to its end inside start() and reset
    // m_current.
    const QFuture<PassResult> result = *m_current;
    m_tasks->start(passRoot(std::move(request), promise));
    return result;
}

// Does nothing for a caller that merely joined. The flag pointer is null except while passRoot is
// inside run().
void UploaderWorker::cancelPass(quint64 caller)
{
    if (m_current && m_currentCaller == caller && m_currentCancel)
        m_currentCancel->cancel();
}

QCoro::Task<void> UploaderWorker::passRoot(PassRequest request, std::shared_ptr<QPromise<PassResult>> promise)
{
    // The flag lives in this coroutine's frame, so the shared pointer to it has to be cleared
    // before the frame ends.
    CancelFlag cancel;
    m_currentCancel = &cancel;
    QCoro::Task<PassResult> running = run(std::move(request), &cancel);
    const PassResult result = co_await running;
    m_currentCancel = nullptr;
    // Cleared before the promise finishes, so that code woken by the result starts a new pass
    // instead of joining the finished one.
    m_current.reset();
    promise->addResult(result);
    promise->finish();
}

// Ends a refused pass: sets the state, recounts what is pending and keeps the time since when
// photos have been stuck.
QCoro::Task<PassResult> UploaderWorker::blockedPass(UploaderState state, QString error)
{
    m_snap.state = state;
    QCoro::Task<void> counting = refreshPending();
    co_await counting;
    const bool clears = state == UploaderState::noKey || state == UploaderState::otherInstance
        || state == UploaderState::lockFailed
        || state == UploaderState::deviceLimit || state == UploaderState::deviceRevoked;
    // stuckSince keeps its first time over repeated refusals. Paused with 4 photos pending at
    // 12:00 and again at 12:05, it stays 12:00; with 0 pending, or in a state listed above, it is
    // cleared.
    if (m_snap.pending < 1 || clears)
        m_snap.stuckSince.reset();
    else if (!m_snap.stuckSince)
        m_snap.stuckSince = now();
    m_snap.lastPassAt = now();
    publish();
    co_return PassResult{0, error, m_snap};
}

QCoro::Task<PassResult> UploaderWorker::run(PassRequest request, const CancelFlag* cancel)
{
    loadState();
    m_lastRoots = request.roots;
    m_lastMinAge = request.minAge;
    // The studio's limit is taken over only when it changes, so a limit learnt from a too_large
    // refusal survives. With 50 from the studio and 40 from a refusal, the next pass with 50 keeps
    // 40; a studio value of 60 replaces it.
    if (request.studio) {
        const qint64 mb = request.studio->limits.maxFileMB;
        if (mb > 0 && m_lastStudioMB != mb) {
            m_lastStudioMB = int(std::min<qint64>(mb, INT_MAX));
            m_tooLargeMB = *m_lastStudioMB;
        }
    }
    // Taken once, before the gates and their waits, so that the scan, the work list and the
    // conclusion measure from one moment.
    const QDateTime started = now();

    // The first gate to refuse decides the state shown; the later ones are passed over once this
    // is set.
    std::optional<UploaderState> refused;
    if (!claimLock())
        refused = m_snap.state; // otherInstance or lockFailed
    else if (m_gate)
        refused = m_gate;
    if (!refused) {
        QCoro::Task<std::optional<bool>> asking = value(m_api.hasKey());
        const std::optional<bool> hasKey = co_await asking;
        // No answer about the key counts as having no key.
        if (!hasKey.value_or(false))
            refused = UploaderState::noKey;
    }
    // A key the web refused is held back by its hash for 600 seconds. A different key, an
    // unreadable hash or the end of the hold clears the memory and lets the pass go on.
    if (!refused && m_badKeyHash) {
        QCoro::Task<std::optional<std::optional<size_t>>> hashing = value(m_api.keyHash());
        const std::optional<std::optional<size_t>> hash = co_await hashing;
        const std::optional<size_t> h = hash.value_or(std::nullopt);
        if (h && *h == *m_badKeyHash && running(m_badKeyRetryAt, now())) {
            refused = UploaderState::badKey;
        } else {
            m_badKeyHash.reset();
            m_badKeyRetryAt.reset();
        }
    }
    if (!refused && request.studio) {
        const StudioInfo& studio = *request.studio;
        switch (studio.status) {
        case StudioStatus::paused: refused = UploaderState::paused; break;
        case StudioStatus::blocked: refused = UploaderState::blocked; break;
        case StudioStatus::suspended: refused = UploaderState::suspended; break;
        case StudioStatus::removed: refused = UploaderState::badKey; break;
        default: break;
        }
        if (!refused && studio.appState == VersionState::belowMin)
            refused = UploaderState::belowMin;
        if (!refused) {
            // The device block is kept in a member, so it also refuses a later pass that brings no
            // studio details. It goes before the terms: with both present, the device state is
            // shown.
            if (studio.device && studio.device->blocked())
                m_deviceBlock = studio.device->reason == QLatin1String("revoked") ? UploaderState::deviceRevoked
                                                                                  : UploaderState::deviceLimit;
            if (!m_deviceBlock && studio.termsBlocked())
                refused = UploaderState::termsRequired;
        }
    }
    if (!refused && m_deviceBlock)
        refused = m_deviceBlock;
    // A full pass overrides this timed hold and the back-off below, but none of the gates above.
    if (!refused && m_blockedState && running(m_blockedUntil, now()) && !request.full)
        refused = m_blockedState;
    if (refused) {
        QCoro::Task<PassResult> refusing = blockedPass(*refused, QString());
        const PassResult r = co_await refusing;
        co_return r;
    }

    // During back-off nothing is scanned or sent; the pending count is still brought up to date.
    // The last error is returned only for the four codes listed here.
    if (running(m_snap.backoffUntil, now()) && !request.full) {
        QCoro::Task<void> counting = refreshPending();
        co_await counting;
        m_snap.lastPassAt = now();
        const std::optional<ApiCode> c = m_snap.lastErrorCode;
        const bool shows = c == ApiCode::server_error || c == ApiCode::timeout || c == ApiCode::unexpected || c == ApiCode::offline;
        publish();
        co_return PassResult{0, shows ? m_snap.lastError : QString(), m_snap};
    }

    // Per-pass state is cleared only once the gates are behind, so a refused pass leaves the hold
    // it was refused by in place. The quota and closed-event holds run on their own clocks and are
    // not touched.
    m_blockedState.reset();
    m_blockedUntil.reset();
    m_stopState.reset();
    m_stopError.reset();
    m_stopBackoff.reset();
    m_skipJobs.clear();
    m_passUploaded = 0;
    m_passErrors.clear();
    m_passSuccess = false;
    m_snap.state = UploaderState::running;
    publish();

    QCoro::Task<QList<LocalJob>> scanning = scanned(request.roots, request.minAge, started);
    m_lastScan = co_await scanning;
    QCoro::Task<QList<Item>> listing = workList(request, started, cancel);
    const QList<Item> items = co_await listing;
    QCoro::Task<void> sending = uploadStage(items, request.transfers, cancel);
    co_await sending;
    // Comes after sending, because not_found and in_trash refusals during the uploads ask for this
    // list.
    if (m_trashWanted) {
        QCoro::Task<std::optional<QSet<QString>>> trash = refreshTrash();
        co_await trash;
    }
    // Remembers which key was refused for the gate at the start of the next pass. Without a hash
    // there is nothing to compare, and that pass tries the key again.
    if (m_stopState == UploaderState::badKey) {
        QCoro::Task<std::optional<std::optional<size_t>>> hashing = value(m_api.keyHash());
        const std::optional<std::optional<size_t>> hash = co_await hashing;
        m_badKeyHash = hash.value_or(std::nullopt);
        m_badKeyRetryAt = now().addSecs(600);
    }
    QCoro::Task<PassResult> concluding = conclude(std::move(request), started);
    const PassResult r = co_await concluding;
    co_return r;
}
