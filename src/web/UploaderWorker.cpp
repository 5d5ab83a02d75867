/*
 * Runs the upload passes as coroutines on one thread. pass() starts passRoot(), which awaits
 * run(): refusal() checks what may hold the pass back, then the folders are scanned, the work list
 * is built from that scan, uploadStage() sends the photos and conclude() makes the result. A
 * refused pass, or one still inside a back-off pause, only scans and counts. The journal's
 * snapshot is the state these methods share. Its `state` field is for display: refusal() decides
 * from the lock, the gate, the key, the limits and the request, not from that field.
 */
#include "web/UploaderWorker.h"

#include "web/UploaderFiles.h"
#include "web/WebAPI.h"

#include <QElapsedTimer>
#include <QPromise>
#include <QScopeGuard>

// Members are built in the order the class declares them, and each takes only members built before
// it, so moving a declaration can hand out a reference to something not yet built. `config` is
// moved from at once; everything after that must read m_config.
UploaderWorker::UploaderWorker(WebAPI& api, UploaderConfig config, QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_config(std::move(config))
    , m_dir(m_config.paths.webState())
    , m_tasks(std::make_unique<TaskOwner>(this))
    , m_lists(m_dir, m_config.clock)
    , m_journal(m_dir, m_config.clock, m_config.pluginCarried)
    , m_limits(m_config)
    , m_scan(m_config, m_lists, m_limits, m_pool, *m_tasks)
    , m_thumbnailer(m_config.thumbMaker, m_pool)
    , m_reconciler(api, m_config, m_lists, m_scan, m_journal, *m_tasks)
    , m_workList(api, m_config, m_lists, m_limits, m_scan, m_reconciler, m_journal, *m_tasks)
    , m_sender(api, m_config, m_lists, m_limits, m_reconciler, m_thumbnailer, m_journal, m_usage, m_pool, *m_tasks)
{
    // The collaborators report back through these callbacks and do not know the worker. Both the
    // reconciler and the sender can find that an event is gone, and both end in forgetJob().
    m_lists.onWriteFailed = [this](const QString& path) { m_journal.noteWriteFailure(path); };
    m_lists.onSentChanged = [this](const QString& code, int sent) { m_journal.snap().sentPhotos.insert(code, sent); };
    m_reconciler.onEventGone = [this](const QString& folder) { forgetJob(folder); };
    m_sender.onEventGone = [this](const QString& folder) { forgetJob(folder); };
}

UploaderWorker::~UploaderWorker()
{
    // The order matters: the tasks go first, while the collaborators they use still exist, then
    // the pool's jobs run out, and only then is the state folder given up to another process.
    m_tasks.reset();
    m_pool.waitForDone();
    m_lock.release();
}

double UploaderWorker::uptime() const
{
    if (m_config.uptime)
        return m_config.uptime();
    // This reading counts from a platform-dependent reference point, so only the difference
    // between two readings means something; uploadStage() compares it with a deadline made from an
    // earlier one.
    QElapsedTimer t;
    t.start();
    return double(t.msecsSinceReference()) / 1000.0;
}

bool UploaderWorker::claimLock()
{
    // With locking switched off, or the lock already held, there is nothing to take, so every pass
    // may call this.
    if (!m_config.useLock || m_lock.held())
        return true;
    UploaderSnapshot& snap = m_journal.snap();
    // The lock file lies inside the state folder, so the folder has to exist before the claim.
    UploaderFiles::ensureDirs(m_dir);
    const QString path = m_dir + QStringLiteral("/.uploader.lock");
    switch (m_lock.claim(path)) {
    case UploaderLock::Claim::held:
        // Only a state that a failed claim had set is cleared here; any other state keeps its
        // meaning.
        if (snap.state == UploaderState::otherInstance || snap.state == UploaderState::lockFailed)
            snap.state = UploaderState::idle;
        return true;
    case UploaderLock::Claim::busy:
        snap.state = UploaderState::otherInstance;
        return false;
    case UploaderLock::Claim::failed:
        qWarning("uploader: cannot lock %s; not uploading", qPrintable(path));
        m_journal.logOnce(QStringLiteral("lock"), QStringLiteral("⚠ ล็อกโฟลเดอร์สถานะของตัวส่งรูปไม่ได้ — หยุดส่งไว้ก่อน (ตรวจสิทธิ์ของโฟลเดอร์)"));
        snap.state = UploaderState::lockFailed;
        return false;
    }
    return false;
}

void UploaderWorker::releaseLock()
{
    m_lock.release();
}

void UploaderWorker::loadState()
{
    m_lists.load();
    // The snapshot is given the jobs again here and in forgetJob(), so that it follows the lists.
    m_journal.snap().jobs = m_lists.jobs();
}

UsageDay UploaderWorker::usageTick(const QDateTime& at)
{
    const UploaderSnapshot& snap = m_journal.snap();
    // The tick is counted before the summary is made, so the summary already includes it.
    m_usage.noteTick(snap.pending, snap.lastSuccessAt, at);
    return m_usage.body(at);
}

void UploaderWorker::forgetJob(const QString& folder)
{
    // The lists are loaded first, so that the folder is looked up among the recorded jobs even
    // when no pass has run yet.
    loadState();
    if (m_lists.forgetJob(folder))
        m_journal.snap().jobs = m_lists.jobs();
}

void UploaderWorker::setGate(std::optional<UploaderState> state)
{
    UploaderSnapshot& snap = m_journal.snap();
    // The gate is kept apart from the shown state: refusal() returns it for each pass until it is
    // cleared, whatever happens to the snapshot meanwhile.
    m_gate = state;
    if (state) {
        snap.state = *state;
        return;
    }
    const UploaderState s = snap.state;
    // Lifting the gate resets only these three states, and none of them while a refused key is
    // still remembered, because the next pass would still have to check that key.
    if ((s == UploaderState::noKey || s == UploaderState::badKey || s == UploaderState::webNotReady) && !m_limits.keyRefused())
        snap.state = UploaderState::idle;
}

void UploaderWorker::studioChanged(const std::optional<StudioInfo>& studio)
{
    if (!studio)
        return;
    UploaderSnapshot& snap = m_journal.snap();
    // The call stands first in the condition so that the limits hear of the new studio whatever
    // the current state is.
    if (m_limits.studioChanged(*studio)
        && (snap.state == UploaderState::deviceLimit || snap.state == UploaderState::deviceRevoked))
        snap.state = UploaderState::idle;
    if (!studio->termsBlocked() && snap.state == UploaderState::termsRequired)
        snap.state = UploaderState::idle;
}

void UploaderWorker::networkChanged()
{
    UploaderSnapshot& snap = m_journal.snap();
    m_limits.resetLadder();
    // Without this the next pass would still meet the pause in run() and send nothing until it had
    // run out.
    snap.backoffUntil.reset();
    const UploaderState s = snap.state;
    if (s == UploaderState::captive || s == UploaderState::offline || s == UploaderState::backoff)
        snap.state = UploaderState::idle;
}

void UploaderWorker::reclassifyNet(UploaderState state)
{
    UploaderSnapshot& snap = m_journal.snap();
    const UploaderState s = snap.state;
    // Only a network state may be replaced by another one; a blocked studio or a running pass is
    // not overwritten.
    if (s != UploaderState::captive && s != UploaderState::offline && s != UploaderState::backoff)
        return;
    auto show = [this](ApiCode code) { m_journal.showError(ApiError::local(code, {})); };
    switch (state) {
    case UploaderState::captive:
        snap.state = state;
        // The shown error changes only when it contradicts the new finding. With `offline` as the
        // last error and a login page now found, the message becomes the captive one; a server
        // error stays as it was.
        if (snap.lastErrorCode == ApiCode::offline)
            show(ApiCode::captive);
        break;
    case UploaderState::offline:
        snap.state = state;
        break;
    case UploaderState::backoff:
        snap.state = state;
        if (snap.lastErrorCode == ApiCode::captive)
            show(ApiCode::unexpected);
        break;
    default:
        break;
    }
}

void UploaderWorker::clearNameClash()
{
    m_journal.snap().nameClash.reset();
}

void UploaderWorker::keyChanged()
{
    // With the refused key forgotten, refusal() lets the next pass through without comparing
    // hashes.
    m_limits.forgetRefusedKey();
    UploaderSnapshot& snap = m_journal.snap();
    if (snap.state == UploaderState::badKey)
        snap.state = UploaderState::idle;
}

void UploaderWorker::noteMetas(const QList<EventMeta>& metas)
{
    m_limits.noteMetas(metas);
}

QCoro::Task<std::optional<QSet<QString>>> UploaderWorker::refreshTrash()
{
    loadState();
    QCoro::Task<std::optional<QSet<QString>>> refreshing = m_reconciler.refreshTrash();
    const std::optional<QSet<QString>> set = co_await refreshing;
    co_return set;
}

QCoro::Task<int> UploaderWorker::pendingCount(QStringList roots, int minAge)
{
    loadState();
    // Counts with the caller's own folders and minimum age, not with those the last pass aimed the
    // scan at.
    QCoro::Task<int> counting = m_scan.countPending(roots, minAge, now());
    const int n = co_await counting;
    UploaderSnapshot& snap = m_journal.snap();
    snap.pending = n;
    if (n == 0)
        snap.stuckSince.reset();
    publish();
    co_return n;
}

QCoro::Task<void> UploaderWorker::refreshPending()
{
    QCoro::Task<void> scanning = m_scan.refresh(now());
    co_await scanning;
    recount();
}

void UploaderWorker::recount()
{
    // Reads the latest scan without making a new one, so a caller that needs current figures scans
    // first, as refreshPending() does.
    UploaderSnapshot& snap = m_journal.snap();
    snap.pending = m_scan.countPending();
    snap.tooLarge = m_scan.tooLarge();
    snap.quotaJobs = m_limits.newEventsHeld();
    snap.failed24h = m_limits.failures24h();
    publish();
}

QFuture<PassResult> UploaderWorker::pass(PassRequest request, quint64 caller)
{
    // m_current and m_currentPass are set and cleared together, so a set future means there is a
    // pass to ask.
    if (m_current && !m_currentPass->cancelled())
        return *m_current;
    if (m_current)
        m_currentPass->abandon();
    auto promise = std::make_shared<QPromise<PassResult>>();
    promise->start();
    m_current = promise->future();
    m_currentCaller = caller;
    m_currentPass = std::make_shared<UploadPass>(std::move(request), now(), m_limits, m_journal);
    // Copied before the task starts: a pass that ends without ever waiting clears m_current before
    // start() returns.
    const QFuture<PassResult> result = *m_current;
    m_tasks->start(passRoot(m_currentPass, promise));
    return result;
}

void UploaderWorker::cancelPass(quint64 caller)
{
    // The cancelled pass stays in m_current until it ends; a pass() call in between finds it
    // cancelled, abandons it and starts a new one.
    if (m_current && m_currentCaller == caller && m_currentPass)
        m_currentPass->cancel();
}

QCoro::Task<void> UploaderWorker::passRoot(std::shared_ptr<UploadPass> pass, std::shared_ptr<QPromise<PassResult>> promise)
{
    QCoro::Task<PassResult> running = run(pass);
    const PassResult result = co_await running;
    // An abandoned pass gets here after a newer one took its place, and must not clear the newer
    // one's entries.
    if (m_currentPass == pass) {
        m_currentPass.reset();
        m_current.reset();
    }
    // The answer goes out after the entries are cleared, so a caller that reacts by asking for
    // another pass gets a new one and does not join this finished one.
    promise->addResult(result);
    promise->finish();
}

QCoro::Task<std::optional<UploaderState>> UploaderWorker::refusal(const PassRequest& request)
{
    if (!claimLock())
        co_return m_journal.snap().state; // otherInstance or lockFailed
    if (m_gate)
        co_return m_gate;
    QCoro::Task<std::optional<bool>> asking = value(m_api.hasKey());
    const std::optional<bool> hasKey = co_await asking;
    // A missing answer counts as no key.
    if (!hasKey.value_or(false))
        co_return UploaderState::noKey;
    // A refused key is remembered by its hash. While the key at hand still matches, no request is
    // spent on it; a different key clears the memory and goes on to the next checks.
    if (m_limits.keyRefused()) {
        QCoro::Task<std::optional<std::optional<size_t>>> hashing = value(m_api.keyHash());
        const std::optional<std::optional<size_t>> hash = co_await hashing;
        if (m_limits.keyStillRefused(hash.value_or(std::nullopt)))
            co_return UploaderState::badKey;
        m_limits.forgetRefusedKey();
    }
    if (request.studio) {
        const StudioInfo& studio = *request.studio;
        switch (studio.status) {
        case StudioStatus::paused: co_return UploaderState::paused;
        case StudioStatus::blocked: co_return UploaderState::blocked;
        case StudioStatus::suspended: co_return UploaderState::suspended;
        case StudioStatus::removed: co_return UploaderState::badKey;
        default: break;
        }
        if (studio.appState == VersionState::belowMin)
            co_return UploaderState::belowMin;
        // The block is stored in the limits, so it also holds back later passes whose request
        // carries no studio information.
        if (studio.device && studio.device->blocked())
            m_limits.setDeviceBlock(studio.device->reason == QLatin1String("revoked") ? UploaderState::deviceRevoked
                                                                                      : UploaderState::deviceLimit);
        // A device block outranks the terms: when both apply, the check below returns the device
        // state.
        if (!m_limits.deviceBlock() && studio.termsBlocked())
            co_return UploaderState::termsRequired;
    }
    if (m_limits.deviceBlock())
        co_return m_limits.deviceBlock();
    // A full request gets past this block, but not past the checks above.
    if (m_limits.blockHolds() && !request.full)
        co_return m_limits.blockedState();
    co_return std::nullopt;
}

QCoro::Task<PassResult> UploaderWorker::blockedPass(UploaderState state)
{
    UploaderSnapshot& snap = m_journal.snap();
    snap.state = state;
    QCoro::Task<void> counting = refreshPending();
    co_await counting;
    // In these states the waiting photos do not count as stuck, so the time is cleared.
    const bool clears = state == UploaderState::noKey || state == UploaderState::otherInstance
        || state == UploaderState::lockFailed || state == UploaderState::deviceLimit || state == UploaderState::deviceRevoked;
    if (snap.pending < 1 || clears)
        snap.stuckSince.reset();
    else if (!snap.stuckSince)
        snap.stuckSince = now();
    snap.lastPassAt = now();
    publish();
    co_return PassResult{0, QString(), snap};
}

QCoro::Task<PassResult> UploaderWorker::run(std::shared_ptr<UploadPass> pass)
{
    // The reference stays valid across the waits because the coroutine holds `pass` to its end.
    const PassRequest& request = pass->request();
    loadState();
    // The scan's aim and the size limit are set before the gates, since a refused pass scans and
    // counts too.
    m_scan.aim(request.roots, request.minAge);
    if (request.studio)
        m_limits.noteStudioLimit(request.studio->limits.maxFileMB);

    QCoro::Task<std::optional<UploaderState>> gating = refusal(request);
    const std::optional<UploaderState> refused = co_await gating;
    if (refused) {
        QCoro::Task<PassResult> refusing = blockedPass(*refused);
        const PassResult r = co_await refusing;
        co_return r;
    }

    UploaderSnapshot& snap = m_journal.snap();
    // A pause that has not run out ends the pass here with nothing sent, unless the request is
    // full. The figures are still refreshed, and the last error is repeated only if it is one of
    // the four kinds below.
    if (UploaderLimits::running(snap.backoffUntil, now()) && !request.full) {
        QCoro::Task<void> counting = refreshPending();
        co_await counting;
        snap.lastPassAt = now();
        const std::optional<ApiCode> c = snap.lastErrorCode;
        const bool shows = c == ApiCode::server_error || c == ApiCode::timeout || c == ApiCode::unexpected || c == ApiCode::offline;
        publish();
        co_return PassResult{0, shows ? snap.lastError : QString(), snap};
    }

    m_limits.clearBlock();
    snap.state = UploaderState::running;
    publish();

    // The scan has to finish before build(), which takes its photos from the latest scan.
    QCoro::Task<void> scanning = m_scan.refresh(pass->started());
    co_await scanning;
    QCoro::Task<QList<UploaderWorkList::Item>> listing = m_workList.build(pass);
    const QList<UploaderWorkList::Item> items = co_await listing;
    QCoro::Task<void> sending = uploadStage(items, pass);
    co_await sending;
    if (m_reconciler.trashWanted()) {
        QCoro::Task<std::optional<QSet<QString>>> trash = m_reconciler.refreshTrash();
        co_await trash;
    }
    // Remembers which key was refused, so that refusal() can stop the following passes until the
    // key changes.
    if (pass->stopState() == UploaderState::badKey) {
        QCoro::Task<std::optional<std::optional<size_t>>> hashing = value(m_api.keyHash());
        const std::optional<std::optional<size_t>> hash = co_await hashing;
        m_limits.refuseKey(hash.value_or(std::nullopt));
    }
    co_return conclude(pass);
}

QCoro::Task<void> UploaderWorker::uploadStage(QList<UploaderWorkList::Item> items, std::shared_ptr<UploadPass> pass)
{
    const qsizetype count = items.size();
    if (count == 0)
        co_return;
    // Kept between 1 and 8: a request for 0 transfers sends one at a time, one for 20 sends eight.
    const qsizetype window = std::min(std::max(pass->request().transfers, 1), 8);
    const double deadline = uptime() + m_config.passBudget;
    auto inBudget = [this, deadline] { return uptime() < deadline; };

    // Every upload is a task of its own: cancelling the pass never cuts one short.
    struct Flight {
        explicit Flight(TaskOwner& owner) : wake(owner) {}
        int running = 0;
        int ended = 0;
        bool firstRepeats = false; // a request of the first photo goes again after a transient failure
        TaskOwner::Wakeup wake;
    };
    auto flight = std::make_shared<Flight>(*m_tasks);
    qsizetype next = 0;
    auto start = [this, flight, &items, &next, pass] {
        // Counted before the upload starts, because it may end at once and call back from inside
        // start(). The callback only counts the end; the loops below take it off `running`.
        ++flight->running;
        m_tasks->start(m_sender.send(items[next++], pass), [flight] {
            ++flight->ended;
            flight->wake.notify();
        });
    };
    // The next photo of each transfer is read and its thumbnail made while
    // those started go up; photos that end at once (their event skipped)
    // prepare nothing.
    // A thumbnail takes longer to make than a photo takes to go up, so those
    // of the photos after it are made meanwhile too, one per thread of the pool.
    auto prepareNext = [this, &items, &next, count, window] {
        if (next >= count)
            return;
        // For example, with 10 photos, `next` at 1, a window of 3 and 6 pool threads, photos 1 to
        // 3 are prepared in full and photos 4 to 6 get only their thumbnails.
        const qsizetype reads = std::min<qsizetype>(count, next + window);
        for (qsizetype i = next; i < reads; ++i)
            m_sender.prepare(items[i]);
        const qsizetype ahead = std::min<qsizetype>(count, next + std::max(m_pool.maxThreadCount(), 1));
        for (qsizetype i = reads; i < ahead; ++i)
            m_sender.prepareThumb(items[i]);
    };
    // The first photo goes alone, so that an error of it that stops the pass
    // (a refused key, a network down, a blocked studio) ends the pass before
    // any other upload starts. A failure of it that does not stop the pass
    // but is tried again after a pause (a reply past its time-out, a server
    // error) lets the others start: its retries go on beside them.
    {
        pass->onRepeat = [flight] {
            flight->firstRepeats = true;
            flight->wake.notify();
        };
        // Cleared on every way out of this block, so that a repeat of a later photo is not taken
        // for one of the first.
        const auto alone = qScopeGuard([pass] { pass->onRepeat = nullptr; });
        start();
        while (flight->ended == 0 && !flight->firstRepeats) {
            prepareNext();
            auto woken = flight->wake.wait();
            co_await woken;
        }
    }
    // A finished first photo frees its place. One that is still being retried keeps it, so with a
    // window of 3 only two more start beside it.
    flight->running -= std::exchange(flight->ended, 0);

    // The parallel phase: up to `window` uploads in flight, the first one's
    // retries among them; a new one starts as one ends while the pass may go
    // on in its budget. One in flight is never abandoned.
    if (pass->mayGoOn() && inBudget()) {
        while (next < count && flight->running < window)
            start();
    }
    while (flight->running > 0) {
        if (flight->ended == 0)
            prepareNext();
        auto woken = flight->wake.wait();
        co_await woken;
        // One wake-up can stand for several ends. An upload started here that ends at once raises
        // the count again and is handled by the same loop.
        for (; flight->ended > 0; --flight->ended) {
            --flight->running;
            if (pass->mayGoOn() && inBudget() && next < count)
                start();
        }
    }

    // Whatever was prepared for photos this pass did not send is let go.
    m_sender.forgetPrepared();
    // Logged only when time was the reason: a pass that was stopped has its own state to show. The
    // minutes are cut to whole ones, so a budget of 90 seconds reads as 1.
    if (next < count && !inBudget() && !pass->stopState()) {
        m_journal.log(QStringLiteral("· รอบนี้ส่งนานเกิน ") + QString::number(qint64(m_config.passBudget / 60))
                      + QStringLiteral(" นาที — ส่งที่เหลือ ") + QString::number(count - next) + QStringLiteral(" รูปในรอบถัดไป"));
    }
}

// An abandoned pass skips the count, because the scan may by then belong to the pass that replaced
// it.
PassResult UploaderWorker::conclude(std::shared_ptr<UploadPass> pass)
{
    // The pass's own scan, with what the pass recorded since: photos that
    // came during the pass count from the next scan on.
    if (!pass->abandoned())
        recount();
    return pass->conclude();
}
